// Asset names, asset keys and the file-kind test of layer names.

#include <gtest/gtest.h>

#include "engine/assets/asset_key.h"

namespace kro {
namespace {

TEST(AssetKey, Names) {
    struct Case {
        std::string_view name;
        std::string_view expected;
    };
    const Case cases[] = {
        {" Png/Title/Song_01.PNG ", "song_01"},
        {"arrow01", "arrow01"},
        {"gamescr.spr", "gamescr"},
        {"a.b.tga", "a.b"},
        {"dir/", ""},
        {"dir\\", ""},
        {".png", ""},
        {"", ""},
        {" \t\r\n", ""},
        {"png\\Sub\\X.Tga", "x"},
        {"a/b\\c/d.e.f", "d.e"},
        {"\tName.PNG\r\n", "name"},
        {"\vName.png", "\vname"},                // vertical tab is not a blank
        {"name.png\f", "name"},                  // ... nor form feed: it stays in the dropped extension
        {"\xC3\x89T\xC3\x89.png", "\xC3\x89t\xC3\x89"},  // bytes 0x80 and above are never case-folded
        {"\xC0\xDE.png", "\xC0\xDE"},
        {"trailing.", "trailing"},
    };
    for (const Case& c : cases) EXPECT_EQ(asset_name(c.name), c.expected) << '"' << c.name << '"';
}

TEST(AssetKey, Keys) {
    struct Case {
        std::string_view scope, name, expected;
    };
    const Case cases[] = {
        {"", "white", "white"},
        {"", "Dir/White.PNG", "white"},
        {"Title", "SONG_1.png", "title/song_1"},
        {" ", "x.tga", "/x"},            // a scope of blanks only
        {"\t\r\n ", "x.tga", "/x"},
        {" Song A ", "b.tga", "song a/b"},  // inner blanks stay
        {"Bga/Sub.Dir", "a", "bga/sub.dir/a"},  // slashes and dots of a scope stay
        {"\xC3\x89", "A", "\xC3\x89/a"},
        {"s", "", "s/"},
    };
    for (const Case& c : cases) EXPECT_EQ(asset_key(c.scope, c.name), c.expected) << '"' << c.scope << "\" \"" << c.name << '"';
}

TEST(AssetKey, FileKind) {
    struct Case {
        std::string_view name;
        int32_t kind;
    };
    const Case cases[] = {
        {"BG.TGA", file_kind_texture}, {"bg.pcx", file_kind_texture}, {"bg.Ptx", file_kind_texture},
        {"bg.rgb", file_kind_texture}, {"bg.spr", file_kind_sprite},  {"bg", file_kind_sprite},
        {"", file_kind_sprite},        {" bg.tga", file_kind_none},   {"\tbg.tga", file_kind_none},
        {"a.b.tga", file_kind_sprite}, {"bg.", file_kind_sprite},     {"bg.tgax", file_kind_sprite},
        {"\nbg.tga", file_kind_texture},
    };
    for (const Case& c : cases) EXPECT_EQ(file_kind(c.name), c.kind) << '"' << c.name << '"';
}

}  // namespace
}  // namespace kro
