// Every document the converters write must load in Python's json module, with the values we meant.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "chd/test_tools.h"
#include "extract/bga_converter.h"
#include "extract/chart_converter.h"
#include "play/document_fixtures.h"

namespace kro::extract {
namespace {

using test::BgaKeyBytes;
using test::BgaSlotBytes;

class ConvertedDocumentsTools : public ::testing::Test {
protected:
    // Stops at once on an empty text, because the converters refuse a file by returning an empty
    // string; otherwise Python would report only a load error.
    void write(const std::string& name, const std::string& text) {
        ASSERT_FALSE(text.empty()) << name;
        test::write_text(folder_ / name, text);
    }

    // Runs a Python script over the written files (sorted by name) and returns what it prints.
    std::string python(const std::string& script) {
        test::write_text(folder_ / "check.py", script);
        // The script's output goes to out.txt. Any nonzero exit, including a Python exception on a
        // malformed document, returns a fixed text that fails the comparison.
        std::string command = "cd " + folder_.path().string() + " && python3 check.py > out.txt";
        if (std::system(command.c_str()) != 0) return "python failed";
        const std::vector<uint8_t> out = test::read_file(folder_ / "out.txt");
        return std::string(out.begin(), out.end());
    }

    test::TempFolder folder_;
};

TEST_F(ConvertedDocumentsTools, ChartsLoadInPython) {
    test::StfFile full(151.5f, 4, 12, 175);
    // Rows where r % 3 is nonzero get the first pattern, so row 2047 (2047 % 3 = 1) gives the
    // pad_right "00001" seen in the expected line.
    for (size_t r = 0; r < 2048; ++r) full.set_row(r, r % 3 ? "1000000001010" : "0110110110111");
    // The source name carries a quote, a backslash and a 0x01 byte to exercise escaping; the UTF-8
    // bytes in the second name pass through unchanged.
    write("full.json", chart_to_json(full.bytes, "STEP/\"odd\"\\name\x01.stf"));
    // 0.5 bpm at 1000 rows per beat gives row_seconds 60 / 500 = 0.12, and with no steps the
    // script prints dashes for the last fields.
    test::StfFile empty(0.5f, 1000, 0, 0);
    write("empty.json", chart_to_json(empty.bytes, "caf\xc3\xa9.stf"));

    std::string out = python(
        "import json\n"
        "for name in ['empty.json', 'full.json']:\n"
        "    with open(name, encoding='utf-8') as f: d = json.load(f)\n"
        "    s = d['steps']\n"
        "    print(d['source'], d['bpm'], d['rows_per_beat'], d['row_seconds'], len(s),\n"
        "          s[-1]['row'] if s else '-', s[-1]['time_s'] if s else '-', s[-1]['pad_right'] if s else '-')\n");
    // 60 / (4 x 151.5) = 0.0990099; row 2047 at 2047 x that + 1.785. Control bytes of the source are dropped.
    EXPECT_EQ(out,
              "caf\xc3\xa9.stf 0.5 1000 0.12 0 - - -\n"
              "STEP/\"odd\"\\name.stf 151.5 4 0.09901 2048 2047 204.458267 00001\n");
}

TEST_F(ConvertedDocumentsTools, AnimationsLoadInPython) {
    // tick and visible both at 65535 come back unchanged, so visible is not clamped to 0 or 1.
    BgaKeyBytes extreme;
    extreme.tick = 65535;
    extreme.visible = 65535;
    float values[10] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min(), -1e-6f, -0.0f, 1e-5f, 0.25f, 1.0f, 2.0f, 3.0f};
    std::copy(values, values + 10, extreme.values);
    // The tab in the first name is dropped, while the quote and the backslash survive the round
    // trip. Slot 49 is the last of 50.
    auto slots = test::bga_slots(50, {{0, BgaSlotBytes{"tab\there \"q\" \\", {}}},
                                      {49, BgaSlotBytes{"\xc3\xa9t\xc3\xa9.spr", {BgaKeyBytes{}, extreme}}}});
    // The header values are signed: bpm -1 and strt -12345. The extreme key's time is therefore
    // -123.45 + 65535 / 60 = 968.8.
    write("a.json", bga_to_json(test::bga_file(-1, 0, -12345, slots), "BG01.BGA"));
    write("b.json", bga_to_json(test::bga_file(120, 5, 0, test::bga_slots(40)), "empty.bga"));

    std::string out = python(
        "import json\n"
        "for name in ['a.json', 'b.json']:\n"
        "    with open(name, encoding='utf-8') as f: d = json.load(f)\n"
        "    print(d['source'], d['bpm'], d['strt'], [(l['index'], l['name'], len(l['keys'])) for l in d['layers']])\n"
        "    for l in d['layers']:\n"
        "        for k in l['keys'][1:]: print(k['time_s'], k['visible'], k['x'] == 3.4028234663852886e38, k['y'],\n"
        "                                      k['pivot_x'], k['pivot_y'], k['scale'], k['rotation'], k['alpha'])\n");
    // Only keys after the first are printed. Float max compares equal in Python, and -max prints
    // as a full integer. The denormal, -1e-6 and -0.0 all print as 0, and 1e-5 prints as 1e-05.
    EXPECT_EQ(out,
              "BG01.BGA -1 -12345 [(0, 'tabhere \"q\" \\\\', 0), (49, '\xc3\xa9t\xc3\xa9.spr', 2)]\n"
              "968.8 65535 True -340282346638528859811704183484516925440 0 0 0 1e-05 3\n"
              "empty.bga 120 0 []\n");
}

}  // namespace
}  // namespace kro::extract
