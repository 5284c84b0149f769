/*
 * Checks a relative path one '/'-separated part at a time, failing on the first bad part and
 * succeeding only once the last part passes.
 */
#include "extract/output_file.h"

namespace kro::extract {

bool is_safe_library_path(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        // With no slash left the part runs to the end, so a trailing slash leaves an empty last
        // part and fails.
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
        }
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace kro::extract
