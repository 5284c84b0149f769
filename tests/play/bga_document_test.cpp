/*
 * Tests how parse_bga turns JSON text into a BgaDocument and how find_key_segment picks the keys
 * around a tick. A document carries a source asset name, a strt offset and layers of keys, and its
 * ok flag reports success. A refused or truncated document keeps every field at its default. Valid
 * documents check that members are read back and that wrong-typed members are tolerated. Refused
 * documents cover out-of-range integers and bad structure, and random corruption checks that a
 * refused document never keeps layers.
 */
#include "play/bga_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace kro {
namespace {

// Each compared key member gets a distinct value, so a member stored in the wrong field shows up
// as a mismatch at its index.
TEST(ParseBga, ReadsTheWrittenForm) {
    BgaDocument bga = parse_bga(
        "{\"source\":\"BG01.BGA\",\"bpm\":120,\"track\":5,\"strt\":-150,\"layers\":["
        "{\"index\":7,\"name\":\"Bg.TGA\",\"keys\":[{\"tick\":30,\"time_s\":-1,\"visible\":1,\"x\":320,\"y\":240.5,"
        "\"pivot_x\":-1,\"pivot_y\":2,\"scale\":1.5,\"rotation\":90,\"red\":0.25,\"green\":0.5,\"blue\":0.75,\"alpha\":1}]},"
        "{\"index\":9,\"name\":\"\",\"keys\":[]}]}");
    ASSERT_TRUE(bga.ok);
    // "BG01.BGA" becomes "bg01": the extension is dropped and ASCII is lowered, while layer names
    // keep their case.
    EXPECT_EQ(bga.source, "bg01");
    EXPECT_EQ(bga.strt, -150);
    ASSERT_EQ(bga.layers.size(), 2u);
    EXPECT_EQ(bga.layers[0].index, 7);
    EXPECT_EQ(bga.layers[0].name, "Bg.TGA");  // layer names stay as written
    ASSERT_EQ(bga.layers[0].keys.size(), 1u);
    const BgaKey& k = bga.layers[0].keys[0];
    const float expected[11] = {30, 320, 240.5f, -1, 2, 1.5f, 90, 0.25f, 0.5f, 0.75f, 1};
    const float actual[11] = {k.tick, k.x, k.y, k.pivot_x, k.pivot_y, k.scale, k.rotation, k.red, k.green, k.blue, k.alpha};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(actual[i], expected[i]) << i;
    EXPECT_TRUE(k.visible);
    EXPECT_EQ(bga.layers[1].index, 9);
    EXPECT_TRUE(bga.layers[1].keys.empty());
}

TEST(ParseBga, SourceIsAnAssetName) {
    struct Case {
        const char* source_member;
        const char* expected;
    };
    // Each case splices an optional source member after an empty layers array. A number or a
    // missing source reads as an empty name and still leaves the document ok.
    const Case cases[] = {
        {",\"source\":\" Png/Title/Song_01.PNG \"", "song_01"},
        {",\"source\":\"dir\\\\Sub\\\\A.B.BGA\"", "a.b"},
        {",\"source\":\"dir/\"", ""},
        {",\"source\":\".bga\"", ""},
        {",\"source\":\"\\u00c9T\\u00c9\"", "\xc3\x89t\xc3\x89"},  // only ASCII letters are lowered
        {",\"source\":5", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        BgaDocument bga = parse_bga(std::string("{\"layers\":[]") + c.source_member + "}");
        ASSERT_TRUE(bga.ok) << c.source_member;
        EXPECT_EQ(bga.source, c.expected) << c.source_member;
    }
}

// Layers survive wrong-typed members. A numeric name reads as empty, the items of an object under
// "keys" are taken as keys, and a string strt reads as 0.
TEST(ParseBga, LenientMembers) {
    BgaDocument bga = parse_bga(
        "{\"layers\":[{\"name\":3},{\"index\":2.9,\"keys\":{\"a\":{\"tick\":4,\"visible\":true},\"b\":{\"visible\":-2}}},"
        "{\"index\":-1,\"name\":\"x\",\"keys\":5}],\"strt\":\"12\"}");
    ASSERT_TRUE(bga.ok);
    EXPECT_EQ(bga.strt, 0);
    ASSERT_EQ(bga.layers.size(), 3u);
    EXPECT_EQ(bga.layers[0].index, 0);
    EXPECT_EQ(bga.layers[0].name, "");
    EXPECT_TRUE(bga.layers[0].keys.empty());  // a layer without keys stays
    // 2.9 is cut toward zero to 2.
    EXPECT_EQ(bga.layers[1].index, 2);
    ASSERT_EQ(bga.layers[1].keys.size(), 2u);  // the items of whatever stands under "keys"
    EXPECT_EQ(bga.layers[1].keys[0].tick, 4.0f);
    EXPECT_FALSE(bga.layers[1].keys[0].visible);  // a JSON true is not a number
    // visible is any nonzero number, so -2 counts as visible.
    EXPECT_TRUE(bga.layers[1].keys[1].visible);
    EXPECT_EQ(bga.layers[1].keys[1].scale, 0.0f);  // missing members read as 0, scale and alpha too
    EXPECT_EQ(bga.layers[1].keys[1].alpha, 0.0f);
    EXPECT_EQ(bga.layers[2].index, -1);
    EXPECT_TRUE(bga.layers[2].keys.empty());
    // Values beyond a float's range become infinite rather than undefined.
    BgaDocument huge = parse_bga("{\"layers\":[{\"keys\":[{\"x\":1e300,\"y\":-1e39,\"tick\":1e999}]}]}");
    ASSERT_TRUE(huge.ok);
    EXPECT_TRUE(std::isinf(huge.layers[0].keys[0].x) && huge.layers[0].keys[0].x > 0);
    EXPECT_TRUE(std::isinf(huge.layers[0].keys[0].y) && huge.layers[0].keys[0].y < 0);
    EXPECT_TRUE(std::isinf(huge.layers[0].keys[0].tick));
}

// Besides broken JSON, integers one past the int32 range on either side refuse the whole document.
// So does an infinite index, unlike an out-of-range float member.
TEST(ParseBga, RefusesDocuments) {
    const char* cases[] = {
        "",
        "{\"layers\":[]",
        "{\"layers\":{}}",
        "{\"source\":\"a\"}",
        "[]",
        "{\"layers\":[],\"strt\":2147483648}",
        "{\"layers\":[{\"index\":-2147483649}]}",
        "{\"layers\":[{\"index\":1e999}]}",
    };
    for (const char* text : cases) {
        BgaDocument bga = parse_bga(text);
        EXPECT_FALSE(bga.ok) << text;
        EXPECT_TRUE(bga.source.empty() && bga.layers.empty() && bga.strt == 0) << text;
    }
    // The smallest accepted document is an object with an array under "layers".
    EXPECT_TRUE(parse_bga("{\"layers\":[]}").ok);
}

TEST(ParseBga, SurvivesTruncatedAndCorruptedText) {
    const std::string good =
        "{\"source\":\"a.bga\",\"strt\":5,\"layers\":[{\"index\":1,\"name\":\"n\",\"keys\":[{\"tick\":0,\"visible\":1,"
        "\"x\":1,\"alpha\":1},{\"tick\":10,\"visible\":0,\"x\":2}]}]}";
    ASSERT_TRUE(parse_bga(good).ok);
    // Every proper prefix of the good text, the empty one included, leaves the JSON incomplete and
    // must be refused.
    for (size_t size = 0; size < good.size(); ++size) ASSERT_FALSE(parse_bga(good.substr(0, size)).ok) << size;
    std::mt19937 random(11);
    const char noise[] = "{}[]\",:0123456789-.e\\ x";
    for (int i = 0; i < 5000; ++i) {
        std::string text = good;
        // Three random bytes are overwritten from the noise set; sizeof noise - 1 leaves out the
        // terminating NUL.
        for (int flips = 0; flips < 3; ++flips) text[random() % text.size()] = noise[random() % (sizeof noise - 1)];
        BgaDocument bga = parse_bga(text);
        if (!bga.ok) {
            ASSERT_TRUE(bga.layers.empty());
        }
    }
}

// Only tick and visible are set, and every other member keeps BgaKey's default.
std::vector<BgaKey> keys_at(std::initializer_list<std::pair<float, bool>> ticks) {
    std::vector<BgaKey> keys;
    for (auto [tick, visible] : ticks) {
        BgaKey key;
        key.tick = tick;
        key.visible = visible;
        keys.push_back(key);
    }
    return keys;
}

// A segment is found when the tick lies in [a.tick, b.tick) and key a is visible. The fraction is
// (tick - a.tick) / (b.tick - a.tick), so tick 9.5 gives 9.5 / 10 = 0.95.
TEST(FindKeySegment, PicksTheKeysAroundATick) {
    const std::vector<BgaKey> keys = keys_at({{0, true}, {10, false}, {20, true}});
    struct Case {
        float tick;
        int a;  // -1: not found
        float fraction;
    };
    const Case cases[] = {
        {-1, -1, 0}, {0, 0, 0}, {5, 0, 0.5f}, {9.5f, 0, 0.95f},
        {10, -1, 0}, {15, -1, 0},  // key 1 hides the layer
        {20, -1, 0}, {25, -1, 0},  // at and past the last key
    };
    for (const Case& c : cases) {
        KeySegment segment = find_key_segment(keys, c.tick);
        if (c.a < 0) {
            EXPECT_FALSE(segment.found) << c.tick;
            EXPECT_EQ(segment.a, nullptr);
            EXPECT_EQ(segment.b, nullptr);
            EXPECT_EQ(segment.fraction, 0.0f);
        } else {
            ASSERT_TRUE(segment.found) << c.tick;
            EXPECT_EQ(segment.a, &keys[c.a]);
            EXPECT_EQ(segment.b, &keys[c.a + 1]);
            EXPECT_FLOAT_EQ(segment.fraction, c.fraction) << c.tick;
        }
    }
    // With one key or none there is no second key to end a segment.
    EXPECT_FALSE(find_key_segment(keys_at({{0, true}}), 0).found);
    EXPECT_FALSE(find_key_segment({}, 0).found);
    // Keys with equal ticks: the segment starts at the last of them.
    const std::vector<BgaKey> repeated = keys_at({{0, false}, {0, true}, {4, true}});
    // Tick 0 ties keys 0 and 1, so the segment runs from key 1 to key 2 with fraction 0 / 4 = 0.
    KeySegment segment = find_key_segment(repeated, 0);
    ASSERT_TRUE(segment.found);
    EXPECT_EQ(segment.a, &repeated[1]);
    EXPECT_EQ(segment.fraction, 0.0f);
}

}  // namespace
}  // namespace kro
