#pragma once
// Writing a procedural scan as a quantised point-cloud file, and looking at one.
#include <cstdint>
#include <string>
#include <vector>

#include "generator/catalogue.h"
#include "generator/scan.h"

namespace content {

// The fourth value of a scan cloud's record: the occlusion term (visibility 0 .. 1, ten
// times that in the file) in its upper ten bits and the scan's spacing at the point in its
// lower six, as 5 mm x 2^(code / 8) (5 mm .. 1.2 m). NOTE: read as one number the value is
// still the occlusion term, to a thousandth of its range; the point shaders take the six
// low bits apart to size each point to the gaps around it.
uint16_t packOcclusionAndSpacing(float visibility, float spacingMetres);
// The spacing that a record's six low bits stand for, in metres.
float unpackSpacing(uint16_t record);

// Writes the points, in `order`, to `tmpPath` as a quantised cloud: positions scaled by
// `unitsPerMetre`, the occlusion term 10 x visibility, with the spacing `spacing` (metres per
// point) packed in as packOcclusionAndSpacing says. Throws on failure.
void writeScanCloud(const std::string& tmpPath, const std::vector<ScanPoint>& points, const std::vector<float>& visibility,
                    const std::vector<float>& spacing, const std::vector<uint32_t>& order, float unitsPerMetre);

// A camera for a preview, in the cloud file's units.
struct PreviewCamera {
    float eye[3];
    float target[3];
    float fovDegrees;
};

// Renders previews of the cloud file at `path` into ctx.previewDir: "<name>_top.png",
// "<name>_side.png" and "<name>_view.png" (through `camera`), points shaded by their
// occlusion term (bright where they see the sky), nearest point wins.
void previewCloudFile(const Context& ctx, const std::string& path, const std::string& name, const PreviewCamera& camera);

}  // namespace content
