/*
 * Converts a BGA file into JSON text in one forward pass, returning an empty string on any
 * malformed input. A 16-byte header holds the magic "BGA\0" and three signed 32-bit values (bpm,
 * track, strt). Slots follow back to back; each is a 64-byte name field, a 32-bit key count and
 * that many 44-byte keys. Only slots with a name or keys are written, each under its position
 * among all slots. The walk fails on truncation, fewer than 40 slots, bytes after the 50th slot,
 * or a non-finite channel value.
 */
#include "extract/bga_converter.h"

#include <cmath>
#include <cstring>

#include "extract/json_writer.h"
#include "extract/little_endian.h"

namespace kro::extract {
namespace {

constexpr size_t header_size = 16;
constexpr size_t slot_name_size = 64;
// The key count sits right after the 64-byte name field.
constexpr size_t slot_head_size = slot_name_size + 4;
// 2 bytes tick, 2 bytes visible, then ten 4-byte floats: 4 + 40 = 44.
constexpr size_t key_size = 44;
constexpr int32_t min_slots = 40;
constexpr int32_t max_slots = 50;
constexpr int value_decimals = 5;
constexpr int time_decimals = 6;

// The ten channel values of a key, in file order.
constexpr const char* channel_names[10] = {"x",     "y",   "pivot_x", "pivot_y", "scale",
                                           "rotation", "red", "green", "blue",    "alpha"};

int32_t read_i32(const uint8_t* p) { return static_cast<int32_t>(read_le32(p)); }

// Writes one key; false when a channel value is not finite (the document would not be JSON).
bool append_key(std::string& text, const uint8_t* key, int32_t strt) {
    uint32_t tick = read_le16(key);
    uint32_t visible = read_le16(key + 2);
    text += "{\"tick\":";
    append_integer(text, tick);
    text += ",\"time_s\":";
    // Key time is strt / 100 plus tick / 60 seconds; for example, strt 250 and tick 30 give 2.5 +
    // 0.5 = 3.0.
    append_number(text, strt / 100.0 + tick / 60.0, time_decimals);
    text += ",\"visible\":";
    append_integer(text, visible);
    for (int i = 0; i < 10; ++i) {
        double value = read_le_float(key + 4 + 4 * i);
        // Text already appended is harmless: the caller drops the whole document on false.
        if (!std::isfinite(value)) return false;
        text += ",\"";
        text += channel_names[i];
        text += "\":";
        append_number(text, value, value_decimals);
    }
    text += '}';
    return true;
}

}  // namespace

std::string bga_to_json(std::span<const uint8_t> bytes, std::string_view source) {
    static constexpr uint8_t magic[4] = {'B', 'G', 'A', 0};
    if (bytes.size() < header_size || std::memcmp(bytes.data(), magic, 4) != 0) return {};
    const uint8_t* data = bytes.data();
    int32_t strt = read_i32(data + 12);

    std::string text = "{\"source\":";
    append_json_string(text, source);
    text += ",\"bpm\":";
    append_integer(text, read_i32(data + 4));
    text += ",\"track\":";
    append_integer(text, read_i32(data + 8));
    text += ",\"strt\":";
    append_integer(text, strt);
    text += ",\"layers\":[";

    // The offsets are 64-bit, so a key count of up to 2^32 - 1 times 44 cannot overflow slot_end.
    uint64_t pos = header_size;
    const uint64_t size = bytes.size();
    int32_t slots = 0;
    bool first_layer = true;
    for (;;) {
        // Ending exactly on a slot boundary is the only normal exit before the 50th slot.
        if (pos == size) {
            if (slots < min_slots) return {};
            break;
        }
        if (size - pos < slot_head_size) return {};
        const uint8_t* slot = data + pos;
        uint32_t keys = read_le32(slot + slot_name_size);
        uint64_t slot_end = pos + slot_head_size + key_size * uint64_t{keys};
        if (slot_end > size) return {};

        // The name ends at its first NUL or fills all 64 bytes.
        const void* zero = std::memchr(slot, 0, slot_name_size);
        size_t name_length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - slot) : slot_name_size;
        // A nameless slot with no keys is skipped but still counted, so later indices keep their
        // slot positions.
        if (name_length > 0 || keys > 0) {
            if (!first_layer) text += ',';
            first_layer = false;
            text += "{\"index\":";
            append_integer(text, slots);
            text += ",\"name\":";
            append_json_string(text, std::string_view(reinterpret_cast<const char*>(slot), name_length));
            text += ",\"keys\":[";
            for (uint32_t k = 0; k < keys; ++k) {
                if (k > 0) text += ',';
                if (!append_key(text, slot + slot_head_size + key_size * k, strt)) return {};
            }
            text += "]}";
        }
        pos = slot_end;
        ++slots;
        // After the 50th slot the file must end exactly there.
        if (slots == max_slots) {
            if (pos != size) return {};
            break;
        }
    }
    text += "]}";
    return text;
}

}  // namespace kro::extract
