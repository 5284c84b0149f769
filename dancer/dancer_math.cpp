/*
 * Matrix helpers for posing and viewing, all in the column-major layout of the header. The view
 * and lens built here feed the stage's 3D pass.
 */
#include "dancer/dancer_math.h"

#include <cmath>

namespace kro {

namespace {

Vec3 minus(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(const Vec3& a, const Vec3& b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector stays as it is rather than turning into NaNs.
Vec3 normalised(const Vec3& v) {
    const float length = std::sqrt(dot(v, v));
    if (length == 0.0f) return v;
    return Vec3{v.x / length, v.y / length, v.z / length};
}

}  // namespace

// Entry (row, column) sits at column * 4 + row, so this is the plain product a * b in that layout.
Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 c{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            c[column * 4 + row] = sum;
        }
    }
    return c;
}

Mat4 translation_matrix(float x, float y, float z) {
    Mat4 m = identity_matrix;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Mat4 rotation_x(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Written column by column: the y axis maps to (0, c, s).
    return Mat4{1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

Mat4 rotation_y(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Mat4{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

Mat4 rotation_z(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Mat4{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

float degrees_to_radians(float degrees) { return degrees * 3.1415927f / 180.0f; }

// The rotation's rows are s, u and -f, so the eye looks down -z. The fourth column moves the eye
// to the origin.
Mat4 look_at(const Vec3& eye, const Vec3& target, const Vec3& up) {
    const Vec3 f = normalised(minus(target, eye));
    const Vec3 s = normalised(cross(f, up));
    const Vec3 u = cross(s, f);
    return Mat4{s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, -dot(s, eye), -dot(u, eye), dot(f, eye), 1};
}

Mat4 stage_projection() {
    constexpr double pi = 3.14159265358979323846;
    constexpr double near = 1.0;
    constexpr double far = 100.0;
    // focal = 1 / tan 15 degrees, about 3.732, so m[0] is about 2.799. With near 1 and far 100,
    // m[10] = -101/99 and m[14] = -200/99. m[11] = -1 puts -z into w for the divide.
    const double focal = 1.0 / std::tan(15.0 * pi / 180.0);
    Mat4 m{};
    m[0] = static_cast<float>(focal / (4.0 / 3.0));
    m[5] = static_cast<float>(focal);
    m[10] = static_cast<float>((far + near) / (near - far));
    m[11] = -1.0f;
    m[14] = static_cast<float>(2.0 * far * near / (near - far));
    return m;
}

}  // namespace kro
