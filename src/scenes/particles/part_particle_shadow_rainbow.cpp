/*
 * Draws one frame of the rainbow scene. The scene clock sets localTime; render places a swayed
 * camera, advances the compute particles against the scattered people samples, and draws the
 * particles, meshes and fixed layers into the eye pass. It then hands the resolved image to the
 * three-program post chain. Loading is split in two: load starts the people scatter worker and
 * loads meshes, textures and programs, and finishLoad joins that worker and uploads its samples.
 * The people samples are therefore on the GPU only after finishLoad.
 */
#include "scenes/particles/part_particle_shadow_rainbow.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/mat4.h"
#include "display/vr_engine2.h"
#include "scenes/particles/fixed_layers.h"
#include "scenes/particles/particle_kit.h"
#include "scenes/particles/smog_layer.h"
#include "scenes/particles/sway_camera.h"
#include "show/data_interface.h"
#include "show/load_progress.h"
#include "show/post_chain.h"
#include "show/scene_clock.h"

using namespace rainbow;

Part_ParticleShadowRainbow* g_loadingRainbow = nullptr;
Loader g_rainbowWorker;

namespace {

// The same path feeds both the scatter worker and the mesh load, so the particles and the people
// mesh come from one file.
constexpr const char* kPeoplePath = "..//newresources//people.objb";

// Uniform names longer than the small-string buffer, made once so that a frame allocates
// nothing.
const std::string kSplineTexture = "SplineTexture";
const std::string kIsReflection = "IsReflection";

// Both wrap axes are set to repeat, so coordinates outside 0..1 tile the picture instead of
// clamping at its edge. The texture is unbound afterwards so that later GL_TEXTURE_2D calls do not
// change it through this binding.
void loadRepeating(ImageTexture& texture, const char* path) {
    texture.loadImage(path, false);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Spectral colour for the fixed layers (the particles make their own on the GPU): hue 0 red
// .. 5/6 violet, full saturation.
void spectral(float hue, float out[3]) {
    // Each channel k reads the hue shifted by k thirds. The added 1 keeps the fmod argument
    // non-negative for hues from 0, since fmod keeps the sign of its dividend. At hue 0, red gets
    // h 0 and v 2, clamped to 1; green gets h 4 and v 0; blue gets h 2 and v 0, giving (1, 0, 0).
    // At hue 5/6, red and blue come out 1 and green 0.
    for (int k = 0; k < 3; ++k) {
        const float h = std::fmod(hue + 1.0f - static_cast<float>(k) / 3.0f, 1.0f) * 6.0f;
        const float v = std::fabs(h - 3.0f) - 1.0f;
        out[k] = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    }
}

}  // namespace

// [SECTION] Loading

void Part_ParticleShadowRainbow::load() {
    // Set before the worker starts, because the worker is handed peopleSamples through this
    // pointer.
    g_loadingRainbow = this;
    system.width = kGrid;
    system.height = kGrid;
    // The target is sized to the particle grid before the worker starts writing into it.
    peopleSamples.allocate(kGrid, kGrid);
    // The worker scatters the people mesh into peopleSamples on another thread while the rest of
    // load runs. It holds the set by reference until finishLoad joins it.
    startScatterWorker(g_rainbowWorker, g_loadingRainbow->peopleSamples, kPeoplePath, kPeopleDensityX,
                       kPeopleDensityY, TVector(-1000.0f, 0.0f, -1000.0f),
                                         TVector(10000.0f, 1000.0f, 1000.0f));
    cameraPath.load("..//newresources//try1.sav");
    // Progress is reported after each heavy step, so the reported total advances with each
    // finished piece of work.
    reportLoadProgress(engine, kWeightSamplesStarted);
    buffaloMesh.loadObjb("..//newresources//buffalo.objb", 1.0f, false);
    reportLoadProgress(engine, kWeightBuffalo);
    cheetahMesh.loadObjb("..//newresources//cheetah2.objb", 1.0f, false);
    peopleMesh.loadObjb(kPeoplePath, 1.0f, false);
    reportLoadProgress(engine, kWeightCheetahAndPeople);
    reloadShaders();
    // Copies the engine's flow-field textures into the system's curl and voronoi slots.
    linkFlowField(system, engine);
    std::printf("%s\n", std::string(88, '=').c_str());
    loadRepeating(fogTexture, "..//newresources//bg03.jpg");
    loadRepeating(cityTexture, "..//newresources//city3.jpg");
    reportLoadProgress(engine, kWeightCity);
    loadRepeating(moonTexture, "..//newresources//moon.jpg");
    reportLoadProgress(engine, kWeightMoon);
}

void Part_ParticleShadowRainbow::finishLoad() {
    // The join must come first: upload reads the samples the worker writes, and the worker holds
    // peopleSamples by reference until it ends.
    g_rainbowWorker.join();
    peopleSamples.upload();
}

void Part_ParticleShadowRainbow::reloadShaders() {
    system.create("../shaders//ParticleShadowRainbow/ComputeShader1.cpp");
    particleProgram.build("../shaders/ParticleShadowRainbow/v_particles.cpp",
                          "../shaders/ParticleShadowRainbow/f_particles.cpp");
    occlusionProgram.build("../shaders/ParticleShadowRainbow/v_postprocess.cpp",
                           "../shaders/ParticleShadowRainbow/f_postprocessSSAO.cpp");
    materialProgram.build("../shaders/ParticleShadowRainbow/v_Material1.cpp",
                          "../shaders/ParticleShadowRainbow/f_Material1.cpp");
    meshProgram.build("../shaders/common/v_fixedObjb.cpp", "../shaders/common/f_fixedObjb.cpp");
    shadowProgram.build("../shaders/common/v_fixedObjbB.cpp", "../shaders/common/f_fixedObjbB.cpp");
    reflectionProgram.build("../shaders/common/v_fixedObjb.cpp", "../shaders/common/f_fixedObjb2.cpp");
    smogProgram.build("../shaders/common/v_smog.cpp", "../shaders/common/f_Smog.cpp");
    texturedProgram.build("../shaders/common/v_fixed3.cpp", "../shaders/common/f_fixedtexture3.cpp");
    blurProgram.build("../shaders/ParticleShadowRainbow/v_blur.cpp", "../shaders/ParticleShadowRainbow/f_blur.cpp");
    compositeProgram.build("../shaders/ParticleShadowRainbow/1/v_postprocess.cpp",
                           "../shaders/ParticleShadowRainbow/1/f_postprocessSSAO.cpp");
    // The clock restarts at kStartTime, so a shader reload also rewinds the scene.
    localTime = kStartTime;
}

// [SECTION] Clock

void Part_ParticleShadowRainbow::update(Data_Interface* e) { updateSceneClock(*this, e, SceneId::Rainbow); }

// [SECTION] Frame

void Part_ParticleShadowRainbow::render(Data_Interface* e, int /*eye*/, const float* /*offset*/) {
    // Stored first, because every helper below reads the member rather than a parameter.
    engine = e;
    if (done) return;
    const float t = localTime;
    const CameraShot shot = cameraAt(t);
    // The shot from the timeline is mixed with the recorded camera path at kSwayWeight.
    setSwayedCamera(e, cameraPath, t, shot.eye, shot.target, shot.fovDegrees, kSwayWeight);
    e->aux = t;
    display = e->display;
    const int view = e->eye;

    // The particles advance before the simulate-only exit, so a frame that draws nothing still
    // moves the simulation forward.
    particleStep();
    if (e->simulateOnly) return;

    display->beginEyePass(view);
    scenePass(shot.eye);
    display->resolveEyePass(view);

    postPasses(view);
}

void Part_ParticleShadowRainbow::particleStep() {
    system.bindForStep(localTime, timeStep);
    // The people texture is passed as both the sample set and the super set, so both
    // original-position samplers read the same positions.
    bindSampleSet(system, peopleSamples, peopleSamples);
    // NOTE: the scene never makes a spline texture: unit 22 holds texture name 0, and the
    // compute step does not read it.
    system.bindSampler(GL_TEXTURE_2D, 22, kSplineTexture, 0);
    system.setMat4("MVP", engine->mvpMatrix);
    // The fog picture also serves as the stone texture that the compute step samples on unit 19.
    bindStone(system, fogTexture.texture);
    system.setFloat("PosY", 0.0f);
    system.dispatch();
    // The barrier follows the dispatch so this frame's draws read what the step wrote.
    finishParticleSteps();
}

void Part_ParticleShadowRainbow::scenePass(const TVector& eye) {
    // The kit's pass start clears colour and depth. The colour is then cleared again to this
    // scene's night tone, and the kit's depth clear stays in place.
    beginParticleScenePass();
    glClearColor(0.02f, 0.022f, 0.035f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    float lightMatrix[16];
    particleLightMatrix(engine, lightMatrix);

    drawParticles(lightMatrix);
    drawBuffalo();
    drawPeople();
    drawCheetah();
    drawWalkers();
    drawLines();
    drawBackdrop(eye);
    drawSmog();
    // The veil comes last: with the depth test off it darkens everything drawn before it.
    drawVeil();
}

void Part_ParticleShadowRainbow::drawParticles(const float* lightMatrix) {
    ParticleDrawUniforms light;
    light.lightMVP = lightMatrix;
    beginParticleDraw(particleProgram, engine, system, light);
    drawParticleSystem(particleProgram, system, localTime);
    endParticleDraw();
}

// Sets the mesh program's matrices and draws `mesh` through `local`.
static void drawMeshAt(const ShaderProgram& program, const TGObject& mesh, const Mat4& local) {
    // Only Local is set here. The caller must already have bound the program and set its MV and
    // ttime, which GL keeps per program between draws.
    float values[16];
    mat4Store(local, values);
    program.setMat4("Local", values);
    mesh.draw(-1);
}

// The animals are drawn with the crowd's spectral program: above the ground as the crowd's
// particles show them, below it (the mirrored copy) as the crowd's reflection.
void Part_ParticleShadowRainbow::drawBuffalo() {
    reflectionProgram.use();
    reflectionProgram.setMat4("MV", engine->mvpMatrix);
    reflectionProgram.setFloat("ttime", localTime);
    drawMeshAt(reflectionProgram, buffaloMesh, buffaloLocal());
    // The mirrored copy applies the crowd's reflection transform after the buffalo's placement, so
    // the buffalo is mirrored by the same transform as the people's reflection.
    drawMeshAt(reflectionProgram, buffaloMesh, mat4Multiply(peopleReflectionLocal(), buffaloLocal()));
}

// The people mesh three times: the distant crowd of silhouettes at the foot of the skyline,
// the crowd's shadow on the ground, and its coloured reflection in the wet ground.
void Part_ParticleShadowRainbow::drawPeople() {
    meshProgram.use();
    meshProgram.setMat4("MV", engine->mvpMatrix);
    meshProgram.setFloat("ttime", localTime);
    meshProgram.setFloat("IsBlack", 1.0f);
    meshProgram.setFloat(kIsReflection, 0.0f);
    drawMeshAt(meshProgram, peopleMesh, distantCrowdLocal());

    // The shadow is blended with depth writes off, so it darkens what lies under it without its
    // depth hiding anything drawn later.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    shadowProgram.use();
    shadowProgram.setMat4("MV", engine->mvpMatrix);
    shadowProgram.setFloat("ttime", localTime);
    drawMeshAt(shadowProgram, peopleMesh, mat4Identity());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    reflectionProgram.use();
    reflectionProgram.setMat4("MV", engine->mvpMatrix);
    reflectionProgram.setFloat("ttime", localTime);
    drawMeshAt(reflectionProgram, peopleMesh, peopleReflectionLocal());
}

void Part_ParticleShadowRainbow::drawCheetah() {
    // Outside its run, neither the cheetah nor its reflection is drawn.
    if (!cheetahRuns(localTime)) return;
    const Mat4 local = cheetahLocal(localTime);
    // MV and ttime are not set here. They remain from drawPeople, which set them on
    // reflectionProgram earlier in the same scenePass, so drawCheetah must keep running after it.
    reflectionProgram.use();
    drawMeshAt(reflectionProgram, cheetahMesh, local);
    drawMeshAt(reflectionProgram, cheetahMesh, mat4Multiply(peopleReflectionLocal(), local));
}

void Part_ParticleShadowRainbow::drawWalkers() {
    materialProgram.use();
    materialProgram.setMat4("MV", engine->mvpMatrix);
    materialProgram.setFloat("ttime", localTime);
    materialProgram.setFloat("IsBlack", 1.0f);
    for (int w = 0; w < kWalkers; ++w) {
        const WalkerPose pose = walkerAt(w, localTime);
        // pose.frame picks one of the engine's walker meshes. A missing mesh skips that walker for
        // this frame only.
        const TGObject* mesh = engine->walkerMeshes[pose.frame];
        if (mesh == nullptr) continue;
        // Each walker is drawn twice with the same Local; only IsReflection differs between the
        // two draws.
        for (float reflection : {0.0f, 1.0f}) {
            materialProgram.setFloat(kIsReflection, reflection);
            drawMeshAt(materialProgram, *mesh, pose.local);
        }
    }
}

// Fixed-colour lines: a fan of faint spectral beams rising behind the crowd, the wet ground
// over the reflections, and a spectral line of light along the horizon.
void Part_ParticleShadowRainbow::drawLines() {
    ShaderProgram* program = engine->colorProgram;
    // Without the engine's colour program, the whole line layer is skipped.
    if (program == nullptr) return;
    beginFixedLayer(*program, engine->mvpMatrix, nullptr);
    glEnable(GL_BLEND);
    // Depth writes stay off for the whole layer, so the translucent sheet and the beams never hide
    // what is drawn after them.
    glDepthMask(GL_FALSE);

    // The wet ground: a dark sheet that lets the reflections under it show through.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    // Colour and alpha change from the near edge (z 40, alpha 0.55) to the far edge (z -68, alpha
    // 0.8), so the reflections show through most strongly near the viewer.
    glColor4f(0.015f, 0.016f, 0.025f, 0.55f);
    glVertex3f(-120.0f, 0.0f, 40.0f);
    glVertex3f(120.0f, 0.0f, 40.0f);
    glColor4f(0.03f, 0.03f, 0.045f, 0.8f);
    glVertex3f(120.0f, 0.0f, -68.0f);
    glVertex3f(-120.0f, 0.0f, -68.0f);
    glEnd();

    // The beams, turning slowly, each its own hue.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    constexpr int kBeams = 36;
    // The fan sways by at most 0.05 radians either way, with a period of 2π/0.35, about 18 in
    // scene time.
    const float turn = 0.05f * std::sin(localTime * 0.35f);
    float c[3];
    glBegin(GL_LINES);
    for (int i = 0; i < kBeams; ++i) {
        // f takes the centres of 36 equal slices. Beam 0 gets f 0.0139 and angle -1.17 plus the
        // turn; beam 35 gets f 0.986 and +1.17. The fan therefore spans about 134 degrees around
        // straight up, where angle 0 points along +y. The hue f*0.83 runs from red to just short
        // of 5/6.
        const float f = (static_cast<float>(i) + 0.5f) / kBeams;
        const float angle = (f - 0.5f) * 2.4f + turn;
        spectral(f * 0.83f, c);
        glColor4f(c[0], c[1], c[2], 0.22f);
        // Each beam starts at alpha 0.22 at its foot and fades to 0 at its tip, 60 units away.
        glVertex3f(0.0f, 0.0f, -26.0f);
        glColor4f(c[0], c[1], c[2], 0.0f);
        glVertex3f(60.0f * std::sin(angle), 60.0f * std::cos(angle), -40.0f);
    }
    glEnd();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The blend function, depth mask and current colour go back to their defaults so later fixed
    // layers start from a known state.
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Textured quads ("MyTexture"): the fog gradient far behind, the skyline in front of it (its
// lights added), and the moon.
void Part_ParticleShadowRainbow::drawBackdrop(const TVector& eye) {
    beginFixedLayer(texturedProgram, engine->mvpMatrix, nullptr);
    texturedProgram.setFloat("ttime", localTime);
    // The whole backdrop writes no depth, so none of its quads occludes what is drawn after them.
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    texturedProgram.bindSampler(GL_TEXTURE_2D, 0, "MyTexture", fogTexture.texture);
    // "object" tells the shader which layer it is drawing: 0 for the fog, 2 for the moon, 1 for
    // the skyline, each set before its own draw.
    texturedProgram.setFloat("object", 0.0f);
    // The fog is drawn opaque, since blending is still off. It is 400 wide and 120 high at z -110.
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-200.0f, -10.0f, -110.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(200.0f, -10.0f, -110.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(200.0f, 110.0f, -110.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-200.0f, 110.0f, -110.0f);
    glEnd();

    glEnable(GL_BLEND);
    // The moon is added onto the fog, as a billboard turned toward the eye.
    glBlendFunc(GL_ONE, GL_ONE);
    texturedProgram.bindSampler(GL_TEXTURE_2D, 0, "MyTexture", moonTexture.texture);
    texturedProgram.setFloat("object", 2.0f);
    drawBillboard(eye, TVector(-34.0f, 30.0f, -100.0f), 6.0f, 6.0f, 1.0f, 0.97f, 0.9f, 1.0f);

    // The skyline stands upright (the picture's first row, its sky, at the top) and covers
    // the moon and the fog where its buildings are: the shader gives them alpha.
    texturedProgram.bindSampler(GL_TEXTURE_2D, 0, "MyTexture", cityTexture.texture);
    texturedProgram.setFloat("object", 1.0f);
    // With ONE and ONE_MINUS_SRC_ALPHA, the skyline's colour is added while its alpha darkens what
    // lies behind it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Three panels of 80 side by side: panel -1 covers x -120..-40, panel 0 covers -40..40, and
    // panel 1 covers 40..120. Each repeats the whole picture.
    for (int panel = -1; panel <= 1; ++panel) {
        const float x0 = static_cast<float>(panel) * 80.0f - 40.0f;
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(x0, -2.0f, -70.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(x0 + 80.0f, -2.0f, -70.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(x0 + 80.0f, 26.0f, -70.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(x0, 26.0f, -70.0f);
    }
    glEnd();
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthMask(GL_TRUE);
}

void Part_ParticleShadowRainbow::drawSmog() {
    SmogLayer mist;
    // Three mist sheets around (0, 0, -6), textured with the fog picture.
    mist.centre = TVector(0.0f, 0.0f, -6.0f);
    mist.halfSize = 45.0f;
    mist.sheets = 3;
    mist.lowest = 0.1f;
    mist.spacing = 0.35f;
    drawSmogLayer(smogProgram, engine->mvpMatrix, localTime, mist, fogTexture.texture);
}

// The final fixed layer: the veil that opens and closes the scene.
void Part_ParticleShadowRainbow::drawVeil() {
    const float alpha = veilAlpha(localTime);
    ShaderProgram* program = engine->colorProgram;
    // A non-positive alpha skips the layer entirely.
    if (program == nullptr || alpha <= 0.0f) return;
    // Identity matrices put the quad straight into clip space, so it covers the whole view
    // whatever the camera does.
    beginFixedLayer(*program, kIdentityMatrix, kIdentityMatrix);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    drawClipQuad(0.0f, 0.0f, 0.0f, alpha);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void Part_ParticleShadowRainbow::postPasses(int eye) {
    PostUniforms occlusion;
    occlusion.ttime = localTime;
    // The extras flags choose which of the fields below apply. The occlusion pass gets dump and
    // PosY, both 0; the composite gets aspect and depth.
    occlusion.extras = kPostDump | kPostPosY;
    occlusion.dump = 0.0f;
    occlusion.posY = 0.0f;
    PostUniforms composite;
    composite.ttime = localTime;
    composite.extras = kPostAspect | kPostDepth;
    // The three programs run in list order: occlusion, blur, composite.
    runPostChain(engine, eye, {&occlusionProgram, &blurProgram, &compositeProgram}, occlusion, composite);
}
