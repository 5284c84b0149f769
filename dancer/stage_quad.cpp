/*
 * Both helpers append textured triangles to the draw list's 3D part. add_stage_quad places the
 * panel's four corners and sends its two triangles through add_triangle_3d, which merges
 * consecutive triangles with the same texture into one batch.
 */
#include "dancer/stage_quad.h"

namespace kro {

void add_triangle_3d(DrawList& list, int32_t texture_id, const Vertex3D& a, const Vertex3D& b, const Vertex3D& c) {
    // Only a change of texture opens a batch. Interleaving two textures gives one batch per
    // triangle.
    if (list.batches_3d.empty() || list.batches_3d.back().texture_id != texture_id) {
        // A batch starts at the current vertex count and covers the next `count` vertices.
        list.batches_3d.push_back(DrawBatch{texture_id, list.vertices_3d.size(), 0});
    }
    list.vertices_3d.push_back(a);
    list.vertices_3d.push_back(b);
    list.vertices_3d.push_back(c);
    list.batches_3d.back().count += 3;
}

void add_stage_quad(DrawList& list, int32_t texture_id, const StageQuad& quad, const Vec3& position, float scale) {
    std::array<Vertex3D, 4> v{};
    for (size_t i = 0; i < 4; ++i) {
        const Vec3& c = quad.corners[i];
        // Corner offsets are scaled about the panel's position: a scale of 0 collapses the quad
        // onto that point.
        v[i] = Vertex3D{position.x + scale * c.x, position.y + scale * c.y, position.z + scale * c.z, quad.uvs[i].u,
                        quad.uvs[i].v};
    }
    add_triangle_3d(list, texture_id, v[0], v[1], v[2]);
    add_triangle_3d(list, texture_id, v[0], v[2], v[3]);
}

}  // namespace kro
