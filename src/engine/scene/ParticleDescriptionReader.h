// Reads a particle description (the property-list schema of docs/formats/particles.md)
// into a ParticleDescription.
#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/scene/ParticleEmitter.h"

namespace ve {

// Returns false and says why in `error` when the dictionary cannot describe an effect.
bool readParticleDescription(const ValueDict& dict, ParticleDescription& out, std::string& error);

} // namespace ve
