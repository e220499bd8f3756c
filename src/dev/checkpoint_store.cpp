/*
 * Copies a slot's compute-particle GPU state into memory and back, and keeps these checkpoints in
 * one list under a byte budget. save reads each system's three storage buffers and two images into
 * blobs, five per system in a fixed order. It also stores every scene's clock and the scene's
 * hooked state. restore writes the blobs back in that same order. nearest and startOf scan the
 * list linearly. used_ is kept equal to the sum of bytes() over the stored checkpoints by
 * adjusting it on every append and erase. save and restore need a current GL context.
 */
#include "dev/checkpoint_store.h"

#include <GL/glew.h>

#include <algorithm>

#include "gpu/compute_particle_system.h"
#include "gpu/particle_owners.h"
#include "show/part.h"
#include "show/scene_state_hooks.h"

namespace dev {

namespace {

// The count is 16 bytes per grid cell, so a 256 x 256 system gives 1,048,576 bytes. It is 0 when
// either size is not positive, which the readers treat as nothing to copy.
int64_t gridBytes(const ComputeParticleSystem& s) {
    return s.width > 0 && s.height > 0 ? int64_t{s.width} * int64_t{s.height} * 16 : 0;
}

// The resize comes before the early return, so a system whose buffer is 0 still gets a blob of
// `bytes` zero bytes, and that blob counts toward the checkpoint's size.
void readBuffer(GLuint buffer, int64_t bytes, std::vector<uint8_t>& out) {
    out.resize(static_cast<size_t>(bytes));
    if (buffer == 0 || bytes == 0) return;
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
    glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, bytes, out.data());
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
}

// Skips a buffer of 0 or an empty blob. Otherwise it overwrites the buffer from offset 0 with the
// blob's bytes, so the buffer must be at least the blob's size.
void writeBuffer(GLuint buffer, const std::vector<uint8_t>& in) {
    if (buffer == 0 || in.empty()) return;
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
    glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(in.size()), in.data());
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
}

// The images are RGBA32F, width x height, 16 bytes a texel like the buffers.
void readImage(GLuint image, int64_t bytes, std::vector<uint8_t>& out) {
    // A system that does not make this image keeps an empty blob, not a zeroed copy of it.
    out.clear();
    if (image == 0 || bytes == 0) return;
    out.resize(static_cast<size_t>(bytes));
    // A pack alignment of 1 means rows are read without padding, so the data fills exactly width x
    // height x 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTextureImage(image, 0, GL_RGBA, GL_FLOAT, static_cast<GLsizei>(bytes), out.data());
}

// Uploads the whole level-0 image from the blob. An empty blob, from an image that did not exist
// at save time, leaves the texture unchanged.
void writeImage(GLuint image, int32_t w, int32_t h, const std::vector<uint8_t>& in) {
    if (image == 0 || in.empty()) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTextureSubImage2D(image, 0, 0, 0, w, h, GL_RGBA, GL_FLOAT, in.data());
}

}  // namespace

// This is the size counted against the budget: the struct itself plus the size() of each blob and
// of the scene state.
size_t Checkpoint::bytes() const {
    size_t n = sizeof(Checkpoint);
    for (const std::vector<uint8_t>& b : blobs) n += b.size();
    return n + sceneState.size();
}

// The figure comes from the systems' current sizes: three grids for the buffers, plus one grid per
// image that exists. For example, one 256 x 256 system with only image0 gives 4 x 1,048,576 bytes
// plus sizeof(Checkpoint). Scene-state bytes are not included, so a stored checkpoint's bytes()
// can be larger.
int64_t checkpointBytes(int slot) {
    int64_t n = static_cast<int64_t>(sizeof(Checkpoint));
    for (const ComputeParticleSystem* s : particle_owners::systemsOf(slot)) {
        const int images = (s->image0 != 0 ? 1 : 0) + (s->image2 != 0 ? 1 : 0);
        n += (3 + images) * gridBytes(*s);
    }
    return n;
}

// The budget check and eviction run before any GPU readback, so a refused save reads nothing. A
// start checkpoint skips the check and is always appended, which can push used_ above budget_.
bool CheckpointStore::save(Part* const scenes[], int slot, int frame, double demoTime, bool start) {
    const int64_t need = checkpointBytes(slot);
    if (!start) {
        // Only checkpoints that are not a scene's start can make room; when even dropping all
        // of them would not, the new one is refused and the others stay.
        int64_t starts = 0;
        for (const Checkpoint& c : points_)
            if (c.start) starts += static_cast<int64_t>(c.bytes());
        if (starts + need > budget_) return false;
        // Room for it: the oldest checkpoints that are not a scene's start go first.
        while (used_ + need > budget_) {
            // points_ is in insertion order, so the first entry that is not a start is the oldest
            // evictable one, whatever its slot.
            auto oldest = std::find_if(points_.begin(), points_.end(), [](const Checkpoint& c) { return !c.start; });
            if (oldest == points_.end()) return false;
            used_ -= static_cast<int64_t>(oldest->bytes());
            points_.erase(oldest);
        }
    }
    Checkpoint c;
    c.slot = slot;
    c.frame = frame;
    c.demoTime = demoTime;
    c.start = start;
    // Every scene's clock is saved, not only this slot's, so a restore puts all scene clocks back
    // to this moment.
    for (int s = 0; s < scene_table::kSlots; ++s) {
        if (scenes[s] != nullptr) c.clocks[s] = fixed_step::save(*scenes[s]);
    }
    // Makes earlier shader writes to buffers and textures visible to the readbacks below.
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT | GL_TEXTURE_UPDATE_BARRIER_BIT);
    for (const ComputeParticleSystem* s : particle_owners::systemsOf(slot)) {
        const int64_t bytes = gridBytes(*s);
        // The order here (buffer0, buffer1, buffer2, image0, image2) is the order restore consumes
        // the blobs in.
        const GLuint buffers[] = {s->buffer0, s->buffer1, s->buffer2};
        for (GLuint b : buffers) {
            c.blobs.emplace_back();
            readBuffer(b, bytes, c.blobs.back());
        }
        const GLuint images[] = {s->image0, s->image2};
        for (GLuint i : images) {
            c.blobs.emplace_back();
            readImage(i, bytes, c.blobs.back());
        }
    }
    if (scenes[slot] != nullptr) c.sceneState = scene_state_hooks::save(scenes[slot]);
    // bytes() includes the scene state, so used_ grows by more than `need` when the hooks saved
    // anything.
    used_ += static_cast<int64_t>(c.bytes());
    points_.push_back(std::move(c));
    return true;
}

// Start checkpoints are skipped, so the result always carries clocks. On equal frames, the earlier
// stored checkpoint is kept.
const Checkpoint* CheckpointStore::nearest(int slot, int frame) const {
    const Checkpoint* best = nullptr;
    for (const Checkpoint& c : points_) {
        if (c.slot != slot || c.start || c.frame > frame) continue;
        if (best == nullptr || c.frame > best->frame) best = &c;
    }
    return best;
}

// Returns the first start checkpoint stored for the slot. A later start save for the same slot is
// appended but never returned here.
const Checkpoint* CheckpointStore::startOf(int slot) const {
    for (const Checkpoint& c : points_)
        if (c.slot == slot && c.start) return &c;
    return nullptr;
}

void CheckpointStore::restore(Part* const scenes[], const Checkpoint& c) const {
    if (!c.start) {
        for (int s = 0; s < scene_table::kSlots; ++s) {
            if (scenes[s] != nullptr) fixed_step::restore(*scenes[s], c.clocks[s]);
        }
    }
    size_t blob = 0;
    for (const ComputeParticleSystem* s : particle_owners::systemsOf(c.slot)) {
        // Stops once fewer than five blobs remain, for example when the slot now has more systems
        // than when the checkpoint was taken.
        if (blob + 5 > c.blobs.size()) break;
        writeBuffer(s->buffer0, c.blobs[blob++]);
        writeBuffer(s->buffer1, c.blobs[blob++]);
        writeBuffer(s->buffer2, c.blobs[blob++]);
        writeImage(s->image0, s->width, s->height, c.blobs[blob++]);
        writeImage(s->image2, s->width, s->height, c.blobs[blob++]);
    }
    // Makes the uploaded data visible to later storage-buffer, image and texture reads by shaders.
    glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_SHADER_IMAGE_ACCESS_BARRIER_BIT | GL_TEXTURE_FETCH_BARRIER_BIT);
    if (scenes[c.slot] != nullptr) scene_state_hooks::restore(scenes[c.slot], c.sceneState);
}

}  // namespace dev
