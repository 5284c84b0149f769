// Posing: bone matrices from base poses and frames, parents, the bind pose, shared vertices.
// Matrices are checked against GLM, which we did not write.

#include <gtest/gtest.h>

#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "dancer/dancer.h"
#include "dancer_test_support.h"

namespace kro {
namespace {

using test::bone_list;
using test::posed_dancer;
using test::still_motion;

void expect_near(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6) << what;
}

void expect_matrix_near(const Mat4& actual, const glm::mat4& expected) {
    const float* e = &expected[0][0];  // GLM stores column by column, as we do
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], e[i], 1e-6) << "element " << i;
}

DancerBone bone(BonePose base, int32_t parent = -1) { return DancerBone{base, parent}; }

TEST(DancerSkinning, KnownAnswers) {
    struct Case {
        const char* what;
        std::vector<DancerBone> bones;
        BonePose frame;  // bone 0's frame record
        Vec3 vertex;
        Vec3 expected;
    };
    const Case cases[] = {
        {"90 degrees about z", {bone({0, 0, 0, 0, 0, 90})}, {}, {1, 0, 0}, {0, 1, 0}},
        {"90 degrees about y", {bone({0, 0, 0, 0, 90, 0})}, {}, {1, 0, 0}, {0, 0, -1}},
        {"90 degrees about x", {bone({0, 0, 0, 90, 0, 0})}, {}, {0, 1, 0}, {0, 0, 1}},
        {"frame angles add to the base", {bone({0, 0, 0, 0, 0, 30})}, {0, 0, 0, 0, 0, 60}, {1, 0, 0}, {0, 1, 0}},
        {"frame x and z translations scaled", {bone({1, 1, 1, 0, 0, 0})}, {2, 2, 10, 0, 0, 0}, {0, 0, 0}, {2, 3, 3}},
        {"translation after rotation", {bone({5, 0, 0, 0, 0, 90})}, {}, {1, 0, 0}, {5, 1, 0}},
    };
    for (const Case& c : cases) {
        DancerMotion motion = still_motion(c.bones);
        motion.frames[0] = c.frame;
        Dancer dancer = posed_dancer({c.vertex}, {bone_list({0})}, std::move(motion));
        dancer.skin();
        expect_near(dancer.skinned_vertices[0], c.expected, c.what);
    }
}

TEST(DancerSkinning, TwoBoneChainAndBindPose) {
    // Bone 1 hangs one unit along bone 0's x; bone 0 is turned 90 degrees about z and moved to x 1.
    const std::vector<DancerBone> bones{bone({1, 0, 0, 0, 0, 90}), bone({1, 0, 0, 0, 0, 0}, 0)};
    // The bind rows (elements 0-2, 4-6, 8-10) take the vertex, relative to the pivot, into the
    // bone's frame: row 0 (0, 0, 1), row 1 (1, 0, 0), row 2 (0, 1, 0).
    const Mat4 bind{0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    Dancer dancer = posed_dancer({{0, 0, 0}, {3, 2, 2}}, {bone_list({}), bone_list({0, 1}, {2, 2, 2}, bind)},
                                 still_motion(bones));
    dancer.skin();
    // Vertex 0: d = (-2, -2, -2), l = (-2, -2, -2); bone 1 = T(1,0,0) Rz90 T(1,0,0).
    // Vertex 1: d = (1, 0, 0), l = (0, 1, 0).
    const glm::mat4 world = glm::rotate(glm::translate(glm::mat4(1), glm::vec3(1, 0, 0)), glm::radians(90.0f),
                                        glm::vec3(0, 0, 1)) *
                            glm::translate(glm::mat4(1), glm::vec3(1, 0, 0));
    const glm::vec4 first = world * glm::vec4(-2, -2, -2, 1);
    const glm::vec4 second = world * glm::vec4(0, 1, 0, 1);
    expect_near(dancer.skinned_vertices[0], {first.x, first.y, first.z}, "vertex 0");
    expect_near(dancer.skinned_vertices[1], {second.x, second.y, second.z}, "vertex 1");
    expect_near(dancer.skinned_vertices[1], {0, 1, 0}, "vertex 1 by hand");
}

TEST(DancerSkinning, BoneMatrixMatchesGlm) {
    // Three bones in a chain, every angle and translation in use, at the motion's second frame.
    const std::vector<DancerBone> bones{bone({0.5f, -1.25f, 2, 10, -20, 30}), bone({1, 2, -0.5f, -45, 15, 5}, 0),
                                        bone({-0.3f, 0.7f, 1.1f, 33, 66, -99}, 1)};
    DancerMotion motion = still_motion(bones);
    motion.frames.resize(6);
    motion.frame_count = 2;
    const BonePose frame1[] = {{1, 2, 3, 4, 5, 6}, {-0.5f, 0.25f, 4, -7, 8, 9}, {0.1f, 0.2f, 0.3f, 12, -13, 14}};
    for (size_t b = 0; b < 3; ++b) motion.frames[3 + b] = frame1[b];
    Dancer dancer = posed_dancer({{0, 0, 0}}, {}, std::move(motion));
    dancer.motion_frame = 1;

    glm::mat4 expected(1.0f);
    for (size_t b = 0; b < 3; ++b) {
        const BonePose& p = bones[b].base;
        const BonePose& q = frame1[b];
        glm::mat4 local = glm::translate(glm::mat4(1), glm::vec3(0.5f * q.tx + p.tx, q.ty + p.ty, 0.2f * q.tz + p.tz));
        local = glm::rotate(local, glm::radians(p.rz + q.rz), glm::vec3(0, 0, 1));
        local = glm::rotate(local, glm::radians(p.ry + q.ry), glm::vec3(0, 1, 0));
        local = glm::rotate(local, glm::radians(p.rx + q.rx), glm::vec3(1, 0, 0));
        expected = expected * local;
    }
    dancer.skin();  // computes every bone's matrix
    expect_matrix_near(dancer.bone_matrices[2], expected);
}

TEST(DancerSkinning, ParentLoopStopsAtTheDepthLimit) {
    // 0 and 1 are each other's parent: the chain ends at depth 33 on a matrix not yet computed,
    // which is zero, so the whole chain collapses to the origin without recursing further.
    const std::vector<DancerBone> bones{bone({1, 0, 0, 0, 0, 0}, 1), bone({0, 1, 0, 0, 0, 0}, 0), bone({0, 0, 7, 0, 0, 0})};
    Dancer dancer = posed_dancer({{5, 5, 5}, {1, 1, 1}}, {bone_list({0}), bone_list({}), bone_list({1})},
                                 still_motion(bones));
    dancer.skin();
    expect_near(dancer.skinned_vertices[0], {0, 0, 0}, "looped bone");
    expect_near(dancer.skinned_vertices[1], {1, 1, 8}, "independent bone");
}

TEST(DancerSkinning, LastListWinsAndSharedVerticesAverage) {
    const std::vector<DancerBone> bones{bone({2, 4, 6, 0, 0, 0}), bone({4, 8, 10, 0, 0, 0})};
    // Vertex 0 is in both lists and shared; vertex 1 is in both lists only; vertex 2 in no list.
    Dancer dancer = posed_dancer({{1, 2, 3}, {0, 1, 0}, {9, 9, 9}}, {bone_list({0, 1}), bone_list({1, 0})},
                                 still_motion(bones), {0});
    dancer.skin();
    // (3, 6, 9) and (5, 10, 13): every axis is halved.
    expect_near(dancer.skinned_vertices[0], {4, 8, 11}, "shared: the mean of both bones");
    expect_near(dancer.skinned_vertices[1], {4, 9, 10}, "listed twice: the last list");
    expect_near(dancer.skinned_vertices[2], {9, 9, 9}, "in no list: the bind pose");
}

TEST(DancerSkinning, ListsBeyondTheBoneCountStayStill) {
    Dancer dancer = posed_dancer({{1, 1, 1}}, {bone_list({}), bone_list({0})}, still_motion({bone({5, 0, 0, 0, 0, 0})}));
    dancer.skin();
    expect_near(dancer.skinned_vertices[0], {1, 1, 1}, "list 1 of a one-bone motion");
}

TEST(DancerSkinning, NothingToPoseKeepsThePreviousPose) {
    Dancer dancer = posed_dancer({{1, 0, 0}}, {bone_list({0})}, still_motion({bone({5, 0, 0, 0, 0, 0})}));
    dancer.skinned_vertices[0] = Vec3{7, 7, 7};
    dancer.current_motions[0] = nullptr;
    dancer.skin();
    expect_near(dancer.skinned_vertices[0], {7, 7, 7}, "no motion");
}

TEST(DancerMath, StageCameraMatchesGlm) {
    expect_matrix_near(stage_projection(), glm::perspectiveRH_NO(glm::radians(30.0f), 4.0f / 3.0f, 1.0f, 100.0f));
    const Mat4 projection = stage_projection();
    EXPECT_NEAR(projection[0], 2.7990382f, 1e-6);
    EXPECT_NEAR(projection[5], 3.732051f, 1e-6);
    EXPECT_NEAR(projection[10], -1.020202f, 1e-6);
    EXPECT_NEAR(projection[14], -2.020202f, 1e-6);
    const Vec3 eyes[] = {{0.5f, 1.5f, -2}, {-1, 0.25f, 1.5f}, {1.5f, -0.5f, 0.75f}};
    const Vec3 targets[] = {{0, 1, 0}, {0.5f, 0.5f, -1}, {-0.25f, 0.5f, 0}};
    for (size_t i = 0; i < 3; ++i) {
        const Vec3& e = eyes[i];
        const Vec3& t = targets[i];
        expect_matrix_near(look_at(e, t, {0, 1, 0}),
                           glm::lookAtRH(glm::vec3(e.x, e.y, e.z), glm::vec3(t.x, t.y, t.z), glm::vec3(0, 1, 0)));
    }
    // Looking straight up or at the eye itself leaves zero rows, never NaNs.
    const Mat4 degenerate = look_at({1, 1, 1}, {1, 1, 1}, {0, 1, 0});
    for (const float v : degenerate) EXPECT_FALSE(std::isnan(v));
}

}  // namespace
}  // namespace kro
