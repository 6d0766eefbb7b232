// The speech bubbles break their lines themselves; the leading space after each break is
// part of the bubble's layout.
#include "config/PrincessTalk.h"

void PrincessTalk::InitData() {
    // The texts do not vary by language, yet a language switch rebuilds the rows, so pointers from
    // Tem() must not be kept across one.
    if (!beginLoad()) return;
    auto add = [](const char* key, const char* text) {
        auto* row = new PrincessTalk();
        row->key = key;
        row->text = text;
        addRow(row);
    };
    add("ResetTitle", "Reset?");
    add("ResetText", "Are you sure you want to reset?");
    add("FullDecorateText", "Sorry, the number of decorate has reached the maximum limit. Cancel some if you "
                            "want to add a new one.");
    add("No", "NO");
    add("Yes", "YES");
    // These keys have no colon, so Lis("PrinceTalk") finds none of them: it looks for
    // "PrinceTalk:" and meets "PrinceTalk001:". Each line has to be fetched by its full key
    // through Tem().
    add("PrinceTalk001", "Wow, stunning!");
    add("PrinceTalk002", "You look great in\n this color!");
    add("PrinceTalk003", "You are the most\n beautiful girl in\n the world.");
    add("PrinceTalk004", "Oh, you might\n want to try some\n other colors.");
    add("PrinceTalk005", "Wow, you look\n amazing!");
    add("PrinceTalk006", "Oh, perfect!");
    add("PrinceTalk007", "You have such a\n good taste.");
    add("PrinceTalk008", "Gorgeous!");
}
