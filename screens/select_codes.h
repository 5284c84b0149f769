#pragma once
// The select screen's pad command codes: eight digits entered on the corner and centre panels.

#include <cstdint>
#include <string>

namespace kro {

inline constexpr size_t select_code_length = 8;
inline constexpr int32_t select_code_count = 13;

// The digit a panel enters (0..4: down-left, up-left, centre, up-right, down-right): the keypad
// digit at the panel's place, "1", "7", "5", "9", "3".
char select_code_digit(int32_t panel);

// Appends a digit to a player's buffer and keeps only the last eight. When eight stand in it and
// they spell a code, the buffer is emptied and the code's number (1..13) answered; otherwise 0 and
// the buffer keeps its digits. The buffer never outgrows the short-string storage.
int32_t enter_select_code_digit(std::string& buffer, char digit);

}  // namespace kro
