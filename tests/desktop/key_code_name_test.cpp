/*
 * Checks the mapping from SDL scancodes to the key names the key map uses, where an empty name
 * means the key has no name. One test requires every name to be a label the key map knows and to
 * be unique. Another compares letter, digit, function and keypad names with SDL's own scancode
 * names. A table pins down named keys and keys that have no name.
 */
#include "desktop/key_code_name.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/key_map.h"

namespace kro::desktop {
namespace {

// Every name the host can produce must be one the key map can hold, and every mappable name
// must be reachable from some key.
TEST(KeyCodeName, NamesAreExactlyTheMappableOnes) {
    std::set<std::string> names;
    // The loop runs from -1 to SDL_NUM_SCANCODES inclusive, so the out-of-range values at both
    // ends are asked too. They must give either an empty name or a mappable one.
    for (int scancode = -1; scancode <= SDL_NUM_SCANCODES; ++scancode) {
        const std::string name = key_code_name(scancode);
        if (name.empty()) continue;
        EXPECT_FALSE(key_label(name).empty()) << scancode << " " << name;
        // set::insert returns false for a name already present, so two scancodes that share a name
        // fail here.
        EXPECT_TRUE(names.insert(name).second) << "two keys named " << name;
    }
    // The count is fixed, so adding or removing a named key means changing this number.
    EXPECT_EQ(names.size(), 96u);
}

// SDL's own key names as an outside check of the scancode numbering.
TEST(KeyCodeName, LettersDigitsFunctionAndKeypadKeysAgreeWithSdl) {
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const std::string sdl = SDL_GetScancodeName(SDL_Scancode(scancode));
        const std::string name = key_code_name(scancode);
        std::string expected_sdl;
        // Names are turned into SDL's spelling. "KeyA" has the "Key" prefix and size 4, so it
        // becomes "A". "Digit1" becomes "1". "F12" is at most 3 bytes and starts with F, so it
        // stays "F12". "Numpad7" has size 7 and becomes "Keypad 7", while "NumpadEnter" is longer
        // and skipped. Any name matching no rule leaves expected_sdl empty and is not compared.
        if (name.rfind("Key", 0) == 0 && name.size() == 4) expected_sdl = name.substr(3);
        if (name.rfind("Digit", 0) == 0) expected_sdl = name.substr(5);
        if (!name.empty() && name.size() <= 3 && name[0] == 'F') expected_sdl = name;
        if (name.rfind("Numpad", 0) == 0 && name.size() == 7) expected_sdl = "Keypad " + name.substr(6);
        if (!expected_sdl.empty()) {
            EXPECT_EQ(expected_sdl, sdl) << scancode;
        }
    }
}

TEST(KeyCodeName, NamedKeysAndKeysWithoutName) {
    const struct {
        SDL_Scancode scancode;
        const char* name;
    } cases[] = {
        {SDL_SCANCODE_A, "KeyA"},
        {SDL_SCANCODE_Z, "KeyZ"},
        {SDL_SCANCODE_1, "Digit1"},
        {SDL_SCANCODE_0, "Digit0"},
        {SDL_SCANCODE_F1, "F1"},
        {SDL_SCANCODE_F12, "F12"},
        {SDL_SCANCODE_KP_0, "Numpad0"},
        {SDL_SCANCODE_KP_9, "Numpad9"},
        {SDL_SCANCODE_RETURN, "Enter"},
        {SDL_SCANCODE_BACKSPACE, "Backspace"},
        {SDL_SCANCODE_GRAVE, "Backquote"},
        {SDL_SCANCODE_APOSTROPHE, "Quote"},
        {SDL_SCANCODE_PERIOD, "Period"},
        {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
        {SDL_SCANCODE_PAGEDOWN, "PageDown"},
        {SDL_SCANCODE_RIGHT, "ArrowRight"},
        {SDL_SCANCODE_UP, "ArrowUp"},
        {SDL_SCANCODE_KP_DIVIDE, "NumpadDivide"},
        {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
        {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
        {SDL_SCANCODE_LCTRL, "ControlLeft"},
        {SDL_SCANCODE_RALT, "AltRight"},
        {SDL_SCANCODE_ESCAPE, ""},
        {SDL_SCANCODE_NONUSHASH, ""},
        {SDL_SCANCODE_PRINTSCREEN, ""},
        {SDL_SCANCODE_SCROLLLOCK, ""},
        {SDL_SCANCODE_PAUSE, ""},
        {SDL_SCANCODE_NUMLOCKCLEAR, ""},
        {SDL_SCANCODE_LGUI, ""},
        {SDL_SCANCODE_RGUI, ""},
        {SDL_SCANCODE_F13, ""},
        {SDL_SCANCODE_UNKNOWN, ""},
    };
    // The scancode is streamed so a failure names the key that broke.
    for (const auto& c : cases) EXPECT_EQ(key_code_name(c.scancode), c.name) << c.scancode;
}

}  // namespace
}  // namespace kro::desktop
