// The parts of the pack, each writing its own files.
#pragma once

namespace content {

void writePack();

void writeBase();        // base/, button/, fonts, app icon, snapshot pictures
void writeInterface();   // game/05_ui and category icons
void writePrincesses();  // skeletons, items, thumbnails of the three princesses
void writeShow();        // show-scene decorations, objects, thumbnails
void writeBackgrounds(); // title, show and dressing-room backgrounds
void writeScenes();      // scene buttons, bubbles, portraits, dialog pictures
void writeCharacters();  // princes, flower, logo, hint
void writeParticles();
void writeLayouts();
void writeSurvey();
void writeSounds();
void writeTables();

} // namespace content
