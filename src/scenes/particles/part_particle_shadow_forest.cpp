/*
 * Runs the forest scene: two procedural trees drive one compute particle system, and a standing
 * figure's sampled mesh drives a second one. The tree images are rebuilt as scene time runs,
 * either by tree workers or, in frame-locked mode, by the frame itself. Each frame, treeStep
 * uploads the newest images before particleStep dispatches both systems. Load points
 * g_loadingForest and g_treeClock at this object, and the destructor stops the tree workers and
 * clears the pointers. The frame draws particles, buffalo, grass, a standing mesh, walkers, and
 * sky with ground and mist, then ends with a single occlusion pass.
 */
#include "scenes/particles/part_particle_shadow_forest.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "common/mat4.h"
#include "display/vr_engine2.h"
#include "formats/path_sway.h"
#include "gpu/post_pass.h"
#include "scenes/particles/particle_kit.h"
#include "show/data_interface.h"
#include "show/load_progress.h"
#include "show/post_chain.h"
#include "show/scene_camera.h"
#include "show/scene_clock.h"

using namespace forest;

Part_ParticleShadowForest* g_loadingForest = nullptr;

namespace {

// Mesh sampled by the standing worker during load.
constexpr const char* kStandingPath = "..//newresources//standing.objb";

// Uniform names longer than the small-string buffer, made once so that a frame allocates
// nothing.
const std::string kTree1 = "OriginalPositionTexture";
const std::string kTree2 = "OriginalPositionTexture2";
const std::string kSuperOriginalPosition = "SuperOriginalPositionTexture";
const std::string kOriginalColour = "OriginalColorTexture";
const std::string kOriginalUV = "OriginalUVTexture";
const std::string kIsReflection = "IsReflection";

// Identity Local matrix for the grass and the smog geometry.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Reads the controller toggle and the second controller value each time a tree is built, so a
// rebuild follows the controller as it stands.
TreeControls controlsOf(const Data_Interface* e) {
    TreeControls c;
    c.toggle = e->controllerToggle;
    c.value = e->controllerValues[1];
    return c;
}

// A 250 x 259 RGBA float texture for a packed tree, nearest and clamped, no data yet.
GLuint createTreeTexture() {
    // Storage only: uploadTrees later replaces the whole image with glTexSubImage2D, which needs
    // exactly this width (kStepsPerBranch) and height (kBranchesPerTree).
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, ttree::kStepsPerBranch, ttree::kBranchesPerTree, 0, GL_RGBA,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

// [SECTION] Loading

void Part_ParticleShadowForest::load() {
    // Both globals point here before any tree is built.
    g_loadingForest = this;
    g_treeClock = &treeClock;
    cameraPath.load("..//newresources//try1.sav");

    // Each tree is built once now, for the scene time as it stands, and uploaded; from the
    // first frame on it is rebuilt as the scene time runs.
    for (int i = 0; i < 2; ++i) {
        TTree& tree = trees[i];
        tree.texture = createTreeTexture();
        tree.textureCreated = 1;
        // The seed is the tree's index, so the two trees differ from each other.
        tree.seed = i;
        buildTreeNow(tree, i, localTime, controlsOf(engine));
    }
    // Gives both textures data before the first frame.
    uploadTrees();
    const float blank[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // A 1 × 1 texture of zeros; particleStep binds it to the tree system's other samplers, so they
    // read zero.
    glGenTextures(1, &blankTexture);
    glBindTexture(GL_TEXTURE_2D, blankTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1, 1, 0, GL_RGBA, GL_FLOAT, blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    makeGrass(grass);

    // Both grids are sized before their flow fields are linked.
    treeSystem.width = treeSystem.height = kTreeGrid;
    standingSystem.width = standingSystem.height = kStandingGrid;
    linkFlowField(treeSystem, engine);
    linkFlowField(standingSystem, engine);

    standingSamples.allocate(kStandingGrid, kStandingGrid);
    Loader standingWorker;
    startScatterWorker(standingWorker, standingSamples, kStandingPath, 1.0f, 52.0f, TVector(-1000.0f, 0.0f, -1000.0f),
                       TVector(10000.0f, 1000.0f, 100.0f));

    buffaloMesh.loadObjb("..//newresources//buffalo.objb", 1.0f, false);
    reportLoadProgress(engine, kWeightBuffalo);
    standing3Mesh.loadObjb("..//newresources//standing3.objb", 1.0f, false);
    reportLoadProgress(engine, kWeightStanding3);
    reloadShaders();
    reportLoadProgress(engine, kWeightShaders);

    standingWorker.join();
    standingSamples.upload();

    std::printf("%s\n", std::string(88, '=').c_str());
    // reloadShaders has just set localTime to kReloadTime, so this line makes load end at
    // kStartTime instead.
    localTime = kStartTime;
    // Offline capture, and developer mode (whose seeks replay frames and must land on
    // capture's pictures): every picture must follow from its own frame, never from thread
    // timing. The engine data says so.
    buildTreesPerFrame = engine != nullptr && engine->treesFollowFrames;
}

void Part_ParticleShadowForest::reloadShaders() {
    // Builds the two compute systems and six programs, then sets the clock to kReloadTime.
    treeSystem.create("../shaders//ParticleShadowForest/ComputeShader1.cpp");
    standingSystem.create("../shaders//ParticleShadowForest/ComputeShader12.cpp");
    particleProgram.build("../shaders/ParticleShadowForest/v_particles.cpp",
                          "../shaders/ParticleShadowForest/f_particles.cpp");
    occlusionProgram.build("../shaders/ParticleShadowForest/v_postprocess.cpp",
                           "../shaders/ParticleShadowForest/f_postprocessSSAO.cpp");
    materialProgram.build("../shaders/ParticleShadowForest/v_Material1.cpp",
                          "../shaders/ParticleShadowForest/f_Material1.cpp");
    materialProgram2.build("../shaders/ParticleShadowForest/v_Material1.cpp",
                           "../shaders/ParticleShadowForest/f_Material12.cpp");
    smogProgram.build("../shaders/ParticleShadowForest/v_smog.cpp", "../shaders/ParticleShadowForest/f_Smog.cpp");
    meshProgram.build("../shaders/common/v_fixedObjb.cpp", "../shaders/common/f_fixedObjb3.cpp");
    localTime = kReloadTime;
}

Part_ParticleShadowForest::~Part_ParticleShadowForest() {
    // The tree workers are stopped before the globals are cleared. Each pointer is cleared only if
    // it still points at this object, so another scene's pointers stay untouched.
    stopTreeWorkers(treeClock, trees);
    if (g_treeClock == &treeClock) g_treeClock = nullptr;
    if (g_loadingForest == this) g_loadingForest = nullptr;
}

// [SECTION] Clock

void Part_ParticleShadowForest::update(Data_Interface* e) { updateSceneClock(*this, e, SceneId::Forest); }

// [SECTION] Frame

void Part_ParticleShadowForest::render(Data_Interface* e, int /*eye*/, const float* /*offset*/) {
    engine = e;
    if (done) return;
    const float t = localTime;
    CameraShot shot = cameraAt(t);
    const PathSample sway = pathSwayAt(cameraPath, t);
    // Only the target sways, by the path sample scaled by kSwayWeight; the eye stays where
    // cameraAt puts it.
    shot.target += sway.position * static_cast<float>(kSwayWeight);
    setCamera(e, shot.eye, shot.target, shot.up, shot.fovDegrees);
    if (done) return;
    e->aux = t;
    display = e->display;
    const int view = e->eye;

    treeStep();
    particleStep();
    if (e->simulateOnly) return;

    // The wide target is cleared each frame before the eye pass; drawParticles reads its depth
    // texture.
    display->clearWideTarget();

    display->beginEyePass(view);
    scenePass();
    display->resolveEyePass(view);

    // The occlusion pass is the only post pass: its result is the finished picture.
    PostUniforms occlusion;
    occlusion.ttime = t;
    // The flags combine with bitwise OR, so the pass gets both the PosY and the aspect extras.
    occlusion.extras = kPostPosY | kPostAspect;
    occlusion.posY = 0.0f;
    postOcclusion(e, view, occlusionProgram, occlusion);
}

// The trees of this frame: the workers start on the first frame (real time), or the frame
// builds its own (capture mode); then both textures take the newest whole images.
// NOTE: the upload comes before the particle step, so the compute step follows this frame's
// trees rather than the previous frame's.
void Part_ParticleShadowForest::treeStep() {
    // The relaxed store publishes only the time value itself, with no ordering against other data.
    treeClock.sceneTime.store(localTime, std::memory_order_relaxed);
    if (buildTreesPerFrame) {
        const float t = treeBuildTime(localTime);
        // Building happens only when treeBuildTime gives a new value, so frames that share one
        // build time reuse the images.
        if (t != builtTreeTime) {
            for (int i = 0; i < 2; ++i) buildTreeNow(trees[i], i, t, controlsOf(engine));
            builtTreeTime = t;
        }
    } else {
        // Called every frame with the current controls and scene time.
        startTreeWorkers(treeClock, trees, controlsOf(engine), localTime);
    }
    uploadTrees();
}

void Part_ParticleShadowForest::uploadTrees() {
    for (TTree& tree : trees) {
        glBindTexture(GL_TEXTURE_2D, tree.texture);
        // The upload takes each tree's newest whole image and overwrites the full texture.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ttree::kStepsPerBranch, ttree::kBranchesPerTree, GL_RGBA, GL_FLOAT,
                        tree.images.latest());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Part_ParticleShadowForest::particleStep() {
    const float t = localTime;
    treeSystem.bindForStep(t, timeStep);
    // Units 16 and 32 hold the two trees.
    treeSystem.bindSampler(GL_TEXTURE_2D, 16, kTree1, trees[0].texture);
    treeSystem.bindSampler(GL_TEXTURE_2D, 32, kTree2, trees[1].texture);
    // NOTE: these four name textures the scene never makes; a blank 1 x 1 stands in.
    treeSystem.bindSampler(GL_TEXTURE_2D, 21, kSuperOriginalPosition, blankTexture);
    treeSystem.bindSampler(GL_TEXTURE_2D, 17, kOriginalColour, blankTexture);
    treeSystem.bindSampler(GL_TEXTURE_2D, 18, kOriginalUV, blankTexture);
    bindStone(treeSystem, blankTexture);
    treeSystem.setFloat("PosY", 0.0f);
    treeSystem.dispatch();

    standingSystem.bindForStep(t, timeStep);
    // The standing set feeds both sample slots of its own system.
    bindSampleSet(standingSystem, standingSamples, standingSamples);
    standingSystem.setFloat("PosY", 0.0f);
    standingSystem.dispatch();
    // Called once, after both dispatches.
    finishParticleSteps();
}

void Part_ParticleShadowForest::scenePass() {
    beginParticleScenePass();
    float lightMatrix[16];
    particleLightMatrix(engine, lightMatrix);

    drawParticles(lightMatrix);
    drawBuffalo();
    drawGrass();
    drawStanding3();
    drawWalkers();
    drawSmog();
}

void Part_ParticleShadowForest::drawParticles(const float* lightMatrix) {
    ParticleDrawUniforms u;
    u.lightMVP = lightMatrix;
    u.depthTexture = display->wideTarget[0].depthTexture;
    beginParticleDraw(particleProgram, engine, treeSystem, u);
    // Both systems are drawn with the uniforms that beginParticleDraw set up.
    drawParticleSystem(particleProgram, treeSystem, localTime);
    drawParticleSystem(particleProgram, standingSystem, localTime);
    endParticleDraw();
}

void Part_ParticleShadowForest::drawBuffalo() {
    float local[16];
    meshProgram.use();
    meshProgram.setMat4("MV", engine->mvpMatrix);
    meshProgram.setFloat("ttime", localTime);
    // The buffalo is drawn twice: once in place, then mirrored as its reflection under the
    // see-through ground.
    mat4Store(buffaloLocal(), local);
    meshProgram.setMat4("Local", local);
    buffaloMesh.draw(-1);
    mat4Store(mirrored(buffaloLocal()), local);   // its reflection in the wet ground
    meshProgram.setMat4("Local", local);
    buffaloMesh.draw(-1);
}

void Part_ParticleShadowForest::drawGrass() {
    ShaderProgram* program = engine->colorProgram;
    if (!program) return;
    program->use();
    program->setMat4("MV", engine->mvpMatrix);
    program->setMat4("Local", kIdentity);
    glBegin(GL_LINES);
    for (const GrassBlade& b : grass) {
        // Each blade shades from root to tip. With grey 0.5, the root is (0.25, 0.275, 0.25) and
        // the tip (0.4, 0.5, 0.4).
        glColor3f(b.grey * 0.5f, b.grey * 0.55f, b.grey * 0.5f);
        glVertex3f(b.root.x, b.root.y, b.root.z);
        glColor3f(b.grey * 0.8f, b.grey, b.grey * 0.8f);
        glVertex3f(b.tip.x, b.tip.y, b.tip.z);
    }
    glEnd();
    // Resets the current colour so later immediate-mode draws do not take the last blade's colour.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void Part_ParticleShadowForest::drawStanding3() {
    float local[16];
    mat4Store(standing3Local(), local);
    materialProgram.use();
    materialProgram.setMat4("MV", engine->mvpMatrix);
    materialProgram.setMat4("Local", local);
    materialProgram.setFloat("ttime", localTime);
    // The same mesh and Local matrix are drawn twice, with IsShadow 0 and then 1.
    for (float shadow : {0.0f, 1.0f}) {
        materialProgram.setFloat("IsShadow", shadow);
        standing3Mesh.draw(-1);
    }
}

void Part_ParticleShadowForest::drawWalkers() {
    float local[16];
    materialProgram2.use();
    materialProgram2.setMat4("MV", engine->mvpMatrix);
    materialProgram2.setFloat("ttime", localTime);
    materialProgram2.setFloat("IsBlack", 1.0f);
    for (int w = 0; w < kWalkers; ++w) {
        const WalkerPose pose = walkerAt(w, localTime);
        // Walkers whose frame has no mesh are skipped. Each of the others is drawn twice, with
        // IsReflection 0 and then 1.
        const TGObject* mesh = engine->walkerMeshes[pose.frame];
        if (mesh == nullptr) continue;
        mat4Store(pose.local, local);
        materialProgram2.setMat4("Local", local);
        for (float reflection : {0.0f, 1.0f}) {
            materialProgram2.setFloat(kIsReflection, reflection);
            mesh->draw(-1);
        }
    }
}

// The sky dome, the wet ground over the reflections, and the mist, in that order.
void Part_ParticleShadowForest::drawSmog() {
    constexpr float kPi = 3.14159265f;
    smogProgram.use();
    smogProgram.setMat4("MV", engine->mvpMatrix);
    smogProgram.setMat4("Local", kIdentity);
    smogProgram.setFloat("ttime", localTime);

    // Sky: a dome of radius 180 round the clearing (inside the far plane).
    smogProgram.setFloat("object", 0.0f);
    smogProgram.setFloat("height", 0.0f);
    constexpr int kRings = 10, kSegments = 32;
    constexpr float kDome = 180.0f;
    for (int r = 0; r < kRings; ++r) {
        // Ten rings climb from -π/4 to π/2 in steps of 0.075π; ring 0 spans about -0.785 to -0.550
        // radians. At π/2 the cosine is 0, so the top ring closes to a point.
        const float a0 = -0.25f * kPi + 0.75f * kPi * static_cast<float>(r) / kRings;
        const float a1 = -0.25f * kPi + 0.75f * kPi * static_cast<float>(r + 1) / kRings;
        glBegin(GL_QUAD_STRIP);
        // Each ring has 33 columns; the last repeats angle 0 (2π) to close the seam.
        for (int s = 0; s <= kSegments; ++s) {
            const float b = 2.0f * kPi * static_cast<float>(s) / kSegments;
            glVertex3f(kDome * std::cos(a1) * std::cos(b), kDome * std::sin(a1), kDome * std::cos(a1) * std::sin(b));
            glVertex3f(kDome * std::cos(a0) * std::cos(b), kDome * std::sin(a0), kDome * std::cos(a0) * std::sin(b));
        }
        glEnd();
    }

    // Ground: half see-through, so the mirrored meshes under it show as reflections.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    smogProgram.setFloat("object", 1.0f);
    constexpr float kGround = 150.0f;
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0.0f, 0.0f, 0.0f);
    for (int s = 0; s <= kSegments; ++s) {
        // The angle runs negative, which sets the fan's winding. The 33 rim vertices close a disc
        // of radius 150 round the origin.
        const float b = -2.0f * kPi * static_cast<float>(s) / kSegments;
        glVertex3f(kGround * std::cos(b), 0.0f, kGround * std::sin(b));
    }
    glEnd();

    // Mist: a few drifting sheets low over the ground, colour only, behind nothing's depth.
    smogProgram.setFloat("object", 2.0f);
    glDepthMask(GL_FALSE);
    // Draw buffers 1 and 2 are masked and depth writes are off, so the mist only colours the
    // remaining buffers.
    glColorMaski(1, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glColorMaski(2, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Five sheets, each spanning 70 units in x (-35 to 35) and 49 in z (-35 to 14).
    for (float h : {0.12f, 0.3f, 0.55f, 0.85f, 1.25f}) {
        smogProgram.setFloat("height", h);
        glBegin(GL_QUADS);
        glVertex3f(-35.0f, h, -35.0f);
        glVertex3f(35.0f, h, -35.0f);
        glVertex3f(35.0f, h, 14.0f);
        glVertex3f(-35.0f, h, 14.0f);
        glEnd();
    }
    // Restores the masks, depth writes and the default blend, so the next draw starts from the
    // usual state.
    glColorMaski(1, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColorMaski(2, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    smogProgram.unuse();
}
