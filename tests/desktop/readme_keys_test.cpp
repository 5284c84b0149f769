// The README's "Playing" section tells a player the keys and the coin price the program really uses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/key_map.h"
#include "engine/core/machine_settings.h"
#include "support/readme.h"

namespace kro::desktop {
namespace {

// The section from its heading to the next one.
std::string playing_section() {
    const std::string readme = test::readme();
    const size_t start = readme.find("\n## Playing\n");
    if (start == std::string::npos) return {};
    const size_t end = readme.find("\n## ", start + 1);
    return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string trimmed(const std::string& cell) {
    const size_t first = cell.find_first_not_of(" `");
    if (first == std::string::npos) return {};
    return cell.substr(first, cell.find_last_not_of(" `") - first + 1);
}

// The body rows of every table: first cell -> the other cells, blanks and backticks trimmed.
std::map<std::string, std::vector<std::string>> table_rows(const std::string& section) {
    std::map<std::string, std::vector<std::string>> rows;
    std::vector<std::string> lines;
    for (size_t at = 0; at < section.size();) {
        const size_t end = std::min(section.find('\n', at), section.size());
        lines.push_back(section.substr(at, end - at));
        at = end + 1;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool header = i + 1 < lines.size() && lines[i + 1].starts_with("|---");
        if (!line.starts_with("| ") || header) continue;
        std::vector<std::string> cells;
        for (size_t at = 1; at < line.size();) {
            const size_t bar = line.find(" |", at);
            if (bar == std::string::npos) break;
            cells.push_back(trimmed(line.substr(at, bar - at)));
            at = bar + 2;
        }
        if (cells.empty()) continue;
        const std::string name = cells.front();
        cells.erase(cells.begin());
        rows[name] = cells;
    }
    return rows;
}

TEST(ReadmeKeys, TheTablesShowTheDefaultKeyMap) {
    const std::string section = playing_section();
    ASSERT_FALSE(section.empty()) << "README.md has no Playing section";
    const KeyMap keys = default_key_map();
    auto label = [&keys](int code) { return key_label(keys[size_t(code)]); };
    // Each row with the input codes of its cells: pads 0-4 for player 1 and 5-9 for player 2 (down-left,
    // up-left, centre, up-right, down-right), coins 10 and 11, test 12, service 13, clear 14.
    const std::map<std::string, std::vector<int>> expected{
        {"Up-left", {1, 6}},    {"Up-right", {3, 8}},    {"Centre (also start)", {2, 7}},
        {"Down-left", {0, 5}},  {"Down-right", {4, 9}},  {"Coin slot 1", {10}},
        {"Coin slot 2", {11}},  {"Test", {12}},          {"Service", {13}},
        {"Clear", {14}},
    };
    const auto rows = table_rows(section);
    std::map<std::string, std::vector<std::string>> wanted;
    for (const auto& [name, codes] : expected) {
        for (const int code : codes) wanted[name].push_back(label(code));
    }
    EXPECT_EQ(rows, wanted);
}

TEST(ReadmeKeys, TheTextNamesTheDefaultPriceAndTheMenuKeys) {
    const std::string text = test::flowing(playing_section());
    const int32_t price = MachineSettings{}.values[setting_coin_setting];
    EXPECT_NE(text.find(std::to_string(price) + " coins per credit"), std::string::npos) << text;
    const KeyMap keys = default_key_map();
    EXPECT_NE(text.find("`" + key_label(keys[12]) + "` (test) opens it"), std::string::npos) << text;
    EXPECT_NE(text.find("`" + key_label(keys[13]) + "` (service) chooses"), std::string::npos) << text;
}

}  // namespace
}  // namespace kro::desktop
