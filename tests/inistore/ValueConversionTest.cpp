/*
 * Checks ConvertValue, which turns an INI value text into a TVariant whose kind the default
 * decides, and VarToAnsi, which gives a TVariant's 8-bit text form. Each ConvertValue test fills a
 * table of value text, default and expected result, grouped by the default's kind. It passes the
 * table to Check, which reports the value text on a failure.
 */
#include "IniTestSupport.h"

#include "inistore/ValueConversion.h"

#include <cstdint>
#include <limits>

namespace {

using namespace std::string_literals;

struct Case {
    std::string value;
    TVariant fallback; // the default of the read
    TVariant expected;
};

// Takes a half-open range, so each test passes std::begin and std::end of its own array.
void Check(const Case* First, const Case* Last) {
    for (const Case* c = First; c != Last; ++c)
        EXPECT_EQ(ConvertValue(c->value, c->fallback), c->expected)
            << "value \"" << c->value << "\"";
}

TEST(ConvertValue, IntegerKindsGiveA32BitNumberOrTheDefault) {
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const TVariant fallback = std::int32_t{-7};
    // Only leading spaces are skipped, and an empty text reads as 0, not the default. A signed hex
    // text such as '-$80000000' reaches the minimum, while '$80000000' alone lies one past the
    // maximum and falls back. A failed read returns the default in its own kind, as the int16 case
    // shows.
    const Case cases[] = {
        {"", fallback, std::int32_t{0}},
        {"42", fallback, std::int32_t{42}},
        {"   -42", fallback, std::int32_t{-42}},
        {"+42", fallback, std::int32_t{42}},
        {"$1F", fallback, std::int32_t{31}},
        {"x1f", fallback, std::int32_t{31}},
        {"0XfF", fallback, std::int32_t{255}},
        {"-0x10", fallback, std::int32_t{-16}},
        {"2147483647", fallback, max},
        {"-2147483648", fallback, min},
        {"-$80000000", fallback, min},
        {"2147483648", fallback, fallback},
        {"$80000000", fallback, fallback},
        {"99999999999999999999", fallback, fallback},
        {"12ab", fallback, fallback},
        {"12 ", fallback, fallback},
        {"\t12", fallback, fallback},
        {"1 2", fallback, fallback},
        {"- 1", fallback, fallback},
        {"-", fallback, fallback},
        {"$", fallback, fallback},
        {"0x", fallback, fallback},
        {"1.0", fallback, fallback},
        {" ", fallback, fallback},
        // every integer kind reads the same way and gives a 32-bit number
        {"300", std::uint8_t{5}, std::int32_t{300}},
        {"-1", std::uint32_t{5}, std::int32_t{-1}},
        {"z", std::int16_t{5}, std::int16_t{5}},
        {"", std::int8_t{5}, std::int32_t{0}},
    };
    Check(std::begin(cases), std::end(cases));
}

TEST(ConvertValue, FloatKindsGiveADoubleOrZero) {
    // Unlike the integer kinds, any text that does not read whole as a number gives 0.0 rather
    // than the default, overflow such as '1e999' included. Float, currency and date defaults all
    // give a double.
    const TVariant fallback = 9.5;
    // clang-format off
    const Case cases[] = {
        {"1.5", fallback, 1.5},
        {"  -.5e2", fallback, -50.0},
        {"+5.", fallback, 5.0},
        {"1E+3", fallback, 1000.0},
        {"1,5", fallback, 0.0}, // "." whatever the locale
        {"", fallback, 0.0},
        {".", fallback, 0.0},
        {"1e", fallback, 0.0},
        {"1.5 ", fallback, 0.0},
        {"abc", fallback, 0.0},
        {"1e999", fallback, 0.0},
        {"2.25", 1.0f, 2.25},
        {"2.25", TCurrency{1}, 2.25},
        {"2.25", TDateTime{1}, 2.25},
    };
    // clang-format on
    Check(std::begin(cases), std::end(cases));
}

TEST(ConvertValue, BooleanReadsNumbersInTheUserLocaleAndTrueFalse) {
    // The separator comes from the user's settings, so the fractional cases hold on any machine.
    // Text that is neither a number nor true or false keeps the default, including the empty text
    // and a leading blank. So 'yes' follows whatever default is passed.
    const std::string separator(1, UserDecimalSeparator());
    const Case cases[] = {
        {"1", false, true},
        {"0", true, false},
        {"-3", false, true},
        {"0" + separator + "0", true, false},
        {"0" + separator + "5", false, true},
        {"true", false, true},
        {"TrUe", false, true},
        {"FALSE", true, false},
        {"yes", true, true},
        {"yes", false, false},
        {"", true, true},
        {" true", false, false},
    };
    Check(std::begin(cases), std::end(cases));
}

TEST(ConvertValue, TextKindsDecodeMarkedUtf8) {
    const std::string mark = "\xEF\xBB\xBF";
    const TVariant text = "default"s;
    const TVariant wide = u"default"s;
    // Only a mark at the very start switches to decoding, whose result is wide text; a malformed
    // sequence empties it rather than bringing back the default.
    const Case cases[] = {
        {"plain \xE9", text, "plain \xE9"s},
        {"plain", wide, "plain"s}, // unmarked text stays 8-bit, whatever the default's kind
        {"", text, ""s},
        {mark + "a\xC3\xA9\xE2\x82\xAC", text, u"a\u00e9\u20ac"s},
        {mark + "x", wide, u"x"s},
        {mark, text, u""s},
        {mark + "a\xE2\x82", text, u""s}, // truncated
        {mark + "\xC3", text, u""s},
        {mark + "\xC3(", text, u""s}, // a follower outside 80..BF
        {"x" + mark, text, "x" + mark},
    };
    Check(std::begin(cases), std::end(cases));
}

TEST(ConvertValue, OtherKindsGiveTheDefault) {
    // The 64-bit integer kind is not among the integer kinds read above: '12' is ignored and the
    // default returned.
    const Case cases[] = {
        {"12", TVarEmpty{}, TVarEmpty{}},
        {"12", TVarNull{}, TVarNull{}},
        {"12", std::int64_t{5}, std::int64_t{5}},
    };
    Check(std::begin(cases), std::end(cases));
}

TEST(VarToAnsi, GivesTheTextFormOfEachKind) {
    // Narrow text passes through byte for byte, and wide text is narrowed with '?' for a character
    // that has no 8-bit form. Booleans become 'True' or 'False', and empty and null give empty
    // text.
    const std::pair<TVariant, std::string> cases[] = {
        {"as is \xE9\r\n"s, "as is \xE9\r\n"},
        {u"\u00e9\u20ac\u4e00"s, "\xE9\x80?"},
        {std::int8_t{-5}, "-5"},
        {std::uint8_t{200}, "200"},
        {std::uint32_t{4000000000u}, "4000000000"},
        {std::int64_t{-9000000000}, "-9000000000"},
        {1.5, "1.5"},
        {0.1f, "0.1"},
        {TCurrency{-2.5}, "-2.5"},
        {true, "True"},
        {false, "False"},
        {TVarEmpty{}, ""},
        {TVarNull{}, ""},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(VarToAnsi(value), text);
}

} // namespace
