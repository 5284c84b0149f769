/*
 * Splits a RES archive into its members: a 16-byte header holding the member count and data size,
 * then a directory of 24-byte records, then the data area. The directory is checked against the
 * archive length before any record is read, and each record's name, size and offset become one
 * ResEntry with an absolute offset.
 */
#include "extract/res_archive.h"

#include "extract/little_endian.h"

namespace kro::extract {

namespace {

constexpr uint64_t header_size = 16;
constexpr uint64_t record_size = 24;
constexpr uint64_t name_size = 16;

}  // namespace

std::optional<std::vector<ResEntry>> parse_res(std::span<const uint8_t> archive) {
    if (archive.size() < header_size) return std::nullopt;
    const uint8_t* bytes = archive.data();
    if (bytes[0] != 'R' || bytes[1] != 'E' || bytes[2] != 'S' || bytes[3] != 0) return std::nullopt;
    const uint64_t count = read_le32(bytes + 8);
    const uint64_t data_size = read_le32(bytes + 12);
    // The header, directory and data area fill the archive exactly; this also bounds the count.
    const uint64_t data_start = header_size + record_size * count;
    // Count and data size each come from 32 bits into 64-bit values, so 24 * count stays below
    // 2^37 and no sum here can wrap.
    if (data_start + data_size != archive.size()) return std::nullopt;

    std::vector<ResEntry> entries;
    entries.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* record = bytes + header_size + record_size * i;
        const uint64_t size = read_le32(record + 16);
        const uint64_t offset = read_le32(record + 20);
        // Keeps each member inside the data area; for example, with data_size 100, offset 90 and
        // size 20 give 110, and the archive is refused.
        if (offset + size > data_size) return std::nullopt;
        size_t name_length = 0;
        while (name_length < name_size && record[name_length] != 0) ++name_length;
        // The offset is made absolute; with 2 records, data_start is 16 + 48 = 64, so a stored
        // offset of 10 becomes 74.
        entries.push_back({std::string(reinterpret_cast<const char*>(record), name_length), data_start + offset, size});
    }
    return entries;
}

}  // namespace kro::extract
