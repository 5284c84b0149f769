#pragma once
// A text of the setup screens in both of their languages.

#include <string_view>

namespace kro {

struct SetupText {
    std::string_view english;
    std::string_view spanish;

    std::string_view in(bool use_spanish) const { return use_spanish ? spanish : english; }
};

}  // namespace kro
