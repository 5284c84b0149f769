#pragma once
// Read-only access to CHD v5 disc images: the five calls of the usual CHD library interface
// (open over file callbacks, header, metadata, one hunk, close) with its error codes.

#include <cstddef>
#include <cstdint>

namespace kro {

enum chd_error {
    CHDERR_NONE = 0,
    CHDERR_NO_INTERFACE,
    CHDERR_OUT_OF_MEMORY,
    CHDERR_INVALID_FILE,
    CHDERR_INVALID_PARAMETER,
    CHDERR_INVALID_DATA,
    CHDERR_FILE_NOT_FOUND,
    CHDERR_REQUIRES_PARENT,
    CHDERR_FILE_NOT_WRITEABLE,
    CHDERR_READ_ERROR,
    CHDERR_WRITE_ERROR,
    CHDERR_CODEC_ERROR,
    CHDERR_INVALID_PARENT,
    CHDERR_HUNK_OUT_OF_RANGE,
    CHDERR_DECOMPRESSION_ERROR,
    CHDERR_COMPRESSION_ERROR,
    CHDERR_CANT_CREATE_FILE,
    CHDERR_CANT_VERIFY,
    CHDERR_NOT_SUPPORTED,
    CHDERR_METADATA_NOT_FOUND,
    CHDERR_INVALID_METADATA_SIZE,
    CHDERR_UNSUPPORTED_VERSION,
    CHDERR_VERIFY_INCOMPLETE,
    CHDERR_INVALID_METADATA,
    CHDERR_INVALID_STATE,
    CHDERR_OPERATION_PENDING,
    CHDERR_NO_ASYNC_OPERATION,
    CHDERR_UNSUPPORTED_FORMAT
};

inline constexpr int CHD_OPEN_READ = 1;
inline constexpr int CHD_OPEN_READWRITE = 2;

constexpr uint32_t chd_make_tag(char a, char b, char c, char d) {
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}
inline constexpr uint32_t CHDMETATAG_WILDCARD = 0;
inline constexpr uint32_t CDROM_TRACK_METADATA2_TAG = chd_make_tag('C', 'H', 'T', '2');

// The file under the reader. Every callback gets the user pointer given at open time.
// fsize returns the total size ((uint64_t)-1 on error); fread works like fread; fseek like fseek
// (0 on success; only SEEK_SET is used). The table is not copied: it must outlive the handle.
struct core_file_callbacks {
    uint64_t (*fsize)(void* user);
    size_t (*fread)(void* ptr, size_t size, size_t nmemb, void* user);
    int (*fclose)(void* user);
    int (*fseek)(void* user, int64_t offset, int whence);
};

// The parsed header of an open image (big-endian fields already converted).
struct chd_header {
    uint32_t length = 0;           // 124 for v5
    uint32_t version = 0;          // 5
    uint32_t flags = 0;
    uint32_t compression[4] = {};  // codec four-character codes, 0 = unused slot
    uint32_t hunkbytes = 0;
    uint32_t totalhunks = 0;
    uint64_t logicalbytes = 0;
    uint64_t metaoffset = 0;
    uint64_t mapoffset = 0;
    uint8_t sha1[20] = {};
    uint8_t rawsha1[20] = {};
    uint8_t parentsha1[20] = {};
    uint32_t unitbytes = 0;
    uint64_t unitcount = 0;
    uint32_t hunkcount = 0;
    uint32_t mapentrybytes = 0;    // 12 with a compressed map, 4 without
};

struct chd_file;

// Opens an image read-only. Parents are not supported: `parent` must be null and an image that
// needs one gives CHDERR_REQUIRES_PARENT. As with the usual library, the fclose callback runs on
// chd_close and also when an open fails after the handle was made.
chd_error chd_open_core_file_callbacks(const core_file_callbacks* callbacks, const void* user_data, int mode,
                                       chd_file* parent, chd_file** chd);

// The handle's own header, valid until chd_close; null for a null handle.
const chd_header* chd_get_header(const chd_file* chd);

// The searchindex-th metadata entry with the tag (wildcard 0 matches any). Copies at most
// outputlen bytes; each result pointer may be null.
chd_error chd_get_metadata(chd_file* chd, uint32_t searchtag, uint32_t searchindex, void* output,
                           uint32_t outputlen, uint32_t* resultlen, uint32_t* resulttag, uint8_t* resultflags);

// Decodes one whole hunk (hunkbytes bytes) into the buffer, verifying its checksum when the map
// carries one. On failure the buffer's contents are undefined.
chd_error chd_read(chd_file* chd, uint32_t hunknum, void* buffer);

// Closes the handle (null is allowed) and calls the fclose callback.
void chd_close(chd_file* chd);

}  // namespace kro
