// Matrices and planes with the game's conventions: row vectors (p' = p x M),
// left-handed coordinates (x right, y up, z into the screen), angles in
// radians, single precision.  MatrixMultiply(a, b) applies a first, then b.
#pragma once

struct Vector3 {
  float x, y, z;
};

struct Matrix {
  float m[4][4];  // m[row][column]; the translation is row 3
};

struct Plane {
  float a, b, c, d;  // a x + b y + c z + d = 0
};

Matrix MatrixIdentity();
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);  // a then b
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
// Left-handed rotations: RotationY(a) takes +z towards +x, RotationX(a)
// takes +y towards +z, RotationZ(a) takes +x towards +y.
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
// Roll about z, then pitch about x, then yaw about y.
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
// Depth maps near..far to 0..1.
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

// A point (w = 1) through a matrix; `w` receives the homogeneous w if given.
Vector3 TransformPoint(const Vector3& p, const Matrix& m, float* w = nullptr);
Vector3 TransformNormal(const Vector3& v, const Matrix& m);  // no translation

Plane PlaneFromPointNormal(const Vector3& point, const Vector3& normal);
float PlaneDotCoord(const Plane& plane, const Vector3& p);
// Where the line through p1 and p2 (not just the segment) meets the plane.
// False when the line is parallel to the plane.
bool PlaneIntersectLine(const Plane& plane, const Vector3& p1, const Vector3& p2, Vector3* out);
