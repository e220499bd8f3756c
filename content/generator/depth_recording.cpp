// The depth-camera recording that opens the show: a person dancing in front of a back wall.
#include "generator/depth_recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <mutex>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "generator/catalogue.h"
#include "generator/image_io.h"
#include "generator/meshes/figure.h"
#include "generator/meshes/marble.h"
#include "generator/rng.h"

namespace content {

namespace {

using kit::Mat3;
using kit::Vec3;

// The camera: 58 degrees across, 1.2 m above the floor, looking level along +z. Its image
// size is set per frame (the small set renders at half size). The dancer is modelled in the
// carving kit's space: metres, y up from the floor, x and z as the camera's.
struct Lens {
    double focal, cx, cy;
};
const double kFloorY = -1200.0;        // millimetres, in the camera's frame
const float kEyeHeight = 1.2f;         // metres above the floor
const Vec3 kProjector(0.075f, kEyeHeight, 0.0f);   // the pattern projector beside the lens
const double kLoopSeconds = (kDepthLast - kDepthFirst + 1) / 18.0;

// [SECTION] The dancer

// The dancer's pose at time t (seconds into the loop). Every motion is a sine with a whole
// number of cycles per loop, so the recording loops without a jump. She crosses the room,
// turns, steps on the beat and throws up both arms now and then, 2.15 to 2.55 m away.
kit::Pose dancePose(double t, Vec3& place, double& hairSwing) {
    const double th = 6.283185307179586 * t / kLoopSeconds;
    const double beat = std::sin(52.0 * th);   // about 2 beats per second
    place = Vec3(static_cast<float>(0.48 * std::sin(th) + 0.16 * std::sin(3.0 * th + 1.0)), 0.0f,
                 static_cast<float>(2.35 + 0.2 * std::sin(2.0 * th + 0.5)));
    kit::Pose p;
    p.yaw = static_cast<float>(kit::kPi + 0.45 * std::sin(2.0 * th + 0.3) + 0.15 * std::sin(7.0 * th));
    p.lean = static_cast<float>(0.05 * std::sin(4.0 * th) + 0.03 * std::sin(26.0 * th));
    p.sideBend = static_cast<float>(0.08 * std::sin(4.0 * th + 1.0) + 0.04 * beat);
    p.twist = static_cast<float>(0.25 * std::sin(2.0 * th + 1.3) + 0.08 * std::sin(26.0 * th));
    p.headYaw = static_cast<float>(0.3 * std::sin(3.0 * th + 0.4));
    p.headPitch = static_cast<float>(0.08 * std::sin(5.0 * th) - 0.05);
    const double raise = std::pow(std::max(0.0, std::sin(3.0 * th + 2.0)), 4.0);   // both arms up now and then
    for (int side = 0; side < 2; ++side) {
        const double ph = side == kit::kLeft ? 0.0 : 1.9;
        const double lift = 0.35 + 1.0 * (0.5 + 0.5 * std::sin(5.0 * th + ph)) + 0.2 * std::sin(26.0 * th + ph) + 1.3 * raise;
        p.shoulderOut[side] = static_cast<float>(0.15 + 0.75 * lift);
        p.shoulderFlex[side] = static_cast<float>(0.5 * std::sin(4.0 * th + 2.0 * ph) + 0.35 * lift);
        p.elbow[side] = static_cast<float>(0.3 + 0.9 * (0.5 + 0.5 * std::sin(7.0 * th + 2.0 * ph)) + 0.2 * std::sin(52.0 * th + ph));
        const double step = side == kit::kLeft ? 0.0 : 3.14159;
        const double swing = 0.22 * std::sin(26.0 * th + step);
        p.hipFlex[side] = static_cast<float>(swing);
        p.hipOut[side] = 0.06f;
        p.knee[side] = static_cast<float>(0.12 + 0.3 * (0.5 + 0.5 * std::sin(26.0 * th + step + 1.0)));
        p.ankle[side] = static_cast<float>(0.1 * std::sin(26.0 * th + step + 2.0));
    }
    // Her hair lags the turn of her body: it swings out against the way she turns.
    hairSwing = -std::cos(2.0 * th + 0.3);
    return p;
}

// The hand's fingers and thumb, fanned from the palm along the forearm's direction.
void addFingers(kit::Shape& s, const kit::Joints& j, int side, const Vec3& skin) {
    const Vec3 fore = kit::normalize(j.hand[side] - j.wrist[side]);
    const Vec3 across = kit::normalize(kit::cross(fore, j.torso * Vec3(0, 0, 1)));
    const Vec3 palm = j.wrist[side] + fore * 0.085f;
    for (int f = 0; f < 4; ++f) {
        const float spread = (static_cast<float>(f) - 1.5f) * 0.017f;
        const Vec3 base = palm + across * spread;
        const Vec3 dir = kit::normalize(fore + across * (spread * 3.0f));
        const float len = f == 1 || f == 2 ? 0.085f : 0.07f;
        s.capsule(base, base + dir * len, 0.0095f, 0.0075f).colour(skin).blend(0.008f);
    }
    const Vec3 thumbBase = j.wrist[side] + fore * 0.035f - across * 0.03f;
    s.capsule(thumbBase, thumbBase + kit::normalize(fore - across * 0.8f) * 0.06f, 0.011f, 0.009f).colour(skin).blend(0.01f);
}

// The dancer as a carved figure: the kit's body with its modelling, a carved face, her hair
// in a knot with a tail that swings, hands with fingers, a fitted top with fine folds and a
// skirt to the knee in deep folds that flare with her steps.
kit::Shape dancerShape(double t) {
    Vec3 place;
    double hairSwing = 0.0;
    kit::Pose pose = dancePose(t, place, hairSwing);
    pose.rootOffset = place;
    kit::Build b;
    b.height = 1.7f;
    b.bulk = 0.92f;
    b.hips = 1.06f;
    b.bareHead = true;
    const kit::Joints j = kit::solvePose(pose, b);
    const float u = b.height / 1.75f;
    kit::Shape s;
    kit::addFigure(s, j, b);
    kit::addMarbleBody(s, j, u, true, b.top);
    for (int side = 0; side < 2; ++side) addFingers(s, j, side, b.skin);
    s.capsule(j.neck + j.torso * Vec3(0, -0.02f * u, 0), j.head + j.headRot * Vec3(0, -0.05f * u, -0.02f * u), 0.05f * u, 0.042f * u)
        .colour(b.skin).blend(0.03f * u);
    kit::MarbleHead head;
    head.hair = kit::Coiffure::Waves;
    head.seed = 0xDA7CE;
    kit::addMarbleHead(s, j.head, j.headRot, u, head);
    // A tail of hair from the knot, swinging out against her turns.
    const Vec3 nape = j.head + j.headRot * Vec3(0, -0.04f * u, -0.1f * u);
    const Vec3 sway = j.torso * Vec3(static_cast<float>(std::clamp(hairSwing, -1.0, 1.0)) * 0.12f, 0, -0.05f);
    s.capsule(nape, nape + Vec3(0, -0.16f, 0) + sway * 0.6f, 0.035f, 0.03f).colour(b.hair).blend(0.02f);
    s.capsule(nape + Vec3(0, -0.16f, 0) + sway * 0.6f, nape + Vec3(0, -0.3f, 0) + sway, 0.03f, 0.018f).colour(b.hair).blend(0.02f);
    // The top: fine folds from the bust to the waist.
    const kit::Mat3& T = j.torso;
    kit::Drape top;
    top.top = j.chest + T * Vec3(0, 0.06f, 0.0f);
    top.bottom = j.pelvis + T * Vec3(0, 0.08f, 0.0f);
    top.rTop = 0.155f * b.bulk, top.rBottom = 0.13f * b.bulk, top.depth = 0.72f;
    top.ampTop = 0.004f, top.ampBottom = 0.008f, top.folds = 14, top.sway = 0.4f;
    kit::addDrape(s, top).colour(b.top).blend(0.025f);
    // The skirt, flaring with the step.
    const Vec3 knees = (j.knee[0] + j.knee[1]) * 0.5f;
    kit::Drape skirt;
    skirt.top = j.pelvis + T * Vec3(0, 0.07f, 0);
    skirt.bottom = knees + Vec3(0, -0.06f, 0);
    skirt.rTop = 0.145f, skirt.rBottom = std::max(0.23f, kit::length(j.knee[0] - j.knee[1]) * 0.5f + 0.12f), skirt.depth = 0.8f;
    skirt.ampTop = 0.006f, skirt.ampBottom = 0.03f, skirt.folds = 18;
    skirt.sway = static_cast<float>(0.8 + 0.4 * std::sin(6.283185307179586 * t / kLoopSeconds * 26.0));
    skirt.phase = static_cast<float>(0.3 * std::sin(6.283185307179586 * t / kLoopSeconds * 2.0));
    kit::addDrape(s, skirt).colour(b.bottom).blend(0.03f);
    return s;
}

// [SECTION] The camera

// Ray through pixel (x, y), in the kit's space (unit length).
Vec3 pixelRay(double x, double y, const Lens& lens) {
    return kit::normalize(Vec3(static_cast<float>((x - lens.cx) / lens.focal), static_cast<float>(-(y - lens.cy) / lens.focal), 1.0f));
}

// The pixel rectangle each primitive can touch (its box seen from the camera, widened by the
// projector's parallax), so a pixel evaluates only the primitives that can reach it.
struct Rect {
    int x0, y0, x1, y1;
};
std::vector<Rect> primRects(const kit::Shape& s, const Lens& lens) {
    std::vector<Rect> rects;
    const double parallax = lens.focal * 0.075 / 1.5 + 2.0;
    for (const kit::Prim& p : s.prims()) {
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (int c = 0; c < 8; ++c) {
            const Vec3 q((c & 1) ? p.hi.x : p.lo.x, (c & 2) ? p.hi.y : p.lo.y, (c & 4) ? p.hi.z : p.lo.z);
            const double z = std::max(static_cast<double>(q.z), 0.3);
            const double px = lens.cx + lens.focal * q.x / z, py = lens.cy - lens.focal * (q.y - kEyeHeight) / z;
            minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
        rects.push_back({static_cast<int>(std::floor(minX - parallax)), static_cast<int>(std::floor(minY - 2.0)),
                         static_cast<int>(std::ceil(maxX + parallax)), static_cast<int>(std::ceil(maxY + 2.0))});
    }
    return rects;
}

// Distance along the ray (o, d) to the figure's surface, or -1: sphere tracing through the
// listed primitives between tNear and tFar.
float traceFigure(const kit::Shape& s, const int* list, int n, const Vec3& o, const Vec3& d, float tNear, float tFar) {
    if (n == 0) return -1.0f;
    float t = tNear;
    for (int step = 0; step < 140 && t < tFar; ++step) {
        const float dist = kit::evalList(s.prims(), list, n, o + d * t, nullptr);
        if (dist < 0.0006f) return t;
        t += std::max(dist * 0.8f, 0.0008f);
    }
    return -1.0f;
}

// Where on the figure's joints a surface point rides: the nearest limb or body primitive
// (not the cloth or the carving), and how far along it. Its motion is that of its ends.
Vec3 primMotion(const kit::Prim& now, const kit::Prim& before, const kit::Prim& after, const Vec3& p) {
    if (now.kind == kit::PrimKind::Capsule) {
        const Vec3 ab = now.b - now.a;
        const float l2 = kit::dot(ab, ab);
        const float f = l2 > 0 ? kit::clampf(kit::dot(p - now.a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        return kit::lerp(after.a - before.a, after.b - before.b, f);
    }
    return after.a - before.a;
}

// The room: a back wall turned a little, the floor, and a low cabinet against the wall
// (millimetres, the camera's frame).
double hitRoom(const Vec3& dir) {
    const double dx = dir.x, dy = dir.y, dz = dir.z;
    double best = 1e9;
    const double nx = std::sin(0.1), nz = -std::cos(0.1);
    const double dn = dx * nx + dz * nz;
    if (dn < 0.0) best = std::min(best, (3300.0 * nz) / dn);
    if (dy < 0.0) best = std::min(best, kFloorY / dy);
    // Cabinet: an axis-aligned box (slab test).
    const double lo[3] = {-1750, kFloorY, 2750}, hi[3] = {-950, kFloorY + 720, 3300}, ds[3] = {dx, dy, dz};
    double t0 = 0.0, t1 = 1e9;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(ds[k]) < 1e-12) {
            if (0.0 < lo[k] || 0.0 > hi[k]) return best;
            continue;
        }
        double a = lo[k] / ds[k], b = hi[k] / ds[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 <= t1 && t0 > 0.0) best = std::min(best, t0);
    return best;
}

uchar signalByte(double value) { return static_cast<uchar>(std::clamp(std::lround(128.0 + 128.0 * value), 0L, 255L)); }

// Ray (o, d) against a box: the distances in and out, false if it misses.
bool rayBox(const Vec3& o, const Vec3& d, const Vec3& lo, const Vec3& hi, float& tIn, float& tOut) {
    tIn = 0.0f, tOut = 1e9f;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < 1e-9f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return false;
            continue;
        }
        float a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        tIn = std::max(tIn, a), tOut = std::min(tOut, b);
    }
    return tIn <= tOut;
}

}  // namespace

DepthFrame renderDepthFrame(int number, int width) {
    const int index = number - kDepthFirst;
    const double t = index / 18.0;
    const int w = width, h = width * 3 / 4;
    const Lens lens{285.0 * width / kDepthWidth, (w - 1) * 0.5, (h - 1) * 0.5};
    const kit::Shape body = dancerShape(t);
    const kit::Shape before = dancerShape(t - 0.5 / 18.0), after = dancerShape(t + 0.5 / 18.0);
    const std::vector<kit::Prim>& prims = body.prims();
    const std::vector<Rect> rects = primRects(body, lens);
    Vec3 lo, hi;
    body.addBounds(lo, hi);
    lo = lo - Vec3(0.03f, 0.03f, 0.03f), hi = hi + Vec3(0.03f, 0.03f, 0.03f);
    Rng rng(static_cast<uint64_t>(number) * 7919u + 17u);

    std::vector<int> depth(static_cast<size_t>(w) * h, 0);
    cv::Mat signal(h, w, CV_8UC3, cv::Scalar(128, 128, 0));
    std::vector<int> list;
    list.reserve(prims.size());
    // Scan-line noise: the pattern's decoding drifts a little from row to row.
    std::vector<double> rowDrift(static_cast<size_t>(h));
    for (double& r : rowDrift) r = rng.uniform() + rng.uniform() - 1.0;
    const Vec3 eye(0.0f, kEyeHeight, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vec3 d = pixelRay(x, y, lens);
            list.clear();
            for (size_t k = 0; k < prims.size(); ++k) {
                const Rect& r = rects[k];
                if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) list.push_back(static_cast<int>(k));
            }
            float hit = -1.0f;
            float tIn = 0.0f, tOut = 0.0f;
            if (!list.empty() && rayBox(eye, d, lo, hi, tIn, tOut)) hit = traceFigure(body, list.data(), static_cast<int>(list.size()), eye, d, tIn, tOut);
            double mmAlong;
            if (hit > 0.0f) {
                mmAlong = hit * 1000.0;
            } else {
                mmAlong = hitRoom(d);
                // The projector's shadow: background the pattern cannot reach reads as no depth.
                const Vec3 p = eye + d * static_cast<float>(mmAlong / 1000.0);
                const Vec3 toP = p - kProjector;
                const float len = kit::length(toP);
                const Vec3 pd = toP / len;
                float sIn = 0.0f, sOut = 0.0f;
                if (!list.empty() && rayBox(kProjector, pd, lo, hi, sIn, sOut)) {
                    std::vector<int>& all = list;   // the rect lists already allow for the parallax
                    const float th = traceFigure(body, all.data(), static_cast<int>(all.size()), kProjector, pd, sIn, std::min(sOut, len - 0.01f));
                    if (th > 0.0f) continue;   // no reading
                }
            }
            const double z = mmAlong * d.z;
            if (z > 8000.0) continue;
            // Noise grows with the square of the distance, as with a structured-light camera;
            // part of it runs along the scan line.
            const double noise = ((rng.uniform() + rng.uniform() + rng.uniform() - 1.5) * 1.2e-6 + rowDrift[y] * 1.1e-6) * z * z;
            depth[static_cast<size_t>(y) * w + x] = static_cast<int>(std::clamp(std::lround(z + noise), 0L, 65535L));
            if (hit > 0.0f) {
                // The image motion of what the pixel shows: the nearest joint primitive's.
                const Vec3 p = eye + d * hit;
                int best = -1;
                float bestDist = 1e9f;
                for (int k : list) {
                    const kit::Prim& pr = prims[k];
                    if (pr.op != kit::Op::Add || pr.kind == kit::PrimKind::Custom) continue;
                    const float dist = pr.distance(p);
                    if (dist < bestDist) bestDist = dist, best = k;
                }
                if (best >= 0) {
                    const Vec3 v = primMotion(prims[best], before.prims()[best], after.prims()[best], p) * 1000.0f;   // mm a frame
                    const Vec3 q = p - eye;
                    const double pz = q.z * 1000.0, px = q.x * 1000.0, py = q.y * 1000.0;
                    const double du = lens.focal * (v.x * pz - px * v.z) / (pz * pz);
                    const double dv = -lens.focal * (v.y * pz - py * v.z) / (pz * pz);
                    signal.at<cv::Vec3b>(y, x) = cv::Vec3b(signalByte(du / 8.0), signalByte(dv / 8.0), 0);
                }
            }
        }
    // Where the depth jumps, the camera loses about half the pixels on either side of the edge.
    std::vector<int> kept = depth;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const int c = depth[static_cast<size_t>(y) * w + x];
            if (c == 0) continue;
            int jump = 0;
            for (const int n : {depth[static_cast<size_t>(y) * w + x - 1], depth[static_cast<size_t>(y) * w + x + 1],
                                depth[static_cast<size_t>(y - 1) * w + x], depth[static_cast<size_t>(y + 1) * w + x]})
                if (n != 0) jump = std::max(jump, std::abs(n - c));
            if (jump > 90 && rng.uniform() < 0.5) kept[static_cast<size_t>(y) * w + x] = 0;
        }
    DepthFrame f{cv::Mat(h, w, CV_8UC3, cv::Scalar(0, 0, 0)), signal};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int mm = kept[static_cast<size_t>(y) * w + x];
            f.depth.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>(mm & 255), static_cast<uchar>(mm >> 8), 0);
            if (mm == 0) f.signal.at<cv::Vec3b>(y, x) = cv::Vec3b(128, 128, 0);
        }
    return f;
}

namespace {

// The depth file and the signal file of a frame come from one rendering: the first of the
// two assets to ask renders it, the second takes it (the assets may run on two threads).
DepthFrame sharedDepthFrame(int number, int width) {
    static std::mutex mutex;
    static std::map<std::pair<int, int>, std::pair<DepthFrame, int>> frames;
    const std::pair<int, int> key(number, width);
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = frames.find(key);
        if (it != frames.end()) {
            DepthFrame f = it->second.first;
            if (++it->second.second >= 2) frames.erase(it);
            return f;
        }
    }
    DepthFrame f = renderDepthFrame(number, width);
    std::lock_guard<std::mutex> lock(mutex);
    auto it = frames.find(key);
    if (it == frames.end()) frames.emplace(key, std::make_pair(f, 1));
    else if (++it->second.second >= 2) frames.erase(it);
    return f;
}

std::string frameName(const char* prefix, int n) {
    char name[64];
    std::snprintf(name, sizeof name, "newresources/3/%s%05d.tiff", prefix, n);
    return name;
}

// A strip of eight frames across the recording: depth (near bright, far dark, no reading
// red) above, the motion signal below.
void previewDepthStrip(const Context& ctx, const std::string&) {
    const int frames = 8;
    cv::Mat strip(kDepthHeight * 2, kDepthWidth * frames, CV_8UC3, cv::Scalar(0, 0, 0));
    for (int k = 0; k < frames; ++k) {
        const DepthFrame f = renderDepthFrame(kDepthFirst + k * (kDepthLast - kDepthFirst) / (frames - 1));
        for (int y = 0; y < kDepthHeight; ++y)
            for (int x = 0; x < kDepthWidth; ++x) {
                const int mm = depthMillimetres(f.depth, x, y);
                const uchar g = static_cast<uchar>(std::clamp((4000 - mm) * 255 / 2500, 0, 255));
                strip.at<cv::Vec3b>(y, k * kDepthWidth + x) = mm == 0 ? cv::Vec3b(0, 0, 160) : cv::Vec3b(g, g, g);
                const cv::Vec3b s = f.signal.at<cv::Vec3b>(y, x);
                strip.at<cv::Vec3b>(kDepthHeight + y, k * kDepthWidth + x) = cv::Vec3b(64, s[1], s[0]);
            }
    }
    writePreview(ctx, "depth_strip.png", strip);
}

// The recording: frames 175 to 639, each a depth file and its motion-signal twin. The dancer
// crosses the room, turns, dances and throws up both arms now and then, 2.15 to 2.55 m from
// the camera; the wall stands 3.3 m away.
CONTENT_ASSETS(depthRecording) {
    for (int n = kDepthFirst; n <= kDepthLast; ++n) {
        addAsset({frameName("D_", n), 2, 0.02,
                  [n](const Context& ctx, const std::string& tmp) {
                      writeImage(sharedDepthFrame(n, ctx.small ? kDepthWidth / 2 : kDepthWidth).depth, ".tiff", tmp);
                  },
                  n == kDepthFirst ? previewDepthStrip : std::function<void(const Context&, const std::string&)>()});
        addAsset({frameName("Dv", n), 2, 0.02,
                  [n](const Context& ctx, const std::string& tmp) {
                      writeImage(sharedDepthFrame(n, ctx.small ? kDepthWidth / 2 : kDepthWidth).signal, ".tiff", tmp);
                  },
                  nullptr});
    }
}

}  // namespace
}  // namespace content
