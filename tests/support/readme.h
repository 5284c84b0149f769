#pragma once
// The project's README as the tests that hold its words to the program read it.

#include <string>
#include <vector>

#include "support/test_files.h"

namespace kro::test {

inline std::string readme() {
    const std::vector<uint8_t> bytes = read_file(VELOSTEP_SOURCE_DIR "/README.md");
    return std::string(bytes.begin(), bytes.end());
}

// The text with every run of blanks and line feeds as one space, so that a phrase can be found
// wherever the README breaks its lines.
inline std::string flowing(const std::string& text) {
    std::string flow;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!flow.empty() && flow.back() != ' ')) flow += blank ? ' ' : c;
    }
    return flow;
}

}  // namespace kro::test
