// Awkward numbers read and written exactly as they always were: the double that a decimal text
// gives (or that it gives none), and the text that a double or float is written as. The
// expected results were taken from the conversions of the C++ standard library.
#include "IniTestSupport.h"

#include "inistore/ValueConversion.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Used only by the write tests; in the read table, texts such as "nan" and "inf" are expected to
// give no number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float kInff = std::numeric_limits<float>::infinity();

// Comparing bit patterns tells 0 from -0, which compare equal as doubles.
std::uint64_t Bits(double Value) {
    std::uint64_t bits;
    std::memcpy(&bits, &Value, sizeof bits);
    return bits;
}

// The decimal digits of Factor * 2^Twos * 5^Fives.
std::string Digits(std::uint64_t Factor, int Twos, int Fives) {
    // Schoolbook multiplication on decimal digits held least significant first. Digits(3, 1, 2)
    // goes {3}, ×2 {6}, ×5 {0,3}, ×5 {0,5,1}, giving "150". A Factor of 0 leaves no digits and
    // gives an empty string.
    std::vector<int> digits; // least significant first
    for (; Factor > 0; Factor /= 10)
        digits.push_back(static_cast<int>(Factor % 10));
    const auto times = [&](int Small) {
        int carry = 0;
        for (int& digit : digits) {
            // The product is at most 9×5+4, so carry stays a single digit.
            const int product = digit * Small + carry;
            digit = product % 10;
            carry = product / 10;
        }
        for (; carry > 0; carry /= 10)
            digits.push_back(carry % 10);
    };
    for (int i = 0; i < Twos; ++i)
        times(2);
    for (int i = 0; i < Fives; ++i)
        times(5);
    std::string text;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit)
        text += static_cast<char>('0' + *digit);
    return text;
}

// One row of the ParseDecimal table; Separator is the decimal mark that the text is read with.
struct TParseCase {
    std::string Text;
    char Separator;
    bool Reads;    // ParseDecimal gives a number
    double Number; // that number, bit for bit
};

// Exactly between the largest double and the first value beyond it, and exactly half of the
// smallest denormal: the ties that decide between a number and none.
const std::string kHalfAboveMax = Digits((std::uint64_t{1} << 54) - 1, 970, 0);
// 5^1075 written out, then scaled by 10^-1075, equals 2^-1075, half the smallest denormal 2^-1074.
// The line above builds (2^54−1)·2^970, which is 2^1024−2^970, the midpoint between the largest
// double (2^53−1)·2^971 and 2^1024.
const std::string kHalfOfSmallest = Digits(1, 0, 1075) + "e-1075";

// Rows that give no number carry 0, which is never compared. Expected numbers are hex float
// literals, so their bits are exact. The rows pin down the rules: leading spaces are allowed, but
// a tab, a trailing space, hex, nan and inf are not. Overflow and underflow of a nonzero value are
// refused, while zero with any exponent reads. At the top, "1.7976931348623158e308" still reads as
// the largest double but "...159" is refused. kHalfAboveMax is refused, yet the same text with its
// last digit raised to 1 reads as the largest double.
const TParseCase kParseCases[] = {
    {"0", '.', true, 0x0p+0},
    {"-0", '.', true, -0x0p+0},
    {"+0", '.', true, 0x0p+0},
    {"-0.0", '.', true, -0x0p+0},
    {".0", '.', true, 0x0p+0},
    {"0.", '.', true, 0x0p+0},
    {"-.0e-5", '.', true, -0x0p+0},
    {"00000.00000e-99999", '.', true, 0x0p+0},
    {"1e-400", '.', false, 0},
    {"-1e-400", '.', false, 0},
    {"1e400", '.', false, 0},
    {"-1e400", '.', false, 0},
    {"1e308", '.', true, 0x1.1ccf385ebc8ap+1023},
    {"1.7976931348623157e308", '.', true, 0x1.fffffffffffffp+1023},
    {"1.7976931348623158e308", '.', true, 0x1.fffffffffffffp+1023},
    {"1.7976931348623159e308", '.', false, 0},
    {"4.9406564584124654e-324", '.', true, 0x0.0000000000001p-1022},
    {"5e-324", '.', true, 0x0.0000000000001p-1022},
    {"-5e-324", '.', true, -0x0.0000000000001p-1022},
    {"3e-324", '.', true, 0x0.0000000000001p-1022},
    {"2.4703282292062327e-324", '.', false, 0},
    {"2.4703282292062328e-324", '.', true, 0x0.0000000000001p-1022},
    {"1e-320", '.', true, 0x0.00000000007e8p-1022},
    {"2.2250738585072011e-308", '.', true, 0x0.fffffffffffffp-1022},
    {"2.2250738585072012e-308", '.', true, 0x1p-1022},
    {"2.2250738585072014e-308", '.', true, 0x1p-1022},
    {"2.225073858507201136057409796709131975934819546351645648e-308", '.', true,
     0x0.fffffffffffffp-1022},
    {"0.30000000000000004", '.', true, 0x1.3333333333334p-2},
    {"0.1", '.', true, 0x1.999999999999ap-4},
    {"0.3", '.', true, 0x1.3333333333333p-2},
    {"9007199254740993", '.', true, 0x1p+53},
    {"9007199254740995", '.', true, 0x1.0000000000002p+53},
    {"9007199254740993.0000000000000000001", '.', true, 0x1.0000000000001p+53},
    {"1.00000000000000011102230246251565404236316680908203125", '.', true, 0x1p+0},
    {"1.00000000000000011102230246251565404236316680908203126", '.', true, 0x1.0000000000001p+0},
    {"1.00000000000000011102230246251565404236316680908203124", '.', true, 0x1p+0},
    {"4503599627370496.5", '.', true, 0x1p+52},
    {"4503599627370497.5", '.', true, 0x1.0000000000002p+52},
    {"0.5", '.', true, 0x1p-1},
    {"2.5", '.', true, 0x1.4p+1},
    {"1e23", '.', true, 0x1.52d02c7e14af6p+76},
    {"8.98846567431158e307", '.', true, 0x1p+1023},
    {"1e22", '.', true, 0x1.0f0cf064dd592p+73},
    {"123456789e-5", '.', true, 0x1.34a4584f4c6e7p+10},
    {"1e99999999999999999999", '.', false, 0},
    {"1e-99999999999999999999", '.', false, 0},
    {"0e99999999999999999999", '.', true, 0x0p+0},
    {"0.0000000000000000000000000000001e31", '.', true, 0x1p+0},
    {"000000000000000000001.5", '.', true, 0x1.8p+0},
    {"3.14159265358979323846264338327950288419716939937510582097494459", '.', true,
     0x1.921fb54442d18p+1},
    {"-.5e-3", '.', true, -0x1.0624dd2f1a9fcp-11},
    {"5.", '.', true, 0x1.4p+2},
    {".5", '.', true, 0x1p-1},
    {"1.e5", '.', true, 0x1.86ap+16},
    {"1E+05", '.', true, 0x1.86ap+16},
    {"1e-0", '.', true, 0x1p+0},
    {"+.5", '.', true, 0x1p-1},
    {"  1.5", '.', true, 0x1.8p+0},
    {"  -1.5", '.', true, -0x1.8p+0},
    {"1.5 ", '.', false, 0},
    {"\t1.5", '.', false, 0},
    {"- 1.5", '.', false, 0},
    {"1.5e 3", '.', false, 0},
    {"1.5e+", '.', false, 0},
    {"1.5e", '.', false, 0},
    {"nan", '.', false, 0},
    {"NaN", '.', false, 0},
    {"-nan", '.', false, 0},
    {"inf", '.', false, 0},
    {"-inf", '.', false, 0},
    {"infinity", '.', false, 0},
    {"e5", '.', false, 0},
    {".", '.', false, 0},
    {"+", '.', false, 0},
    {"-", '.', false, 0},
    {"", '.', false, 0},
    {"0x1p3", '.', false, 0},
    {"1..5", '.', false, 0},
    {"--1", '.', false, 0},
    {"1e5.5", '.', false, 0},
    {"1,5", '.', false, 0},
    {"1,5", ',', true, 0x1.8p+0},
    {"1.5", ',', false, 0},
    {"-0,5e1", ',', true, -0x1.4p+2},
    {",5", ',', true, 0x1p-1},
    {"5,", ',', true, 0x1.4p+2},
    {",", ',', false, 0},
    {"1e,5", ',', false, 0},
    // long texts: ties decided by their last digits, and digits beyond any double's
    {kHalfAboveMax, '.', false, 0},
    {kHalfAboveMax.substr(0, kHalfAboveMax.size() - 1) + "1", '.', true, 0x1.fffffffffffffp+1023},
    {kHalfAboveMax + "." + std::string(30, '0') + "1", '.', false, 0},
    {kHalfOfSmallest, '.', false, 0},
    {Digits(1, 0, 1075) + std::string(29, '0') + "1e-1105", '.', true, 0x0.0000000000001p-1022},
    {"1" + std::string(400, '0') + "e-400", '.', true, 0x1p+0},
    {"0." + std::string(400, '0') + "1e400", '.', true, 0x1.999999999999ap-4},
    {"7." + std::string(900, '9'), '.', true, 0x1p+3},
};

TEST(AwkwardNumbers, ReadAsBefore) {
    for (const auto& c : kParseCases) {
        // The -7.0 start lets the bit check prove two things: a refused text leaves the output
        // untouched, and an accepted one overwrites it.
        double number = -7.0;
        // ASSERT ends the test at the first wrong accept or refuse, since the bit comparison after
        // it would mean nothing.
        ASSERT_EQ(ParseDecimal(c.Text, c.Separator, number), c.Reads)
            << "text \"" << c.Text << "\" separator " << c.Separator;
        EXPECT_EQ(Bits(number), Bits(c.Reads ? c.Number : -7.0))
            << "text \"" << c.Text << "\" gives " << number;
    }
}

TEST(AwkwardNumbers, DoublesWriteAsBefore) {
    // Zero and NaN keep their sign as "-0" and "-nan". Values print with the fewest digits that
    // read back exactly, so 0.1 gives "0.1", not its longer expansion. The form changes with
    // magnitude: "10000" but "1e+05", and "0.001" but "1e-05". Some large integers, such as 2^70,
    // appear in full digits, while 1e21 appears as "1e+21".
    const std::pair<double, std::string> cases[] = {
        {0x0p+0, "0"},
        {-0x0p+0, "-0"},
        {kNaN, "nan"},
        {-kNaN, "-nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {0x0.0000000000001p-1022, "5e-324"},
        {-0x0.0000000000001p-1022, "-5e-324"},
        {0x0.fffffffffffffp-1022, "2.225073858507201e-308"},
        {0x1p-1022, "2.2250738585072014e-308"},
        {0x1.fffffffffffffp+1023, "1.7976931348623157e+308"},
        {0x1.999999999999ap-4, "0.1"},
        {0x1.3333333333333p-2, "0.3"},
        {0x1.3333333333334p-2, "0.30000000000000004"},
        {0x1.5555555555555p-2, "0.3333333333333333"},
        {0x1.5555555555555p-1, "0.6666666666666666"},
        {0x1.b1ae4d6e2ef5p+69, "1e+21"},
        {0x1.0f0cf064dd592p+73, "1e+22"},
        {0x1.52d02c7e14af6p+76, "1e+23"},
        {0x1p+53, "9007199254740992"},
        {0x1.0000000000001p+53, "9007199254740994"},
        {0x1p+60, "1152921504606846976"},
        {0x1p+63, "9223372036854775808"},
        {0x1p+64, "18446744073709551616"},
        {0x1.b69b4ba630f35p+56, "123456789012345680"},
        {0x1.c6bf52634p+49, "1e+15"},
        {0x1.1c37937e08p+53, "1e+16"},
        {0x1.6345785d8ap+56, "1e+17"},
        {0x1.52d02c7e14af6p+76, "1e+23"},
        {0x1.4f8b588e368f1p-17, "1e-05"},
        {0x1.a36e2eb1c432dp-14, "1e-04"},
        {0x1.0624dd2f1a9fcp-10, "0.001"},
        {0x1.ad7f29abcaf48p-24, "1e-07"},
        {0x1.388p+13, "10000"},
        {0x1.86ap+16, "1e+05"},
        {0x1.81cd6c8b43958p+13, "12345.678"},
        {0x1.9p+6, "100"},
        {0x1.249ad2594c37dp+332, "1e+100"},
        {0x1.01297d23ab683p-996, "1.5e-300"},
        {-0x1.4p+1, "-2.5"},
        {0x1.fffffffffffffp-1, "0.9999999999999999"},
        {0x1.1666666666666p+2, "4.35"},
        {0x1.8p-1022, "3.337610787760802e-308"},
        {0x1.921fb54442d18p+1, "3.141592653589793"},
        {0x1.5bf0a8b145769p+1, "2.718281828459045"},
        {0x1.8ee90ff6c373ep+96, "1.2345678901234568e+29"},
        {0x1.01f31f46ed246p-13, "0.000123"},
        {0x1.c6bf52633ffffp+49, "999999999999999.9"},
        {0x0.05c0ab9347ed7p-1022, "5e-310"},
        {0x1.5555555555555p+1022, "5.992310449541053e+307"},
        {0x1.e24p+16, "123456"},
        {0x1.2d687p+20, "1234567"},
        {0x1.0624dd2f1a9fcp-10, "0.001"},
        {0x1.02c9dedbc309dp-13, "0.0001234"},
        {0x1.bff2ee48e053p-333, "1e-100"},
        {-0x1.7e43c8800759cp+996, "-1e+300"},
        {0x1.fffffffffffffp+69, "1180591620717411172352"},
        {0x1p+70, "1180591620717411303424"},
        {0x0.0000000000063p-1022, "4.9e-322"},
        {0x0.fffffffffffffp-1022, "2.225073858507201e-308"},
        {0x1.00008p+16, "65536.5"},
        {0x1.5af1d78b58c4p+66, "1e+20"},
        {0x1.56a95319d63e1p+63, "12345678901234567168"},
        {0x1.0000000000001p+0, "1.0000000000000002"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(VarToAnsi(number), text) << std::hexfloat << number;
}

TEST(AwkwardNumbers, FloatsWriteAsBefore) {
    // The float overload uses the shortest digits for a float rather than for a double.
    // 0x1.555556p-2f gives "0.33333334", eight digits, and 2^63 as a float gives "9.223372e+18".
    const std::pair<float, std::string> cases[] = {
        {0x0p+0f, "0"},
        {-0x0p+0f, "-0"},
        {kNaNf, "nan"},
        {-kNaNf, "-nan"},
        {kInff, "inf"},
        {-kInff, "-inf"},
        {0x1p-149f, "1e-45"},
        {0x1p-126f, "1.1754944e-38"},
        {0x1.fffffep+127f, "3.4028235e+38"},
        {0x1.99999ap-4f, "0.1"},
        {0x1.333334p-2f, "0.3"},
        {0x1.555556p-2f, "0.33333334"},
        {0x1p+40f, "1099511627776"},
        {0x1p+24f, "16777216"},
        {0x1p+24f, "16777216"},
        {0x1.2a05f2p+33f, "1e+10"},
        {0x1p+63f, "9.223372e+18"},
        {0x1.b7cdfep-34f, "1e-10"},
        {0x1.8p+0f, "1.5"},
        {-0x1.797cc4p-16f, "-2.25e-05"},
        {0x1.e24p+16f, "123456"},
        {0x1.2d687p+20f, "1234567"},
        {0x1.fffffep-1f, "0.99999994"},
        {0x1.2ced32p+126f, "1e+38"},
        {0x1.723a2ap-125f, "3.4e-38"},
        {0x1p-130f, "7.34684e-40"},
        {0x1.86ap+16f, "1e+05"},
        {0x1.0b076p+26f, "7e+07"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(VarToAnsi(number), text) << std::hexfloat << number;
}

// What a reader of the file sees: a written double reads back as the same double.
TEST(AwkwardNumbers, WrittenDoublesReadBackBitForBit) {
    // Each text in the read table that gives a number is checked, including rows read with ',',
    // because the written text is always read back with '.'.
    for (const auto& c : kParseCases) {
        if (!c.Reads)
            continue;
        double number = 0;
        ASSERT_TRUE(ParseDecimal(VarToAnsi(c.Number), '.', number)) << VarToAnsi(c.Number);
        // Bits rather than ==, so a written "-0" must read back as -0.
        EXPECT_EQ(Bits(number), Bits(c.Number)) << VarToAnsi(c.Number);
    }
}

} // namespace
