#include "play/bga_document.h"

#include <optional>

#include "engine/assets/asset_key.h"
#include "json/json_value.h"
#include "play/document_numbers.h"

namespace kro {
namespace {

float member_float(const JsonValue& object, std::string_view key) {
    return narrow_to_float(member_number(object, key).value_or(0.0));
}

BgaKey read_key(const JsonValue& item) {
    BgaKey key;
    key.tick = member_float(item, "tick");
    key.x = member_float(item, "x");
    key.y = member_float(item, "y");
    key.pivot_x = member_float(item, "pivot_x");
    key.pivot_y = member_float(item, "pivot_y");
    key.scale = member_float(item, "scale");
    key.rotation = member_float(item, "rotation");
    key.red = member_float(item, "red");
    key.green = member_float(item, "green");
    key.blue = member_float(item, "blue");
    key.alpha = member_float(item, "alpha");
    std::optional<double> visible = member_number(item, "visible");
    key.visible = visible && *visible != 0.0;
    return key;
}

bool read_bga(const JsonValue& doc, BgaDocument& bga) {
    const JsonValue* layers = json_member(doc, "layers");
    if (layers == nullptr || layers->kind != json_array) return false;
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
    if (!read_bga(*doc, bga)) return {};
    bga.ok = true;
    return bga;
}

}  // namespace kro
