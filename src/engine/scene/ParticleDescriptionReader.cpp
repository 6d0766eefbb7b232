/*
 * Turns a parsed property-list dictionary into a ParticleDescription, with a default for a missing
 * key or an unusable number. A small helper does the typed lookups, and readParticleDescription
 * walks the schema with it and copies each value across. An unknown word, a value out of range or
 * bad base64 ends the read with a message. The output is then only partly filled, so a caller may
 * use it only after a true result.
 */
#include "engine/scene/ParticleDescriptionReader.h"

#include <cmath>

#include "engine/base/Base64.h"

namespace ve {

namespace {

// ParticleEmitter reserves room for the whole pool at its first birth, so this also bounds that
// allocation for descriptions read here.
constexpr int kMaxParticles = 10000;
constexpr float kMaxBlendFactor = 0xFFFF;

// Holds a reference, so the dictionary has to outlive the reader.
struct Reader {
    const ValueDict& dict;

    const Value* find(const char* key) const {
        auto it = dict.find(key);
        return it == dict.end() ? nullptr : &it->second;
    }
    // Numbers written as text are accepted too. NaN and infinity give the fallback, which the
    // range checks further down rely on: NaN fails both `<` and `>` and would slip through them
    // into an integer cast.
    float number(const char* key, float fallback) const {
        const Value* v = find(key);
        if (!v || !(v->isNumber() || v->getType() == Value::Type::String)) return fallback;
        float f = v->asFloat();
        return std::isfinite(f) ? f : fallback;
    }
    bool flag(const char* key, bool fallback) const {
        const Value* v = find(key);
        return v ? v->asBool() : fallback;
    }
    std::string text(const char* key) const {
        const Value* v = find(key);
        return v ? v->asString() : std::string();
    }
    // The current x and y serve as the fallbacks, so a dictionary with only "x" leaves y as it
    // was, and a value that is no dictionary changes neither.
    void pair(const char* key, float& x, float& y) const {
        const Value* v = find(key);
        if (!v || v->getType() != Value::Type::Dict) return;
        Reader inner{v->asValueDict()};
        x = inner.number("x", x);
        y = inner.number("y", y);
    }
    // Works per component like pair: a startColor holding only "r" keeps g, b and a at 1, while a
    // variance keeps them at 0. Nothing is clamped here; the emitter does that at birth.
    void color(const char* key, ParticleColor& c) const {
        const Value* v = find(key);
        if (!v || v->getType() != Value::Type::Dict) return;
        Reader inner{v->asValueDict()};
        c.r = inner.number("r", c.r);
        c.g = inner.number("g", c.g);
        c.b = inner.number("b", c.b);
        c.a = inner.number("a", c.a);
    }
};

} // namespace

bool readParticleDescription(const ValueDict& dict, ParticleDescription& d, std::string& error) {
    // Clears what an earlier read left in the output. The pair and color calls below take their
    // defaults from these fresh values.
    d = ParticleDescription{};
    Reader r{dict};

    const std::string mode = r.text("mode");
    // A missing key and an empty text look the same here, and both choose the default.
    if (mode.empty() || mode == "gravity") d.mode = ParticleMode::Gravity;
    else if (mode == "radius") d.mode = ParticleMode::Radius;
    else {
        error = "unknown mode '" + mode + "'";
        return false;
    }
    const std::string positionType = r.text("positionType");
    if (positionType.empty() || positionType == "free") d.positionType = ParticlePositionType::Free;
    else if (positionType == "relative") d.positionType = ParticlePositionType::Relative;
    else if (positionType == "grouped") d.positionType = ParticlePositionType::Grouped;
    else {
        error = "unknown positionType '" + positionType + "'";
        return false;
    }

    const float maxParticles = r.number("maxParticles", 100);
    // Checked as a float, before the cast: 10000.5 is refused rather than cut to 10000, while 99.9
    // passes and becomes 99. Zero is allowed and gives an effect without particles.
    if (maxParticles < 0 || maxParticles > kMaxParticles) {
        error = "maxParticles must be between 0 and " + std::to_string(kMaxParticles);
        return false;
    }
    d.maxParticles = static_cast<int>(maxParticles);
    // The emitter treats any negative duration as endless, not just -1.
    d.duration = r.number("duration", -1);
    d.life = r.number("life", 1);
    d.lifeVariance = r.number("lifeVariance", 0);
    d.emissionRate = r.number("emissionRate", 0);
    // Zero passes for both. An emissionRate of 0 makes the emitter derive its pace from life and
    // maxParticles.
    if (d.life < 0 || d.emissionRate < 0) {
        error = "life and emissionRate cannot be negative";
        return false;
    }
    d.angle = r.number("angle", 90);
    d.angleVariance = r.number("angleVariance", 0);
    d.startSize = r.number("startSize", 16);
    d.startSizeVariance = r.number("startSizeVariance", 0);
    d.endSize = r.number("endSize", -1);
    d.endSizeVariance = r.number("endSizeVariance", 0);
    d.startSpin = r.number("startSpin", 0);
    d.startSpinVariance = r.number("startSpinVariance", 0);
    d.endSpin = r.number("endSpin", 0);
    d.endSpinVariance = r.number("endSpinVariance", 0);
    r.color("startColor", d.startColor);
    r.color("startColorVariance", d.startColorVariance);
    r.color("endColor", d.endColor);
    r.color("endColorVariance", d.endColorVariance);
    r.pair("sourcePosition", d.sourceX, d.sourceY);
    r.pair("positionVariance", d.positionVarianceX, d.positionVarianceY);

    // The fields of both modes are read whatever the mode is; the emitter uses only the set that
    // belongs to its mode.
    r.pair("gravity", d.gravityX, d.gravityY);
    d.speed = r.number("speed", 0);
    d.speedVariance = r.number("speedVariance", 0);
    d.radialAcceleration = r.number("radialAcceleration", 0);
    d.radialAccelerationVariance = r.number("radialAccelerationVariance", 0);
    d.tangentialAcceleration = r.number("tangentialAcceleration", 0);
    d.tangentialAccelerationVariance = r.number("tangentialAccelerationVariance", 0);
    d.rotationIsDirection = r.flag("rotationIsDirection", false);

    d.startRadius = r.number("startRadius", 0);
    d.startRadiusVariance = r.number("startRadiusVariance", 0);
    // Any negative value makes each particle keep its own start radius, variance included.
    d.endRadius = r.number("endRadius", -1);
    d.endRadiusVariance = r.number("endRadiusVariance", 0);
    d.rotatePerSecond = r.number("rotatePerSecond", 0);
    d.rotatePerSecondVariance = r.number("rotatePerSecondVariance", 0);

    // GL factor numbers fit in 16 bits; anything else (negative, huge) has no meaning and
    // would not even convert to an unsigned number.
    const float blendSource = r.number("blendSource", 1);
    const float blendDestination = r.number("blendDestination", 771);
    if (blendSource < 0 || blendSource > kMaxBlendFactor || blendDestination < 0 ||
        blendDestination > kMaxBlendFactor) {
        error = "blendSource and blendDestination must be blend factor numbers";
        return false;
    }
    // The check above makes these casts well defined; a fraction is dropped, so 770.9 becomes 770.
    d.blendSource = static_cast<uint32_t>(blendSource);
    d.blendDestination = static_cast<uint32_t>(blendDestination);
    d.textureFile = r.text("texture");
    // Property lists carry data as base64 text already; a plain string is base64 too.
    const std::string embedded = r.text("textureData");
    if (!embedded.empty()) {
        std::vector<uint8_t> bytes;
        if (!decodeBase64(embedded, bytes)) {
            error = "textureData is not base64";
            return false;
        }
        // The string serves as a byte container and may hold zero bytes, so its length must come
        // from size(), not from a terminator.
        d.textureData.assign(bytes.begin(), bytes.end());
    }
    return true;
}

} // namespace ve
