// The 4 x 4 matrices of GL's transforms, built as GL and GLU build them.
#ifndef CUBARIUM_WEB_MATRIX_H
#define CUBARIUM_WEB_MATRIX_H

#include <array>

// A 4 x 4 matrix as GL keeps it: column-major, element (row r, column c) at
// index c * 4 + r. Every operation that builds a transform returns it as its
// own matrix; multiplying it onto the current one is the caller's choice, as
// in GL.
struct Matrix {
    std::array<double, 16> m;

    static Matrix identity();
    double at(int row, int column) const { return m[column * 4 + row]; }
    double &at(int row, int column) { return m[column * 4 + row]; }
};

Matrix operator*(const Matrix &a, const Matrix &b);

// GL's rotation by angle degrees about the axis (x, y, z), which need not be
// of unit length; a zero axis gives the identity.
Matrix rotation(double angle, double x, double y, double z);
Matrix translation(double x, double y, double z);
// GLU's projection: the identity where GLU leaves the matrix alone (a zero
// aspect, field of view or depth range).
Matrix perspective(double fovy, double aspect, double zNear, double zFar);
// GLU's viewing transform, translation to the eye included.
Matrix lookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
              double upX, double upY, double upZ);

#endif
