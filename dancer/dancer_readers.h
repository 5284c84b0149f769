#pragma once
// The readers of the dancer's file formats, each filling its share of the Dancer; false on the
// first failed check.

#include <map>
#include <string>
#include <string_view>

#include "dancer/dancer.h"

namespace kro {

// Part name -> texture name, from the material list's text.
using MaterialMap = std::map<std::string, std::string, std::less<>>;
MaterialMap read_materials(std::string_view text);

// Vertices, UVs and the parts of "rage.3dm".
bool read_mesh(Dancer& dancer, std::string_view mesh, const MaterialMap& materials);

// The 20 bone vertex lists and the shared list of "rage.con".
bool read_bone_lists(Dancer& dancer, std::string_view bones);

// The keys of "nonstop.cam".
bool read_camera_path(Dancer& dancer, std::string_view camera);

// A motion file, with its optional skin file (empty when absent) over the base poses.
bool read_motion(DancerMotion& motion, std::string_view file, std::string_view skin);

}  // namespace kro
