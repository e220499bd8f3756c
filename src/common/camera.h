#pragma once
// The particle scenes' camera: a perspective projection (vertical field of view in degrees,
// near 0.01, far 250) and a look-at view, and their product (= projection x view).
// show/scene_camera.h writes them into the engine's matrices.
//
// Computed on the CPU, without the fixed-function matrix stack; the matrices are the ones
// gluPerspective and gluLookAt would build.
#include "common/mat4.h"
#include "common/tvector.h"

constexpr float kCameraNear = 0.01f;
constexpr float kCameraFar = 250.0f;

struct CameraMatrices {
    Mat4 projection;
    Mat4 view;
    Mat4 mvp;
};

// The three matrices for a view of `aspect` (width / height).
CameraMatrices cameraMatrices(const TVector& eye, const TVector& target, const TVector& up,
                              float fovDegrees, float aspect);
