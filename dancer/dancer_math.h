#pragma once
// Single-precision 4 x 4 matrices for posing the dancer and placing its camera: column vectors
// (p' = M p), stored column by column as GL reads them, translation in the fourth column.

#include <array>

namespace kro {

struct Vec3 {
    float x, y, z;
};

using Mat4 = std::array<float, 16>;

inline constexpr Mat4 identity_matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Mat4 multiply(const Mat4& a, const Mat4& b);  // a * b
// m * (p, 1), without the w row; inline, as skinning runs it for every listed vertex.
inline Vec3 transform_point(const Mat4& m, const Vec3& p) {
    return Vec3{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Mat4 translation_matrix(float x, float y, float z);
// Right-handed rotations by an angle in radians (Rz turns the x axis towards the y axis).
Mat4 rotation_x(float radians);
Mat4 rotation_y(float radians);
Mat4 rotation_z(float radians);

float degrees_to_radians(float degrees);

// The view from eye towards target with the given up direction.
Mat4 look_at(const Vec3& eye, const Vec3& target, const Vec3& up);
// The stage camera's lens: 30 degrees vertically, 4:3, depth from 1 to 100.
Mat4 stage_projection();

}  // namespace kro
