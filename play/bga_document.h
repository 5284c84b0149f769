#pragma once
// Reading the library's animation documents into the engine's form.

#include <string_view>

#include "engine/bga/bga_document.h"

namespace kro {

// Reads an animation document; a refused one comes back with ok false and every other field empty.
BgaDocument parse_bga(std::string_view text);

}  // namespace kro
