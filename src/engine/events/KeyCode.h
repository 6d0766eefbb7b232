// The keys a phone game hears: the system back key and the menu key (the desktop maps
// Escape/Backspace and F1 onto them), plus a few for desktop convenience.
#pragma once

namespace ve {

enum class KeyCode { None, Back, Menu, Enter, Space, Left, Right, Up, Down };

const char* keyCodeName(KeyCode key);

} // namespace ve
