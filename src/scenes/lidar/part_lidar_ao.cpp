/*
 * Loads and draws the LidarAO scene. load registers the scene in g_loadingLidarAO, loads the
 * camera path, sizes the statue particle system and its sample texture, and starts a worker that
 * scatters statue samples. finishLoad must run after load, because it joins that worker before
 * uploading the samples. Each render steps the compute particles when the timeline allows; unless
 * the frame is simulate-only, it then draws the scan, statue, fog and sky into the eye pass,
 * resolves it, and runs occlusion, blur and composite. Every draw method reads the shared `view`
 * matrices, so scenePass fills them first through beginScanPass.
 */
#include "scenes/lidar/part_lidar_ao.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>

#include "common/mat4.h"
#include "display/vr_engine2.h"
#include "formats/path_sway.h"
#include "gpu/image_texture.h"
#include "gpu/render_target.h"
#include "gpu/sky_cube.h"
#include "platform/console.h"
#include "scenes/lidar/lidar_ao_timeline.h"
#include "scenes/lidar/point_cloud.h"
#include "scenes/lidar/scan_pass.h"
#include "scenes/particles/particle_kit.h"
#include "show/data_interface.h"
#include "show/post_chain.h"
#include "show/scene_clock.h"

using namespace lidar_ao;

Part_LidarAO* g_loadingLidarAO = nullptr;
Loader g_lidarAOWorker;

namespace {

constexpr const char* kStatuePath = "..//newresources//agalma2.objb";
// Passed as "Local" to the fog and sky, so both are placed by the view matrices alone.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

// [SECTION] Loading

void Part_LidarAO::load() {
    g_loadingLidarAO = this;
    cameraPath.load("..//newresources//try1.sav");

    statueSystem.width = kGrid;
    statueSystem.height = kGrid;
    linkFlowField(statueSystem, engine);
    statueSamples.allocate(kGrid, kGrid);

    // Area-weighted samples of the statue (density 3 x 1), clipped to the box, on a worker.
    startScatterWorker(g_lidarAOWorker, g_loadingLidarAO->statueSamples, kStatuePath, 3.0f, 1.0f,
                                         TVector(-1000.0f, -0.0f, -1000.0f), TVector(10000.0f, 1000.0f, 100.0f));

    // reloadShaders also creates statueSystem from its compute shader, so the system is created
    // only after its width and height are set above.
    reloadShaders();
    // The clock starts at kStartTime, and the timeline gates and the camera read localTime from
    // there.
    localTime = kStartTime;
}

void Part_LidarAO::finishLoad() {
    // The worker writes statueSamples, so the join must come before the upload; uploading while
    // the worker runs would send a half-written set.
    g_lidarAOWorker.join();
    statueSamples.upload();
}

void Part_LidarAO::reloadShaders() {
    // A reload rebuilds every program and recreates the compute system, keeping the same order as
    // at load.
    platform::clearConsole();
    fixedProgram.build("../shaders/common/v_fixed4b.cpp", "../shaders/common/f_fixedtexture4b.cpp");
    materialProgram.build("../shaders/LidarAO/v_Material1.cpp", "../shaders/LidarAO/f_Material1.cpp");
    treesProgram.build("../shaders/LidarAO/v_Material1Trees.cpp", "../shaders/LidarAO/f_Material1.cpp");
    statueSystem.create("../shaders//LidarAO/ComputeShader1.cpp");
    particleProgram.build("../shaders/LidarAO/v_particles.cpp", "../shaders/LidarAO/f_particles.cpp");
    occlusionProgram.build("../shaders/LidarAO/v_postprocess.cpp", "../shaders/LidarAO/f_postprocessSSAO.cpp");
    flowProgram.build("../shaders/LidarAO/v_postprocess.cpp", "../shaders/LidarAO/f_postprocessSSAOFlow.cpp");
    smogProgram.build("../shaders/LidarAO/v_smog.cpp", "../shaders/LidarAO/f_Smog.cpp");
    blurProgram.build("../shaders/LidarAO/1/v_blur.cpp", "../shaders/LidarAO/1/f_blur.cpp");
    compositeProgram.build("../shaders/LidarAO/1/v_postprocess.cpp", "../shaders/LidarAO/1/f_postprocessSSAO.cpp");
}

// [SECTION] Clock

void Part_LidarAO::update(Data_Interface* e) { updateSceneClock(*this, e, SceneId::LidarAO); }

// [SECTION] Frame

void Part_LidarAO::render(Data_Interface* e, int /*eye*/, const float* /*offset*/) {
    // Once the scene is done, nothing is stepped or drawn.
    if (done) return;
    engine = e;
    e->aux = localTime;
    display = e->display;
    // The eye comes from the engine; the eye argument is ignored.
    const int view = e->eye;

    // Particles step before the simulateOnly return, so a simulate-only frame still advances the
    // statue but skips all GL drawing.
    particleStep();
    if (e->simulateOnly) return;

    display->beginEyePass(view);
    scenePass();
    display->resolveEyePass(view);

    postPasses(view);
}

void Part_LidarAO::particleStep() {
    // Outside the timeline's step window, the compute shader is not dispatched and the particles
    // keep their last state.
    if (!particleStepRuns(localTime)) return;
    statueSystem.bindForStep(localTime, timeStep);
    bindSampleSet(statueSystem, statueSamples, statueSamples);
    // Controller 1 drives PosY in the compute step, as it does in the cloud material.
    statueSystem.setFloat("PosY", engine->controllerValues[1]);
    statueSystem.dispatch();
    finishParticleSteps();
}

void Part_LidarAO::scenePass() {
    // The camera and the path sway are sampled at localTime clamped to zero, while the draw
    // methods read the unclamped localTime.
    const float t = std::max(localTime, 0.0f);
    pointSize = 1.0f;
    const CameraPose camera = cameraAt(t, pathSwayAt(cameraPath, t).position);
    // This clears the eye target, loads the fixed-function matrices and fills `view`; every draw
    // below depends on it.
    beginScanPass(engine, camera.eye, camera.target, camera.up, camera.fieldOfView, view);

    // The depth-writing draws come first: the fog writes no depth and the sky is additive with
    // depth testing off, so each of them lays over the scan already drawn.
    drawCloud();
    drawTrees();
    drawStatue();
    drawFog();
    drawSky();
}

void Part_LidarAO::drawCloud() {
    materialProgram.use();
    materialProgram.setFloat("ttime", localTime);
    materialProgram.setFloat("PosY", engine->controllerValues[1]);
    materialProgram.setFloat("PosX", engine->controllerValues[0]);
    materialProgram.setMat4("MV", view.modelView);
    materialProgram.setMat4("MP", view.projection);
    materialProgram.setFloat("ScreenSize", engine->viewWidth);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glEnable(GL_POINT_SPRITE);   // gl_PointCoord for the round points
    materialProgram.setFloat("pass", 1.0f);
    // With no point cloud on the engine, the scan is skipped while the rest still draws.
    if (engine->pointCloud) engine->pointCloud->draw(1.0f, 0);
}

void Part_LidarAO::drawTrees() {
    treesProgram.use();
    treesProgram.setFloat("ttime", localTime);
    treesProgram.setMat4("MV", view.modelView);
    treesProgram.setMat4("MP", view.projection);
}

void Part_LidarAO::drawStatue() {
    ParticleDrawUniforms u;
    // The particles receive the wide target's depth texture, which holds the scan drawn just
    // before.
    u.depthTexture = display->wideTarget[0].depthTexture;
    particleProgram.use();
    particleProgram.setMat4("MV", view.modelView);
    particleProgram.setMat4("MP", view.projection);
    particleProgram.setFloat("FSize", pointSize);
    beginParticleDraw(particleProgram, engine, statueSystem, u);
    // Binding and unbinding run every frame; only the draw itself waits on statueDrawn.
    if (statueDrawn(localTime)) drawParticleSystem(particleProgram, statueSystem, localTime);
    endParticleDraw();
}

void Part_LidarAO::drawFog() {
    if (!fogShown(localTime)) return;
    // NOTE: the slices need projection x model-view (the model-view acts first on a vertex).
    float mvp[16];
    mat4Store(mat4Multiply(mat4Load(view.projection), mat4Load(view.modelView)), mvp);
    smogProgram.use();
    smogProgram.setMat4("MV", mvp);
    smogProgram.setMat4("Local", kIdentity);
    smogProgram.setFloat("ttime", localTime);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    // NOTE: translucent layers leave the depth buffer to the scan, which the occlusion pass
    // reads.
    glDepthMask(GL_FALSE);
    // Each slice is a flat quad spanning -1 to 1 in x and z at height fogSliceHeight(i), in scan
    // units since Local is the identity.
    for (int i = 0; i < kFogSlices; ++i) {
        const float y = fogSliceHeight(i);
        // The slice index lets the shader vary each layer.
        smogProgram.setFloat("slice", static_cast<float>(i));
        glBegin(GL_QUADS);
        glColor4f(kFogColour[0], kFogColour[1], kFogColour[2], kFogColour[3]);
        glVertex3f(-1.0f, y, -1.0f);
        glVertex3f(1.0f, y, -1.0f);
        glVertex3f(1.0f, y, 1.0f);
        glVertex3f(-1.0f, y, 1.0f);
        glEnd();
    }
    // Depth writes and blending are restored, so the sky and later passes start from the usual
    // state.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Part_LidarAO::drawSky() {
    glEnable(GL_DEPTH_TEST);
    fixedProgram.use();
    fixedProgram.setFloat("ttime", localTime);
    fixedProgram.setFloat("height", engine->viewHeight);
    fixedProgram.setMat4("MV", view.modelView);
    fixedProgram.setMat4("MP", view.projection);
    fixedProgram.setMat4("Local", kIdentity);
    // Without a skybox, texture 0 is bound.
    fixedProgram.bindSampler(GL_TEXTURE_2D, 0, "MyTexture", engine->skyboxTexture ? engine->skyboxTexture->texture : 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // With blending set to one plus one, the cube only adds light: grey 0.6 brightens whatever
    // lies behind it.
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glColor3f(0.6f, 0.6f, 0.6f);
    // The program and state are set even when the cube is hidden; only the cube draw is gated.
    if (skyShown(localTime)) drawSkyCube(kSkyHalfSize);
    glDisable(GL_BLEND);
    fixedProgram.unuse();
}

void Part_LidarAO::postPasses(int eye) {
    const float t = localTime;
    PostUniforms occlusion;
    occlusion.ttime = t;
    postOcclusion(engine, eye, occlusionProgram, occlusion);

    PostUniforms blur;
    blur.ttime = t;
    postBlur(engine, eye, blurProgram, blur);

    // The composite samples the quarter-size blur, and clamped edges keep samples near the border
    // from wrapping to the opposite side.
    clampTextureEdges(engine->display->quarterTarget.colourTexture[0]);
    PostUniforms composite;
    composite.ttime = t;
    composite.extras = kPostAspect;
    postComposite(engine, eye, compositeProgram, composite);
}
