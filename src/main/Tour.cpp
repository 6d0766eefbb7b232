/*
 * Gives an autoplay script's shots numbered names before it plays and, when the run is over, has
 * one contact sheet made from the list of shots taken.
 */
#include "main/Tour.h"

#include <cstdio>

#include "engine/platform/AutoplayScript.h"
#include "main/ContactSheet.h"

namespace vm {

void numberTourShots(ve::AutoplayScript& script) {
    int number = 0;
    for (ve::AutoplayCommand& command : script.commands) {
        if (command.op != ve::AutoplayOp::Shot) continue;
        char prefix[16];
        // The counter goes up before printing, so the shots become 01-, 02- and so on; the
        // hundredth gets 100-.
        std::snprintf(prefix, sizeof prefix, "%02d-", ++number);
        command.text = prefix + command.text;
    }
}

bool finishTour(const std::vector<std::string>& shots, const std::string& outDir) {
    const std::string sheet = outDir + kContactSheetName;
    std::string error;
    if (!writeContactSheet(shots, sheet, error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return false;
    }
    std::printf("velmora: the tour's %zu pictures are in %s; all of them at a glance: %s\n", shots.size(),
                outDir.c_str(), sheet.c_str());
    std::fflush(stdout);
    return true;
}

} // namespace vm
