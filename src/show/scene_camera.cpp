/*
 * Builds the particle scenes' camera matrices once the developer override may have changed the
 * eye, target, up and field of view, and writes them into the engine.
 */
#include "show/scene_camera.h"

#include "common/camera.h"
#include "common/camera_override.h"
#include "show/data_interface.h"

void setCamera(Data_Interface* engine, const TVector& sceneEye, const TVector& sceneTarget,
               const TVector& sceneUp, float sceneFov) {
    TVector eye = sceneEye, target = sceneTarget, up = sceneUp;
    float fovDegrees = sceneFov;
    camera_override::apply(eye, target, up, fovDegrees);
    const CameraMatrices m =
        cameraMatrices(eye, target, up, fovDegrees, engine->viewWidth / engine->viewHeight);
    mat4Store(m.projection, engine->projectionMatrix);
    mat4Store(m.view, engine->viewMatrix);
    mat4Store(m.mvp, engine->mvpMatrix);
}
