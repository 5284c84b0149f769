// The asset library's registries and request queue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_library.h"

namespace kro {
namespace {

std::vector<std::string> drain(AssetLibrary& library) {
    std::vector<std::string> requests;
    while (auto request = pop_request(library)) requests.push_back(*request);
    return requests;
}

TEST(AssetLibrary, EachKeyIsRequestedOnce) {
    AssetLibrary library;
    request_texture(library, "", "Arrow01.PNG");
    request_texture(library, "", "arrow01");
    request_texture(library, "", "png/arrow01.tga");
    request_sprite(library, "Song", "logo.spr");
    request_sprite(library, "song", " LOGO ");
    request_texture(library, "song", "logo");  // textures and sheets are registered apart
    EXPECT_EQ(drain(library), (std::vector<std::string>{"tex:arrow01", "spr:song/logo", "tex:song/logo"}));
    EXPECT_FALSE(pop_request(library));
}

TEST(AssetLibrary, AnswersAndLookups) {
    AssetLibrary library;
    request_texture(library, "", "a");
    request_texture(library, "", "b");
    request_texture(library, "", "c");
    drain(library);
    EXPECT_FALSE(find_texture(library, "", "a"));  // requested but not answered

    set_texture(library, "a", Texture{7, 16, 8});
    clear_texture(library, "b");
    set_texture(library, "c", Texture{9, 16, 0});  // provided with no height: not loaded
    ASSERT_TRUE(find_texture(library, "", "A.png"));
    EXPECT_EQ(find_texture(library, "", "a")->id, 7);
    EXPECT_FALSE(find_texture(library, "", "b"));
    EXPECT_FALSE(find_texture(library, "", "c"));
    EXPECT_FALSE(find_texture(library, "", "never"));

    // A missing texture stays missing: a later request does not ask again.
    request_texture(library, "", "b");
    EXPECT_FALSE(pop_request(library));

    // An answer may replace an entry at any time, even one never requested.
    set_texture(library, "a", Texture{8, 2, 2});
    EXPECT_EQ(find_texture(library, "", "a")->id, 8);
    set_texture(library, "x/y", Texture{3, 1, 1});
    EXPECT_TRUE(find_texture(library, "X", "y"));
}

TEST(AssetLibrary, SpriteFramesAreRequestedUnderTheSheetScope) {
    struct Case {
        std::string key;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {"song/logo", {"tex:song/a"}},
        {"gamescr", {"tex:a"}},
        {"a/b/c", {"tex:a/a"}},  // the scope ends at the first "/"
        {"/logo", {"tex:a"}},    // an empty scope asks by name alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        AssetLibrary library;
        store_sprite(library, c.key, "T a.tga 0 0 1 1 0 0 1 1\nT A.TGA 0 0 1 1 0 0 1 1\n");
        EXPECT_EQ(drain(library), c.requests);
        ASSERT_NE(library.sprites.find(c.key), library.sprites.end());
        EXPECT_EQ(library.sprites.find(c.key)->second->frames.size(), 2u);
    }
}

TEST(AssetLibrary, SpriteAnswers) {
    AssetLibrary library;
    request_sprite(library, "s", "sheet");
    drain(library);
    EXPECT_EQ(find_sprite(library, "s", "sheet"), nullptr);

    store_sprite(library, "s/sheet", "TYPE ANI");
    ASSERT_NE(find_sprite(library, "s", "sheet"), nullptr);
    EXPECT_EQ(find_sprite(library, "s", "sheet")->type, sprite_type_ani);
    store_sprite(library, "s/sheet", "");  // replaced; an empty definition is a loaded, empty sheet
    ASSERT_NE(find_sprite(library, "s", "sheet"), nullptr);
    EXPECT_EQ(find_sprite(library, "s", "sheet")->type, sprite_type_plain);

    clear_sprite(library, "s/sheet");
    EXPECT_EQ(find_sprite(library, "s", "sheet"), nullptr);
    clear_sprite(library, "s/other");  // answered missing without a request: registered, not asked for
    request_sprite(library, "s", "other");
    EXPECT_FALSE(pop_request(library));
}

}  // namespace
}  // namespace kro
