/*
 * Loads the scanned town and draws it each view. load loads the camera path, builds the programs,
 * loads and uploads the compressed town cloud, then reports loading complete. A render does no
 * simulation: a scene pass draws the cloud twice into the eye pass, and after the resolve,
 * occlusion, blur and composite run. The scene pass stores the camera sample in the RePosX and
 * RePosY globals, which the occlusion pass reads later in the same frame, so the order of the two
 * passes matters.
 */
#include "scenes/lidar/part_lidar_ao_start.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>

#include "display/vr_engine2.h"
#include "formats/path_sway.h"
#include "gpu/image_texture.h"
#include "gpu/render_target.h"
#include "platform/console.h"
#include "scenes/lidar/lidar_ao_start_timeline.h"
#include "scenes/lidar/scan_pass.h"
#include "show/data_interface.h"
#include "show/load_progress.h"
#include "show/post_chain.h"
#include "show/scene_clock.h"

using namespace lidar_ao_start;

// Written by each scene pass and read by the following occlusion pass.
float RePosX = 0.0f;
float RePosY = 0.0f;

// [SECTION] Loading

void Part_LidarAOStart::load() {
    cameraPath.load("..//newresources//try1.sav");
    reloadShaders();
    std::string base = "..//newresources//smalltown2.ascb";
    // The compressed file's name is the base with one more "b".
    base += "b";
    townCloud.loadCompressed(base);
    // The cloud is uploaded once here and drawn from the GPU copy in every frame.
    townCloud.upload();
    // Loading happens in one step, so progress jumps straight to full.
    reportLoadProgress(engine, 1.0f);
    localTime = kStartTime;
}

void Part_LidarAOStart::reloadShaders() {
    platform::clearConsole();
    fixedProgram.build("../shaders/common/v_fixed2.cpp", "../shaders/common/f_fixedtexture2.cpp");
    materialProgram.build("../shaders/LidarAOStart/v_Material1.cpp", "../shaders/LidarAOStart/f_Material1.cpp");
    treesProgram.build("../shaders/LidarAOStart/v_Material1Trees.cpp", "../shaders/LidarAOStart/f_Material1.cpp");
    particleProgram.build("../shaders/LidarAOStart/v_particles.cpp", "../shaders/LidarAOStart/f_particles.cpp");
    occlusionProgram.build("../shaders/LidarAOStart/v_postprocess.cpp",
                           "../shaders/LidarAOStart/f_postprocessSSAO.cpp");
    smogProgram.build("../shaders/LidarAOStart/v_smog.cpp", "../shaders/LidarAOStart/f_Smog.cpp");
    blurProgram.build("../shaders/LidarAOStart/1/v_blur.cpp", "../shaders/LidarAOStart/1/f_blur.cpp");
    compositeProgram.build("../shaders/LidarAOStart/1/v_postprocess.cpp",
                           "../shaders/LidarAOStart/1/f_postprocessSSAO.cpp");
}

// [SECTION] Clock

void Part_LidarAOStart::update(Data_Interface* e) { updateSceneClock(*this, e, SceneId::LidarAOStart); }

// [SECTION] Frame

void Part_LidarAOStart::render(Data_Interface* e, int /*eye*/, const float* /*offset*/) {
    if (done) return;
    engine = e;
    e->aux = localTime;
    display = e->display;
    const int view = e->eye;
    if (e->simulateOnly) return;   // nothing here simulates

    display->beginEyePass(view);
    scenePass();
    display->resolveEyePass(view);

    postPasses(view);
}

void Part_LidarAOStart::scenePass() {
    // Negative times are clamped to zero for the camera sampling, and the same clamped t also
    // feeds the material.
    const float t = std::max(localTime, 0.0f);
    const CameraPose camera = cameraAt(t, pathSwayAt(cameraPath, t).position);
    RePosX = camera.rePosX;
    RePosY = camera.rePosY;
    // The field of view stays fixed at kFieldOfView, whatever the camera pose holds.
    beginScanPass(engine, camera.eye, camera.target, camera.up, kFieldOfView, view);

    // The town, twice: a soft body of wide, dim splats behind, then the crisp points.
    materialProgram.use();
    materialProgram.setFloat("effect", t);
    // The material clock comes from t together with controller 2, so an operator can shift the
    // shading clock independently of the camera.
    materialProgram.setFloat("ttime", materialTime(t, engine->controllerValues[2]));
    materialProgram.setFloat("PosY", engine->controllerValues[1]);
    materialProgram.setFloat("PosX", engine->controllerValues[0]);
    materialProgram.setMat4("MV", view.modelView);
    materialProgram.setMat4("MP", view.projection);
    materialProgram.setFloat("ScreenSize", engine->viewWidth);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glEnable(GL_POINT_SPRITE);   // gl_PointCoord for the round points
    // "pass" is the only uniform that changes between the two draws, so the shader alone tells the
    // soft body from the crisp points.
    materialProgram.setFloat("pass", 0.0f);
    townCloud.draw(1.0f, 0);
    materialProgram.setFloat("pass", 1.0f);
    townCloud.draw(1.0f, 0);
    // The vertex-array client state is switched off after the cloud draws.
    glDisableClientState(GL_VERTEX_ARRAY);
    materialProgram.unuse();
}

void Part_LidarAOStart::postPasses(int eye) {
    const float t = localTime;

    // Occlusion and grade, with the night sky behind the roofs.
    PostUniforms occlusion;
    occlusion.ttime = t;
    // The flags are OR'd so that the resolution and the camera sample are both sent as uniforms.
    occlusion.extras = kPostResolution | kPostRePos;
    occlusion.rePosX = RePosX;
    occlusion.rePosY = RePosY;
    occlusionProgram.use();
    // The sky sampler is bound on unit 34 before postOcclusion runs, with 0 when the engine has no
    // skybox.
    occlusionProgram.bindSampler(GL_TEXTURE_2D, 34, "MyTextureSky",
                                 engine->skyboxTexture ? engine->skyboxTexture->texture : 0);
    postOcclusion(engine, eye, occlusionProgram, occlusion);

    PostUniforms blur;
    blur.ttime = t;
    postBlur(engine, eye, blurProgram, blur);

    VREngine2* d = engine->display;
    clampTextureEdges(d->quarterTarget.colourTexture[0]);
    // The composite reads both the quarter blur and this eye's spare texture, so both are clamped
    // so that samples at the edge stay on their own side.
    clampTextureEdges(d->eyeTargetFor(eye).spareTexture);
    PostUniforms composite;
    composite.ttime = t;
    composite.extras = kPostAspect;
    postComposite(engine, eye, compositeProgram, composite);
}
