#include "play/bga_document.h"

#include <optional>

#include "json/json_value.h"
#include "play/document_numbers.h"

namespace kro {
namespace {

bool is_blank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The asset-name form of a file name: blanks trimmed, directory and last extension dropped,
// ASCII lower case. It must match the keys the asset library builds from the same names.
std::string asset_name_of(std::string_view name) {
    while (!name.empty() && is_blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && is_blank(name.back())) name.remove_suffix(1);
    if (name.empty() || name.back() == '/' || name.back() == '\\') return {};
    if (size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    std::string result(name);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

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
        bga.source = asset_name_of(source->kind == json_string ? std::string_view(source->text) : std::string_view());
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

KeySegment find_key_segment(std::span<const BgaKey> keys, float tick) {
    if (keys.size() < 2 || tick < keys[0].tick) return {};
    for (size_t i = 1; i < keys.size(); ++i) {
        if (tick >= keys[i].tick) continue;
        const BgaKey& a = keys[i - 1];
        const BgaKey& b = keys[i];
        if (!a.visible) return {};
        return {&a, &b, (tick - a.tick) / (b.tick - a.tick), true};
    }
    return {};
}

}  // namespace kro
