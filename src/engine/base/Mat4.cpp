/*
 * Builds, combines, applies and inverts 4x4 transforms in which the element at a row and column
 * sits at m[col * 4 + row]. The factories start from the identity that a default-constructed
 * matrix holds and overwrite only the cells they need. Products made by multiply() are then
 * applied to points or directions, and inverse() is a thin layer over tryInverse(). The transform
 * methods ignore the bottom row and never divide by w, so they suit affine matrices.
 */
#include "engine/base/Mat4.h"

#include <cmath>
#include <cstring>

namespace ve {

const Mat4 Mat4::IDENTITY;

// The parameter is really a pointer, so the caller must supply 16 floats; the size has to come
// from the member array, as sizeof values would be that of a pointer.
Mat4::Mat4(const float values[16]) { std::memcpy(m, values, sizeof m); }

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scale(float sx, float sy, float sz) {
    Mat4 r;
    r.m[0] = sx;
    r.m[5] = sy;
    r.m[10] = sz;
    return r;
}

Mat4 Mat4::rotationZ(float radians) {
    Mat4 r;
    float c = std::cos(radians), s = std::sin(radians);
    // The first two columns are where the x and y axes land: a quarter turn (c = 0, s = 1) sends
    // (1, 0) to (0, 1).
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    // Maps the given box onto -1 to 1 on each axis, so the two bounds of a pair must differ. With
    // left 0 and right 800 the scale is 0.0025 and the offset -1, which takes x = 800 to 2 - 1 =
    // 1.
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    // The sign flips because the view looks down the negative z axis: z = -zNear lands on -1 and z
    // = -zFar on 1.
    r.m[10] = -2.0f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Mat4 Mat4::multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of a times column of b: k steps across a's columns and down b's rows.
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

// Treats the point as having w = 1, which is what adds the translation column in full.
Vec3 Mat4::transformPoint(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec2 Mat4::transformPoint(const Vec2& p) const {
    // The point lies in the z = 0 plane, and any depth the matrix gives it is dropped.
    Vec3 r = transformPoint(Vec3(p.x, p.y, 0.0f));
    return {r.x, r.y};
}

Vec3 Mat4::transformVector(const Vec3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Inverse by cofactors (the adjugate over the determinant).
bool Mat4::tryInverse(Mat4& out) const {
    // Results collect in a local array and m is fully read before out is written, so out may be
    // this same matrix.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors just computed: the first column of the matrix times the first row of
    // the adjugate is the determinant. For scale(2, 4) inv[0] is 4 and det is 8, so the inverse
    // gets 4 / 8 = 0.5 in m[0].
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Only an exact zero counts as singular, as with scale(0, 1); a nearly singular matrix passes
    // and yields very large values.
    if (det == 0.0f) {
        out = IDENTITY;
        return false;
    }
    float k = 1.0f / det;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * k;
    return true;
}

Mat4 Mat4::inverse() const {
    Mat4 out;
    // The result can be ignored because out already holds the identity on failure; callers that
    // must tell the two cases apart need tryInverse().
    tryInverse(out);
    return out;
}

// Exact, so a matrix that went through rounding, such as a rotation by a full turn in radians,
// will usually not count as identity.
bool Mat4::isIdentity() const { return *this == IDENTITY; }

bool Mat4::operator==(const Mat4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

// The tolerance is absolute and the same for all elements, so one value has to suit both rotation
// cells near 1 and translations that may be in the hundreds.
bool Mat4::fuzzyEquals(const Mat4& o, float tolerance) const {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m[i] - o.m[i]) > tolerance) return false;
    return true;
}

} // namespace ve
