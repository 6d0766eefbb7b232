// XML property lists written from the generator's ordered values (objects become <dict>,
// arrays <array>, and so on), for particle descriptions and sprite sheets.
#pragma once

#include <string>

#include "Json.h"

namespace content {

std::string plistText(const J& root);

// Text safe inside XML elements and double-quoted attributes.
std::string xmlEscape(const std::string& text);

} // namespace content
