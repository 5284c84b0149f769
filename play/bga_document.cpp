/*
 * Turns an animation JSON document into a BgaDocument. parse_bga parses the text, read_bga checks
 * the top-level members and reads each layer, and read_key fills one key by looking up its members
 * by name. A key member for which number_of gives nothing becomes 0. A document is refused when it
 * has no layers array, or when member_int32 gives nothing for its strt or for any layer's index.
 */
#include "play/bga_document.h"

#include <optional>

#include "engine/assets/asset_key.h"
#include "json/json_value.h"
#include "play/document_numbers.h"

namespace kro {
namespace {

// A key's members in the order the writer puts them ("time_s" is written but not read).
enum KeyMember { tick, time_s, visible, x, y, pivot_x, pivot_y, scale, rotation, red, green, blue, alpha, key_members };
// Must list names in the enum's order, because read_key indexes the result of named_members by the
// enum values.
constexpr std::array<std::string_view, key_members> key_member_names = {
    "tick", "time_s", "visible", "x", "y", "pivot_x", "pivot_y", "scale", "rotation", "red", "green", "blue", "alpha"};

// An absent number becomes 0.0 before narrowing.
float float_of(const JsonValue* member) { return narrow_to_float(number_of(member).value_or(0.0)); }

BgaKey read_key(const JsonValue& item) {
    const auto m = named_members(item, key_member_names);
    BgaKey key;
    key.tick = float_of(m[tick]);
    key.x = float_of(m[x]);
    key.y = float_of(m[y]);
    key.pivot_x = float_of(m[pivot_x]);
    key.pivot_y = float_of(m[pivot_y]);
    key.scale = float_of(m[scale]);
    key.rotation = float_of(m[rotation]);
    key.red = float_of(m[red]);
    key.green = float_of(m[green]);
    key.blue = float_of(m[blue]);
    key.alpha = float_of(m[alpha]);
    // Visible only when the member gives a number other than 0; an absent member hides the key.
    std::optional<double> shown = number_of(m[visible]);
    key.visible = shown && *shown != 0.0;
    return key;
}

bool read_bga(const JsonValue& doc, BgaDocument& bga) {
    const JsonValue* layers = json_member(doc, "layers");
    if (layers == nullptr || layers->kind != json_array) return false;
    // A source of any other kind still sets the name, from an empty string.
    if (const JsonValue* source = json_member(doc, "source")) {
        bga.source = asset_name(source->kind == json_string ? std::string_view(source->text) : std::string_view());
    }
    std::optional<int32_t> strt = member_int32(doc, "strt", 0);
    if (!strt) return false;
    bga.strt = *strt;

    bga.layers.reserve(layers->items.size());
    for (const JsonValue& item : layers->items) {
        BgaLayer layer;
        std::optional<int32_t> index = member_int32(item, "index", 0);
        // One bad layer refuses the whole document, even after earlier layers were read.
        if (!index) return false;
        layer.index = *index;
        if (const JsonValue* name = json_member(item, "name"); name && name->kind == json_string) layer.name = name->text;
        // Whatever stands under "keys" gives its items, as the writer only ever puts an array there.
        if (const JsonValue* keys = json_member(item, "keys")) {
            layer.keys.reserve(keys->items.size());
            for (const JsonValue& key : keys->items) layer.keys.push_back(read_key(key));
        }
        bga.layers.push_back(std::move(layer));
    }
    return true;
}

}  // namespace

BgaDocument parse_bga(std::string_view text) {
    std::optional<JsonValue> doc = parse_json(text);
    if (!doc) return {};
    BgaDocument bga;
    // read_bga may have filled part of bga before failing; returning a fresh value discards it.
    if (!read_bga(*doc, bga)) return {};
    bga.ok = true;
    return bga;
}

}  // namespace kro
