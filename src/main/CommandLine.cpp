/*
 * Turns an argument list into an Options value and produces the two texts that go with it, the
 * usage and a summary of the parsed values. The parser walks the arguments once, splits each name
 * from its inline value, and hands numbers and sizes to small strict helpers. The first argument
 * that does not fit ends the walk with a message in the result. Otherwise a repeated option
 * overwrites its earlier value, and options not given keep the defaults of the struct, where a
 * negative number means that no value was given.
 */
#include "main/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "main/FeatureDemos.h"

namespace vm {

namespace {

// The number must fill the whole text: "12" passes, while "12px" stops at the p and "abc" at its
// first letter, so both leave end short of the terminator. On failure out keeps its old value.
bool parseInt(const std::string& text, int minimum, int maximum, int& out) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an error left by an
    // earlier call would reject a good number.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The range is checked on the long, before the cast to int could cut the value.
    if (errno != 0 || *end != '\0' || value < minimum || value > maximum) return false;
    out = static_cast<int>(value);
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", and turns 1e999 into infinity; isfinite refuses all
    // three. Refusing negatives keeps -1, the mark for no time limit, from being given as a value.
    if (*end != '\0' || !std::isfinite(value) || value < 0) return false;
    out = value;
    return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // "1363x768" splits at index 4 into 1363 and 768. A missing side is an empty text and fails,
    // and "10x20x30" fails because its second half, "20x30", is not a number.
    return parseInt(text.substr(0, x), 1, 16384, width) && parseInt(text.substr(x + 1), 1, 16384, height);
}

} // namespace

// The list must start after the program name, since the first element is already read as an
// option.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // Marks the shared result as failed and returns a copy, so a caller gets the message together
    // with the options read up to that point.
    auto fail = [&](const std::string& message) {
        result.ok = false;
        result.error = message;
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options that take a value accept both "--name value" and "--name=value".
        std::string name = arg, value;
        bool hasInlineValue = false;
        size_t eq = arg.find('=');
        // Only the first '=' splits, so a value may hold further ones. Arguments without the
        // leading dashes are left whole.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasInlineValue = true;
        }
        // Gives the inline value if there is one, else the next argument. An inline value may be
        // empty, as in "--out=", which is why the folder and file options test for empty as well.
        auto takeValue = [&](std::string& into) {
            if (hasInlineValue) {
                into = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            // Moving the loop's own index on consumes the value, so the next round does not read
            // it as an option.
            into = args[++i];
            return true;
        };
        // A switch can only be turned on: "--tour=no" is refused rather than taken as yes.
        auto flag = [&](bool& into) {
            if (hasInlineValue) return false;
            into = true;
            return true;
        };
        std::string v;
        if (name == "--headless") {
            if (!flag(o.headless)) return fail("--headless takes no value");
        } else if (name == "--no-render") {
            if (!flag(o.noRender)) return fail("--no-render takes no value");
        } else if (name == "--fixed-step") {
            if (!flag(o.fixedStep)) return fail("--fixed-step takes no value");
        } else if (name == "--tour") {
            if (!flag(o.tour)) return fail("--tour takes no value");
        } else if (name == "--audit-caches") {
            if (!flag(o.auditCaches)) return fail("--audit-caches takes no value");
        } else if (name == "--open-urls") {
            if (!flag(o.openUrls)) return fail("--open-urls takes no value");
        } else if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a bad argument further along still makes the result
            // an error.
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--resources") {
            if (!takeValue(o.resources) || o.resources.empty()) return fail("--resources needs a folder");
        } else if (name == "--data-dir") {
            if (!takeValue(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (name == "--out") {
            if (!takeValue(o.outDir) || o.outDir.empty()) return fail("--out needs a folder");
            // The folder has a non-empty default, so its text alone cannot tell whether the user
            // chose it.
            o.outDirGiven = true;
        } else if (name == "--album") {
            if (!takeValue(o.album) || o.album.empty()) return fail("--album needs a folder");
        } else if (name == "--autoplay") {
            if (!takeValue(o.autoplay) || o.autoplay.empty()) return fail("--autoplay needs a file");
        } else if (name == "--passphrase-file") {
            if (!takeValue(o.passphraseFile) || o.passphraseFile.empty())
                return fail("--passphrase-file needs a file");
        } else if (name == "--language") {
            // Zero is a valid language, and the lower bound keeps the -1 that stands for the
            // desktop locale out of range.
            if (!takeValue(v) || !parseInt(v, 0, 1000, o.language))
                return fail("--language needs a language number (0 or more)");
        } else if (name == "--size") {
            if (!takeValue(v) || !parseSize(v, o.width, o.height))
                return fail("--size needs WIDTHxHEIGHT, for example 1363x768");
        } else if (name == "--seconds") {
            if (!takeValue(v) || !parseSeconds(v, o.seconds)) return fail("--seconds needs a number >= 0");
        } else if (name == "--host") {
            // The value is stored before it is checked, so the options of a failed result may hold
            // a refused name.
            if (!takeValue(o.host) || (o.host != "desktop" && o.host != "jni" && o.host != "scripted"))
                return fail("--host needs desktop, jni or scripted");
        } else if (name == "--ads") {
            if (!takeValue(o.ads) || (o.ads != "visible" && o.ads != "hidden"))
                return fail("--ads needs visible or hidden");
        } else if (name == "--demo") {
            // The demo names are decided by isFeatureDemo, so the list in this message and the one
            // in the usage text must follow it.
            if (!takeValue(o.demo) || !isFeatureDemo(o.demo))
                return fail("--demo needs shaders, canvas, physics or survey");
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // With the slash in place a file name can be appended directly: "shots" becomes "shots/", and
    // the default "out/" stays as it is.
    if (!o.outDir.empty() && o.outDir.back() != '/') o.outDir += '/';
    return result;
}

std::string usageText() {
    // Written by hand, apart from the parser: a new option, or a changed default in Options such
    // as the 1363x768 size, has to be entered here too.
    return "Usage: velmora [options]\n"
           "  --headless            draw into an off-screen surface instead of a window\n"
           "  --no-render           run without drawing at all\n"
           "  --resources DIR       resource folder (default: the content pack of the build)\n"
           "  --data-dir DIR        where the saved looks and settings live\n"
           "  --out DIR             screenshots, e-mails and shared photographs (default out/)\n"
           "  --album DIR           where photographs are saved (default: the pictures folder in\n"
           "                        a window, <out>/album/ headless and on the tour)\n"
           "  --language N          device language number (default: the desktop locale)\n"
           "  --size WxH            window or surface size in pixels (default 1363x768)\n"
           "  --fixed-step          deterministic virtual time, 60 frames per second\n"
           "  --autoplay FILE       play a script of taps, drags, keys and screenshots\n"
           "  --passphrase-file F   read enciphered resources with the passphrase in F\n"
           "  --tour                play the built-in tour of every scene\n"
           "  --seconds S           quit after S seconds of game time\n"
           "  --host NAME           device host: desktop (default), jni or scripted\n"
           "  --ads visible|hidden  whether the simulated banner shows (desktop host)\n"
           "  --open-urls           open links with the desktop's opener\n"
           "  --audit-caches        after every scene change, log what the caches hold and what\n"
           "                        of it the scene does not use\n"
           "  --demo NAME           a framework demo: shaders, canvas, physics or survey\n"
           "  --help                this text\n"
           "  --version             the version\n";
}

std::string describeOptions(const Options& o) {
    std::ostringstream text;
    // Empty texts and negative numbers are shown as words in brackets, so a default can be told
    // from a given value. The std::string around those words gives both arms of the conditional
    // one type. Seconds go through std::to_string, which prints six decimals: 2.5 appears as
    // 2.500000.
    text << "headless: " << (o.headless ? "yes" : "no") << "\n"
         << "no-render: " << (o.noRender ? "yes" : "no") << "\n"
         << "resources: " << (o.resources.empty() ? "(content pack)" : o.resources) << "\n"
         << "data-dir: " << (o.dataDir.empty() ? "(default)" : o.dataDir) << "\n"
         << "out: " << o.outDir << "\n"
         << "album: " << (o.album.empty() ? "(default)" : o.album) << "\n"
         << "language: " << (o.language < 0 ? std::string("(desktop locale)") : std::to_string(o.language)) << "\n"
         << "size: " << o.width << "x" << o.height << "\n"
         << "fixed-step: " << (o.fixedStep ? "yes" : "no") << "\n"
         << "autoplay: " << (o.autoplay.empty() ? "(none)" : o.autoplay) << "\n"
         << "passphrase-file: " << (o.passphraseFile.empty() ? "(none)" : o.passphraseFile) << "\n"
         << "tour: " << (o.tour ? "yes" : "no") << "\n"
         << "seconds: " << (o.seconds < 0 ? std::string("(until the end)") : std::to_string(o.seconds)) << "\n"
         << "host: " << o.host << "\n"
         << "ads: " << o.ads << "\n"
         << "audit-caches: " << (o.auditCaches ? "yes" : "no") << "\n"
         << "demo: " << (o.demo.empty() ? "(none)" : o.demo) << "\n";
    return text.str();
}

} // namespace vm
