/*
 * Defines the shared blend presets as source and destination factor pairs; DISABLE keeps the
 * source whole and drops the destination.
 */
#include "engine/base/BlendFunc.h"

namespace ve {

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
const BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};

} // namespace ve
