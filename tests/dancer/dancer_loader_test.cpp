// The dancer loader: what a valid set of files gives, and that every check of every file leaves the
// dancer not loaded, crafted counts that wrap 32 bits included.

#include <gtest/gtest.h>

#include <functional>

#include "dancer/dancer.h"
#include "dancer_file_builder.h"

namespace kro {
namespace {

using test::valid_dancer_files;

// Writes little-endian like the builders. at() throws instead of writing past a shortened file.
void patch_u32(std::string& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes.at(offset + i) = char((value >> (8 * i)) & 0xff);
}

// A refused load must leave every container and counter at its default, not partly filled.
void expect_empty(const Dancer& dancer) {
    EXPECT_FALSE(dancer.loaded);
    EXPECT_TRUE(dancer.vertices.empty());
    EXPECT_TRUE(dancer.parts.empty());
    EXPECT_TRUE(dancer.bone_lists.empty());
    EXPECT_TRUE(dancer.camera_path.empty());
    EXPECT_TRUE(dancer.motions.empty());
    EXPECT_EQ(dancer.generator_state, 0u);
    EXPECT_EQ(dancer.camera_key_count, 0);
}

TEST(DancerLoader, ValidFilesGiveTheWholeDancer) {
    const Dancer dancer = load_dancer(valid_dancer_files());
    ASSERT_TRUE(dancer.loaded);
    ASSERT_EQ(dancer.vertices.size(), 4u);
    EXPECT_EQ(dancer.vertices[2].x, 1.0f);
    EXPECT_EQ(dancer.vertices[2].y, 1.0f);
    ASSERT_EQ(dancer.uvs.size(), 4u);
    EXPECT_EQ(dancer.uvs[3].v, 1.0f);
    ASSERT_EQ(dancer.parts.size(), 2u);
    EXPECT_EQ(dancer.parts[0].texture_name, "skin01.tga");  // through the material list
    EXPECT_EQ(dancer.parts[1].texture_name, "hair");         // no material: the group's own name
    ASSERT_EQ(dancer.parts[0].triangles.size(), 2u);
    EXPECT_EQ(dancer.parts[0].triangles[1], (std::array<uint32_t, 6>{0, 2, 3, 0, 2, 3}));
    EXPECT_TRUE(dancer.parts[1].triangles.empty());
    // All twenty records exist although only two were given.
    ASSERT_EQ(dancer.bone_lists.size(), 20u);
    EXPECT_EQ(dancer.bone_lists[1].vertices, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(dancer.bone_lists[0].bind_matrix, identity_matrix);
    EXPECT_EQ(dancer.shared_vertices, std::vector<uint32_t>{1});
    EXPECT_EQ(dancer.camera_key_count, 2);
    EXPECT_EQ(dancer.camera_path[1].eye_x, 5.0f);
    EXPECT_EQ(dancer.camera_path[1].eye_z, -20.0f);
    EXPECT_EQ(dancer.motions.size(), 16u);  // 21 names, 16 of them different
    const DancerMotion& b17 = dancer.motions.at("b17");
    ASSERT_EQ(b17.bones.size(), 2u);
    EXPECT_EQ(b17.bones[0].parent, -1);
    EXPECT_EQ(b17.bones[1].parent, 0);
    // simple_motion(6) has six file frames, and every other one is kept, giving 3.
    EXPECT_EQ(b17.frame_count, 3);
    // Routine 0 selected; the counters at rest; the generator at 1 until the engine seeds it.
    EXPECT_EQ(dancer.routine, 0);
    EXPECT_EQ(dancer.current_motions[0], &b17);
    EXPECT_EQ(dancer.current_motions[2], &dancer.motions.at("b21"));
    EXPECT_EQ(dancer.generator_state, 1u);
    EXPECT_EQ(dancer.frame_counter + dancer.motion_frame + dancer.camera_frame + dancer.motion_index, 0);
    EXPECT_EQ(dancer.skinned_vertices.size(), 4u);
    EXPECT_EQ(dancer.skinned_vertices[2].y, 1.0f);
}

TEST(DancerLoader, EmptyMeshAndEmptyListsLoad) {
    DancerFiles files = valid_dancer_files();
    // Sixty zero bytes are the mesh header alone with all counts zero. The bone lists are emptied
    // too, because the valid ones name vertices this mesh lacks.
    files.mesh = std::string(60, '\0');
    files.bones = test::bone_lists_file({}, {});
    files.camera = test::camera_file({{0, 0, -10, 0, 0, 0}});
    files.materials.clear();
    const Dancer dancer = load_dancer(files);
    ASSERT_TRUE(dancer.loaded);
    EXPECT_TRUE(dancer.vertices.empty());
    EXPECT_TRUE(dancer.parts.empty());
    EXPECT_EQ(dancer.camera_key_count, 1);
}

// The valid mesh's layout: triangles from 208, group 0 at 280 (its piece's first and count at 432
// and 436), group 1 at 440.
constexpr size_t second_triangle = 208 + 36;

struct Mutation {
    const char* what;
    std::function<void(DancerFiles&)> apply;
};

// Mesh counts sit at offsets 0 (vertices), 16 (triangles) and 20 (groups), and a triangle is 36
// bytes. 0x71C71C72 triangles × 36 bytes is 2^36 + 8, which becomes 8 in 32 bits. 0x05555556
// frames × 48 bytes (two bones of six floats) is 2^32 + 32.
const Mutation mutations[] = {
    {"mesh shorter than its header", [](DancerFiles& f) { f.mesh.resize(59); }},
    {"mesh counts beyond the file", [](DancerFiles& f) { patch_u32(f.mesh, 0, 100); }},
    {"triangle count whose size wraps 32 bits", [](DancerFiles& f) { patch_u32(f.mesh, 16, 0x71C71C72); }},
    {"group header beyond the file", [](DancerFiles& f) { patch_u32(f.mesh, 20, 3); }},
    {"piece beyond the file", [](DancerFiles& f) { patch_u32(f.mesh, 440, 1); }},
    {"piece past the triangle table", [](DancerFiles& f) { patch_u32(f.mesh, 436, 3); }},
    {"piece range that wraps 32 bits",
     [](DancerFiles& f) {
         // 0xFFFFFFFF + 2 wraps to 1, which would look inside the two-triangle table.
         patch_u32(f.mesh, 432, 0xFFFFFFFF);
         patch_u32(f.mesh, 436, 2);
     }},
    {"vertex index equal to the vertex count", [](DancerFiles& f) { patch_u32(f.mesh, second_triangle + 4, 4); }},
    {"UV index equal to the UV count", [](DancerFiles& f) { patch_u32(f.mesh, second_triangle + 12, 4); }},
    {"bone list of 201 entries",
     [](DancerFiles& f) { f.bones = test::bone_lists_file({{std::vector<uint32_t>(201, 0)}}, {1}); }},
    {"bone list vertex beyond the mesh", [](DancerFiles& f) { f.bones = test::bone_lists_file({{{0, 4}}}, {}); }},
    {"bone lists cut short", [](DancerFiles& f) { f.bones.resize(19 * 156); }},
    {"shared list of 201 entries",
     [](DancerFiles& f) { f.bones = test::bone_lists_file({}, std::vector<uint32_t>(201, 0)); }},
    {"shared vertex beyond the mesh", [](DancerFiles& f) { f.bones = test::bone_lists_file({}, {4}); }},
    {"shared list beyond the file", [](DancerFiles& f) { patch_u32(f.bones, f.bones.size() - 8, 2); }},
    {"camera of one byte", [](DancerFiles& f) { f.camera = "\x01"; }},
    {"camera count 0 with keys present",
     [](DancerFiles& f) { f.camera[0] = f.camera[1] = '\0'; }},
    {"camera keys beyond the file", [](DancerFiles& f) { f.camera[0] = 3; }},
    {"motion missing", [](DancerFiles& f) { f.motions.erase("b33.mcf"); }},
    {"motion shorter than its header", [](DancerFiles& f) { f.motions["b11.mcf"].resize(11); }},
    {"motion of no bones",
     [](DancerFiles& f) {
         // Both bone counts are patched together so that their mismatch is not what gets refused.
         patch_u32(f.motions["b06.mcf"], 0, 0);
         patch_u32(f.motions["b06.mcf"], 8, 0);
     }},
    {"motion of 21 bones",
     [](DancerFiles& f) {
         // Both counts again agree, so only the value 21 is at stake.
         patch_u32(f.motions["b06.mcf"], 0, 21);
         patch_u32(f.motions["b06.mcf"], 8, 21);
     }},
    {"motion's second bone count differs", [](DancerFiles& f) { patch_u32(f.motions["b31.mcf"], 8, 3); }},
    {"motion frames beyond the file", [](DancerFiles& f) { patch_u32(f.motions["b22.mcf"], 4, 7); }},
    {"motion frame count whose size wraps 32 bits",
     [](DancerFiles& f) { patch_u32(f.motions["b22.mcf"], 4, 0x05555556); }},
};

// Each case starts from a fresh valid set, so no case affects another.
class DancerLoaderMutation : public testing::TestWithParam<Mutation> {};

TEST_P(DancerLoaderMutation, LeavesTheDancerNotLoaded) {
    DancerFiles files = valid_dancer_files();
    GetParam().apply(files);
    expect_empty(load_dancer(files));
}

INSTANTIATE_TEST_SUITE_P(EachCheck, DancerLoaderMutation, testing::ValuesIn(mutations),
                         [](const testing::TestParamInfo<Mutation>& info) {
                             // Test names allow only letters, digits and underscores, so other
                             // characters become '_'. The unsigned char cast keeps isalnum defined
                             // for every byte.
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(DancerLoader, EdgeCasesThatStillLoad) {
    DancerFiles files = valid_dancer_files();
    // A piece ending exactly at the end of the triangle table.
    patch_u32(files.mesh, 432, 1);
    // First 1 with count 1 ends at triangle 2, the table's size.
    patch_u32(files.mesh, 436, 1);
    // Missing materials and skins are no failure.
    files.materials.clear();
    files.motions.erase("b17.ski");
    const Dancer dancer = load_dancer(files);
    ASSERT_TRUE(dancer.loaded);
    // Without materials the texture falls back to the lowercased group name, so "Body" gives
    // "body".
    EXPECT_EQ(dancer.parts[0].texture_name, "body");
    EXPECT_EQ(dancer.parts[0].triangles.size(), 1u);
}

// Pieces may name the same triangles again and again; a mesh that asks for more than a million
// triangles in all would only exhaust memory, and is refused.
TEST(DancerLoader, RepeatedPiecesCannotAskForUnboundedTriangles) {
    // The valid bone lists are replaced below because they name vertex 3, which this three-vertex
    // mesh lacks.
    test::MeshSpec mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.uvs = {{0, 0}};
    mesh.triangles.assign(20000, {0, 1, 2, 0, 0, 0});
    // Fifty pieces of 20000 triangles make exactly 1,000,000. The one-triangle group added later
    // makes 1,000,001.
    mesh.groups = {{"body", std::vector<std::pair<uint32_t, uint32_t>>(50, {0, 20000})}};
    DancerFiles files = valid_dancer_files();
    files.bones = test::bone_lists_file({}, {});
    files.mesh = test::mesh_file(mesh);
    const Dancer at_limit = load_dancer(files);  // exactly a million
    ASSERT_TRUE(at_limit.loaded);
    EXPECT_EQ(at_limit.parts[0].triangles.size(), 1'000'000u);
    mesh.groups.push_back({"hair", {{0, 1}}});
    files.mesh = test::mesh_file(mesh);
    expect_empty(load_dancer(files));
}

TEST(DancerLoader, MaterialListRules) {
    DancerFiles files = valid_dancer_files();
    files.materials = "lonely\nBody.TGA Skin01.Tga extra words\r\nbody other.tga\n\tHAIR.x.y   Hair.PNG\r";
    const Dancer dancer = load_dancer(files);
    ASSERT_TRUE(dancer.loaded);
    EXPECT_EQ(dancer.parts[0].texture_name, "skin01.tga");  // the first line for body wins
    EXPECT_EQ(dancer.parts[1].texture_name, "hair");        // "hair.x" is another part name
    files.materials = "a b\nHair hair.png";                   // a part name without a dot
    EXPECT_EQ(load_dancer(files).parts[1].texture_name, "hair.png");
}

TEST(DancerLoader, MotionKeepsEveryOtherFrame) {
    DancerFiles files = valid_dancer_files();
    // Seven file frames keep 0, 2 and 4, and frame 6 is dropped. frames holds 3 kept × 2 bones = 6
    // poses, and ty equals the file frame index.
    files.motions["b17.mcf"] = test::simple_motion(7);
    const Dancer dancer = load_dancer(files);
    ASSERT_TRUE(dancer.loaded);
    const DancerMotion& motion = dancer.motions.at("b17");
    ASSERT_EQ(motion.frame_count, 3);
    ASSERT_EQ(motion.frames.size(), 6u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(motion.frames[k * 2].ty, float(2 * k)) << "kept frame " << k;
}

TEST(DancerLoader, ParentsByName) {
    DancerFiles files = valid_dancer_files();
    // Bone 1 names bone 3, a later bone, so parents resolve against the whole list, not only the
    // bones before.
    files.motions["b11.mcf"] = test::motion_file(
        {{"twin", "", {}}, {"twin", "self", {}}, {"child", "twin", {}}, {"self", "self", {}}, {"x", "nobody", {}}},
        {{BonePose{}, BonePose{}, BonePose{}, BonePose{}, BonePose{}}});
    const Dancer dancer = load_dancer(files);
    ASSERT_TRUE(dancer.loaded);
    const DancerMotion& motion = dancer.motions.at("b11");
    EXPECT_EQ(motion.bones[2].parent, 1);   // the later of two bones of that name
    EXPECT_EQ(motion.bones[1].parent, 3);
    EXPECT_EQ(motion.bones[3].parent, -1);  // naming itself: a root
    EXPECT_EQ(motion.bones[4].parent, -1);
    EXPECT_EQ(motion.frame_count, 0);       // one file frame keeps none
}

TEST(DancerLoader, SkinReplacesBasePosesWhileRecordsFit) {
    DancerFiles files = valid_dancer_files();
    const BonePose skinned{1, 2, 3, 4, 5, 6};
    // 100 bytes: record 0 fits (60 bytes needed), record 1 would need 124.
    files.motions["b17.ski"] = test::skin_file({skinned, skinned}).substr(0, 100);
    // More records than bones: replacing stops at the bone count.
    files.motions["b11.ski"] = test::skin_file({skinned, skinned, skinned, skinned});
    // 124 bytes: record 1 ends at 64 + 60 and fits, though its last four bytes are missing.
    files.motions["b21.ski"] = test::skin_file({skinned, skinned}).substr(0, 124);
    const Dancer dancer = load_dancer(files);
    ASSERT_TRUE(dancer.loaded);
    const DancerMotion& b17 = dancer.motions.at("b17");
    EXPECT_EQ(b17.bones[0].base.tz, 3.0f);
    EXPECT_EQ(b17.bones[0].base.rz, 6.0f);
    EXPECT_EQ(b17.bones[1].base.ty, -1.0f);  // the motion file's own pose
    const DancerMotion& b11 = dancer.motions.at("b11");
    // Extra skin records add no bones.
    ASSERT_EQ(b11.bones.size(), 2u);
    EXPECT_EQ(b11.bones[1].base.rx, 4.0f);
    const DancerMotion& b21 = dancer.motions.at("b21");
    EXPECT_EQ(b21.bones[1].base.ty, 2.0f);
    EXPECT_EQ(b21.bones[1].base.rz, 6.0f);
}

// Every proper prefix of a file that must be whole fails the load; prefixes of the optional files
// load. Run under the sanitizers, this also proves no read goes past a file's end.
TEST(DancerLoader, EveryPrefixOfEveryFile) {
    const DancerFiles whole = valid_dancer_files();
    using Slot = std::string DancerFiles::*;
    // A pointer to member lets one loop cut each required file in turn. Length 0, the empty file,
    // is included.
    for (const Slot slot : {&DancerFiles::mesh, &DancerFiles::bones, &DancerFiles::camera}) {
        for (size_t length = 0; length < (whole.*slot).size(); ++length) {
            DancerFiles files = whole;
            (files.*slot).resize(length);
            ASSERT_FALSE(load_dancer(files).loaded) << "prefix " << length;
        }
    }
    for (const char* name : {"b17.mcf", "b17.ski"}) {
        // .mcf motions are required, so every prefix fails, while the .ski skin is optional and
        // every prefix loads.
        const bool required = std::string_view(name).ends_with(".mcf");
        for (size_t length = 0; length < whole.motions.at(name).size(); ++length) {
            DancerFiles files = whole;
            files.motions[name].resize(length);
            ASSERT_EQ(load_dancer(files).loaded, !required) << name << " prefix " << length;
        }
    }
    // The material list is optional, so any cut still loads.
    for (size_t length = 0; length < whole.materials.size(); ++length) {
        DancerFiles files = whole;
        files.materials.resize(length);
        ASSERT_TRUE(load_dancer(files).loaded) << "materials prefix " << length;
    }
}

TEST(DancerRoutine, FromStepFileName) {
    // The cases pin the rule: a fourth character from 1 to 7 gives that digit minus one, and
    // anything else, short names included, gives 0.
    const std::pair<const char*, int32_t> cases[] = {
        {"abc1", 0}, {"xyz4song", 3}, {"abc7", 6}, {"abc8", 0}, {"abc0", 0}, {"ab7", 0}, {"", 0}, {"7777", 6},
    };
    for (const auto& [name, routine] : cases) EXPECT_EQ(dancer_routine_from_name(name), routine) << name;
}

}  // namespace
}  // namespace kro
