/*
 * Turns the words given at launch into a CommandLine record, without printing or throwing errors
 * of its own. ParseCommandLine walks the words once from left to right, reading numbers through
 * ParseNumber and shape names through the table in ScreenShapes. The first problem is put into the
 * error field and ends the walk, so fields set before it keep their values and the caller has to
 * look at error before using the rest. Rules about combinations of options are checked after the
 * walk, so they hold in whatever order the options came.
 */
#include "CommandLine.h"

#include <charconv>

namespace chess {
namespace {

// Accepts the text only if the whole of it is one number in the range of T. "12px" fails because
// reading stops at the p, and empty text, a leading space or a plus sign fail too. "12px" still
// leaves 12 in value, so callers read into a local and copy it after success.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

const std::vector<ScreenShape>& ScreenShapes() {
    // Each window has the proportions of its picture: 432x960 times 2.5 is 1080x2400, and the
    // other two are doubled.
    static const std::vector<ScreenShape> shapes = {
        {"phone", 540, 960, 1080, 1920},   // 9:16
        {"tall", 432, 960, 1080, 2400},    // 20:9
        {"tablet", 720, 960, 1440, 1920},  // 3:4
    };
    return shapes;
}

std::string CommandLineUsage() {
    return "usage: chess [options]\n"
           "  --gallery              show the gallery of the platform's parts and widgets\n"
           "  --scene NAME           open this screen first\n"
           "  --headless             no window: off-screen drawing and a virtual clock\n"
           "  --script FILE          run an automation script (headless), exit 1 at the first "
           "failure\n"
           "  --frames N             run N frames (headless, without a script)\n"
           "  --screenshot FILE      save the last frame as PNG (with --frames, or after a "
           "script)\n"
           "  --seed N               seed of the random numbers\n"
           "  --data-dir DIR         private data folder (default $XDG_DATA_HOME/chess)\n"
           "  --readonly-dir DIR     read-only data folder (default: the shipped data/)\n"
           "  --cache-dir DIR        cache folder (default $XDG_CACHE_HOME/chess)\n"
           "  --window WxH           window size (default 540x960)\n"
           "  --shape NAME           phone (9:16, the default), tall (20:9, 1080x2400) or "
           "tablet (3:4):\n"
           "                         the window and the headless picture\n"
           "  --safe-area-top N      pixels at the top of the picture kept clear (a notch)\n"
           "  --software             software renderer in the window too\n"
           "  --mute                 no audio device\n"
           "  --help                 this text\n";
}

// A repeated option overwrites the earlier value, so the last one counts.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves i on to the value, so the loop's own step then skips past it. The next word is
        // taken as it stands, even if it begins with dashes.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) {
                line.error = argument + " needs a value";
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--gallery") {
            line.gallery = true;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--software") {
            line.software = true;
        } else if (argument == "--mute") {
            line.mute = true;
        } else if (argument == "--data-dir" || argument == "--readonly-dir" ||
                   argument == "--cache-dir" || argument == "--script" ||
                   argument == "--screenshot") {
            const auto text = value();
            // There is no switch here, so break leaves the argument loop itself, with the error
            // already set by value().
            if (!text) break;
            // argument is a reference bound before value() moved i, so it still names the option
            // and not its value.
            if (argument == "--data-dir") line.dataDir = *text;
            if (argument == "--readonly-dir") line.readOnlyDir = *text;
            if (argument == "--cache-dir") line.cacheDir = *text;
            if (argument == "--script") line.script = *text;
            if (argument == "--screenshot") line.screenshot = *text;
        } else if (argument == "--scene") {
            const auto text = value();
            if (!text) break;
            line.scene = *text;
        } else if (argument == "--seed") {
            const auto text = value();
            uint64_t seed = 0;
            if (!text) break;
            // The type is unsigned, so "-1" is refused instead of wrapping to a huge seed.
            if (!ParseNumber(*text, seed)) {
                line.error = "--seed needs a whole number, not " + *text;
                break;
            }
            line.seed = seed;
        } else if (argument == "--frames") {
            const auto text = value();
            int frames = 0;
            if (!text) break;
            // main takes one step before it looks at frames, so 1 is the smallest count it can
            // keep to.
            if (!ParseNumber(*text, frames) || frames < 1) {
                line.error = "--frames needs a positive whole number, not " + *text;
                break;
            }
            line.frames = frames;
        } else if (argument == "--shape") {
            const auto text = value();
            if (!text) break;
            const ScreenShape* chosen = nullptr;
            for (const ScreenShape& shape : ScreenShapes()) {
                if (*text == shape.name) chosen = &shape;
            }
            if (chosen == nullptr) {
                line.error = "--shape needs phone, tall or tablet, not " + *text;
                break;
            }
            // Sets window and picture together, while --window changes the window alone. After
            // "--shape tall --window 600x900" the picture stays 1080x2400; in the other order the
            // shape's window wins.
            line.windowWidth = chosen->windowWidth;
            line.windowHeight = chosen->windowHeight;
            line.headlessWidth = chosen->pictureWidth;
            line.headlessHeight = chosen->pictureHeight;
        } else if (argument == "--safe-area-top") {
            const auto text = value();
            int pixels = 0;
            if (!text) break;
            if (!ParseNumber(*text, pixels) || pixels < 0 || pixels > 1000) {
                line.error = "--safe-area-top needs pixels from 0 to 1000, not " + *text;
                break;
            }
            line.safeAreaTop = pixels;
        } else if (argument == "--window") {
            const auto text = value();
            if (!text) break;
            const size_t x = text->find('x');
            int w = 0, h = 0;
            // The npos test must come first: npos + 1 wraps to 0, so "600" would otherwise be read
            // twice and pass as 600x600. For "600x900" x is 3 and the halves are "600" and "900".
            // A second x fails, as "900x2" is not a whole number.
            if (x == std::string::npos || !ParseNumber(text->substr(0, x), w) ||
                !ParseNumber(text->substr(x + 1), h) || w < 100 || h < 100) {
                line.error = "--window needs WIDTHxHEIGHT, not " + *text;
                break;
            }
            line.windowWidth = w;
            line.windowHeight = h;
        } else {
            line.error = "unknown argument " + argument;
            break;
        }
    }
    // Tests whether the options were given, not their values. The check for an empty error keeps
    // an earlier message from being replaced.
    if (line.error.empty() && (line.script || line.frames) && !line.headless) {
        line.error = "--script and --frames need --headless";
    }
    if (line.error.empty() && line.script && line.frames)
        line.error = "use either --script or --frames";
    return line;
}

}  // namespace chess
