// The 4 x 4 matrices of GL's transforms, built as GL and GLU build them.
#include "matrix.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

struct Vec3 {
    double x, y, z;
};

Vec3 cross(const Vec3 &a, const Vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// As GLU does it: a zero vector is left as it is.
Vec3 normalised(const Vec3 &v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Dividing by a zero length would give NaN; rotation relies on getting the zero vector back to
    // recognise a missing axis.
    if (length == 0.0) {
        return v;
    }
    return {v.x / length, v.y / length, v.z / length};
}

} // namespace

Matrix Matrix::identity()
{
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// The product applies b to a vector first, then a, so a transform multiplied on the right acts
// before those already there. The sums go to a separate matrix, so both operands stay intact while
// they are read.
Matrix operator*(const Matrix &a, const Matrix &b)
{
    Matrix product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a.at(row, k) * b.at(k, column);
            }
            product.at(row, column) = sum;
        }
    }
    return product;
}

Matrix rotation(double angle, double x, double y, double z)
{
    const Vec3 axis = normalised({x, y, z});
    Matrix r = Matrix::identity();
    if (axis.x == 0.0 && axis.y == 0.0 && axis.z == 0.0) {
        return r;
    }
    const double radians = angle * pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1.0 - c;
    // Turning 90 degrees about z gives c = 0, s = 1, t = 1 (to rounding): (0, 1) becomes -1 and
    // (1, 0) becomes 1, which takes the x axis to y.
    r.at(0, 0) = axis.x * axis.x * t + c;
    r.at(0, 1) = axis.x * axis.y * t - axis.z * s;
    r.at(0, 2) = axis.x * axis.z * t + axis.y * s;
    r.at(1, 0) = axis.y * axis.x * t + axis.z * s;
    r.at(1, 1) = axis.y * axis.y * t + c;
    r.at(1, 2) = axis.y * axis.z * t - axis.x * s;
    r.at(2, 0) = axis.z * axis.x * t - axis.y * s;
    r.at(2, 1) = axis.z * axis.y * t + axis.x * s;
    r.at(2, 2) = axis.z * axis.z * t + c;
    return r;
}

Matrix translation(double x, double y, double z)
{
    Matrix t = Matrix::identity();
    // The offsets fill the last column, indices 12 to 14 of the array.
    t.at(0, 3) = x;
    t.at(1, 3) = y;
    t.at(2, 3) = z;
    return t;
}

Matrix perspective(double fovy, double aspect, double zNear, double zFar)
{
    // Half the field of view, in radians: 90 degrees gives 45, whose cotangent is 1.
    const double radians = fovy / 2.0 * pi / 180.0;
    const double depth = zFar - zNear;
    const double sine = std::sin(radians);
    // Each of these three is a divisor below.
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) {
        return Matrix::identity();
    }
    const double cotangent = std::cos(radians) / sine;
    Matrix p = Matrix::identity();
    p.at(0, 0) = cotangent / aspect;
    p.at(1, 1) = cotangent;
    // With (2, 3), this maps the near plane to -1 and the far one to 1 after the division by w.
    // For zNear 1 and zFar 3 the entries are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3.
    p.at(2, 2) = -(zFar + zNear) / depth;
    p.at(3, 2) = -1.0;
    p.at(2, 3) = -2.0 * zNear * zFar / depth;
    // Clears the identity's 1, so that w is exactly -z.
    p.at(3, 3) = 0.0;
    return p;
}

Matrix lookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
              double upX, double upY, double upZ)
{
    const Vec3 forward = normalised({centerX - eyeX, centerY - eyeY, centerZ - eyeZ});
    // The given up vector must not be parallel to the view direction, or side and up both come out
    // zero.
    const Vec3 side = normalised(cross(forward, {upX, upY, upZ}));
    // Side and forward are perpendicular unit vectors, so this needs no normalising.
    const Vec3 up = cross(side, forward);
    Matrix view = Matrix::identity();
    view.at(0, 0) = side.x;
    view.at(0, 1) = side.y;
    view.at(0, 2) = side.z;
    view.at(1, 0) = up.x;
    view.at(1, 1) = up.y;
    view.at(1, 2) = up.z;
    view.at(2, 0) = -forward.x;
    view.at(2, 1) = -forward.y;
    view.at(2, 2) = -forward.z;
    // On the right, the translation acts first: the eye moves to the origin before the axes turn.
    return view * translation(-eyeX, -eyeY, -eyeZ);
}
