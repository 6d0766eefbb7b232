// Fuzzes the particle description reader through the property-list reader, then runs
// the described effect for a few steps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/PropertyList.h"
#include "engine/scene/ParticleDescriptionReader.h"
#include "engine/scene/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ve::ValueDict dict = ve::readPropertyListFromData(data, size, "fuzz");
    ve::ParticleDescription description;
    std::string error;
    if (!ve::readParticleDescription(dict, description, error)) return 0;
    ve::ParticleEmitter emitter(description, 1);
    for (int i = 0; i < 8; ++i) emitter.update(1.0f / 60);
    return 0;
}
