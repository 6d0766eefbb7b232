// Runs every part of the pack in a fixed order.
#include "Pack.h"

#include "Princess.h"

namespace content {

void writePrincesses() {
    for (const auto& p : princesses()) {
        writePrincessSkeletons(p);
        writeMakeupItems(p);
        writeDressupItems(p);
    }
}

void writePack() {
    writeBase();
    writeInterface();
    writeBackgrounds();
    writeScenes();
    writePrincesses();
    writeShow();
    writeCharacters();
    writeParticles();
    writeLayouts();
    writeSurvey();
    writeTables();
    writeSounds();
}

} // namespace content
