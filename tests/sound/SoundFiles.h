// Sound files for the sound tests: silent WAV files of an exact length, written under any
// name (the audio engine reads a file by its content, so "button.mp3" may hold a WAV).
#pragma once

#include <string>

#include "support/TestSupport.h"

namespace vt {

// `seconds` of silence at 8 kHz, mono, 16 bits, written to `name` inside `folder`.
std::string writeSilence(const TempDir& folder, const std::string& name, double seconds);

} // namespace vt
