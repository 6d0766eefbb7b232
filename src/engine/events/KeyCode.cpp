/*
 * Turns a key code into a fixed lowercase word through one switch; None and values without a case
 * give "none", never null.
 */
#include "engine/events/KeyCode.h"

namespace ve {

const char* keyCodeName(KeyCode key) {
    switch (key) {
    case KeyCode::Back: return "back";
    case KeyCode::Menu: return "menu";
    case KeyCode::Enter: return "enter";
    case KeyCode::Space: return "space";
    case KeyCode::Left: return "left";
    case KeyCode::Right: return "right";
    case KeyCode::Up: return "up";
    case KeyCode::Down: return "down";
    default: return "none";
    }
}

} // namespace ve
