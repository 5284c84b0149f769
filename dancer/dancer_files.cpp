/*
 * Sorts each handed file by its exact name: the four fixed names get their own fields, and every
 * other name goes into the motion map.
 */
#include "dancer/dancer_files.h"

namespace kro {

void store_dancer_file(DancerFiles& files, std::string_view name, std::string_view bytes) {
    if (name == "rage.3dm") files.mesh.assign(bytes);
    else if (name == "rage.con") files.bones.assign(bytes);
    else if (name == "nonstop.cam") files.camera.assign(bytes);
    else if (name == "kro.mtl") files.materials.assign(bytes);
    else files.motions.insert_or_assign(std::string(name), std::string(bytes));
}

}  // namespace kro
