// build_dancer and set_dancer_routine over the one engine of the process.

#include <gtest/gtest.h>

#include "dancer/dancer_file_builder.h"
#include "engine/engine.h"
#include "engine/engine_interface.h"

namespace kro {
namespace {

void hand_over(const DancerFiles& files) {
    const auto add = [](const std::string& name, const std::string& bytes) {
        add_dancer_file(name.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    };
    add("rage.3dm", files.mesh);
    add("rage.con", files.bones);
    add("nonstop.cam", files.camera);
    add("kro.mtl", files.materials);
    for (const auto& [name, bytes] : files.motions) add(name, bytes);
}

bool files_empty(const DancerFiles& files) {
    return files.mesh.empty() && files.bones.empty() && files.camera.empty() && files.materials.empty() &&
           files.motions.empty();
}

// One test, in order: the engine keeps its dancer for the whole process.
TEST(EngineInterfaceDancer, BuildOnceAndChooseRoutines) {
    engine_create();
    Engine& engine = *current_engine();
    while (next_asset_request() != nullptr) {
    }

    DancerFiles broken = test::valid_dancer_files();
    broken.motions.erase("b21.mcf");
    hand_over(broken);
    EXPECT_EQ(build_dancer(), 0);
    EXPECT_FALSE(engine.dancer.has_value());
    EXPECT_TRUE(files_empty(engine.dancer_files));  // released either way
    EXPECT_EQ(next_asset_request(), nullptr);

    hand_over(test::valid_dancer_files());
    ASSERT_EQ(build_dancer(), 1);
    ASSERT_TRUE(engine.dancer.has_value());
    EXPECT_TRUE(files_empty(engine.dancer_files));
    EXPECT_NE(engine.dancer->generator_state, 1u);  // seeded from the clock
    // The moved dancer still points into its own motions.
    EXPECT_EQ(engine.dancer->current_motions[0], &engine.dancer->motions.at("b17"));
    std::vector<std::string> requests;
    while (const char* request = next_asset_request()) requests.emplace_back(request);
    EXPECT_EQ(requests, (std::vector<std::string>{"tex:skin01", "tex:hair", "tex:nonspot", "tex:nonlight"}));

    // A built dancer stays; later files are not even looked at.
    hand_over(broken);
    EXPECT_EQ(build_dancer(), 1);
    EXPECT_EQ(engine.dancer->motions.size(), 16u);

    EXPECT_EQ(set_dancer_routine("abc5xyz"), 4);
    EXPECT_EQ(engine.dancer_routine, 4);
    EXPECT_EQ(set_dancer_routine("abc"), 0);
    EXPECT_EQ(engine.dancer_routine, 0);
}

}  // namespace
}  // namespace kro
