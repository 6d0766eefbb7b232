/*
 * Runs ve::split over a table of inputs, then checks the overload that appends to a vector which
 * already holds a piece.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Split.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(Split, KeepsEmptyPiecesAndStopsAtTheLimit) {
    // A maxPieces of 0 sets no limit; with 2, "1,2,3,4" gives "1" and the unsplit rest "2,3,4".
    struct Case {
        const char* text;
        const char* separator;
        size_t maxPieces;
        Pieces expected;
    } cases[] = {
        {"a:b:c", ":", 0, {"a", "b", "c"}},
        {":a::b:", ":", 0, {"", "a", "", "b", ""}},
        {"", ":", 0, {""}},
        {"a::b", "::", 0, {"a", "b"}},
        {"a:b", "", 0, {"a:b"}},
        {"1,2,3,4", ",", 2, {"1", "2,3,4"}},
        {"1", ",", 3, {"1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ve::split(c.text, c.separator, c.maxPieces), c.expected) << c.text;

    Pieces out = {"kept"};
    ve::split("x|y", "|", out);
    EXPECT_EQ(out, (Pieces{"kept", "x", "y"}));
}

} // namespace
