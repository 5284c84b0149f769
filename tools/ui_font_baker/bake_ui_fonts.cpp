// Bakes the UI atlas's two fonts at build time: rasterises a TrueType face with FreeType at 28 and
// 64 pixels, quantises every glyph to 16 alpha levels, packs the pictures into the atlas's glyph
// region (1024 x 209) and writes C++ source with the glyph tables and the run-length alpha stream.
//
//   bake_ui_fonts FONT.ttf OUTPUT.cpp
//
// The face used by the build is DejaVu Sans; its licence is in DejaVu-LICENSE.txt beside this file.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int atlas_width = 1024;
constexpr int glyph_rows = 209;
// Empty texels around every picture, also below the last shelf: a glyph quad reaches one texel
// beyond its picture, and linear filtering there must blend only empty texels.
constexpr int margin = 2;

struct FontSpec {
    const char* table;
    int pixel_size;
    int space_advance_px;
    std::vector<uint32_t> characters;
};

struct Glyph {
    uint32_t code_point = 0;
    int x = 0, y = 0, width = 0, height = 0, x_offset = 0, y_offset = 0;
    int32_t advance = 0;
    std::vector<uint8_t> levels;  // width x height alpha levels 0..15
};

std::vector<uint32_t> small_characters() {
    std::vector<uint32_t> list;
    for (uint32_t c = 0x20; c <= 0x7E; ++c) list.push_back(c);
    // Á É Í Ó Ú Ñ á é í ó ú ñ ¿ ¡
    for (uint32_t c : {0xC1u, 0xC9u, 0xCDu, 0xD3u, 0xDAu, 0xD1u, 0xE1u, 0xE9u, 0xEDu, 0xF3u, 0xFAu, 0xF1u, 0xBFu, 0xA1u})
        list.push_back(c);
    return list;
}

std::vector<uint32_t> large_characters() {
    std::vector<uint32_t> list;
    for (char c : std::string(" +-/0123456789CMabcdeilmnoprstu")) list.push_back(static_cast<uint8_t>(c));
    return list;
}

// Renders one glyph into its box: the pen's cell from the origin to the advance, the cap height
// above the baseline down to the baseline, grown to take in every inked texel. A box is never
// trimmed to the ink, so a thin stroke (a hyphen, a full stop, the foot of an L) lies inside a
// quad that stays several pixels tall at the smallest sizes, and linear filtering samples it
// instead of the quad falling between pixel centres. A glyph without ink keeps its width and has
// no height: it only moves the pen.
bool render_glyph(FT_Face face, uint32_t code_point, int space_advance_px, int cap_height, Glyph& glyph) {
    glyph.code_point = code_point;
    if (FT_Load_Char(face, code_point, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    if (FT_Get_Char_Index(face, code_point) == 0) return false;
    glyph.advance = code_point == ' ' ? space_advance_px * 256 : static_cast<int32_t>(slot->advance.x * 4);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows * bitmap.width != 0) return false;

    const int rows = static_cast<int>(bitmap.rows), columns = static_cast<int>(bitmap.width);
    auto level_at = [&](int column, int row) {
        const unsigned alpha = bitmap.buffer[row * bitmap.pitch + column];
        return static_cast<uint8_t>((alpha * 15 + 127) / 255);
    };
    bool inked = false;
    for (int row = 0; row < rows && !inked; ++row) {
        for (int column = 0; column < columns && !inked; ++column) inked = level_at(column, row) > 0;
    }
    const int advance_px = (glyph.advance + 255) / 256;
    const int ink_left = slot->bitmap_left, ink_top = -slot->bitmap_top;
    const int left = inked ? std::min(0, ink_left) : 0;
    const int right = inked ? std::max(advance_px, ink_left + columns) : advance_px;
    glyph.x_offset = left;
    glyph.width = right - left;
    if (!inked) return true;
    const int top = std::min(-cap_height, ink_top);
    const int bottom = std::max(0, ink_top + rows);
    glyph.y_offset = top;
    glyph.height = bottom - top;
    glyph.levels.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const size_t at = static_cast<size_t>(ink_top - top + row) * glyph.width + (ink_left - left + column);
            glyph.levels[at] = level_at(column, row);
        }
    }
    return true;
}

// The rendered height of a capital H above the baseline at the face's current size.
int cap_height_of(FT_Face face) {
    if (FT_Load_Char(face, 'H', FT_LOAD_RENDER) != 0) return 0;
    return face->glyph->bitmap_top;
}

// Shelf packing in table order: a glyph that does not fit the current shelf opens the next one.
struct Packer {
    int x = margin, y = margin, shelf_height = 0;

    void new_shelf() {
        if (x == margin) return;
        y += shelf_height + margin;
        x = margin;
        shelf_height = 0;
    }
    void place(Glyph& glyph) {
        if (glyph.height > 0 && x + glyph.width + margin > atlas_width) new_shelf();
        glyph.x = x;
        glyph.y = y;
        if (glyph.height == 0) return;  // nothing to store
        x += glyph.width + margin;
        shelf_height = std::max(shelf_height, glyph.height);
    }
    int bottom() const { return y + shelf_height; }
};

std::string run_length_stream(const std::vector<uint8_t>& levels, size_t& run_count) {
    std::ostringstream out;
    run_count = 0;
    size_t i = 0;
    while (i < levels.size()) {
        size_t length = 1;
        while (length < 16 && i + length < levels.size() && levels[i + length] == levels[i]) ++length;
        out << (run_count % 24 == 0 ? "\n    " : " ") << ((length - 1) << 4 | levels[i]) << ",";
        ++run_count;
        i += length;
    }
    return out.str();
}

void write_table(std::ostream& out, const char* name, const std::vector<Glyph>& glyphs) {
    out << "const UiGlyph " << name << "[" << glyphs.size() << "] = {\n";
    for (const Glyph& g : glyphs) {
        out << "    {" << g.code_point << ", " << g.x << ", " << g.y << ", " << g.width << ", " << g.height << ", "
            << g.x_offset << ", " << g.y_offset << ", 0, " << g.advance << "},\n";
    }
    out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_ui_fonts FONT.ttf OUTPUT.cpp\n");
        return 2;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "bake_ui_fonts: cannot open the font %s\n", argv[1]);
        if (library) FT_Done_FreeType(library);
        return 1;
    }

    const FontSpec fonts[] = {{"ui_small_glyphs", 28, 7, small_characters()},
                              {"ui_large_glyphs", 64, 16, large_characters()}};
    std::vector<std::vector<Glyph>> tables;
    Packer packer;
    bool ok = true;
    for (const FontSpec& font : fonts) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.pixel_size));
        const int cap_height = cap_height_of(face);
        packer.new_shelf();
        std::vector<Glyph>& table = tables.emplace_back();
        for (uint32_t code_point : font.characters) {
            Glyph glyph;
            if (!render_glyph(face, code_point, font.space_advance_px, cap_height, glyph)) {
                std::fprintf(stderr, "bake_ui_fonts: no usable glyph for U+%04X\n", code_point);
                ok = false;
                continue;
            }
            packer.place(glyph);
            table.push_back(std::move(glyph));
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok) return 1;
    if (packer.bottom() + margin > glyph_rows) {
        std::fprintf(stderr, "bake_ui_fonts: the glyphs need %d rows, the atlas has %d\n", packer.bottom() + margin,
                     glyph_rows);
        return 1;
    }

    std::vector<uint8_t> image(static_cast<size_t>(atlas_width) * glyph_rows, 0);
    for (const auto& table : tables) {
        for (const Glyph& g : table) {
            for (int row = 0; row < g.height; ++row) {
                for (int column = 0; column < g.width; ++column)
                    image[static_cast<size_t>(g.y + row) * atlas_width + g.x + column] =
                        g.levels[static_cast<size_t>(row) * g.width + column];
            }
        }
    }

    size_t run_count = 0;
    const std::string runs = run_length_stream(image, run_count);
    std::ostringstream out;
    out << "// Generated by bake_ui_fonts from " << argv[1] << "; do not edit.\n"
        << "#include \"engine/ui/ui_font.h\"\n\nnamespace kro {\n\n";
    write_table(out, fonts[0].table, tables[0]);
    write_table(out, fonts[1].table, tables[1]);
    out << "const uint8_t ui_glyph_runs[" << run_count << "] = {" << runs << "\n};\n\n"
        << "const size_t ui_glyph_run_count = " << run_count << ";\n\n}  // namespace kro\n";

    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file) {
        std::fprintf(stderr, "bake_ui_fonts: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
