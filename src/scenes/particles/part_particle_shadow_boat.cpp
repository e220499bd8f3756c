/*
 * Loads the boat scene and draws it each frame. During load, four background workers fill the
 * scene, car, heads and eyes sample sets while the meshes, textures and programs load on the
 * calling thread; finishLoad must run afterwards to join the workers and upload the sets. Each
 * frame, render sets the swayed camera and steps the compute particles from the current sample
 * sets. It then draws one scene pass between beginEyePass and resolveEyePass, and finishes with
 * the occlusion, blur and composite chain. Every layer reads localTime, which the scene clock
 * advances.
 */
#include "scenes/particles/part_particle_shadow_boat.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/mat4.h"
#include "display/vr_engine2.h"
#include "scenes/particles/fixed_layers.h"
#include "scenes/particles/mirrored_copies.h"
#include "scenes/particles/particle_kit.h"
#include "scenes/particles/particle_shadow_boat_layers.h"
#include "scenes/particles/smog_layer.h"
#include "scenes/particles/sway_camera.h"
#include "show/data_interface.h"
#include "show/load_progress.h"
#include "show/post_chain.h"
#include "show/scene_clock.h"

using namespace boat;

Part_ParticleShadowBoat* g_loadingBoat = nullptr;
Loader g_boatWorkers[kSampleSets];

namespace {

// Uniform names longer than the small-string buffer, made once so that a frame allocates
// nothing.
const std::string kCarPosition = "OriginalPositionTextureCar";
const std::string kCarColour = "OriginalColorTextureCar";
const std::string kEyesPosition = "OriginalPositionTextureEyes";

// The image is loaded first. Then both wrap axes are set to repeat on its texture, and the texture
// is unbound so later code does not inherit the binding.
void loadRepeating(ImageTexture& texture, const char* path) {
    texture.loadImage(path, false);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The island where the statues stand, and the rings they stand in.
CopyPlacement islandPlacement() {
    // The island is one copy at the island centre, turned 0.4 radians and scaled by kIslandScale;
    // drawIslandAndStatues draws it together with its reflection.
    CopyPlacement p;
    p.position = kIslandCentre;
    p.yaw = 0.4f;
    p.scale = kIslandScale;
    return p;
}

// Statues are scattered 1 to 5.5 units from the island centre, at scales from 2.2 to 3. Their yaw
// lies in 1.5707963 ± 0.6, that is from about 0.97 to 2.17 radians. Each statue sinks 0.15 and
// takes its ground height from islandHeight.
CopyScatter statueRing() {
    CopyScatter s;
    s.centre = kIslandCentre;
    s.radiusMin = 1.0f;
    s.radiusMax = 5.5f;
    s.yawMin = 1.5707963f - 0.6f;   // facing the water, toward +x, more or less
    s.yawMax = 1.5707963f + 0.6f;
    s.scaleMin = 2.2f;
    s.scaleMax = 3.0f;
    s.sink = 0.15f;
    s.groundAt = islandHeight;
    return s;
}

CopyScatter rowRing() {
    // The row ring copies statueRing, so the centre, sink and ground function stay the same. It
    // pushes the radius out to 3–7, narrows the yaw to 1.22–1.92 radians and shrinks the scale to
    // 1.6–1.9.
    CopyScatter s = statueRing();
    s.radiusMin = 3.0f;
    s.radiusMax = 7.0f;
    s.yawMin = 1.5707963f - 0.35f;
    s.yawMax = 1.5707963f + 0.35f;
    s.scaleMin = 1.6f;
    s.scaleMax = 1.9f;
    return s;
}

}  // namespace

// [SECTION] Loading

void Part_ParticleShadowBoat::load() {
    rowMesh.loadObjb("..//newresources//peoplerow.objb", 1.0f, false);
    cameraPath.load("..//newresources//try1.sav");
    g_loadingBoat = this;
    // The particle grid size is set before linkFlowField and before any sample set is allocated.
    system.width = kGrid;
    system.height = kGrid;
    reportLoadProgress(engine, kWeightLoadStep);
    linkFlowField(system, engine);
    // Every sample set gets its own grid size here on the calling thread, before any worker starts
    // writing into it.
    for (int i = 0; i < kSampleSets; ++i) samples[i].allocate(kSampleSetDescs[i].grid, kSampleSetDescs[i].grid);
    reportLoadProgress(engine, kWeightLoadStep);
    for (int i = 0; i < kSampleSets; ++i) {
        const SampleSetDesc& desc = kSampleSetDescs[i];
        // g_loadingBoat is this object, so each worker fills samples[i]. The sets are not uploaded
        // here: they may be read only after finishLoad has joined the workers.
        startScatterWorker(g_boatWorkers[i], g_loadingBoat->samples[i], desc.path, desc.densityX, desc.densityY,
                           desc.boxMin, desc.boxMax);
    }
    reportLoadProgress(engine, kWeightLoadStep);
    statueMesh.loadObjb("..//newresources/agalma3simple.objb", 1.0f, false);
    reportLoadProgress(engine, kWeightLoadStep);
    islandMesh.loadObjb("..//newresources//island.objb", 1.0f, false);
    reportLoadProgress(engine, kWeightLoadStep);
    // Prints a row of 88 '=' characters to the console.
    std::printf("%s\n", std::string(88, '=').c_str());
    reloadShaders();
    loadRepeating(moonTexture, "..//newresources//moon.jpg");
    loadRepeating(marbleTexture, "..//newresources//marble.jpg");
    loadRepeating(woodTexture, "..//newresources//wood1.jpg");
    reportLoadProgress(engine, kWeightLoadStep);
    loadRepeating(boatTexture, "..//newresources//boattex.jpg");
    localTime = kStartTime;
}

void Part_ParticleShadowBoat::finishLoad() {
    // All four workers are joined before any upload, because upload reads the data they write. The
    // uploads then follow kUploadOrder rather than index order, and progress is reported after
    // each one.
    for (Loader& worker : g_boatWorkers) worker.join();
    reportLoadProgress(engine, kWeightBeforeUploads);
    for (SampleSet set : kUploadOrder) {
        samples[set].upload();
        reportLoadProgress(engine, kWeightPerUpload);
    }
}

void Part_ParticleShadowBoat::reloadShaders() {
    // Rebuilds the compute system and the eight programs from their files, then restarts the clock
    // at kStartTime, so a reload replays the scene from its start.
    system.create("../shaders//ParticleShadowBoat/ComputeShader1.cpp");
    particleProgram.build("../shaders/ParticleShadowBoat/v_particles.cpp", "../shaders/ParticleShadowBoat/f_particles.cpp");
    occlusionProgram.build("../shaders/ParticleShadowBoat/v_postprocess.cpp",
                           "../shaders/ParticleShadowBoat/f_postprocessSSAO.cpp");
    blackProgram.build("../shaders/common/v_fixed.cpp", "../shaders/common/f_fixedBlack2.cpp");
    smogProgram.build("../shaders/ParticleShadowBoat/v_smog.cpp", "../shaders/ParticleShadowBoat/f_Smog.cpp");
    materialProgram.build("../shaders/ParticleShadowBoat/v_Material1.cpp", "../shaders/ParticleShadowBoat/f_Material1.cpp");
    texturedProgram.build("../shaders/common/v_fixed4.cpp", "../shaders/common/f_fixedtexture4.cpp");
    blurProgram.build("../shaders/ParticleShadowBoat/1/v_blur.cpp", "../shaders/ParticleShadowBoat/1/f_blur.cpp");
    compositeProgram.build("../shaders/ParticleShadowBoat/1/v_postprocess.cpp",
                           "../shaders/ParticleShadowBoat/1/f_postprocessSSAO.cpp");
    localTime = kStartTime;
}

// [SECTION] Clock

void Part_ParticleShadowBoat::update(Data_Interface* e) { updateSceneClock(*this, e, SceneId::Boat); }

// [SECTION] Frame

void Part_ParticleShadowBoat::render(Data_Interface* e, int /*eye*/, const float* /*offset*/) {
    // The engine pointer is stored first because every draw method reads it.
    engine = e;
    if (done) return;
    const float t = localTime;
    const CameraShot shot = cameraShot(t);
    setSwayedCamera(e, cameraPath, t, shot.eye, shot.target, shot.fov, swayWeight(t));
    // done is checked again after the camera call, so if it is set by then, the frame stops before
    // any particle step.
    if (done) return;
    // Hands the scene time to the engine through aux.
    e->aux = t;
    display = e->display;
    const int view = e->eye;

    // The particle step runs even when simulateOnly is set, so the simulation keeps advancing on
    // frames that draw nothing.
    particleStep();
    if (e->simulateOnly) return;

    // The scene is drawn into the eye pass and resolved first, so the post passes read the
    // finished scene image.
    display->beginEyePass(view);
    scenePass(shot.eye);
    display->resolveEyePass(view);

    postPasses(view);
}

void Part_ParticleShadowBoat::particleStep() {
    const float t = localTime;
    // While the heads are active, the heads set feeds both sample slots in place of the scene set.
    // The eyes set is bound on unit 23 only then. The car set is bound on units 26 and 27 on every
    // step.
    const bool heads = headsActive(t);
    const TextureObject& first = samples[heads ? kHeadsSet : kSceneSet];
    system.bindForStep(t, timeStep);
    bindSampleSet(system, first, first);
    system.bindSampler(GL_TEXTURE_2D, 26, kCarPosition, samples[kCarSet].positionTexture);
    system.bindSampler(GL_TEXTURE_2D, 27, kCarColour, samples[kCarSet].colourTexture);
    if (heads) system.bindSampler(GL_TEXTURE_2D, 23, kEyesPosition, samples[kEyesSet].positionTexture);
    bindStone(system, marbleTexture.texture);
    system.bindSampler(GL_TEXTURE_2D, 20, "BoatTexture2", boatTexture.texture);
    system.bindSampler(GL_TEXTURE_2D, 22, "WoodTexture2", woodTexture.texture);
    system.setFloat("PosY", 0.0f);
    system.dispatch();
    finishParticleSteps();
}

void Part_ParticleShadowBoat::scenePass(const TVector& eye) {
    glClearColor(0.03f, 0.04f, 0.068f, 1.0f);   // a moonlit night sky, not black
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_DEPTH_TEST);

    // The moon's view of the scene, for the programs that take a light matrix.
    const Mat4 lightView = mat4LookAt(kMoonDirection * 30.0f, TVector(0.0f, 0.0f, 0.0f), TVector(0.0f, 1.0f, 0.0f));
    float lightMatrix[16];
    mat4Store(mat4Multiply(mat4Load(engine->projectionMatrix), lightView), lightMatrix);

    // The particles go first and write depth. The water quad that follows blends over the mirrored
    // points below it.
    drawParticles(lightMatrix);
    drawWaterAndSky(eye);
    drawMoon(eye);
    drawMist();
    drawIslandAndStatues(lightMatrix);
    drawTimedLayers(eye);
}

void Part_ParticleShadowBoat::drawParticles(const float* lightMatrix) {
    // The second matrix draws a share of the points mirrored in the water: their reflection.
    static const Mat4 kMirror = {{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    float mirrored[16];
    mat4Store(mat4Multiply(mat4Load(engine->mvpMatrix), kMirror), mirrored);
    ParticleDrawUniforms u;
    u.lightMVP = lightMatrix;
    beginParticleDraw(particleProgram, engine, system, u);
    particleProgram.setMat4("MVP2", mirrored);
    drawParticleSystem(particleProgram, system, localTime);
    endParticleDraw();
}

void Part_ParticleShadowBoat::drawWaterAndSky(const TVector& eye) {
    // One static array is reused by the glow, the stars and the glints in turn. Each make call
    // fills it and returns a vertex count, and that batch is drawn before the next fill. The
    // array's size is the larger of the glow count and twice the glint count.
    static ColouredVertex vertices[kSkyGlowVertices > 2 * kGlints ? kSkyGlowVertices : 2 * kGlints];
    static_assert(kSkyGlowVertices >= kStars, "the stars share the array");
    ShaderProgram* colour = engine->colorProgram;
    // Without a colour program the whole layer is skipped, before any blend or depth state
    // changes.
    if (!colour) return;
    beginFixedLayer(*colour, engine->mvpMatrix, nullptr);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);   // the stars take glPointSize
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // The water: dark glass over everything below it (the mirrored points), to the horizon,
    // with the night's blue in it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The quad reaches 240 units each way from the eye in x and z, 480 × 480 in all, so the water
    // follows the camera to the horizon.
    drawGroundQuad(eye.x - 240.0f, eye.z - 240.0f, eye.x + 240.0f, eye.z + 240.0f, 0.0f, 1.0f, 0.036f, 0.046f, 0.07f, 0.7f);
    // Additive blending from here on: the glow, the stars and the glints can only brighten what
    // lies beneath.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // The moonlit haze on the horizon and round the moon, and its gleam in the water.
    drawColouredVertices(GL_TRIANGLES, vertices, makeSkyGlow(eye, vertices));
    glPointSize(1.5f);
    drawColouredVertices(GL_POINTS, vertices, makeStars(eye, vertices));
    glPointSize(1.0f);
    glLineWidth(1.5f);
    drawColouredVertices(GL_LINES, vertices, makeGlints(eye, localTime, vertices));
    glLineWidth(1.0f);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Part_ParticleShadowBoat::drawMoon(const TVector& eye) {
    ShaderProgram* textured = engine->textureProgram;
    if (!textured) return;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    beginFixedLayer(*textured, engine->mvpMatrix, nullptr);
    textured->bindSampler(GL_TEXTURE_2D, 0, "MyTexture", moonTexture.texture);
    glBlendFunc(GL_ONE, GL_ONE);   // the picture's black square vanishes into the sky
    // The billboard sits kMoonDistance along kMoonDirection from the eye, so the moon keeps its
    // place in the sky as the camera moves.
    drawBillboard(eye, eye + kMoonDirection * kMoonDistance, kMoonHalfSize, kMoonHalfSize, 1.0f, 0.96f, 0.88f, 1.0f);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Part_ParticleShadowBoat::drawMist() {
    // The mist is rebuilt from constants each frame: four sheets over a 70-unit half size round
    // the origin, the lowest at 0.05 and 0.2 apart.
    SmogLayer mist;
    mist.centre = TVector(0.0f, 0.0f, 0.0f);
    mist.halfSize = 70.0f;
    mist.sheets = 4;
    mist.lowest = 0.05f;
    mist.spacing = 0.2f;
    drawSmogLayer(smogProgram, engine->mvpMatrix, localTime, mist, marbleTexture.texture);
}

void Part_ParticleShadowBoat::drawIslandAndStatues(const float* lightMatrix) {
    // The shared uniforms are set once for all three meshes. "object" is 0 for the island, 1 for
    // the statues and 2 for the row.
    materialProgram.use();
    materialProgram.setFloat("ttime", localTime);
    materialProgram.setMat4("MV", engine->mvpMatrix);
    materialProgram.setFloat("IsShadow", 0.0f);
    materialProgram.setFloat("PosY", engine->tuneY);
    materialProgram.setMat4("LightMVP", lightMatrix);

    const CopyPlacement island = islandPlacement();
    materialProgram.setFloat("object", 0.0f);
    drawMirroredCopies(materialProgram, islandMesh, &island, 1);

    // The array is sized for the larger count and reused for both rings. The fixed seeds make
    // scatterCopies give the same placements every frame.
    CopyPlacement copies[kStatueCopies > kRowCopies ? kStatueCopies : kRowCopies];
    scatterCopies(kStatueSeed, statueRing(), copies, kStatueCopies);
    materialProgram.setFloat("object", 1.0f);
    drawMirroredCopies(materialProgram, statueMesh, copies, kStatueCopies);

    scatterCopies(kRowSeed, rowRing(), copies, kRowCopies);
    materialProgram.setFloat("object", 2.0f);
    drawMirroredCopies(materialProgram, rowMesh, copies, kRowCopies);
}

void Part_ParticleShadowBoat::drawTimedLayers(const TVector& eye) {
    // One static array is sized for the sum of the ripple, wake, ray, ember and gaze vertices.
    // Each layer fills and draws it in turn.
    static ColouredVertex vertices[2 * kRippleRings * kRingSegments + 4 * kWakeSegments + kMoonRayVertices + kEmbers +
                                   2 * kGazeLines];
    const float t = localTime;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);

    // The moon's reflection: a long soft column of light on the water, bright down its middle
    // and gone at its sides. (Its picture stretched along the water smeared the maria into
    // dark dashes across the column.)
    ShaderProgram* colour = engine->colorProgram;
    if (colour) {
        beginFixedLayer(*colour, engine->mvpMatrix, nullptr);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        static ColouredVertex column[kMoonPathVertices];
        drawColouredVertices(GL_TRIANGLES, column, makeMoonPath(eye, column));
        if (layerDrawn(Layer::Ripples, t)) {
            const float p = layerProgress(Layer::Ripples, t);
            // Ripples fade in over the first tenth and out over the last tenth. For example, p =
            // 0.05 gives 0.5, p = 0.95 gives 0.5, and anything between gives 1.
            const float strength = p < 0.1f ? p * 10.0f : (p > 0.9f ? (1.0f - p) * 10.0f : 1.0f);
            drawColouredVertices(GL_LINES, vertices, makeRipples(t, strength, vertices));
        }
        if (layerDrawn(Layer::Wake, t)) drawColouredVertices(GL_LINES, vertices, makeWake(t, 1.0f, vertices));
        if (layerDrawn(Layer::MoonRays, t)) {
            const float p = layerProgress(Layer::MoonRays, t);
            // The rays fade in over the first 20%; for example, p = 0.1 gives 0.5.
            drawColouredVertices(GL_TRIANGLES, vertices, makeMoonRays(t, p < 0.2f ? p * 5.0f : 1.0f, vertices));
        }
        if (layerDrawn(Layer::Embers, t)) {
            const float p = layerProgress(Layer::Embers, t);
            glPointSize(2.0f);
            // Embers rise over the first 15% and fall over the last 15%; for example, p = 0.075
            // and p = 0.925 both give 0.5.
            drawColouredVertices(GL_POINTS, vertices, makeEmbers(t, p < 0.15f ? p / 0.15f : (p > 0.85f ? (1.0f - p) / 0.15f : 1.0f), vertices));
            glPointSize(1.0f);
        }
        if (layerDrawn(Layer::GazeLines, t)) {
            const float p = layerProgress(Layer::GazeLines, t);
            // Gaze lines fade in over the first 30%; for example, p = 0.15 gives 0.5.
            drawColouredVertices(GL_LINES, vertices, makeGazeLines(t, p < 0.3f ? p / 0.3f : 1.0f, vertices));
        }
    }

    // The fades: black over the whole view.
    float black = 0.0f;
    // DipToBlack climbs to 0.92 at its end. FadeIn is tested after it, so it wins when both are
    // drawn; it falls from 0.92 to 0 by its halfway point, with p = 0.25 giving 0.46. The view is
    // never fully black.
    if (layerDrawn(Layer::DipToBlack, t)) black = layerProgress(Layer::DipToBlack, t) * 0.92f;
    if (layerDrawn(Layer::FadeIn, t)) black = 0.92f * (1.0f - std::min(1.0f, layerProgress(Layer::FadeIn, t) * 2.0f));
    if (black > 0.0f) {
        // The identity matrix makes the clip quad cover the whole view.
        beginFixedLayer(blackProgram, kIdentityMatrix, nullptr);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawClipQuad(0.0f, 0.0f, 0.0f, black);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Part_ParticleShadowBoat::postPasses(int eye) {
    // The occlusion pass gets the PosY extra with posY 0, and the composite gets the aspect extra.
    // The chain runs occlusion, then blur, then composite.
    PostUniforms occlusion;
    occlusion.ttime = localTime;
    occlusion.extras = kPostPosY;
    occlusion.posY = 0.0f;
    PostUniforms composite;
    composite.ttime = localTime;
    composite.extras = kPostAspect;
    runPostChain(engine, eye, {&occlusionProgram, &blurProgram, &compositeProgram}, occlusion, composite);
}
