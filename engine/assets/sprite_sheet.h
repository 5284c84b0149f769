#pragma once
// Sprite sheets: frames of images placed around a drawing point, read from sprite-definition text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kro {

inline constexpr int32_t sprite_type_plain = 0;
inline constexpr int32_t sprite_type_ani = 1;
inline constexpr int32_t sprite_type_pattern = 2;

struct SpriteFrame {
    std::string image;  // image name exactly as written in the definition
    float x = 0.0f;     // offset from the point where the sheet is drawn, logical pixels
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float source_x0 = 0.0f;  // two corners of the source rectangle, texels of the image
    float source_y0 = 0.0f;
    float source_x1 = 0.0f;
    float source_y1 = 0.0f;
};

struct SpriteSheet {
    int32_t type = sprite_type_plain;
    std::array<int32_t, 3> pattern{};  // set only by a "TYPE PATTERN" line
    std::vector<SpriteFrame> frames;    // in file order
};

// Reads lines of "TYPE ANI", "TYPE PATTERN a b c" and "T image x y w h sx0 sy0 sx1 sy1"
// (keywords in any case). Anything else is skipped; malformed numbers read as their numeric
// prefix or 0. Never fails.
SpriteSheet parse_sprite(std::string_view text);

// Base-10 integer as strtol reads one (leading C white space, sign, digits up to the first other
// byte; 0 without digits), saturating to the int32 range.
int32_t read_sprite_int(std::string_view token);

// A plain decimal number ("12", "-0.5", "3.", ".25", "1e3"; no hex, infinity or NaN) at the
// token's start, read the same in every locale; 0 when the token does not start with one.
// Magnitudes beyond the float range give the largest float of that sign.
float read_sprite_float(std::string_view token);

}  // namespace kro
