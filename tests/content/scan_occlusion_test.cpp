// The occlusion term after it is calmed over each surface: even where the geometry is even,
// dark where the geometry shuts the sky out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "generator/cloud_file.h"
#include "generator/scan.h"

namespace {

using content::P3;
using content::ScanBuilder;
using content::ScanPoint;

// Ground 40 m square; a roof 2.5 m up over (0, 0); two walls 4 m high meeting in a corner at
// (10, 10) (one along x at z = 10, one along z at x = 10), their faces towards the origin.
std::vector<ScanPoint> yard() {
    ScanBuilder s(5, 60.0f);
    s.quad({-20, 0, -20}, {0, 0, 40}, {40, 0, 0});
    s.quad({-3, 2.5f, -3}, {0, 0, 6}, {6, 0, 0});
    s.quad({-3, 2.45f, 3}, {0, 0, -6}, {6, 0, 0});
    s.box({4, 0, 10}, {10.3f, 4, 10.3f});
    s.box({10, 0, 4}, {10.3f, 4, 10});
    return s.points();
}

// The mean of a value over a region, and how much neighbours (points under 15 cm apart)
// differ in it: chance, not the slow change over the region.
struct Stats {
    double mean = 0, jitter = 0;
    int n = 0;
};

Stats over(const std::vector<ScanPoint>& pts, const std::vector<float>& v, const std::function<bool(P3, P3)>& in) {
    Stats s;
    for (size_t i = 0; i < pts.size(); ++i)
        if (in(pts[i].p, pts[i].n)) s.mean += v[i], ++s.n;
    if (s.n == 0) return s;
    s.mean /= s.n;
    std::vector<size_t> inside;
    for (size_t i = 0; i < pts.size(); ++i)
        if (in(pts[i].p, pts[i].n)) inside.push_back(i);
    int pairs = 0;
    for (size_t a = 0; a < inside.size(); ++a)
        for (size_t b = a + 1; b < inside.size(); ++b) {
            const P3 d = pts[inside[a]].p - pts[inside[b]].p;
            if (content::dot(d, d) > 0.15f * 0.15f) continue;
            s.jitter += std::fabs(v[inside[a]] - v[inside[b]]);
            ++pairs;
        }
    s.jitter = pairs ? s.jitter / pairs : 0.0;
    return s;
}

bool onGround(P3 p, P3 n) { return std::fabs(p.y) < 0.1f && n.y > 0.9f; }

TEST(SmoothOverSurface, EvenWhereTheGeometryIsEvenDarkWhereItShutsTheSkyOut) {
    const std::vector<ScanPoint> pts = yard();
    const std::vector<float> raw = content::skyVisibility(pts, 0.4f, 15.0f);
    const std::vector<float> calm = content::smoothOverSurface(pts, raw, 0.5f);
    ASSERT_EQ(calm.size(), pts.size());
    // Each region's mean after smoothing, and whether neighbours there differ at most half as
    // much as before (open ground sees the whole sky either way).
    const struct {
        const char* what;
        std::function<bool(P3, P3)> in;
        double meanAtLeast, meanAtMost;
        bool calmer;
    } cases[] = {
        {"open ground", [](P3 p, P3 n) { return onGround(p, n) && std::fabs(p.x + 12) < 2 && std::fabs(p.z + 12) < 2; },
         0.95, 1.0, false},
        {"open wall face", [](P3 p, P3 n) { return n.z < -0.9f && std::fabs(p.z - 10) < 0.1f && p.x < 8 && p.y > 2; },
         0.4, 0.6, true},
        {"under the roof", [](P3 p, P3 n) { return onGround(p, n) && std::fabs(p.x) < 1 && std::fabs(p.z) < 1; },
         0.0, 0.3, true},
        {"in the corner", [](P3 p, P3 n) { return onGround(p, n) && p.x > 9.2f && p.x < 10 && p.z > 9.2f && p.z < 10; },
         0.0, 0.35, true},
    };
    for (const auto& c : cases) {
        const Stats before = over(pts, raw, c.in), after = over(pts, calm, c.in);
        ASSERT_GT(after.n, 20) << c.what;
        EXPECT_GE(after.mean, c.meanAtLeast) << c.what;
        EXPECT_LE(after.mean, c.meanAtMost) << c.what;
        EXPECT_NEAR(after.mean, before.mean, 0.05) << c.what;
        EXPECT_LE(after.jitter, c.calmer ? 0.5 * before.jitter : 0.001) << c.what;
    }
}

// A seat 0.45 m above the ground, facing up like it, does not lighten the ground under it.
TEST(SmoothOverSurface, KeepsParallelFacesApart) {
    std::vector<ScanPoint> pts;
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 20; ++k) {
            const float x = 0.05f * static_cast<float>(i), z = 0.05f * static_cast<float>(k);
            pts.push_back({{x, 0.0f, z}, {0, 1, 0}});
            pts.push_back({{x, 0.45f, z}, {0, 1, 0}});
        }
    std::vector<float> v(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) v[i] = pts[i].p.y > 0.2f ? 1.0f : 0.1f;
    const std::vector<float> calm = content::smoothOverSurface(pts, v, 0.5f);
    for (size_t i = 0; i < pts.size(); ++i) ASSERT_NEAR(calm[i], v[i], 1e-5f) << i;
}

// The record's fourth value still reads as the occlusion term, and its low bits give the
// spacing back to within one step of the code (2^(1/8), 9 %); spacings beyond the code's
// range are clamped to its ends.
TEST(PackOcclusionAndSpacing, ReadsBackBoth) {
    const struct {
        float visibility, spacing, spacingBack;
    } cases[] = {
        {0.0f, 0.005f, 0.005f}, {1.0f, 0.08f, 0.08f}, {0.5f, 0.3f, 0.3f}, {0.25f, 0.001f, 0.005f}, {0.75f, 5.0f, 1.16f},
    };
    for (const auto& c : cases) {
        const uint16_t q = content::packOcclusionAndSpacing(c.visibility, c.spacing);
        EXPECT_NEAR(q / 65535.0 * 10.0, 10.0 * c.visibility, 0.015) << c.visibility << " " << c.spacing;
        EXPECT_NEAR(content::unpackSpacing(q) / c.spacingBack, 1.0, 0.05) << c.visibility << " " << c.spacing;
    }
}

}  // namespace
