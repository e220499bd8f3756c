#version 430 compatibility
#include "../../common/noise.glsl"
#include "../../common/lighting.glsl"
#include "../../common/post.glsl"
#include "../../common/scan.glsl"
#include "../../common/scan_composite.glsl"
