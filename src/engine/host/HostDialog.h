// A message dialog the game asks the host for: its title, text and numbered buttons, read
// from the request's argument. The answer to a dialog is the number of the chosen button
// (1 for the first slot), as the result and as the decimal text of the data.
#pragma once

#include <string>
#include <vector>

namespace ve {

struct HostDialogButton {
    int number = 1; // the slot the game filled: 1, 2 or 3
    std::string label;
};

struct HostDialog {
    std::string title;
    std::string text;
    std::vector<HostDialogButton> buttons;
    // The button chosen when the dialog is closed without a choice.
    int cancelNumber = 1;

    // Actions 3 (two buttons), 7 (one button) and 27 (up to three named buttons); any other
    // action gives a dialog with the argument as text and one button.
    static HostDialog fromRequest(int action, const std::string& argument);

    bool hasButton(int number) const;
    std::string labelOf(int number) const;
};

} // namespace ve
