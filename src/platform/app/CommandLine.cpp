/*
 * Turns the program's arguments into a CommandLine and supplies the text that explains them.
 * ParseCommandLine walks the arguments once from left to right, matching each against the known
 * options and checking its value on the spot. The first fault ends the walk with a message in
 * `error`, so later arguments are not looked at. Only the rule that ties width to height waits
 * until the walk is over. Nothing is printed here; the caller does that.
 */
#include "platform/app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "platform/script/ScriptRunner.h"

namespace engine {

namespace {

// Reads the whole text as a decimal number: "12px" fails because strtol stops at the 'p', short of
// the end of the string. `out` keeps its old value on failure.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a leftover error would
    // reject a good number.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < -2147483647L || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// The window size and locomotive range are written out as plain text, so a change to the defaults
// in CommandLine or to the limits in ParseCommandLine has to be repeated here.
std::string UsageText() {
    return "usage: trainsim [--headless] [--profile DIR] [--scene NAME] [--script FILE]\n"
           "                [--autopilot] [--dump-store] [--stats] [--seconds S] [--width W --height H]\n"
           "                [--settings FILE] [--no-ads] [--train N] [--clock YYYY-MM-DDTHH:MM:SS]\n"
           "  --headless      no window and no sound device; fixed 1/60 s frames as fast as the CPU allows\n"
           "  --profile DIR   folder of the save store, the analytics log and the game log\n"
           "  --scene NAME    start in that scene instead of \"Menu\"\n"
           "  --script FILE   run an automation script; exit 0 when it ran to its end, 1 otherwise\n"
           "  --autopilot     in a driving level, let the autopilot drive\n"
           "  --dump-store    at exit, print every stored key as key=value, sorted by key\n"
           "  --stats         at exit, print frame and timing figures and a position hash as name=value\n"
           "  --seconds S     end after S seconds of unscaled game time\n"
           "  --width W, --height H   window size in pixels (default 1280x720)\n"
           "  --settings FILE settings file (JSON)\n"
           "  --no-ads        use the ads backend that is never ready\n"
           "  --train N       drive locomotive N (0-8)\n"
           "  --clock T       the device's local date and time at the start (2026-12-24T09:15:00);\n"
           "                  it runs on with the game's unscaled time\n";
}

// Starts from a fresh CommandLine, so nothing from an earlier call survives. When an option is
// repeated, the last one wins. After a failure `out` still holds the options read before the
// fault.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    out = CommandLine();
    bool widthGiven = false;
    bool heightGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value of option `a` and moves `i` past it, so the loop
        // does not read it as an option. An empty value counts as missing, which leaves "" free to
        // mean "not given" in the string fields.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--autopilot") {
            out.autopilot = true;
        } else if (a == "--dump-store") {
            out.dumpStore = true;
        } else if (a == "--stats") {
            out.stats = true;
        } else if (a == "--no-ads") {
            out.noAds = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still makes the call
            // fail.
            out.help = true;
        } else if (a == "--profile") {
            if (!value(out.profile)) return false;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--settings") {
            if (!value(out.settings)) return false;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            double s = 0.0;
            // Zero is accepted; a negative such as "-1" is read as a value first and refused here.
            if (!ScriptRunner::ParseNumber(v, s) || s < 0.0) {
                error = "--seconds needs a number of seconds, not '" + v + "'";
                return false;
            }
            out.seconds = s;
        } else if (a == "--width" || a == "--height") {
            if (!value(v)) return false;
            int n = 0;
            if (!ParseInt(v, n) || n < 64 || n > 16384) {
                error = a + " needs a size in pixels from 64 to 16384, not '" + v + "'";
                return false;
            }
            if (a == "--width") {
                out.width = n;
                widthGiven = true;
            } else {
                out.height = n;
                heightGiven = true;
            }
        } else if (a == "--train") {
            if (!value(v)) return false;
            int n = 0;
            if (!ParseInt(v, n) || n < 0 || n > 8) {
                error = "--train needs a locomotive number from 0 to 8, not '" + v + "'";
                return false;
            }
            out.train = n;
        } else if (a == "--clock") {
            if (!value(v)) return false;
            std::string reason;
            out.clock = LocalDateTime::FromIsoText(v, &reason);
            if (!out.clock) {
                error = "--clock needs a local date and time such as 2026-12-24T09:15:00, not '" + v + "' (" + reason + ")";
                return false;
            }
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // One size alone would be combined with the other's default: --width 1920 by itself would give
    // 1920x720.
    if (widthGiven != heightGiven) {
        error = "--width and --height go together";
        return false;
    }
    return true;
}

}  // namespace engine
