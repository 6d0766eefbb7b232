// Every key picks its files without repeating the last one, plays to the end at once at full
// volume. A key listed in its own exclusive keys never overlaps a second copy of itself;
// "Game:016" keeps the prince's voices apart from each other.
#include "config/SoundTemplate.h"

void SoundTemplate::InitData() {
    // A language switch frees and rebuilds these rows although nothing in them depends on the
    // language, so row pointers go stale then.
    if (!beginLoad()) return;
    // Only the files, looping and exclusive keys differ between rows. A sound that needs another
    // mode, duration, delay or volume needs a further parameter here.
    auto add = [](const char* key, const char* files, bool loop, const char* exclusiveKeys) {
        auto* row = new SoundTemplate();
        row->key = key;
        row->files = files;
        row->mode = "NoRepetitionRandom";
        row->duration = 0.0f;
        row->delay = 0.0f;
        row->loop = loop;
        row->exclusiveKeys = exclusiveKeys;
        row->volume = 1.0f;
        // When a key is repeated, addRow() keeps the earlier row and frees this one, so a later
        // entry cannot override an earlier one.
        addRow(row);
    };
    add("Common:button", "sound/button.mp3", false, "");
    add("Common:button01", "sound/button.mp3", false, "");
    add("Common:button02", "sound/button02.mp3", false, "");
    add("Common:camera", "sound/camera.mp3", false, "");
    add("Common:close", "sound/close.mp3", false, "");
    add("Common:popup", "sound/popup.mp3", false, "");
    add("Common:background1", "sound/button.mp3", false, "");
    add("Common:001", "sound/Common_001.mp3", false, "");
    // The five BGM rows are the only ones that loop.
    add("BGM:BGM01", "sound/BGM_Show1.mp3", true, "");
    add("BGM:BGM02", "sound/BGM_Show2.mp3", true, "");
    add("BGM:BGM03", "sound/BGM_Show3.mp3", true, "");
    add("BGM:BGM04", "sound/BGM04.mp3", true, "");
    add("BGM:BGM05", "sound/BGM05.mp3", true, "");
    add("HomePage:001", "sound/title.mp3", false, "");
    add("Main:001", "sound/welcome.mp3", false, "");
    // The colon joins two alternative files, so a file path must not contain one itself. The last
    // argument names the row's own key, which makes a second request wait while the first still
    // plays.
    add("Main:002", "sound/princessNormal001.mp3:sound/princessNormal002.mp3", false, "Main:002");
    add("Main:003", "sound/princessSnow001.mp3:sound/princessSnow002.mp3", false, "Main:003");
    add("Main:004", "sound/princessFairy001.mp3:sound/princessFairy002.mp3", false, "Main:004");
    add("Main:005", "sound/Main_005.mp3", false, "");
    add("Main:006", "sound/Main_006.mp3", false, "");
    add("Game:001", "sound/makeup001.mp3:sound/makeup002.mp3", false, "Game:001");
    add("Game:002", "sound/dressup001.mp3:sound/dressup002.mp3", false, "Game:002");
    // Game:003 and Game:013 name each other as well as themselves. Exclusion is read from the row
    // of the key about to play, so both rows must carry the pair for it to hold in either order.
    add("Game:003", "sound/show001.mp3:sound/show002.mp3", false, "Game:003,Game:013");
    add("Game:004_1", "sound/prince001.mp3", false, "Game:004_1,Game:016");
    add("Game:004_2", "sound/prince002.mp3", false, "Game:004_2,Game:016");
    add("Game:004_3", "sound/prince003.mp3", false, "Game:004_3,Game:016");
    add("Game:004_4", "sound/prince004.mp3", false, "Game:004_4,Game:016");
    add("Game:004_5", "sound/prince005.mp3", false, "Game:004_5,Game:016");
    add("Game:004_6", "sound/prince006.mp3", false, "Game:004_6,Game:016");
    add("Game:004_7", "sound/prince007.mp3", false, "Game:004_7,Game:016");
    add("Game:004_8", "sound/prince008.mp3", false, "Game:004_8,Game:016");
    add("Game:005", "sound/Game_005.mp3", false, "");
    add("Game:006", "sound/Game_006.mp3", false, "");
    add("Game:007", "sound/Game_007.mp3", false, "");
    add("Game:008", "sound/Game_008.mp3", false, "Game:008");
    add("Game:009", "sound/Game_009.mp3", false, "Game:009");
    add("Game:010", "sound/Game_010.mp3", false, "");
    add("Game:011", "sound/Game_011.mp3", false, "");
    add("Game:013", "sound/over001.mp3:sound/over002.mp3", false, "Game:003,Game:013");
    add("Game:014", "sound/Game_014.mp3", false, "");
    add("Game:015", "sound/Game_015.mp3", false, "");
    // The list spells out all eight Game:004_ keys because exclusive keys are full names, not
    // group prefixes. A ninth voice would have to be added here, and its own row would have to
    // name Game:016 in return.
    add("Game:016", "sound/Game_015_1.mp3:sound/Game_015_2.mp3:sound/Game_015_3.mp3:sound/Game_015_4.mp3",
        false,
        "Game:004_1,Game:004_2,Game:004_3,Game:004_4,Game:004_5,Game:004_6,Game:004_7,Game:004_8,Game:016");
    add("Game:017", "sound/Game_017.mp3", false, "");
    // Shares its file with Game:008 but has no exclusive keys, so unlike that key it does not wait
    // for a copy of itself.
    add("Game:018", "sound/Game_008.mp3", false, "");
}
