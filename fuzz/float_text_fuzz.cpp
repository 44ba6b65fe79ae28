// The program's own float conversions against the C++ standard library's: the text of a
// double and of a float taken from the input's bytes, and the double that the input, read as
// a decimal number, gives (or that it gives none).
#include "inistore/FloatText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Require(bool Condition, const char* What, const std::string& Input) {
    if (!Condition) {
        std::fprintf(stderr, "%s: \"%s\"\n", What, Input.c_str());
        std::abort();
    }
}

template <class Float> void CompareText(const std::uint8_t* Data, std::size_t Size) {
    if (Size < sizeof(Float))
        return;
    Float value;
    std::memcpy(&value, Data, sizeof value);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string expected(buffer, result.ptr);
    Require(ShortestText(value) == expected, "ShortestText differs from std::to_chars", expected);
}

// Digits, ".", "-", "+", "e" and a few others: mostly numbers, and some that are almost.
std::string NumberText(const std::uint8_t* Data, std::size_t Size) {
    static const char kAlphabet[] = "0123456789012345678901234567890123456789.-+eE.0 x";
    std::string text;
    for (std::size_t i = 0; i < Size; ++i)
        text += kAlphabet[Data[i] % (sizeof kAlphabet - 1)];
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    CompareText<double>(Data, Size);
    CompareText<float>(Data, Size);

    // from_chars reads a leading part of a text; ReadDouble all of it or nothing.
    const std::string text = NumberText(Data, Size);
    double expected = -7.0, actual = -7.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), expected);
    const bool whole = result.ec == std::errc() && result.ptr == text.data() + text.size();
    const bool read = ReadDouble(text, actual);
    Require(read == whole, "ReadDouble and std::from_chars differ on reading", text);
    Require(!read || std::memcmp(&actual, &expected, sizeof actual) == 0,
            "ReadDouble and std::from_chars differ on the number", text);
    return 0;
}
