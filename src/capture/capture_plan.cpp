#include "capture/capture_plan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "show/scene_table.h"

namespace capture_plan {

namespace {

// The first frame at or after demo time t: ceil(t x fps), and at most `limit` (a time far
// beyond the show would not fit an int). A frame's time written to the millisecond, as the
// logs print it, or to the microsecond, is that frame, whichever way it was rounded: the
// rounding (up to half a millisecond) is forgiven, up to a quarter of a frame.
int frameAt(double t, double fps, int limit) {
    const double hair = std::min(0.5e-3 * fps, 0.25) + 1e-6;
    const double frame = std::ceil(t * fps - hair);
    if (!(frame < static_cast<double>(limit))) return limit;
    return frame > 0.0 ? static_cast<int>(frame) : 0;
}

}  // namespace

std::vector<int> selectFrames(const CaptureOptions& o, const fixed_step::Timeline& timeline, std::string& error) {
    std::vector<int> frames;
    const int available = timeline.frameCount();
    if (o.perScene > 0) {
        // From the middle of each scene: its subject is formed there, so the cost is typical.
        for (const fixed_step::Span& s : fixed_step::spans(timeline)) {
            const int start = s.first + (s.end - s.first) / 2;
            for (int f = start; f < std::min(s.end, start + o.perScene); ++f) frames.push_back(f);
        }
    } else if (o.cuts > 0) {
        const std::vector<fixed_step::Span> all = fixed_step::spans(timeline);
        for (size_t k = 1; k < all.size(); ++k) {
            const int cut = all[k].first;
            const int first = std::max({all[k - 1].first, cut - o.cuts, frames.empty() ? 0 : frames.back() + 1});
            for (int f = first; f < std::min(all[k].end, cut + o.cuts); ++f) frames.push_back(f);
        }
    } else {
        int first = frameAt(o.from, o.fps, available);
        int end = o.to < 0.0 ? available : frameAt(o.to, o.fps, available);
        if (!o.scene.empty()) {
            // The scene's span, within --from and --to when they are given.
            const int slot = scene_table::slotOf(o.scene);
            int spanFirst = 0;
            int spanEnd = 0;
            for (const fixed_step::Span& s : fixed_step::spans(timeline)) {
                if (s.slot == slot) {
                    spanFirst = s.first;
                    spanEnd = s.end;
                }
            }
            first = std::max(first, spanFirst);
            end = std::min(end, spanEnd);
        }
        // A step longer than the show takes the first frame alone.
        const double step = std::min(o.every * o.fps, static_cast<double>(available) + 1.0);
        const int stride = o.every > 0.0 ? std::max(1, static_cast<int>(std::lround(step))) : 1;
        for (int f = first; f < end; f += stride) frames.push_back(f);
    }
    if (o.frames > 0 && static_cast<int>(frames.size()) > o.frames) frames.resize(static_cast<size_t>(o.frames));
    if (frames.empty()) {
        error = "capture: the options select no frame (the show has " + std::to_string(available) + " frames at " +
                std::to_string(o.fps) + " fps";
        error += timeline.endFrame < 0 ? ", and did not end within the planning limit)" : ")";
    }
    return frames;
}

}  // namespace capture_plan
