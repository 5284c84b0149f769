// The read-only ISO9660 file system of the data track: directory records, listings, path lookup
// and whole files.

#include <cstring>

#include "extract/disc_image.h"
#include "extract/little_endian.h"

namespace kro::extract {
namespace {

// The logical block size: extents count in these blocks, and read_sector fills one block per call.
constexpr size_t sector_size = 2048;

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Whether two names are equal when both are upper-cased (ASCII only).
bool iso_names_equal(std::string_view a, std::string_view b) {
    // Names of different lengths never match, so "KRO" does not match "KRO.DAT".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

}  // namespace

std::optional<DirEntry> CdImage::parse_dir_record(const uint8_t* record, size_t available) {
    // 34 bytes is the smallest record that has a one-byte name: 33 fixed bytes come before the
    // name.
    if (available < 34) return std::nullopt;
    const size_t length = record[0];
    const size_t name_length = record[32];
    // The record must fit in the bytes that are left and must hold its whole name.
    if (length > available || 33 + name_length > length) return std::nullopt;
    DirEntry entry;
    entry.extent = read_le32(record + 2);
    entry.size = read_le32(record + 10);
    // Bit 1 of the flags byte marks a directory.
    entry.dir = (record[25] & 2) != 0;
    entry.name.assign(reinterpret_cast<const char*>(record + 33), name_length);
    // Example: "KRO.DAT;1" becomes "KRO.DAT" and "README.;1" becomes "README", so lookups need no
    // version suffix.
    const size_t version = entry.name.find(';');
    if (version != std::string::npos) entry.name.resize(version);
    if (!entry.name.empty() && entry.name.back() == '.') entry.name.pop_back();
    return entry;
}

std::optional<std::vector<uint8_t>> CdImage::read_extent(uint32_t extent, uint32_t size) {
    std::vector<uint8_t> bytes;
    if (size == 0) return bytes;
    // Example: a 5000-byte file spans 3 sectors. The first two are read straight into place, and
    // the last goes through a local buffer of which only 904 bytes are kept, so nothing is written
    // past the vector.
    const uint64_t sectors = (uint64_t(size) + sector_size - 1) / sector_size;
    // The range is checked before the vector is sized, so an extent or size beyond the image fails
    // here instead of allocating.
    if (!sectors_in_image(extent, sectors)) return std::nullopt;
    bytes.resize(size);
    for (uint64_t k = 0; k < sectors; ++k) {
        const int32_t lba = int32_t(int64_t(extent) + int64_t(k));
        const size_t at = size_t(k) * sector_size;
        const size_t count = size - at < sector_size ? size - at : sector_size;
        if (count == sector_size) {
            if (!read_sector(lba, bytes.data() + at)) return std::nullopt;
        } else {
            uint8_t last[sector_size];
            if (!read_sector(lba, last)) return std::nullopt;
            std::memcpy(bytes.data() + at, last, count);
        }
    }
    return bytes;
}

// An unreadable directory lists as empty; callers that must tell the two cases apart use
// read_dir_extent.
std::vector<DirEntry> CdImage::list_extent(const DirEntry& dir) { return read_dir_extent(dir).value_or(std::vector<DirEntry>()); }

std::optional<std::vector<DirEntry>> CdImage::read_dir_extent(const DirEntry& dir) {
    std::vector<DirEntry> entries;
    const std::optional<std::vector<uint8_t>> read = read_extent(dir.extent, dir.size);
    if (!read) return std::nullopt;
    const std::vector<uint8_t>& bytes = *read;
    const size_t size = bytes.size();

    size_t e = 0;
    while (e < size) {
        const size_t length = bytes[e];
        if (length == 0) {  // the rest of this sector is padding
            // A zero length byte means padding until the next sector boundary, so the scan jumps
            // there: e = 2100 moves on to 4096.
            e = e / sector_size * sector_size + sector_size;
            continue;
        }
        // This makes bytes[e + 33] readable below; a record that starts this close to the end is
        // dropped.
        if (e + 33 >= size) break;
        // Names of the single bytes 0 and 1 are the directory itself and its parent.
        if (bytes[e + 32] > 1 || bytes[e + 33] > 1) {
            const std::optional<DirEntry> entry = parse_dir_record(bytes.data() + e, size - e);
            if (entry && !entry->name.empty() && entry->name[0] != '\0' && entry->name != "." &&
                entry->name != "\x01")
                entries.push_back(*entry);
        }
        e += length;
    }
    return entries;
}

std::optional<DirEntry> CdImage::find_path(std::string_view path) {
    bool unreadable = false;
    return walk_path(path, unreadable);
}

std::optional<DirEntry> CdImage::walk_path(std::string_view path, bool& unreadable) {
    unreadable = false;
    DirEntry current = root;
    size_t begin = 0;
    // Empty parts from leading, doubled or trailing slashes are skipped, and an empty path returns
    // the root.
    while (begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(begin, end - begin);
        begin = end + 1;
        if (part.empty()) continue;
        if (!current.dir) return std::nullopt;  // a file's bytes are no directory records
        const std::optional<std::vector<DirEntry>> entries = read_dir_extent(current);
        // unreadable marks a directory that could not be read, so callers can tell it apart from a
        // name that is simply absent.
        if (!entries) {
            unreadable = true;
            return std::nullopt;
        }
        bool found = false;
        for (const DirEntry& entry : *entries) {
            // Matching ignores ASCII case, so "kro/datas" finds records named KRO and DATAS.
            if (iso_names_equal(entry.name, part)) {
                current = entry;
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    return current;
}

std::optional<std::vector<uint8_t>> CdImage::read_disc_file(std::string_view path) {
    const std::optional<DirEntry> entry = find_path(path);
    // A path that names a directory yields nullopt, just like a missing file.
    if (!entry || entry->dir) return std::nullopt;
    return read_extent(entry->extent, entry->size);
}

std::vector<DirEntry> CdImage::list_disc_dir(std::string_view path) {
    return read_disc_dir(path).value_or(std::vector<DirEntry>());
}

std::optional<std::vector<DirEntry>> CdImage::read_disc_dir(std::string_view path) {
    bool unreadable = false;
    const std::optional<DirEntry> entry = walk_path(path, unreadable);
    if (unreadable) return std::nullopt;
    // A missing path, or one that names a file, lists as empty instead of failing; only a read
    // error gives nullopt.
    if (!entry || !entry->dir) return std::vector<DirEntry>();
    return read_dir_extent(*entry);
}

}  // namespace kro::extract
