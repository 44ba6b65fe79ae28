#include "options/CommandLine.h"

#include <gtest/gtest.h>

namespace {
using TArgs = std::vector<std::string>;

TEST(CommandLineTest, SplitsByTheRulesOfTheCRuntime) {
    const struct {
        const char* Line;
        TArgs Args;
    } cases[] = {
        {"Setup.exe", {}},
        {"\"C:\\Program Files\\Setup.exe\"", {}},
        {"\"C:\\a b\\Setup.exe\"/SILENT", {"/SILENT"}},
        {"C:\\x\\Setup.exe  /SILENT\t-log=a.txt  ", {"/SILENT", "-log=a.txt"}},
        // Quotes group wherever they stand and vanish.
        {"Setup /DIR=\"C:\\x y\" /LOG=\"a b\".txt", {"/DIR=C:\\x y", "/LOG=a b.txt"}},
        {"Setup \"/DIR=C:\\x y\"", {"/DIR=C:\\x y"}},
        // Inside quotes "" is one quote; an unclosed quote runs to the end.
        {"Setup \"a\"\"b\" \"c d", {"a\"b", "c d"}},
        {"Setup \"\" x", {"", "x"}},
        // Backslashes: literal unless before a quote.
        {"Setup C:\\a\\\\b\\", {"C:\\a\\\\b\\"}},
        {"Setup a\\\"b", {"a\"b"}},
        {"Setup a\\\\\"b c\"", {"a\\b c"}},
        {"Setup a\\\\\\\"b", {"a\\\"b"}},
        {"Setup \"C:\\x y\\\\\" z", {"C:\\x y\\", "z"}},
        // The program name ends at its closing quote; backslashes in it stay.
        {"\"C:\\a\\\" b", {"b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.Line), c.Args) << c.Line;
}

TEST(CommandLineTest, ArgumentQuotedOnceMoreKeepsItsInnerQuotes) {
    // wine64 passes /DIR="C:\x y" from a Unix shell on as "/DIR=\"C:\x y\"".
    EXPECT_EQ(SplitCommandLine("Setup.exe \"/DIR=\\\"C:\\x y\\\"\" /SILENT"),
              TArgs({"/DIR=\"C:\\x y\"", "/SILENT"}));
}
TEST(CommandLineTest, AQuotedArgumentSplitsBackAsItWas) {
    const char* const args[] = {"/DIR=C:\\Program Files\\Tessaly",
                                "/DIR=C:\\",   // a drive root: its backslash before the quote
                                "C:\\a b\\\\", // two at the end
                                "a\"b",
                                "a\\\"b\\",
                                "",
                                "\t x "};
    for (const char* arg : args) {
        const std::string quoted = QuoteArgument(arg);
        EXPECT_EQ(SplitCommandLine("Setup.exe " + quoted + " /UNDO"), TArgs({arg, "/UNDO"}))
            << quoted;
    }
    EXPECT_EQ(QuoteArgument("/DIR=C:\\"), "\"/DIR=C:\\\\\"");
}
} // namespace
