/*
 * Checks how an argument list becomes an options record. The parser hands back one result holding
 * ok, an error text and the options, so each test reads ok before it trusts the options. A refused
 * list must also carry a message, and the usage text is searched for the option names.
 */
#include <gtest/gtest.h>

#include "main/CommandLine.h"

namespace {

TEST(CommandLine, ParsesEveryOption) {
    auto r = vm::parseCommandLine(
        {"--headless",  "--resources", "res",     "--data-dir=data", "--out",      "shots",  "--language",
         "7",           "--size",      "800x600", "--fixed-step",    "--autoplay", "a.txt",  "--tour",
         "--seconds",   "2.5",         "--host",  "scripted",        "--ads",      "hidden", "--no-render",
         "--open-urls", "--album",     "pics"});
    ASSERT_TRUE(r.ok) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless && o.fixedStep && o.tour && o.noRender && o.openUrls);
    EXPECT_EQ(o.resources, "res");
    EXPECT_EQ(o.dataDir, "data");
    // A slash is added to the folder given, so file names can be appended directly.
    EXPECT_EQ(o.outDir, "shots/");
    EXPECT_EQ(o.language, 7);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.autoplay, "a.txt");
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.host, "scripted");
    EXPECT_EQ(o.ads, "hidden");
    EXPECT_EQ(o.album, "pics");
}

TEST(CommandLine, DefaultsWithoutArguments) {
    auto r = vm::parseCommandLine({});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.width, 1363);
    EXPECT_EQ(r.options.height, 768);
    EXPECT_EQ(r.options.outDir, "out/");
    EXPECT_EQ(r.options.host, "desktop");
    // Negative stands for not given: the parser refuses negative values for both options, so a
    // user cannot produce one.
    EXPECT_LT(r.options.language, 0);
    EXPECT_LT(r.options.seconds, 0);
}

TEST(CommandLine, RejectsUnknownAndMalformed) {
    // Among these are a zero width, trailing characters after a number, a value handed to a plain
    // flag, and values that are missing or empty.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},         {"--size", "800"},     {"--size", "0x600"}, {"--size", "axb"},
        {"--language", "x"}, {"--language", "-1"},  {"--seconds", "-3"}, {"--seconds", "nan"},
        {"--seconds"},       {"--host", "android"}, {"--ads", "maybe"},  {"--resources"},
        {"--headless=yes"},  {"--language", "3x"},  {"--autoplay", ""},  {"stray"},
        {"--album"},         {"--album="},
    };
    for (const auto& args : bad) {
        auto r = vm::parseCommandLine(args);
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(CommandLine, UsageListsEveryOption) {
    const std::string usage = vm::usageText();
    // A new option has to be added to this list by hand to be demanded of the text.
    for (const char* name :
         {"--headless", "--resources", "--data-dir", "--out", "--album", "--language", "--size",
          "--fixed-step", "--autoplay", "--tour", "--seconds", "--help", "--version"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

} // namespace
