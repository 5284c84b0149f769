// The open image: header, hunk map, codecs and the metadata list, behind the five calls of chd.h.

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "chd/big_endian.h"
#include "chd/chd.h"
#include "chd/chd_header_v5.h"
#include "chd/crc16.h"
#include "chd/hunk_codec.h"
#include "chd/hunk_map.h"

namespace kro {

// Holds what one open image needs: the caller's callbacks and handle, the file size that bounds
// every read, the parsed header, the decoded hunk map, and up to four codecs indexed by header
// compression slot.
struct chd_file {
    const core_file_callbacks* callbacks = nullptr;
    void* user = nullptr;
    uint64_t file_size = 0;
    chd_header header;
    std::vector<HunkMapEntry> map;
    // Slot i decodes the hunks whose map entry type is i. An empty pointer means the codec is not
    // made yet; ready_codec fills it on first use.
    std::unique_ptr<HunkCodec> codecs[4];
    std::vector<uint8_t> compressed;  // one stored hunk, read before decoding

    bool read_at(uint64_t offset, void* destination, size_t count) {
        // Offsets above INT64_MAX cannot be passed to the signed seek, so they fail here instead
        // of turning negative.
        if (offset > uint64_t(INT64_MAX)) return false;
        // Seek origin 0 counts from the start of the file.
        if (callbacks->fseek(user, int64_t(offset), 0) != 0) return false;
        // A zero count succeeds without calling fread; otherwise a short read counts as a failure.
        return count == 0 || callbacks->fread(destination, 1, count, user) == count;
    }
};

namespace {

// Metadata entries form a linked list; a real image has a few dozen, so a longer chain is a loop.
constexpr int max_metadata_entries = 65536;

chd_error open_image(chd_file& file) {
    uint8_t raw[chd_v5_header_bytes] = {};
    // Reads at most the 124 header bytes and never past the end of a short file. For example, a
    // 20-byte file gives header_bytes 20, and parse_chd_header reports the problem.
    const size_t header_bytes = file.file_size < sizeof raw ? size_t(file.file_size) : sizeof raw;
    // Fewer than 16 bytes cannot hold the magic, the header length and the version.
    if (header_bytes < 16) return CHDERR_INVALID_DATA;
    if (!file.read_at(0, raw, header_bytes)) return CHDERR_READ_ERROR;
    chd_error error = parse_chd_header(raw, header_bytes, file.file_size, file.header);
    if (error != CHDERR_NONE) return error;
    const chd_header& h = file.header;

    // Codecs and their hunk-sized buffers are made when a hunk first needs them, so that opening
    // an image the caller then refuses (not a CD, a crafted size) allocates nothing of the sort.
    for (int slot = 0; slot < 4; ++slot) {
        if (h.compression[slot] == 0) continue;
        // Each used slot's tag is checked without building anything. An unknown tag and a known
        // tag that cannot handle this hunk size give different errors.
        const CodecMake outcome = hunk_codec_fits(h.compression[slot], h.hunkbytes);
        if (outcome == CodecMake::unknown) return CHDERR_UNSUPPORTED_FORMAT;
        if (outcome == CodecMake::unusable) return CHDERR_CODEC_ERROR;
    }

    // Checking mapoffset first keeps the subtraction on the next line from wrapping.
    if (h.mapoffset > file.file_size) return CHDERR_INVALID_FILE;
    const uint64_t room = file.file_size - h.mapoffset;
    std::vector<uint8_t> map_bytes;
    if (h.compression[0] != 0) {
        uint8_t map_header[16];
        if (room < 16) return CHDERR_INVALID_FILE;
        if (!file.read_at(h.mapoffset, map_header, 16)) return CHDERR_READ_ERROR;
        // The compressed map starts with a 16-byte header whose first four big-endian bytes give
        // the length of the bit stream after it. For example, 1000 means 1016 bytes are read from
        // mapoffset, and all of them must lie inside the file.
        const uint64_t stream_bytes = read_be(map_header, 4);
        // room is at least 16 here, so comparing against room - 16 cannot overflow the way 16 +
        // stream_bytes could.
        if (stream_bytes > room - 16) return CHDERR_INVALID_FILE;
        map_bytes.resize(size_t(16 + stream_bytes));
        if (!file.read_at(h.mapoffset, map_bytes.data(), map_bytes.size())) return CHDERR_READ_ERROR;
        error = decode_compressed_map(map_bytes.data(), map_bytes.size(), h, file.map);
    } else {
        // An uncompressed map has 4 bytes per hunk. parse_chd_header caps hunkcount, so this
        // product stays small enough for size_t.
        const uint64_t flat_bytes = uint64_t(h.hunkcount) * 4;
        if (flat_bytes > room) return CHDERR_INVALID_FILE;
        map_bytes.resize(size_t(flat_bytes));
        if (!file.read_at(h.mapoffset, map_bytes.data(), map_bytes.size())) return CHDERR_READ_ERROR;
        error = decode_uncompressed_map(map_bytes.data(), map_bytes.size(), h, file.map);
    }
    if (error != CHDERR_NONE) return error;
    // A map that fails this check never reaches chd_read, which follows entries as stored.
    return check_hunk_map(file.map, h, file.file_size);
}

// The slot's codec and the buffer for stored blocks, made on first use.
chd_error ready_codec(chd_file& file, uint8_t slot) {
    // A made codec implies the buffer below was sized, because chd_read drops the codec whenever
    // this path throws.
    if (file.codecs[slot]) return CHDERR_NONE;
    CodecMake outcome = CodecMake::made;
    file.codecs[slot] = make_hunk_codec(file.header.compression[slot], file.header.hunkbytes, outcome);
    if (!file.codecs[slot]) return CHDERR_CODEC_ERROR;
    // One buffer is shared by all slots and only grows, so the second codec made reuses it.
    if (file.compressed.size() < file.header.hunkbytes) file.compressed.resize(file.header.hunkbytes);
    return CHDERR_NONE;
}

}  // namespace

chd_error chd_open_core_file_callbacks(const core_file_callbacks* callbacks, const void* user_data, int mode,
                                       chd_file* parent, chd_file** chd) {
    // Cleared first so that every error path leaves *chd null.
    if (chd) *chd = nullptr;
    if (!callbacks || !chd || !callbacks->fsize || !callbacks->fread || !callbacks->fclose || !callbacks->fseek)
        return CHDERR_INVALID_PARAMETER;
    // Only standalone images are opened; any parent is refused.
    if (parent) return CHDERR_INVALID_PARENT;
    if (mode != CHD_OPEN_READ) return CHDERR_FILE_NOT_WRITEABLE;

    // With nothrow, failing to allocate the handle gives an error code instead of an exception.
    auto file = std::unique_ptr<chd_file>(new (std::nothrow) chd_file);
    if (!file) return CHDERR_OUT_OF_MEMORY;
    file->callbacks = callbacks;
    // The callbacks take a non-const handle, so the caller's pointer is stored without const.
    file->user = const_cast<void*>(user_data);
    file->file_size = callbacks->fsize(file->user);

    chd_error error = CHDERR_NONE;
    // A zero size cannot hold a header. Sizes above INT64_MAX, UINT64_MAX among them, could not be
    // reached by the signed seek in read_at.
    if (file->file_size == 0 || file->file_size == UINT64_MAX || file->file_size > uint64_t(INT64_MAX)) {
        error = CHDERR_INVALID_FILE;
    } else {
        try {
            // Container growth inside open_image throws bad_alloc instead of returning an error,
            // hence the catch.
            error = open_image(*file);
        } catch (const std::bad_alloc&) {
            error = CHDERR_OUT_OF_MEMORY;  // the map of a large image
        }
    }
    if (error != CHDERR_NONE) {
        chd_close(file.release());  // closes the file, as a failed open always does
        return error;
    }
    *chd = file.release();
    return CHDERR_NONE;
}

const chd_header* chd_get_header(const chd_file* chd) { return chd ? &chd->header : nullptr; }

// Walks the metadata chain from metaoffset and counts the entries whose tag matches (every entry
// with the wildcard). It returns the one that searchindex names; with the wildcard and searchindex
// 2, that is the third entry.
chd_error chd_get_metadata(chd_file* chd, uint32_t searchtag, uint32_t searchindex, void* output,
                           uint32_t outputlen, uint32_t* resultlen, uint32_t* resulttag, uint8_t* resultflags) {
    if (!chd) return CHDERR_INVALID_PARAMETER;
    uint64_t offset = chd->header.metaoffset;
    for (int visited = 0; offset != 0 && visited < max_metadata_entries; ++visited) {
        uint8_t raw[16];
        // Each entry has a 16-byte head: tag in bytes 0-3, flags in byte 4, data length in bytes
        // 5-7 and the next entry's offset in bytes 8-15. The data follows the head directly.
        if (offset > chd->file_size || chd->file_size - offset < 16) return CHDERR_INVALID_FILE;
        if (!chd->read_at(offset, raw, 16)) return CHDERR_READ_ERROR;
        const uint32_t tag = uint32_t(read_be(raw, 4));
        const uint8_t flags = raw[4];
        const uint32_t length = uint32_t(read_be(raw + 5, 3));
        // offset + 16 <= file_size is known here, so this test that the data fits cannot wrap.
        if (chd->file_size - offset - 16 < length) return CHDERR_INVALID_FILE;
        if (searchtag == CHDMETATAG_WILDCARD || tag == searchtag) {
            if (searchindex == 0) {
                // Copies min(length, outputlen) bytes, so a short buffer gets a prefix while
                // resultlen still reports the full length. With outputlen 0, only the result
                // fields are filled.
                const uint32_t copied = length < outputlen ? length : outputlen;
                if (copied > 0 && (!output || !chd->read_at(offset + 16, output, copied))) return CHDERR_READ_ERROR;
                if (resultlen) *resultlen = length;
                if (resulttag) *resulttag = tag;
                if (resultflags) *resultflags = flags;
                return CHDERR_NONE;
            }
            --searchindex;
        }
        // An offset of 0 ends the chain. A chain that runs past max_metadata_entries also stops,
        // with not found.
        offset = read_be(raw + 8, 8);
    }
    return CHDERR_METADATA_NOT_FOUND;
}

chd_error chd_read(chd_file* chd, uint32_t hunknum, void* buffer) {
    if (!chd || !buffer) return CHDERR_INVALID_PARAMETER;
    // Valid hunk numbers run from 0 to hunkcount - 1.
    if (hunknum >= chd->header.hunkcount) return CHDERR_HUNK_OUT_OF_RANGE;
    const HunkMapEntry* entry = &chd->map[hunknum];
    // A self entry names another hunk by number in its offset field; only one such hop is
    // followed.
    if (entry->type == hunk_self) entry = &chd->map[size_t(entry->offset)];
    const uint32_t hunk_bytes = chd->header.hunkbytes;
    auto* out = static_cast<uint8_t*>(buffer);
    switch (entry->type) {
        // Zero hunks return before the CRC test below.
        case hunk_zero: std::memset(out, 0, hunk_bytes); return CHDERR_NONE;
        case hunk_stored:
            // An uncompressed hunk is read straight into the caller's buffer, which must hold
            // hunkbytes bytes.
            if (!chd->read_at(entry->offset, out, hunk_bytes)) return CHDERR_READ_ERROR;
            break;
        default: {  // a codec slot; the map check made sure it is in use
            chd_error error = CHDERR_NONE;
            try {
                error = ready_codec(*chd, entry->type);
                // The stored bytes go into the shared buffer first; the slot's codec then expands
                // them to hunkbytes bytes in the caller's buffer.
                if (error == CHDERR_NONE && !chd->read_at(entry->offset, chd->compressed.data(), entry->length))
                    error = CHDERR_READ_ERROR;
                if (error == CHDERR_NONE &&
                    !chd->codecs[entry->type]->decode(chd->compressed.data(), entry->length, out, hunk_bytes))
                    error = CHDERR_DECOMPRESSION_ERROR;
            } catch (const std::bad_alloc&) {
                chd->codecs[entry->type].reset();  // made again, whole, on the next try
                error = CHDERR_OUT_OF_MEMORY;
            }
            if (error != CHDERR_NONE) return error;
            break;
        }
    }
    // The CRC covers the whole decoded hunk, for stored and codec hunks alike.
    if (entry->has_crc && crc16_ccitt(out, hunk_bytes) != entry->crc) return CHDERR_DECOMPRESSION_ERROR;
    return CHDERR_NONE;
}

void chd_close(chd_file* chd) {
    if (!chd) return;
    // The caller's file is closed through its own callback before the handle is freed.
    chd->callbacks->fclose(chd->user);
    delete chd;
}

}  // namespace kro
