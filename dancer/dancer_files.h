#pragma once
// The dancer's files as the host hands them over, kept until the dancer is built from them.

#include <map>
#include <string>
#include <string_view>

namespace kro {

struct DancerFiles {
    std::string mesh;        // "rage.3dm"
    std::string bones;       // "rage.con", the bone vertex lists
    std::string camera;      // "nonstop.cam"
    std::string materials;   // "kro.mtl", empty when not handed over
    std::map<std::string, std::string, std::less<>> motions;  // motion (".mcf") and skin (".ski") files by name
};

// Stores a copy of the bytes under the file's name (exact, case-sensitive); a later file of the
// same name replaces the earlier one.
void store_dancer_file(DancerFiles& files, std::string_view name, std::string_view bytes);

}  // namespace kro
