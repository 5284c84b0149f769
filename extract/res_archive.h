#pragma once
// Directory of a RES archive: the disc's container for pictures, animations and sprite definitions.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kro::extract {

struct ResEntry {
    std::string name;     // as stored: up to the first zero byte, all 16 bytes when there is none
    uint64_t offset = 0;  // absolute, from the first byte of the archive
    uint64_t size = 0;
};

// The members in directory order, or nothing when the bytes are not a well-formed archive.
// An archive without members gives an empty list. Members may overlap or share names.
std::optional<std::vector<ResEntry>> parse_res(std::span<const uint8_t> archive);

}  // namespace kro::extract
