// The one string split of the code base: the pieces of a text between occurrences of a
// separator, empty pieces kept. (The framework's WJUtils::split, whose runs of separators
// count as one, is a different reading of a text and keeps its own rules.)
#pragma once

#include <string>
#include <vector>

namespace ve {

// Appends the pieces of `text` between occurrences of `separator` to `out`; an empty text
// gives one empty piece, an empty separator the whole text. With a non-zero `maxPieces` the
// last piece keeps the rest of the text, separators and all.
void split(const std::string& text, const std::string& separator, std::vector<std::string>& out,
           size_t maxPieces = 0);
std::vector<std::string> split(const std::string& text, const std::string& separator, size_t maxPieces = 0);

} // namespace ve
