// Reading autoplay scripts: every command, comments, and the lines that stop a run.
#include <gtest/gtest.h>

#include "engine/platform/AutoplayScript.h"

namespace {

using ve::AutoplayOp;

TEST(AutoplayScript, ReadsEveryCommand) {
    // The comment and the blank line at the top produce no command but still count as lines, which
    // the line checks below depend on.
    const std::string text = "# a tour\n"
                             "\n"
                             "wait 0.5\n"
                             "tap 100 200   # the start button\n"
                             "drag 1 2 3 4 0.25\n"
                             "press 10 20\n"
                             "release\n"
                             "pinch 600 400 100 300 1\n"
                             "twist 600 400 0 90 0.5\n"
                             "key back\n"
                             "key menu\n"
                             "answer 1\n"
                             "shot welcome\n"
                             "shot second.png\n"
                             "log  hello # not a comment\n"
                             "quit\n";
    ve::AutoplayScript script;
    auto result = ve::parseAutoplayScript(text, script);
    // This has to stop the test on failure, because the checks below index into the commands.
    ASSERT_TRUE(result.ok) << result.errorLine << ": " << result.error;
    const std::vector<AutoplayOp> ops = {
        AutoplayOp::Wait,  AutoplayOp::Tap,   AutoplayOp::Drag, AutoplayOp::Press, AutoplayOp::Release,
        AutoplayOp::Pinch, AutoplayOp::Twist, AutoplayOp::Key,  AutoplayOp::Key,   AutoplayOp::Answer,
        AutoplayOp::Shot,  AutoplayOp::Shot,  AutoplayOp::Log,  AutoplayOp::Quit};
    ASSERT_EQ(script.commands.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(script.commands[i].op, ops[i]) << i;
    const auto& c = script.commands;
    EXPECT_EQ(c[0].line, 3);
    // 0.5 and 0.25 have exact float values, so comparing with plain equality is sound.
    EXPECT_EQ(c[0].numbers, std::vector<float>{0.5f});
    // The comment after the coordinates is dropped and does not count as further arguments.
    EXPECT_EQ(c[1].numbers, (std::vector<float>{100, 200}));
    EXPECT_EQ(c[2].numbers, (std::vector<float>{1, 2, 3, 4, 0.25f}));
    EXPECT_EQ(c[7].text, "back");
    EXPECT_EQ(c[8].text, "menu");
    EXPECT_EQ(c[9].answer, 1);
    EXPECT_EQ(c[10].text, "welcome");
    // The .png ending is taken off, so the stored name is the same whether or not the script
    // writes it.
    EXPECT_EQ(c[11].text, "second");
    // A log command keeps the rest of its line, including the # that would start a comment
    // elsewhere. The extra space in front of the text goes.
    EXPECT_EQ(c[12].text, "hello # not a comment");
    EXPECT_EQ(c[13].line, 16);
}

TEST(AutoplayScript, StopsAtTheFirstBadLine) {
    // The fragment is just a part of the expected message, so the rest of the wording can change
    // without breaking the test.
    struct Case {
        std::string text;
        int line;
        std::string fragment;
    };
    // Points may reach ten times the 1363 × 768 design, so 13630 across and 7680 up, on either
    // side of zero. Pinch distances are held to 13630 too: 14000 fails although each finger would
    // be just 7000 from the centre. 1e39 and 1e300 do not fit a float, so they fail as numbers
    // before any limit is looked at. The NUL cases are joined as std::string, since a plain
    // literal would end at the NUL.
    const std::vector<Case> cases = {
        {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
        {"tap 1\n", 1, "tap needs 2 numbers"},
        {"tap 1 2 3\n", 1, "tap needs 2"},
        {"wait x\n", 1, "not a number"},
        {"wait -1\n", 1, "duration"},
        {"drag 1 2 3 4 inf\n", 1, "not a number"},
        {"key home\n", 1, "back or menu"},
        {"answer yes\n", 1, "whole number"},
        {"answer 1.5\n", 1, "whole number"},
        {"shot ../escape\n", 1, "shot needs"},
        {"shot a/b\n", 1, "shot needs"},
        {"shot\n", 1, "shot needs"},
        {"shot .hidden\n", 1, "shot needs"},
        {"release\n", 1, "release without a press"},
        {"press 1 2\npress 3 4\n", 2, "already pressed"},
        {"press 1 2\ntap 3 4\n", 2, "while a press is held"},
        {"quit now\n", 1, "quit needs 0"},
        {"Tap 1 2\n", 1, "unknown command"},
        // Numbers beyond what a run can use: a day of waiting, ten design areas of room.
        {"wait 1e300\n", 1, "out of range"},
        {"wait 86401\n", 1, "duration from 0 to 86400"},
        {"drag 1 2 3 4 100000\n", 1, "duration from 0 to 86400"},
        {"tap 1e39 1e39\n", 1, "out of range"},
        {"tap 13631 0\n", 1, "tap needs points within"},
        {"press 0 -7681\n", 1, "press needs points within"},
        {"drag 1 2 3 9000 1\n", 1, "drag needs points within"},
        {"pinch 681 384 100 14000 0.5\n", 1, "pinch needs points within"},
        {"twist 20000 384 0 90 0.5\n", 1, "twist needs points within"},
        {std::string("wait 1\ntap 1") + '\0' + " 2\n", 2, "NUL byte"},
        {std::string("log a") + '\0' + "b\n", 1, "NUL byte"},
    };
    for (const Case& c : cases) {
        // A fresh script for each case, so a press held in one cannot affect the next.
        ve::AutoplayScript script;
        auto result = ve::parseAutoplayScript(c.text, script);
        EXPECT_FALSE(result.ok) << c.text;
        // The error must name the line at fault: with two presses in a row that is the second, not
        // the one that began the hold.
        EXPECT_EQ(result.errorLine, c.line) << c.text;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << c.text << " -> " << result.error;
    }
}

TEST(AutoplayScript, TheLimitsThemselvesAreAllowed) {
    ve::AutoplayScript script;
    // The counterpart of the range errors above: each value sits exactly on its limit, so a
    // comparison that shuts out the limit itself fails here. The drag also shows that a duration
    // of 0 is valid, and the pinch that a distance may be negative.
    auto result = ve::parseAutoplayScript(
        "wait 86400\ntap 13630 -7680\ndrag -13630 7680 0 0 0\npinch 0 0 -13630 13630 1\n", script);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(script.commands.size(), 4u);
}

TEST(AutoplayScript, ShotNames) {
    // Dots are fine inside a name, and the .png ending may be given.
    for (const char* good : {"a", "scene-1_final", "x.png", "v1.2"})
        EXPECT_TRUE(ve::isValidShotName(good)) << good;
    // A leading dot is refused, which covers "." and ".." as well as ".png", where nothing would
    // be left once the ending is gone. Both kinds of slash are refused so that a name cannot lead
    // into another folder.
    for (const char* bad : {"", ".", "..", ".png", "a b", "a/b", "a\\b", "%s", "~x"})
        EXPECT_FALSE(ve::isValidShotName(bad)) << bad;
}

} // namespace
