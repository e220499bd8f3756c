/*
 * Loads the shader programs and assets that several scenes share, and draws the loading screen.
 * loadSharedFirst must run before any call to loadingScreenStep: it creates the colour and texture
 * programs and the loader picture that the step draws with, and it installs the step as the
 * engine's loaderCallback. Each step adds the given weight to the running progress, draws the
 * picture with a progress arc around it, and swaps. loadSharedSecond loads the remaining shared
 * meshes, point cloud and textures.
 */
#include "app/show_loading.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/loading_arc.h"
#include "common/mat4.h"
#include "display/vr_engine2.h"
#include "formats/flow_field_loader.h"
#include "formats/tg_object.h"
#include "gpu/post_pass.h"
#include "gpu/shader_program.h"
#include "scenes/lidar/point_cloud.h"
#include "show/data_interface.h"
#include "show/load_progress.h"

ImageTexture loaderTexture;
float loadProgress = 0.0f;

namespace {

// The global engine data, reached through a function so every loader uses the same reference.
Data_Interface& engine() { return engineData; }

// Leaves the texture bound on the current unit.
void setRepeat(const ImageTexture& texture) {
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Resets all three fixed-function matrices, ending in modelview mode.
void identityMatrices() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace

void loadSharedFirst() {
    Data_Interface& e = engine();
    e.colorProgram = new ShaderProgram();
    e.colorProgram->build("../shaders/common/v_fixed.cpp", "../shaders/common/f_fixed.cpp");
    e.textureProgram = new ShaderProgram();
    e.textureProgram->build("../shaders/common/v_fixed.cpp", "../shaders/common/f_fixedtexture.cpp");

    // NOTE: the show cannot run without its flow field; the loader stops it with a message.
    loadFlowField(e.flowField, "../newresources//velocity.dat", "../newresources/voronoimap.bin");

    e.loaderCallback = loadingScreenStep;
    loaderTexture.loadImage("..//newresources//theloader.jpg", true);
}

void loadSharedSecond() {
    Data_Interface& e = engine();
    // The walk cycle, read directly (no cache) at 1/100 of its file's size.
    for (int i = 1; i <= 56; ++i) {
        // The seed is reset before each mesh, so any use of rand inside the load starts from the
        // same state for every mesh.
        std::srand(42342);
        char path[64];
        // Files mesh.0001 to mesh.0056 fill slots 0 to 55.
        std::snprintf(path, sizeof path, "..//newresources//walkers2//mesh.%04d.objb", i);
        e.walkerMeshes[i - 1] = new TGObject();
        e.walkerMeshes[i - 1]->loadObjb(path, 0.01f, true);
    }
    e.pointCloud = new PointCloud();
    e.pointCloud->loadCompressed("..//newresources//2.ascbb");
    e.pointCloud->upload();
    e.skyboxTexture = new ImageTexture();
    e.skyboxTexture->loadImage("..//newresources//skybox.png", true);
    setRepeat(*e.skyboxTexture);
    e.marbleTexture = new ImageTexture();
    e.marbleTexture->loadImage("..//newresources//marble.jpg", false);
    setRepeat(*e.marbleTexture);
}

void loadingScreenStep(float weight) {
    Data_Interface& e = engine();
    VREngine2& display = *e.display;
    // The callback runs in the middle of a scene's load, so the default framebuffer, no program
    // and this window's context are restored first.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    SDL_GL_MakeCurrent(display.window, display.glContext);

    loadProgress = loading_arc::advance(loadProgress, weight);

    const RenderTarget& target = display.eyeTarget[0];
    glViewport(0, 0, static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height));
    const float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float f = loading_arc::fade(loadProgress);
    Mat4 mv = mat4Identity();
    // Scales the unit square to 0.3 and flips y, stretching it by the aspect ratio: at 1280x720
    // the y scale is about -0.533.
    mv[0] = 0.3f;
    mv[5] = -0.3f * aspect;
    mv[10] = 0.3f;
    const Mat4 local = mat4Identity();

    // The picture, tinted grey f.
    e.textureProgram->use();
    e.textureProgram->setMat4("MV", mv.m);
    e.textureProgram->setMat4("Local", local.m);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    identityMatrices();
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, loaderTexture.texture);
    // The fade value tints the picture from black up to its full colours.
    glColor3f(f, f, f);
    drawTexturedSquare(1.03f);

    // The progress arc around it.
    e.colorProgram->use();
    e.colorProgram->setMat4("MV", mv.m);
    e.colorProgram->setMat4("Local", local.m);
    const loading_arc::Arc arc = loading_arc::arc(loadProgress, f);
    // Each strip is a ring segment: for every direction index from first to first+count-1 it adds
    // an inner vertex at r1 and an outer one at r2, each in its own grey.
    for (const loading_arc::Strip& s : arc.strips) {
        glBegin(GL_QUAD_STRIP);
        for (int i = s.first; i < s.first + s.count; ++i) {
            const loading_arc::Direction d = loading_arc::direction(i);
            glColor3f(s.grey1, s.grey1, s.grey1);
            glVertex3f(d.x * s.r1, d.y * s.r1, 0.0f);
            glColor3f(s.grey2, s.grey2, s.grey2);
            glVertex3f(d.x * s.r2, d.y * s.r2, 0.0f);
        }
        glEnd();
    }
    e.colorProgram->unuse();

    // The hook runs before the swap, while the finished frame is still in the back buffer.
    if (loadingFrameHook != nullptr) loadingFrameHook();
    SDL_GL_SwapWindow(display.window);
}
