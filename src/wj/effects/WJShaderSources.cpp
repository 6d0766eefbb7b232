/*
 * Supplies GLSL fragment programs as text for mask blending, recolouring and blurring. The HSL
 * programs are functions because they join the shared helpers, which have no main(), to a main()
 * of their own; the others are complete constants. Uniform names are a contract with the code that
 * sets them: WJSpriteShader binds u_mask and sets resolution to the size of one pixel in texture
 * coordinates, 1/256 for a width of 256, so the blur's offsets count in pixels.
 */
#include "wj/effects/WJShaderSources.h"

namespace WJShaderSources {

namespace {

// Lightness is (max + min) / 2. Greys, black and white (max = min) have neither hue nor
// saturation: the usual formulas would divide by zero there.
const char* kHsl = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
vec3 rgbToHsl(vec3 c) {
    float high = max(max(c.r, c.g), c.b);
    float low = min(min(c.r, c.g), c.b);
    float l = (high + low) * 0.5;
    float delta = high - low;
    if (delta <= 0.0) return vec3(0.0, 0.0, l);
    float s = l < 0.5 ? delta / (high + low) : delta / (2.0 - high - low);
    float h;
    if (c.r >= high) h = (c.g - c.b) / delta;
    else if (c.g >= high) h = 2.0 + (c.b - c.r) / delta;
    else h = 4.0 + (c.r - c.g) / delta;
    h = h / 6.0;
    if (h < 0.0) h += 1.0;
    return vec3(h, s, l);
}
float hueToRgb(float p, float q, float h) {
    if (h < 0.0) h += 1.0;
    if (h > 1.0) h -= 1.0;
    if (h < 1.0 / 6.0) return p + (q - p) * 6.0 * h;
    if (h < 1.0 / 2.0) return q;
    if (h < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - h) * 6.0;
    return p;
}
vec3 hslToRgb(vec3 hsl) {
    if (hsl.y <= 0.0) return vec3(hsl.z);
    float q = hsl.z < 0.5 ? hsl.z * (1.0 + hsl.y) : hsl.z + hsl.y - hsl.z * hsl.y;
    float p = 2.0 * hsl.z - q;
    return vec3(hueToRgb(p, q, hsl.x + 1.0 / 3.0), hueToRgb(p, q, hsl.x), hueToRgb(p, q, hsl.x - 1.0 / 3.0));
}
)";

} // namespace

// The argument is pasted as GLSL between the brackets of hslToRgb(), so it must be one vec3
// expression over ht (texel) and hm (mask). For example, vec3(hm.x, ht.y, ht.z) takes the mask's
// hue and keeps the texel's saturation and lightness. A mistake in it shows up only when the
// shader compiles.
std::string hslBlend(const char* hueSaturationLightness) {
    return std::string(kHsl) + R"(
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    vec4 m = texture2D(u_mask, v_texCoord);
    if (m.a == 0.0 || t.a == 0.0) {
        gl_FragColor = v_color * t;
        return;
    }
    vec3 ht = rgbToHsl(t.rgb);
    vec3 hm = rgbToHsl(m.rgb);
    gl_FragColor = v_color * vec4(hslToRgb()" +
           hueSaturationLightness + R"(), t.a);
}
)";
}

// A plain product, which darkens: 0.5 and 0.5 give 0.25. Alpha is multiplied too, so a transparent
// mask texel hides the sprite there.
const char* const kScreen = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord);
}
)";

// Multiplies the inverses and inverts the result, which lightens: 0.5 and 0.5 give 0.75. A black
// mask leaves the colour unchanged, and the mask's alpha is not used.
const char* const kMultiply = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    vec4 m = texture2D(u_mask, v_texCoord);
    gl_FragColor = v_color * vec4(vec3(1.0) - (vec3(1.0) - t.rgb) * (vec3(1.0) - m.rgb), t.a);
}
)";

const char* const kOverlay = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
float overlay(float t, float m) {
    return t < 0.5 ? 2.0 * t * m : 1.0 - 2.0 * (1.0 - t) * (1.0 - m);
}
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    vec4 m = texture2D(u_mask, v_texCoord);
    gl_FragColor = v_color * vec4(overlay(t.r, m.r), overlay(t.g, m.g), overlay(t.b, m.b), t.a);
}
)";

// Hue comes from c_mask alone; saturation and lightness are products. Pure red has lightness 0.5,
// so it halves the texel's lightness unless l_scale is 2. A grey texel has saturation 0 and stays
// grey whatever the colour.
std::string colorHsl() {
    return std::string(kHsl) + R"(
uniform float s_scale;
uniform float l_scale;
uniform vec3 c_mask;
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    vec3 ht = rgbToHsl(t.rgb);
    vec3 hc = rgbToHsl(c_mask);
    gl_FragColor = v_color * vec4(hslToRgb(vec3(hc.x, hc.y * ht.y * s_scale, ht.z * hc.z * l_scale)), t.a);
}
)";
}

// Samples from −radius + step while below radius on each axis, weighted by the tent
// (radius − |x|)(radius − |y|). At most 64 samples per axis.
const char* const kBlur = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleStep;
void main() {
    vec4 sum = vec4(0.0);
    float total = 0.0;
    float x = -blurRadius + sampleStep;
    for (int i = 0; i < 64; i++) {
        if (x >= blurRadius) break;
        float y = -blurRadius + sampleStep;
        for (int j = 0; j < 64; j++) {
            if (y >= blurRadius) break;
            float weight = (blurRadius - abs(x)) * (blurRadius - abs(y));
            sum += weight * texture2D(u_texture, v_texCoord + vec2(x, y) * resolution);
            total += weight;
            y += sampleStep;
        }
        x += sampleStep;
    }
    gl_FragColor = total > 0.0 ? v_color * (sum / total) : v_color * texture2D(u_texture, v_texCoord);
}
)";

} // namespace WJShaderSources
