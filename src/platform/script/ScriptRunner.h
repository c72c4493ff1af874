#pragma once
// The automation script runner. A script is one command a line; `#` starts a
// comment; a word holding spaces is written in double quotes. The runner is
// stepped once per frame, before the frame: it runs commands in order until one
// needs more frames (a wait), fails, or the script ends.
//
// Areas add their own commands with RegisterCommand; the input commands (tap,
// press, ...) and the store commands (expect-key, ...) live beside the runner.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class ScriptRunner {
public:
    struct Command {
        std::string name;
        std::vector<std::string> args;
        int line = 0;
    };

    enum class Step {
        Continue,  ///< call again next frame
        Done,      ///< go on with the next command
        Failed,    ///< stop the script; the context's error says why
    };

    struct Context {
        Engine& engine;
        ScriptRunner& runner;
        /// Unscaled seconds since this command began (0 on its first call).
        double elapsed = 0.0;
        bool firstCall = true;
        std::string error;
        Step Fail(std::string reason) {
            error = std::move(reason);
            return Step::Failed;
        }
    };

    using Handler = std::function<Step(const Command&, Context&)>;

    ScriptRunner();

    /// Adds (or replaces) a command taking between minArgs and maxArgs words.
    void RegisterCommand(std::string name, int minArgs, int maxArgs, Handler handler);
    bool HasCommand(std::string_view name) const;

    /// Parses a script. Unknown commands and wrong argument counts fail here,
    /// before anything runs. `name` is used in messages ("script" by default).
    bool Load(std::string_view text, std::string name = "script");

    /// Runs the script for this frame. `unscaledDelta` is the real time the last
    /// frame advanced.
    void RunFrame(Engine& engine, double unscaledDelta);

    bool Finished() const { return finished_; }
    bool FailedRun() const { return failed_; }
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    /// "script:LINE: reason" of the failure, or "".
    const std::string& FailureMessage() const { return failure_; }

    /// Splits one line into words (quotes removed); returns false on an unclosed quote.
    static bool SplitWords(std::string_view line, std::vector<std::string>& words);
    /// Parses a number word ("2", "0.5"); false when it is not one (or not finite).
    static bool ParseNumber(std::string_view word, double& out);
    /// Same, and false when the number lies outside [min, max].
    static bool ParseNumber(std::string_view word, double& out, double min, double max);
    /// `word` between `mark`s, cut to its first kQuoteLength characters, for messages.
    static std::string Quote(std::string_view word, char mark = '\'');
    /// `word` cut to its first kQuoteLength characters ("..." marks the cut), for messages.
    static std::string Cut(std::string_view word);
    /// Seconds as a short text for messages ("2", "0.5").
    static std::string FormatSeconds(double seconds);

    /// Timeout of the waits that take an optional one, in unscaled seconds.
    static constexpr double kDefaultWaitTimeout = 30.0;
    /// Longest wait or timeout a script may ask for, in unscaled seconds (a day).
    static constexpr double kMaxSeconds = 86400.0;
    /// How much of a word a message quotes.
    static constexpr size_t kQuoteLength = 80;

private:
    struct Entry {
        int minArgs;
        int maxArgs;
        Handler handler;
    };
    void Fail(int line, const std::string& reason);
    void RegisterBuiltIns();

    std::map<std::string, Entry, std::less<>> commands_;
    std::vector<Command> script_;
    std::string name_ = "script";
    size_t current_ = 0;
    double elapsed_ = 0.0;
    bool firstCall_ = true;
    bool finished_ = false;
    bool failed_ = false;
    bool quit_ = false;
    std::string failure_;
};

}  // namespace engine
