#version 430 compatibility
// The rainbow scene's backdrop pictures through "MyTexture" (loaded without a red/blue swap,
// so the channels are swizzled back), by "object": 0 the fog gradient far behind, darkened
// to night; 1 the city skyline; 2 the moon, added and glowing.
// The skyline's picture is black where its sky is: what is not black is building, and covers
// what lies behind it (the moon, the fog) through its alpha (blended one, one minus source
// alpha); over the sky it adds the city's warm glow instead.
uniform sampler2D MyTexture;
uniform float ttime;
uniform float object;

in vec4 vColor;
in vec2 vTexCoord;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;

void main() {
    vec3 c = texture(MyTexture, vTexCoord).bgr * vColor.rgb;
    float glow = 0.0;
    if (object < 0.5) {
        c *= 0.35;
    } else if (object < 1.5) {
        vec3 picture = texture(MyTexture, vTexCoord).bgr;
        float building = smoothstep(3.0 / 255.0, 7.0 / 255.0, max(picture.r, max(picture.g, picture.b)));
        float down = clamp(vTexCoord.y, 0.0, 1.0);   // 0 at the picture's top
        vec3 sky = mix(vec3(0.004, 0.005, 0.012), vec3(0.2, 0.1, 0.045), pow(down, 2.4));
        c = mix(sky, c * 1.1, building);
        glow = clamp(dot(c, vec3(0.333)) * 1.5, 0.0, 0.6) * building;
        outColour = vec4(c, building);
        outNormal = vec4(0.5, 0.5, 1.0, 0.0);
        outMaterial = vec4(glow, 0.0, 0.0, 0.0);
        return;
    } else {
        c *= 0.92 + 0.08 * sin(ttime * 0.7);
        glow = clamp(dot(c, vec3(0.333)), 0.0, 0.8);
    }
    outColour = vec4(c, vColor.a);
    outNormal = vec4(0.5, 0.5, 1.0, 0.0);
    outMaterial = vec4(glow, 0.0, 0.0, 0.0);
}
