/*
 * Turns script text into a checked list of commands and steps through it frame by frame. Load
 * splits and validates every line against the command table, so commands have to be registered
 * before Load is called. RunFrame then looks up each command's handler and lets its result decide
 * whether to stay, advance or stop. The position, the elapsed time and the finished, failed and
 * quit flags carry over between frames until the next Load resets them.
 */
#include "platform/script/ScriptRunner.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"

namespace engine {

std::string ScriptRunner::FormatSeconds(double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    return buf;
}

ScriptRunner::ScriptRunner() { RegisterBuiltIns(); }

// Load checks argument counts against this entry, but RunFrame looks the handler up again by name,
// so replacing a command after Load changes what an already loaded script runs.
void ScriptRunner::RegisterCommand(std::string name, int minArgs, int maxArgs, Handler handler) {
    commands_[std::move(name)] = Entry{minArgs, maxArgs, std::move(handler)};
}

bool ScriptRunner::HasCommand(std::string_view name) const { return commands_.find(name) != commands_.end(); }

bool ScriptRunner::SplitWords(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only at the start of a word, so `key#1` stays one word while `key #1` drops the
        // rest of the line.
        if (c == '#') break;
        std::string word;
        // A quote opens only at the start of a word and has no escapes: `a"b` keeps its quote
        // mark, and `""` gives an empty word, which still counts as an argument.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                word.push_back(line[i++]);
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.push_back(line[i++]);
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool ScriptRunner::ParseNumber(std::string_view word, double& out) {
    if (word.empty()) return false;
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The end check rejects trailing text such as "2s", errno catches "1e999", and isfinite
    // catches "inf" and "nan", which strtod accepts. `out` is written only on success.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ScriptRunner::ParseNumber(std::string_view word, double& out, double min, double max) {
    double v = 0.0;
    // NaN would pass both range comparisons, but the first overload has already refused it.
    if (!ParseNumber(word, v) || v < min || v > max) return false;
    out = v;
    return true;
}

std::string ScriptRunner::Cut(std::string_view word) {
    if (word.size() <= kQuoteLength) return std::string(word);
    return std::string(word.substr(0, kQuoteLength)) + "...";
}

std::string ScriptRunner::Quote(std::string_view word, char mark) { return mark + Cut(word) + mark; }

// Setting finished_ as well makes later RunFrame calls return at once, including after a failed
// Load that left earlier commands in script_.
void ScriptRunner::Fail(int line, const std::string& reason) {
    failed_ = true;
    finished_ = true;
    failure_ = name_ + ":" + std::to_string(line) + ": " + reason;
}

bool ScriptRunner::Load(std::string_view text, std::string name) {
    name_ = std::move(name);
    script_.clear();
    current_ = 0;
    finished_ = failed_ = quit_ = false;
    failure_.clear();
    firstCall_ = true;
    elapsed_ = 0.0;

    int lineNo = 0;
    size_t pos = 0;
    // `<=` lets empty text, or the end after a last newline, count as one blank line; the npos
    // break then ends the loop.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        ++lineNo;
        std::vector<std::string> words;
        if (!SplitWords(line, words)) {
            Fail(lineNo, "unclosed quote");
            return false;
        }
        if (!words.empty()) {
            const auto it = commands_.find(words[0]);
            if (it == commands_.end()) {
                Fail(lineNo, "unknown command " + Quote(words[0]));
                return false;
            }
            // The command word itself is not counted: `wait 2` has two words and argc 1.
            const int argc = static_cast<int>(words.size()) - 1;
            if (argc < it->second.minArgs || argc > it->second.maxArgs) {
                Fail(lineNo, Quote(words[0]) + " takes " +
                                 (it->second.minArgs == it->second.maxArgs
                                      ? std::to_string(it->second.minArgs)
                                      : std::to_string(it->second.minArgs) + " to " + std::to_string(it->second.maxArgs)) +
                                 " argument(s), got " + std::to_string(argc));
                return false;
            }
            Command cmd;
            cmd.name = words[0];
            cmd.args.assign(words.begin() + 1, words.end());
            cmd.line = lineNo;
            script_.push_back(std::move(cmd));
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    // A script of only blanks and comments is finished, and not failed, before any frame runs.
    finished_ = script_.empty();
    return true;
}

void ScriptRunner::RunFrame(Engine& engine, double unscaledDelta) {
    if (finished_) return;
    // A command's first call adds no time, since this delta passed before it began. With steps of
    // 0.5, `wait 1` sees 0, 0.5 and then 1.
    if (!firstCall_) elapsed_ += unscaledDelta;
    // Instant commands follow each other within one frame; a waiting one ends the step.
    for (int guard = 0; guard < 100000 && current_ < script_.size(); ++guard) {
        const Command& cmd = script_[current_];
        Context ctx{engine, *this};
        ctx.elapsed = firstCall_ ? 0.0 : elapsed_;
        ctx.firstCall = firstCall_;
        // `at` finds the name because Load accepted only registered commands and nothing here
        // removes one. `cmd` refers into script_, so a handler must not call Load on this runner.
        const Step result = commands_.at(cmd.name).handler(cmd, ctx);
        firstCall_ = false;
        // current_ stays put, so the same command is called again next frame with firstCall false.
        if (result == Step::Continue) return;
        if (result == Step::Failed) {
            Fail(cmd.line, ctx.error.empty() ? "'" + cmd.name + "' failed" : ctx.error);
            return;
        }
        ++current_;
        // Rearms the clock, so the next command starts at zero even within this same frame.
        firstCall_ = true;
        elapsed_ = 0.0;
        // Commands after a quit are not run, and the script counts as finished rather than failed.
        if (quit_) break;
    }
    if (current_ >= script_.size() || quit_) finished_ = true;
}

void ScriptRunner::RegisterBuiltIns() {
    RegisterCommand("wait", 1, 1, [](const Command& c, Context& ctx) {
        double seconds = 0.0;
        // Arguments are parsed on every call, so a bad number fails when the command is reached,
        // not in Load.
        if (!ParseNumber(c.args[0], seconds, 0.0, kMaxSeconds)) {
            return ctx.Fail("wait needs a number of seconds from 0 to " + FormatSeconds(kMaxSeconds) + ", not " +
                            Quote(c.args[0]));
        }
        // Compare with a little slack: frame times are sums of 1/60.
        return ctx.elapsed + 1e-9 >= seconds ? Step::Done : Step::Continue;
    });

    RegisterCommand("wait-scene", 1, 2, [](const Command& c, Context& ctx) {
        double timeout = kDefaultWaitTimeout;
        if (c.args.size() > 1 && !ParseNumber(c.args[1], timeout, 0.0, kMaxSeconds)) {
            return ctx.Fail("wait-scene: the timeout must be a number of seconds from 0 to " + FormatSeconds(kMaxSeconds) +
                            ", not " + Quote(c.args[1]));
        }
        // Tested before the timeout, so a scene that becomes active on the last frame still
        // passes, and a timeout of 0 is a single immediate check.
        if (ctx.engine.Scenes().ActiveSceneName() == c.args[0]) return Step::Done;
        if (ctx.elapsed >= timeout) {
            return ctx.Fail("scene " + Quote(c.args[0]) + " not reached within " + FormatSeconds(timeout) +
                            " s (active scene is '" + ctx.engine.Scenes().ActiveSceneName() + "')");
        }
        return Step::Continue;
    });

    RegisterCommand("expect-scene", 1, 1, [](const Command& c, Context& ctx) {
        const std::string active = ctx.engine.Scenes().ActiveSceneName();
        if (active == c.args[0]) return Step::Done;
        return ctx.Fail("expected scene " + Quote(c.args[0]) + ", active scene is '" + active + "'");
    });

    RegisterCommand("quit", 0, 0, [](const Command&, Context& ctx) {
        ctx.runner.RequestQuit();
        return Step::Done;
    });
}

}  // namespace engine
