/*
 * Maps SDL scancodes to key-code names. Contiguous runs (letters, digits, F keys, numpad digits)
 * are computed from an offset, and other keys are found by a linear search of named_keys. A
 * scancode in neither gives an empty string.
 */
#include "desktop/key_code_name.h"

namespace kro::desktop {
namespace {

struct NamedKey {
    int scancode;
    const char* name;
};

constexpr NamedKey named_keys[] = {
    {40, "Enter"},        {42, "Backspace"},      {43, "Tab"},           {44, "Space"},
    {45, "Minus"},        {46, "Equal"},          {47, "BracketLeft"},   {48, "BracketRight"},
    {49, "Backslash"},    {51, "Semicolon"},      {52, "Quote"},         {53, "Backquote"},
    {54, "Comma"},        {55, "Period"},         {56, "Slash"},         {57, "CapsLock"},
    {73, "Insert"},       {74, "Home"},           {75, "PageUp"},        {76, "Delete"},
    {77, "End"},          {78, "PageDown"},       {79, "ArrowRight"},    {80, "ArrowLeft"},
    {81, "ArrowDown"},    {82, "ArrowUp"},        {84, "NumpadDivide"},  {85, "NumpadMultiply"},
    {86, "NumpadSubtract"}, {87, "NumpadAdd"},    {88, "NumpadEnter"},   {99, "NumpadDecimal"},
    {224, "ControlLeft"}, {225, "ShiftLeft"},     {226, "AltLeft"},      {228, "ControlRight"},
    {229, "ShiftRight"},  {230, "AltRight"},
};

}  // namespace

std::string key_code_name(int scancode) {
    // The name comes from the offset into the run: 4 gives KeyA, and 29 gives 'A' + 25, KeyZ.
    // Likewise 58 to 69 give F1 to F12.
    if (scancode >= 4 && scancode <= 29) return std::string("Key") + char('A' + (scancode - 4));
    if (scancode >= 30 && scancode <= 38) return std::string("Digit") + char('1' + (scancode - 30));
    // The digit row runs 1 to 9 and then 0, so 0 is handled on its own. Numpad digits follow the
    // same order at 89 to 98.
    if (scancode == 39) return "Digit0";
    if (scancode >= 58 && scancode <= 69) return "F" + std::to_string(scancode - 57);
    if (scancode >= 89 && scancode <= 97) return std::string("Numpad") + char('1' + (scancode - 89));
    if (scancode == 98) return "Numpad0";
    for (const NamedKey& key : named_keys) {
        if (key.scancode == scancode) return key.name;
    }
    return "";
}

}  // namespace kro::desktop
