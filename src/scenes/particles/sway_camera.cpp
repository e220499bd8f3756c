/*
 * Lays a camera path's recorded sway over a scripted aim: setSwayedCamera takes the path's sample
 * at time t, swayAim shifts the target by its position times the weight and tilts the up vector,
 * and setCamera receives the result.
 */
#include "scenes/particles/sway_camera.h"

#include <cmath>

#include "formats/path_sway.h"
#include "show/scene_camera.h"

SwayedAim swayAim(const PathSample& sample, const TVector& target, double weight) {
    SwayedAim aim;
    aim.target = TVector(static_cast<float>(target.x + sample.position.x * weight),
                         static_cast<float>(target.y + sample.position.y * weight),
                         static_cast<float>(target.z + sample.position.z * weight));
    // The sideways tilt stays within ±0.4 and is never normalised; a weight of 0 gives sin(0) = 0,
    // so up stays (0, 1, 0).
    aim.up = TVector(static_cast<float>(0.4 * std::sin(sample.valueB * kSwayTiltRate * weight)), 1.0f, 0.0f);
    return aim;
}

void setSwayedCamera(Data_Interface* engine, const CameraPath& path, float t, const TVector& eye,
                     const TVector& target, float fovDegrees, double weight) {
    const SwayedAim aim = swayAim(pathSwayAt(path, t), target, weight);
    setCamera(engine, eye, aim.target, aim.up, fovDegrees);
}
