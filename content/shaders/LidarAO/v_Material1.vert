#version 430 compatibility
// The park scan, whole.
#include "../common/noise.glsl"
#include "../common/scan.glsl"

#define SCAN_POINT_SIZE 0.00007
#define SCAN_EXTENT 0.04
#include "../common/scan_points.glsl"

void main() {
    scanPoint(1.0);
}
