/*
 * Serves a byte vector through the reader's four file callbacks. callbacks() returns one static
 * table, and each callback casts its user pointer back to a MemoryFile, which must be that
 * pointer. Read and seek share position, while reads and closes only count calls.
 */
#pragma once
// Test helper: the reader's file callbacks over a byte vector, counting reads and closes.

#include <cstdint>
#include <cstring>
#include <vector>

#include "chd/chd.h"

namespace kro::test {

struct MemoryFile {
    std::vector<uint8_t> bytes;
    uint64_t position = 0;
    int closes = 0;
    int reads = 0;

    static uint64_t size_cb(void* user) { return static_cast<MemoryFile*>(user)->bytes.size(); }
    static size_t read_cb(void* ptr, size_t size, size_t count, void* user) {
        auto& f = *static_cast<MemoryFile*>(user);
        ++f.reads;
        const uint64_t want = uint64_t(size) * count;
        // Clamps to the bytes left and returns whole elements; a partial trailing element still
        // advances position.
        const uint64_t left = f.position < f.bytes.size() ? f.bytes.size() - f.position : 0;
        const uint64_t n = want < left ? want : left;
        if (n) std::memcpy(ptr, f.bytes.data() + f.position, size_t(n));
        f.position += n;
        return size ? size_t(n / size) : 0;
    }
    static int close_cb(void* user) {
        ++static_cast<MemoryFile*>(user)->closes;
        return 0;
    }
    static int seek_cb(void* user, int64_t offset, int whence) {
        auto& f = *static_cast<MemoryFile*>(user);
        const int64_t base = whence == 0 ? 0 : whence == 1 ? int64_t(f.position) : int64_t(f.bytes.size());
        // whence 0, 1 and 2 count from the start, the position and the end. Seeking past the end
        // is accepted, and later reads then return 0.
        if (base + offset < 0) return -1;
        f.position = uint64_t(base + offset);
        return 0;
    }
    static const core_file_callbacks* callbacks() {
        static const core_file_callbacks table{size_cb, read_cb, close_cb, seek_cb};
        return &table;
    }
};

}  // namespace kro::test
