// The track list from the image's "CHT2" metadata.

#include <cstring>

#include "extract/disc_image.h"

namespace kro::extract {
namespace {

constexpr int max_tracks = 99;  // a CD holds no more

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The decimal number after the first occurrence of `key`, read as atoi would (leading white
// space, an optional sign, digits up to the first other character; 0 when the key is absent or
// no digit follows), except that a number beyond 32 bits makes the text invalid.
bool metadata_number(std::string_view text, std::string_view key, int32_t& value) {
    value = 0;
    const size_t at = text.find(key);
    if (at == std::string_view::npos) return true;
    size_t i = at + key.size();
    while (i < text.size() && (is_blank(text[i]) || text[i] == '\v' || text[i] == '\f')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > int64_t(INT32_MAX) + 1) return false;
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX) return false;
    value = int32_t(result);
    return true;
}

}  // namespace

std::string CdImage::metadata_field(std::string_view text, std::string_view key) {
    const size_t at = text.find(key);
    if (at == std::string_view::npos) return "";
    size_t begin = at + key.size();
    while (begin < text.size() && is_blank(text[begin])) ++begin;
    size_t end = begin;
    while (end < text.size() && !is_blank(text[end]) && text[end] != '\0') ++end;
    return std::string(text.substr(begin, end - begin));
}

bool CdImage::read_track_list(std::string& error) {
    const int64_t frames_in_image = image_frames();
    int64_t running = 0;
    bool found_data = false;
    for (uint32_t index = 0;; ++index) {
        char buffer[256] = {};
        uint32_t length = 0;
        if (kro::chd_get_metadata(reader->chd, kro::CDROM_TRACK_METADATA2_TAG, index, buffer, 255, &length, nullptr,
                                  nullptr) != kro::CHDERR_NONE)
            break;
        if (int(index) >= max_tracks) {
            error = "wrong-disc";
            return false;
        }
        const std::string_view text(buffer, std::strlen(buffer));
        int32_t frames = 0, pregap = 0, number = 0;
        if (!metadata_number(text, "FRAMES:", frames) || !metadata_number(text, "PREGAP:", pregap) ||
            !metadata_number(text, "TRACK:", number)) {
            error = "wrong-disc";
            return false;
        }
        const std::string pregap_type = metadata_field(text, "PGTYPE:");
        const std::string type = metadata_field(text, "TYPE:");

        // A pregap type beginning with 'V' means the image stores the pregap at the track's start.
        const bool stored_pregap = !pregap_type.empty() && pregap_type[0] == 'V';
        const int64_t first = running + (stored_pregap ? pregap : 0);
        const int64_t own_frames = int64_t(frames) - (stored_pregap ? pregap : 0);
        if (frames < 0 || (stored_pregap && pregap < 0) || own_frames < 0 || first + own_frames > frames_in_image ||
            first + own_frames > INT32_MAX) {
            error = "wrong-disc";
            return false;
        }
        CdTrack track;
        track.number = number;
        track.audio = type == "AUDIO";
        track.first_frame = int32_t(first);
        track.frames = int32_t(own_frames);
        if (!track.audio && !found_data) {
            data_type = type;  // later data tracks change nothing
            found_data = true;
        }
        tracks.push_back(track);
        running += (int64_t(frames) + 3) / 4 * 4;  // every track fills whole groups of four frames
    }
    return true;
}

}  // namespace kro::extract
