/*
 * Cuts a text at a separator by repeated find, appending the pieces to the caller's vector; the
 * second overload wraps the first and returns a new vector.
 */
#include "engine/base/Split.h"

namespace ve {

void split(const std::string& text, const std::string& separator, std::vector<std::string>& out,
           size_t maxPieces) {
    size_t begin = 0, pieces = 1;
    // An empty separator would match at begin without moving it, so with no piece limit the loop
    // would never end.
    if (!separator.empty()) {
        // pieces already counts the last one, pushed after the loop, so "a,b,c" with maxPieces 2
        // is cut once into "a" and "b,c".
        while (maxPieces == 0 || pieces < maxPieces) {
            size_t found = text.find(separator, begin);
            if (found == std::string::npos) break;
            out.push_back(text.substr(begin, found - begin));
            begin = found + separator.size();
            ++pieces;
        }
    }
    out.push_back(text.substr(begin));
}

std::vector<std::string> split(const std::string& text, const std::string& separator, size_t maxPieces) {
    std::vector<std::string> out;
    split(text, separator, out, maxPieces);
    return out;
}

} // namespace ve
