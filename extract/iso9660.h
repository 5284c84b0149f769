#pragma once
// ISO9660 name matching for disc paths.

#include <string_view>

namespace kro::extract {

// Whether two names are equal when both are upper-cased (ASCII only).
bool iso_names_equal(std::string_view a, std::string_view b);

}  // namespace kro::extract
