/*
 * Plays background animations. request_bga_assets asks the library for each layer's texture or
 * sprite sheet. Once the library holds them, build_bga turns each document layer into a
 * BgaPlayerLayer with a span over the document's keys plus screen frames, and collects the keys of
 * assets it could not find. Drawing finds the key segment around the time and interpolates
 * placement and colour between its two keys. It then emits quads by the layer's mode: one
 * animation frame, a shifting grid, or every frame stacked.
 */
#include "engine/bga/bga_player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "engine/assets/asset_key.h"

namespace kro {
namespace {

// Compared with file_kind's result; layers of any other kind are skipped by both request and
// build.
constexpr int32_t kind_texture = 0;
constexpr int32_t kind_sprite = 1;

float lerp(float a, float b, float f) { return a + (b - a) * f; }

// Rotation and scale about the pivot, then the key's translation and the caller's offset.
Transform2D key_transform(float x, float y, float pivot_x, float pivot_y, float scale, float rotation,
                          float offset_x, float offset_y) {
    // Degrees become radians in double precision. Read as rows (c, s, tx) and (-s, c, ty), the
    // pivot maps to (x + pivot_x + offset_x, y + pivot_y + offset_y), and everything turns and
    // scales about it. A scale of 0 collapses the quad.
    const double theta = static_cast<double>(rotation) * std::numbers::pi / 180.0;
    const double c = static_cast<double>(scale) * std::cos(theta);
    const double s = static_cast<double>(scale) * std::sin(theta);
    const double px = pivot_x, py = pivot_y;
    return Transform2D{static_cast<float>(c),
                       static_cast<float>(s),
                       static_cast<float>(x + px + offset_x - px * c - py * s),
                       static_cast<float>(-s),
                       static_cast<float>(c),
                       static_cast<float>(y + py + offset_y + px * s - py * c)};
}

void draw_frame(DrawList& list, const ScreenSprite& frame, float x, float y, const Transform2D& transform,
                const Rgba& colour) {
    // Frames whose texture_loaded check fails are skipped without a trace.
    if (!texture_loaded(frame.texture)) return;
    add_quad(list, frame.texture, x, y, frame.w, frame.h, sprite_source(frame), transform, colour, 0);
}

// floor(v + 0.5) of a finite value, as a 64-bit count.
int64_t round_half_up(float v) { return static_cast<int64_t>(std::floor(v + 0.5f)); }

// A nonzero p[0] makes columns the outer loop and is also the frame stride per outer step. With
// p[0] = 0, every outer line repeats the same frames. Called only with at least one frame, so the
// modulo below never divides by zero.
void draw_pattern(DrawList& list, const BgaPlayerLayer& layer, float f, const Transform2D& transform,
                  const Rgba& colour) {
    const std::array<int32_t, 3>& p = layer.pattern;
    const bool by_columns = p[0] != 0;
    const int64_t outer = by_columns ? p[1] : p[2];
    const int64_t inner = by_columns ? p[2] : p[1];
    // Zero or negative grid counts draw nothing.
    if (outer <= 0 || inner <= 0) return;
    const auto n = static_cast<int64_t>(layer.frames.size());
    // The shift runs from n down to 0 over the segment: the pattern moves one cell per 1/n.
    const int64_t shift = round_half_up(static_cast<float>(n) * (1.0f - f));
    int64_t cells = 0;
    for (int64_t i = 0; i < outer; ++i) {
        for (int64_t j = 0; j < inner; ++j) {
            // Counting before drawing stops after exactly 4096 cells; a 100 x 100 grid draws only
            // its first 4096 in loop order.
            if (cells++ == bga_pattern_cell_cap) return;
            // The second modulo folds negative remainders back into 0..n-1, e.g. -5 % 4 = -1
            // becomes 3.
            const int64_t index = ((shift + i * p[0] + j) % n + n) % n;
            const ScreenSprite& frame = layer.frames[static_cast<size_t>(index)];
            const float step_x = static_cast<float>(by_columns ? i : j);
            const float step_y = static_cast<float>(by_columns ? j : i);
            // Cells tile outward from the frame's own offset by its width and height.
            draw_frame(list, frame, frame.x + step_x * frame.w, frame.y + step_y * frame.h, transform, colour);
        }
    }
}

}  // namespace

// Skips the same layers build_bga skips (empty name or no keys), so the two agree on which assets
// matter.
void request_bga_assets(const BgaDocument& document, AssetLibrary& library) {
    for (const BgaLayer& layer : document.layers) {
        if (layer.name.empty() || layer.keys.empty()) continue;
        const int32_t kind = file_kind(layer.name);
        if (kind == kind_texture) request_texture(library, document.source, layer.name);
        if (kind == kind_sprite) request_sprite(library, document.source, layer.name);
    }
}

// A layer whose asset is missing is dropped entirely, so the player may have fewer layers than the
// document. That is why each layer keeps its index for draw_index.
BgaPlayer build_bga(const BgaDocument& document, const AssetLibrary& library, std::vector<std::string>& missing) {
    BgaPlayer player;
    std::set<std::string> missing_keys;
    for (const BgaLayer& layer : document.layers) {
        if (layer.name.empty() || layer.keys.empty()) continue;
        const int32_t kind = file_kind(layer.name);
        BgaPlayerLayer built;
        built.index = layer.index;
        // A span over the document layer's key vector, not a copy; rebuilding the document's
        // layers invalidates it.
        built.keys = layer.keys;
        if (kind == kind_sprite) {
            const SpriteSheet* sheet = find_sprite(library, document.source, layer.name);
            if (sheet == nullptr) {
                missing_keys.insert(asset_key(document.source, layer.name));
                continue;
            }
            built.mode = sheet->type;
            built.pattern = sheet->pattern;
            // The same missing-key set goes along, so the keys it records join the layer-level
            // ones.
            built.frames = resolve_sheet_frames(library, document.source, *sheet,
                                                std::numeric_limits<size_t>::max(), &missing_keys);
        } else if (kind == kind_texture) {
            const std::optional<Texture> texture = find_texture(library, document.source, layer.name);
            if (!texture) {
                missing_keys.insert(asset_key(document.source, layer.name));
                continue;
            }
            const auto w = static_cast<float>(texture->width);
            const auto h = static_cast<float>(texture->height);
            // A texture layer is one frame sized to the whole texture.
            built.frames.push_back(ScreenSprite{*texture, 0.0f, 0.0f, w, h, 0.0f, 0.0f, w, h});
        } else {
            continue;
        }
        player.layers.push_back(std::move(built));
    }
    // The set has removed duplicates and sorted the keys; entries already in missing are kept.
    missing.insert(missing.end(), missing_keys.begin(), missing_keys.end());
    return player;
}

void draw_layer(DrawList& list, const BgaPlayerLayer& layer, float time, float alpha, float offset_x,
                float offset_y) {
    const KeySegment segment = find_key_segment(layer.keys, time);
    // A time or key ticks that are not finite give no segment to draw.
    if (!segment.found || !std::isfinite(segment.fraction) || layer.frames.empty()) return;
    const BgaKey& a = *segment.a;
    const BgaKey& b = *segment.b;
    const float f = segment.fraction;
    // The pivot comes from key a alone and is not interpolated.
    const Transform2D transform = key_transform(lerp(a.x, b.x, f), lerp(a.y, b.y, f), a.pivot_x, a.pivot_y,
                                                lerp(a.scale, b.scale, f), lerp(a.rotation, b.rotation, f),
                                                offset_x, offset_y);
    // The fade scales only red, green and blue.
    const Rgba colour{lerp(a.red, b.red, f) * alpha, lerp(a.green, b.green, f) * alpha,
                      lerp(a.blue, b.blue, f) * alpha, lerp(a.alpha, b.alpha, f)};
    const auto n = static_cast<int64_t>(layer.frames.size());
    if (layer.mode == bga_mode_ani) {
        // Example: n = 4, f = 0.3 gives round(1.2) = 1; f = 0.9 gives round(3.6) = 4, clamped to
        // frame 3.
        const int64_t index = round_half_up(static_cast<float>(n) * f);
        const ScreenSprite& frame = layer.frames[static_cast<size_t>(std::clamp<int64_t>(index, 0, n - 1))];
        draw_frame(list, frame, frame.x, frame.y, transform, colour);
    } else if (layer.mode == bga_mode_pattern) {
        draw_pattern(list, layer, f, transform, colour);
    } else {
        // The first frame ends on top.
        for (auto frame_it = layer.frames.rbegin(); frame_it != layer.frames.rend(); ++frame_it) {
            const ScreenSprite& frame = *frame_it;
            draw_frame(list, frame, frame.x, frame.y, transform, colour);
        }
    }
}

void BgaPlayer::draw(DrawList& list, float time, float alpha) const {
    for (const BgaPlayerLayer& layer : layers) draw_layer(list, layer, time, alpha, 0.0f, 0.0f);
}

// Every layer with that index draws, not just the first.
void BgaPlayer::draw_index(DrawList& list, int32_t index, float time, float alpha, float offset_x,
                           float offset_y) const {
    for (const BgaPlayerLayer& layer : layers) {
        if (layer.index == index) draw_layer(list, layer, time, alpha, offset_x, offset_y);
    }
}

}  // namespace kro
