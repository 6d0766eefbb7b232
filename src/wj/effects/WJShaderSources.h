// Fragment sources of the framework's shader sprites. Every program samples the sprite's
// texel t (u_texture) and, where it has one, the mask texel m (u_mask) at the same texture
// coordinate, and multiplies its result by the vertex colour v unless its comment says
// otherwise.
#pragma once

#include <string>

namespace WJShaderSources {

// The HSL helpers (rgbToHsl, hslToRgb) followed by a main() that computes `rgb` from t
// and m when neither is fully transparent, and keeps v·t otherwise.
std::string hslBlend(const char* hueSaturationLightness);
// The HSL recolouring towards c_mask (0-1 components), scaled by s_scale and l_scale.
std::string colorHsl();

extern const char* const kScreen;
extern const char* const kMultiply;
extern const char* const kOverlay;
extern const char* const kBlur;

} // namespace WJShaderSources
