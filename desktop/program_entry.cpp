#include "desktop/program_entry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "desktop/files.h"
#include "desktop/import_commands.h"

namespace kro::desktop {
namespace {

int report_import(const std::string& key) {
    if (key.empty()) {
        std::puts("OK");
        return 0;
    }
    std::fprintf(stderr, "%s\n", key.c_str());
    return 1;
}

// The window roles (launcher, game modes) are not part of this build yet: say what is.
int usage() {
    std::fputs("usage: velostep --extract DISC.chd    import the game's disc image into the library\n"
               "       velostep --sounds kro10.u9     import the game's sound ROM (after the disc)\n",
               stderr);
    return 1;
}

}  // namespace

int program_main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        bool has_next = i + 1 < argc;
        if (std::strcmp(argv[i], "--extract") == 0) {
            if (!has_next) continue;
            return report_import(extract_disc(path_from_utf8(argv[i + 1]), {}));
        }
        if (std::strcmp(argv[i], "--sounds") == 0) {
            if (!has_next) break;
            return report_import(import_sounds(path_from_utf8(argv[i + 1]), {}));
        }
    }
    return usage();
}

}  // namespace kro::desktop
