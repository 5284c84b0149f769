#pragma once
// Layout-independent key-code names for SDL scancodes, the names the key map stores.

#include <string>

namespace kro::desktop {

// The key-code name of an SDL scancode, or "" for a key without one (Escape among them).
std::string key_code_name(int scancode);

}  // namespace kro::desktop
