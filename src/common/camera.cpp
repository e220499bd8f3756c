/*
 * Builds the perspective and look-at matrices and multiplies them projection first, so mvp takes a
 * world point through view, then projection.
 */
#include "common/camera.h"

CameraMatrices cameraMatrices(const TVector& eye, const TVector& target, const TVector& up,
                              float fovDegrees, float aspect) {
    CameraMatrices m;
    m.projection = mat4Perspective(fovDegrees, aspect, kCameraNear, kCameraFar);
    m.view = mat4LookAt(eye, target, up);
    m.mvp = mat4Multiply(m.projection, m.view);
    return m;
}
