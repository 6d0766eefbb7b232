/*
 * Reads a dialog request's argument into title, text and numbered buttons, and looks buttons up by
 * number. The action number decides how the argument is cut and which button counts as closing the
 * dialog. Numbers name slots, not positions in the list, so the lookups compare numbers.
 */
#include "engine/host/HostDialog.h"

#include "engine/base/Split.h"
#include "engine/host/HostActions.h"

namespace ve {

namespace {

// "title|text" or the text alone (a title is sent only with its bar).
void readTitleAndText(const std::string& argument, HostDialog& dialog) {
    // Only the first bar cuts: "Save|a|b" gives the title "Save" and the text "a|b".
    size_t bar = argument.find('|');
    if (bar == std::string::npos) {
        dialog.text = argument;
        return;
    }
    dialog.title = argument.substr(0, bar);
    dialog.text = argument.substr(bar + 1);
}

} // namespace

HostDialog HostDialog::fromRequest(int action, const std::string& argument) {
    HostDialog dialog;
    if (action == HostAction::kShowMessageYesNo) {
        readTitleAndText(argument, dialog);
        dialog.buttons = {{1, "Yes"}, {2, "No"}};
        dialog.cancelNumber = 2;
        return dialog;
    }
    if (action == HostAction::kShowMessage3Button) {
        // Title (possibly empty), text, then the buttons that were given.
        std::vector<std::string> fields = split(argument, "|");
        dialog.title = fields[0];
        if (fields.size() > 1) dialog.text = fields[1];
        for (size_t i = 2; i < fields.size() && i < 5; ++i) {
            // Field 2 is slot 1, so the number is i - 1. Fields "T", "Hi", "Yes", "", "Later" give
            // buttons 1 and 3: an empty slot is skipped without renumbering the next.
            if (!fields[i].empty()) dialog.buttons.push_back({int(i) - 1, fields[i]});
        }
        if (dialog.buttons.empty()) dialog.buttons.push_back({1, "OK"});
        // Closing counts as the last button given, 3 in the example above.
        dialog.cancelNumber = dialog.buttons.back().number;
        return dialog;
    }
    if (action == HostAction::kShowMessage) {
        readTitleAndText(argument, dialog);
    } else {
        dialog.text = argument;
    }
    dialog.buttons = {{1, "OK"}};
    return dialog;
}

bool HostDialog::hasButton(int number) const {
    for (const HostDialogButton& button : buttons) {
        if (button.number == number) return true;
    }
    return false;
}

std::string HostDialog::labelOf(int number) const {
    for (const HostDialogButton& button : buttons) {
        if (button.number == number) return button.label;
    }
    // A button with an empty label gives the same result; hasButton() tells the two apart.
    return "";
}

} // namespace ve
