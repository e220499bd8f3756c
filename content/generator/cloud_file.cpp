/*
 * Turns scan points into a quantised cloud file and draws previews of one. writeScanCloud first
 * takes the scaled bounds of every point, then writes four 16-bit values per point in `order`:
 * three positions quantised against those bounds and one packing occlusion with spacing.
 * previewCloudFile reads a file back and splats each point into a top, a side and a perspective
 * image, each with its own depth buffer so the nearest point keeps a pixel.
 */
#include "generator/cloud_file.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <stdexcept>

#include "generator/image_io.h"
#include "formats/point_cloud_file.h"

namespace content {

uint16_t packOcclusionAndSpacing(float visibility, float spacingMetres) {
    const float v = std::clamp(visibility, 0.0f, 1.0f);
    // Ten bits of occlusion, 0 .. 1023; visibility 0.5 gives lround(511.5) = 512.
    const int occlusion = static_cast<int>(std::lround(v * 1023.0f));
    // Spacing is floored at 5 mm so the log stays finite; 0.02 m gives 8 x log2(4) = 16.
    const float code = 8.0f * std::log2(std::max(spacingMetres, 0.005f) / 0.005f);
    // Clamping to 0 .. 63 caps the code at 63, about 1.2 m.
    const int spacing = std::clamp(static_cast<int>(std::lround(code)), 0, 63);
    // The shift leaves the low six bits for spacing; 1023 << 6 = 65472 still fits in 16 bits.
    return static_cast<uint16_t>((occlusion << 6) | spacing);
}

// Code 16 gives 0.005 x 2^2 = 0.02 m, the inverse of the packing up to rounding.
float unpackSpacing(uint16_t record) { return 0.005f * std::exp2(static_cast<float>(record & 63) / 8.0f); }

void writeScanCloud(const std::string& tmpPath, const std::vector<ScanPoint>& points, const std::vector<float>& visibility,
                    const std::vector<float>& spacing, const std::vector<uint32_t>& order, float unitsPerMetre) {
    // Bounds cover all points, not only those in `order`, so the quantised range spans the whole
    // input.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (const ScanPoint& s : points) {
        const float v[3] = {s.p.x * unitsPerMetre, s.p.y * unitsPerMetre, s.p.z * unitsPerMetre};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
    }
    std::vector<uint16_t> records;
    records.reserve(order.size() * 4);
    for (uint32_t i : order) {
        const ScanPoint& s = points[i];
        const float v[3] = {s.p.x * unitsPerMetre, s.p.y * unitsPerMetre, s.p.z * unitsPerMetre};
        for (int k = 0; k < 3; ++k) records.push_back(quantisePointValue(v[k], lo[k], hi[k]));
        // visibility and spacing are indexed by the point's original index, so they must be as
        // long as `points`.
        records.push_back(packOcclusionAndSpacing(visibility[i], spacing[i]));
    }
    if (!writeCompressedPointCloud(tmpPath, lo, hi, records)) throw std::runtime_error("cannot write " + tmpPath);
}

namespace {

// Warm white for open points, deep blue-grey for occluded ones: the way the show shades them.
cv::Vec3b shade(float w) {
    // A fourth value of 10 or more is full brightness; 5 gives g = 0.08 + 0.92 x 0.5^1.4, about
    // 0.43.
    const float t = std::clamp(w / 10.0f, 0.0f, 1.0f);
    const float g = 0.08f + 0.92f * std::pow(t, 1.4f);
    return cv::Vec3b(static_cast<uchar>(255 * g * 0.86f), static_cast<uchar>(255 * g * 0.94f), static_cast<uchar>(255 * g));
}

}  // namespace

void previewCloudFile(const Context& ctx, const std::string& path, const std::string& name, const PreviewCamera& camera) {
    PointCloudFile cloud;
    std::string error;
    // An empty cloud is treated like a read failure, since it has no bounds to frame.
    if (!readCompressedPointCloud(path, cloud, error) || cloud.count == 0)
        throw std::runtime_error("cannot read " + path + (error.empty() ? "" : ": " + error));
    const float* lo = cloud.boundsMin;
    const float* hi = cloud.boundsMax;
    const int S = 800;
    // Orthographic views: top (x across, z down) and side (x across, y up), nearest wins.
    const float span = std::max(hi[0] - lo[0], hi[2] - lo[2]);
    cv::Mat top(S, S, CV_8UC3, cv::Scalar(0, 0, 0)), side(S / 2, S, CV_8UC3, cv::Scalar(0, 0, 0));
    // Top keeps the highest y, so its buffer starts very low; side keeps the smallest z, so its
    // buffer starts very high.
    std::vector<float> topDepth(static_cast<size_t>(S) * S, -1e30f), sideDepth(static_cast<size_t>(S) * S / 2, 1e30f);
    // Perspective view through the camera.
    cv::Mat view(675, 1200, CV_8UC3, cv::Scalar(0, 0, 0));
    std::vector<float> viewDepth(static_cast<size_t>(view.rows) * view.cols, 1e30f);
    const cv::Vec3f eye(camera.eye[0], camera.eye[1], camera.eye[2]);
    const cv::Vec3f fwd = cv::normalize(cv::Vec3f(camera.target[0], camera.target[1], camera.target[2]) - eye);
    const cv::Vec3f right = cv::normalize(fwd.cross(cv::Vec3f(0, 1, 0)));
    const cv::Vec3f up = right.cross(fwd);
    // Focal length in pixels from the vertical field of view: 35 degrees over 675 rows gives about
    // 1070.
    const float focal = 0.5f * view.rows / std::tan(camera.fovDegrees * 0.5f * 3.14159265f / 180.0f);
    for (int32_t i = 0; i < cloud.count; ++i) {
        const float* p = &cloud.points[static_cast<size_t>(i) * 4];
        const cv::Vec3b c = shade(p[3]);
        const int tx = static_cast<int>((p[0] - lo[0]) / span * (S - 1)), tz = static_cast<int>((p[2] - lo[2]) / span * (S - 1));
        if (tx >= 0 && tx < S && tz >= 0 && tz < S && p[1] > topDepth[static_cast<size_t>(tz) * S + tx]) {
            topDepth[static_cast<size_t>(tz) * S + tx] = p[1];
            top.at<cv::Vec3b>(tz, tx) = c;
        }
        // Rows are flipped so higher points sit higher; points above half the span fall outside
        // the side image.
        const int sy = S / 2 - 1 - static_cast<int>((p[1] - lo[1]) / span * (S - 1));
        if (tx >= 0 && tx < S && sy >= 0 && sy < S / 2 && p[2] < sideDepth[static_cast<size_t>(sy) * S + tx]) {
            sideDepth[static_cast<size_t>(sy) * S + tx] = p[2];
            side.at<cv::Vec3b>(sy, tx) = c;
        }
        const cv::Vec3f d = cv::Vec3f(p[0], p[1], p[2]) - eye;
        const float z = d.dot(fwd);
        // Points behind or level with the eye have no projection.
        if (z <= 1e-6f) continue;
        const int vx = static_cast<int>(view.cols / 2 + focal * d.dot(right) / z);
        const int vy = static_cast<int>(view.rows / 2 - focal * d.dot(up) / z);
        // Near points cover more pixels, as round points of a fixed world size would.
        const int r = std::clamp(static_cast<int>(0.00006f * focal / z), 0, 3);
        for (int oy = -r; oy <= r; ++oy)
            for (int ox = -r; ox <= r; ++ox) {
                const int x = vx + ox, y = vy + oy;
                if (x < 0 || y < 0 || x >= view.cols || y >= view.rows) continue;
                float& zb = viewDepth[static_cast<size_t>(y) * view.cols + x];
                if (z < zb) zb = z, view.at<cv::Vec3b>(y, x) = c;
            }
    }
    writePreview(ctx, name + "_top.png", top);
    writePreview(ctx, name + "_side.png", side);
    writePreview(ctx, name + "_view.png", view);
}

}  // namespace content
