/*
 * Reads the dancer's mesh and its material list. Material lines map a group name to a texture
 * name. The binary mesh holds a header of counts, then vertices, UVs, two tables that are skipped,
 * a triangle table and variable-length group records. Each group's pieces name runs of the
 * triangle table, which are copied into one DancerPart per group. Every offset is computed in 64
 * bits and checked before it is read.
 */
#include <cstdint>

#include "dancer/byte_view.h"
#include "dancer/dancer_readers.h"
#include "engine/assets/asset_key.h"

namespace kro {

namespace {

constexpr uint64_t header_size = 60;
constexpr uint64_t vertex_size = 12;
constexpr uint64_t uv_size = 12;
constexpr uint64_t skipped_a_size = 12;
constexpr uint64_t skipped_b_size = 40;
constexpr uint64_t triangle_size = 36;
constexpr uint64_t group_size = 88;
constexpr uint64_t group_name_offset = 24;
constexpr uint64_t group_name_field = 64;
constexpr uint64_t piece_size = 72;

// Pieces may name any run of the triangle table, the same run again and again: past this many
// triangles in all parts a crafted mesh would only exhaust memory.
constexpr uint64_t max_part_triangles = 1'000'000;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The first two blank-separated words of a line; fewer leave the missing ones empty.
void first_two_words(std::string_view line, std::string_view& first, std::string_view& second) {
    // Each word starts after the blanks that end the previous one; at the line's end substr yields
    // an empty word.
    std::string_view* words[] = {&first, &second};
    size_t at = 0;
    for (std::string_view* word : words) {
        while (at < line.size() && is_blank(line[at])) ++at;
        const size_t start = at;
        while (at < line.size() && !is_blank(line[at])) ++at;
        *word = line.substr(start, at - start);
    }
}

}  // namespace

MaterialMap read_materials(std::string_view text) {
    MaterialMap materials;
    while (!text.empty()) {
        // Blanks include '\r', so lines ending in "\r\n" split the same way.
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::string_view part, texture;
        first_two_words(line, part, texture);
        if (texture.empty()) continue;
        // The part name loses its extension: "Body.obj tex01" maps "body" to "tex01".
        const size_t dot = part.rfind('.');
        if (dot != std::string_view::npos) part = part.substr(0, dot);
        materials.try_emplace(ascii_lower(part), ascii_lower(texture));  // the first line wins
    }
    return materials;
}

bool read_mesh(Dancer& dancer, std::string_view mesh, const MaterialMap& materials) {
    const ByteView file(mesh);
    if (!file.holds(0, header_size)) return false;
    const uint64_t vertex_count = file.u32(0);
    const uint64_t uv_count = file.u32(4);
    const uint64_t a_count = file.u32(8);
    const uint64_t b_count = file.u32(12);
    const uint64_t triangle_count = file.u32(16);
    const uint64_t group_count = file.u32(20);
    // 32-bit counts times record sizes cannot overflow 64 bits, so the one check below covers
    // every fixed table at once.
    const uint64_t uvs_at = header_size + vertex_count * vertex_size;
    const uint64_t triangles_at = uvs_at + uv_count * uv_size + a_count * skipped_a_size + b_count * skipped_b_size;
    const uint64_t groups_at = triangles_at + triangle_count * triangle_size;
    if (groups_at > file.size()) return false;

    dancer.vertices.resize(size_t(vertex_count));
    for (uint64_t i = 0; i < vertex_count; ++i) {
        const uint64_t at = header_size + i * vertex_size;
        dancer.vertices[size_t(i)] = Vec3{file.f32(at), file.f32(at + 4), file.f32(at + 8)};
    }
    dancer.uvs.resize(size_t(uv_count));
    for (uint64_t i = 0; i < uv_count; ++i) {
        const uint64_t at = uvs_at + i * uv_size;
        dancer.uvs[size_t(i)] = Vec2{file.f32(at), file.f32(at + 4)};
    }

    // Each 88-byte group record is followed directly by its 72-byte pieces, so each group and
    // piece is checked as it is reached.
    uint64_t at = groups_at;
    uint64_t part_triangles = 0;
    for (uint64_t group = 0; group < group_count; ++group) {
        if (!file.holds(at, group_size)) return false;
        const uint64_t piece_count = file.u32(at);
        const std::string name = ascii_lower(file.name(at + group_name_offset, group_name_field));
        DancerPart part;
        const auto material = materials.find(name);
        // Without a material line, the lower-case group name itself is the texture name.
        part.texture_name = material != materials.end() ? material->second : name;
        at += group_size;
        for (uint64_t piece = 0; piece < piece_count; ++piece) {
            if (!file.holds(at, piece_size)) return false;
            const uint64_t first = file.u32(at + 64);
            const uint64_t count = file.u32(at + 68);
            at += piece_size;
            // In 64 bits, so first 0xffffffff with count 1 cannot wrap past the check.
            if (first + count > triangle_count) return false;
            part_triangles += count;
            // Counted before copying, so a run repeated many times stops at the cap.
            if (part_triangles > max_part_triangles) return false;
            for (uint64_t t = first; t < first + count; ++t) {
                const uint64_t record = triangles_at + t * triangle_size;
                std::array<uint32_t, 6> triangle{};
                // Six u32 at bytes 0-23 of the 36-byte record; bytes 24-35 are not read.
                for (size_t k = 0; k < 6; ++k) triangle[k] = file.u32(record + 4 * k);
                for (size_t k = 0; k < 3; ++k) {
                    // Checked here so that skinning and drawing can index vertices and UVs without
                    // further checks.
                    if (triangle[k] >= vertex_count || triangle[k + 3] >= uv_count) return false;
                }
                part.triangles.push_back(triangle);
            }
        }
        dancer.parts.push_back(std::move(part));
    }
    return true;
}

}  // namespace kro
