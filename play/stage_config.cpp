/*
 * Reads the stage configuration text one line at a time. Each line loses everything from "//", and
 * its first blank-separated word picks what it adds. MODE_NAME opens a mode, SONG_NUM opens a
 * group in the last mode, and SONG adds to the last group, so SONG_NUM or SONG before any mode
 * refuses the text. Unknown keywords are ignored. A refused line, or a text that ends without any
 * mode or track, gives back an empty StageConfig with ok false.
 */
#include "play/stage_config.h"

#include <charconv>
#include <optional>

namespace kro {
namespace {

// '\n' is not a blank because lines are already split there. '\r' is a blank, so CRLF lines read
// the same as LF lines.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The blank-separated words of one line, taken one at a time.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}

    std::optional<std::string_view> next() {
        size_t begin = 0;
        while (begin < rest_.size() && is_blank(rest_[begin])) ++begin;
        if (begin == rest_.size()) return std::nullopt;
        size_t end = begin;
        while (end < rest_.size() && !is_blank(rest_[end])) ++end;
        std::string_view word = rest_.substr(begin, end - begin);
        // `end` is counted from the start of rest_, so this drops the leading blanks and the word.
        // The blanks after the word are skipped by the next call.
        rest_.remove_prefix(end);
        return word;
    }

    // The next word read whole as a decimal integer (an optional '-' and digits, in range);
    // nothing when there is no word or it is not such a number.
    template <typename Int>
    std::optional<Int> next_integer() {
        std::optional<std::string_view> word = next();
        if (!word) return std::nullopt;
        Int value{};
        // Signed types take a leading '-', but uint32_t refuses it. Trailing characters such as
        // "12a" fail the end check, and out-of-range values fail through the error code.
        auto [end, error] = std::from_chars(word->data(), word->data() + word->size(), value);
        if (error != std::errc() || end != word->data() + word->size()) return std::nullopt;
        return value;
    }

private:
    std::string_view rest_;
};

// Applies one line; false refuses the whole text.
bool read_line(std::string_view line, StageConfig& config) {
    // A "//" anywhere cuts the line, even in the middle of a word.
    if (size_t comment = line.find("//"); comment != std::string_view::npos) line = line.substr(0, comment);
    Words words(line);
    std::optional<std::string_view> keyword = words.next();
    if (!keyword) return true;

    if (*keyword == "MODE_NAME") {
        config.modes.push_back({std::string(words.next().value_or("")), {}});
    } else if (*keyword == "SONG_NUM") {
        if (config.modes.empty()) return false;
        config.modes.back().groups.emplace_back();
    } else if (*keyword == "SONG") {
        if (config.modes.empty() || config.modes.back().groups.empty()) return false;
        std::optional<int32_t> level = words.next_integer<int32_t>();
        std::optional<int32_t> index = words.next_integer<int32_t>();
        std::optional<std::string_view> name = words.next();
        if (!level || !index || !name) return false;
        StageSong song{*level, *index, {}, {}, {}};
        // With two names, those are the step files as written and base_name stays empty. With one
        // name, "abc" becomes "abc_1.stf" and "abc_2.stf". Words past the second are ignored.
        if (std::optional<std::string_view> second = words.next()) {
            song.step_file_1 = *name;
            song.step_file_2 = *second;
        } else {
            song.step_file_1 = std::string(*name) + "_1.stf";
            song.step_file_2 = std::string(*name) + "_2.stf";
            song.base_name = *name;
        }
        config.modes.back().groups.back().push_back(std::move(song));
    } else if (*keyword == "TRACK") {
        std::optional<uint32_t> index = words.next_integer<uint32_t>();
        std::optional<std::string_view> first = words.next();
        std::optional<std::string_view> second = words.next();
        if (!index || *index > max_stage_track || !first || !second) return false;
        // TRACK 5 on an empty table makes 6 entries with 0..4 left empty. A repeated index
        // overwrites the earlier one.
        if (config.tracks.size() <= *index) config.tracks.resize(*index + 1);
        config.tracks[*index] = {std::string(*first), std::string(*second)};
    } else if (*keyword == "OFFSET") {
        // Numbers are taken up to the first one that cannot be read; without all four, the
        // third and fourth are 0.
        std::array<int32_t, 4> offsets{};
        size_t count = 0;
        while (count < 4) {
            std::optional<int32_t> value = words.next_integer<int32_t>();
            if (!value) break;
            offsets[count++] = *value;
        }
        // "OFFSET 1 2 3" gives {1, 2, 0, 0}: the third number read is dropped too. Each OFFSET
        // line replaces the whole array.
        if (count < 4) offsets[2] = offsets[3] = 0;
        config.offsets = offsets;
    }
    return true;
}

}  // namespace

StageConfig parse_stage_cfg(std::string_view text) {
    StageConfig config;
    while (!text.empty()) {
        size_t line_end = text.find('\n');
        std::string_view line = text.substr(0, line_end);
        // A last line without '\n' finds npos and consumes the rest of the text.
        text.remove_prefix(line_end == std::string_view::npos ? text.size() : line_end + 1);
        if (!read_line(line, config)) return {};
    }
    if (config.modes.empty() || config.tracks.empty()) return {};
    config.ok = true;
    return config;
}

}  // namespace kro
