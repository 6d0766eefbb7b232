// The options of the velmora executable, parsed and validated. Parsing never exits the
// process; main() decides what to do with an error or with --help/--version.
#pragma once

#include <string>
#include <vector>

namespace vm {

struct Options {
    bool headless = false;
    bool noRender = false;
    bool fixedStep = false;
    bool tour = false;
    bool help = false;
    bool version = false;
    bool openUrls = false;
    bool auditCaches = false; // log what the caches hold after every scene change
    std::string resources;   // empty: the content pack of the build
    std::string dataDir;     // empty: $XDG_DATA_HOME/velmora/
    std::string outDir = "out/";
    bool outDirGiven = false; // --out was given (else out/ may give way to the writable folder)
    std::string album;       // empty: the pictures folder in a window, else <out>/album/
    std::string autoplay;
    std::string passphraseFile; // empty: resources are read as they are
    std::string host = "desktop";   // desktop | jni | scripted
    std::string ads = "visible";    // visible | hidden
    std::string demo;               // empty: the game; else a framework demo (main/FeatureDemos.h)
    int language = -1;              // -1: from the desktop locale
    int width = 1363;
    int height = 768;
    double seconds = -1.0;          // -1: until the game ends
};

struct ParseResult {
    bool ok = true;
    std::string error;   // what was wrong, when !ok
    Options options;
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();
// A short human-readable summary of the parsed options (one "name: value" per line).
std::string describeOptions(const Options& options);

} // namespace vm
