#include "inistore/FloatText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A non-negative integer of any size, just the operations the conversions need. Limbs of 32
// bits, least significant first, no leading zero limb.
class TBigInt {
  public:
    explicit TBigInt(std::uint64_t Value = 0) {
        for (; Value != 0; Value >>= 32)
            FLimbs.push_back(static_cast<std::uint32_t>(Value));
    }

    bool IsZero() const { return FLimbs.empty(); }

    int BitLength() const {
        if (FLimbs.empty())
            return 0;
        int bits = 32 * static_cast<int>(FLimbs.size() - 1);
        for (std::uint32_t top = FLimbs.back(); top != 0; top >>= 1)
            ++bits;
        return bits;
    }

    // *this = *this * Factor + Addend
    void MulAdd(std::uint32_t Factor, std::uint32_t Addend = 0) {
        std::uint64_t carry = Addend;
        for (std::uint32_t& limb : FLimbs) {
            carry += std::uint64_t{limb} * Factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0)
            FLimbs.push_back(static_cast<std::uint32_t>(carry));
    }

    void MulPow5(int Exponent) {
        for (; Exponent >= 13; Exponent -= 13)
            MulAdd(1220703125); // 5^13, the largest power of 5 in 32 bits
        std::uint32_t rest = 1;
        for (; Exponent > 0; --Exponent)
            rest *= 5;
        MulAdd(rest);
    }

    void MulPow10(int Exponent) {
        MulPow5(Exponent);
        ShiftLeft(Exponent);
    }

    void ShiftLeft(int Bits) {
        if (FLimbs.empty() || Bits == 0)
            return;
        const int whole = Bits / 32, part = Bits % 32;
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : FLimbs) {
                const std::uint32_t next = limb >> (32 - part);
                limb = limb << part | carry;
                carry = next;
            }
            if (carry != 0)
                FLimbs.push_back(carry);
        }
        FLimbs.insert(FLimbs.begin(), static_cast<std::size_t>(whole), 0);
    }

    void ShiftRightOne() {
        for (std::size_t i = 0; i < FLimbs.size(); ++i)
            FLimbs[i] = FLimbs[i] >> 1 | (i + 1 < FLimbs.size() ? FLimbs[i + 1] << 31 : 0);
        Trim();
    }

    void Add(const TBigInt& Other) {
        if (FLimbs.size() < Other.FLimbs.size())
            FLimbs.resize(Other.FLimbs.size(), 0);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < FLimbs.size(); ++i) {
            carry += FLimbs[i];
            if (i < Other.FLimbs.size())
                carry += Other.FLimbs[i];
            FLimbs[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0)
            FLimbs.push_back(static_cast<std::uint32_t>(carry));
    }

    // Other must not be larger than *this.
    void Subtract(const TBigInt& Other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < FLimbs.size(); ++i) {
            std::int64_t difference = std::int64_t{FLimbs[i]} - borrow -
                                      (i < Other.FLimbs.size() ? std::int64_t{Other.FLimbs[i]} : 0);
            borrow = difference < 0 ? 1 : 0;
            FLimbs[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        Trim();
    }

    // Divides by Divisor and gives the remainder.
    std::uint32_t DivideSmall(std::uint32_t Divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = FLimbs.size(); i-- > 0;) {
            remainder = remainder << 32 | FLimbs[i];
            FLimbs[i] = static_cast<std::uint32_t>(remainder / Divisor);
            remainder %= Divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(remainder);
    }

    friend int Compare(const TBigInt& A, const TBigInt& B) {
        if (A.FLimbs.size() != B.FLimbs.size())
            return A.FLimbs.size() < B.FLimbs.size() ? -1 : 1;
        for (std::size_t i = A.FLimbs.size(); i-- > 0;)
            if (A.FLimbs[i] != B.FLimbs[i])
                return A.FLimbs[i] < B.FLimbs[i] ? -1 : 1;
        return 0;
    }

  private:
    void Trim() {
        while (!FLimbs.empty() && FLimbs.back() == 0)
            FLimbs.pop_back();
    }

    std::vector<std::uint32_t> FLimbs;
};

int CompareSum(const TBigInt& A, const TBigInt& B, const TBigInt& C) { // A + B against C
    TBigInt sum = A;
    sum.Add(B);
    return Compare(sum, C);
}

// The layout of an IEEE binary format: Bits of storage, Fraction bits of stored mantissa.
template <class Float> struct TFormat;
template <> struct TFormat<double> {
    using Bits = std::uint64_t;
    static constexpr int Fraction = 52, Exponent = 11;
};
template <> struct TFormat<float> {
    using Bits = std::uint32_t;
    static constexpr int Fraction = 23, Exponent = 8;
};

// The exact decimal digits of an integer.
std::string IntegerText(TBigInt Value) {
    std::string reversed;
    do {
        std::uint32_t chunk = Value.DivideSmall(1000000000);
        for (int i = 0; i < 9; ++i, chunk /= 10)
            reversed += static_cast<char>('0' + chunk % 10);
    } while (!Value.IsZero());
    while (reversed.size() > 1 && reversed.back() == '0')
        reversed.pop_back();
    return std::string(reversed.rbegin(), reversed.rend());
}

template <class Float> std::string Shortest(Float Value) {
    using Format = TFormat<Float>;
    using Bits = typename Format::Bits;
    constexpr int maxExponent = (1 << Format::Exponent) - 1;
    constexpr int bias = maxExponent / 2 + Format::Fraction; // of the integer mantissa
    constexpr Bits fractionMask = (Bits{1} << Format::Fraction) - 1;

    Bits bits;
    std::memcpy(&bits, &Value, sizeof bits);
    const int biased = static_cast<int>(bits >> Format::Fraction) & maxExponent;
    const Bits fraction = bits & fractionMask;
    std::string text = bits >> (Format::Fraction + Format::Exponent) ? "-" : "";
    if (biased == maxExponent)
        return text + (fraction != 0 ? "nan" : "inf");
    if (biased == 0 && fraction == 0)
        return text + "0";

    // Value = mantissa * 2^exponent. Every decimal strictly between the halfway points to the
    // neighbouring values reads back as Value, and the halfway points too when the mantissa is
    // even (a tie goes to the even one). Below a power of two the lower neighbour is closer.
    const std::uint64_t mantissa =
        biased != 0 ? fraction | (Bits{1} << Format::Fraction) : fraction;
    const int exponent = (biased != 0 ? biased : 1) - bias;
    const bool even = mantissa % 2 == 0;
    const bool closerBelow = fraction == 0 && biased > 1;

    // Value = r / s; the halfway points lie at (r - low) / s and (r + high) / s.
    TBigInt r(mantissa), s(1), high(1), low(1);
    const int scale = closerBelow ? 2 : 1;
    r.ShiftLeft(scale);
    high.ShiftLeft(scale - 1);
    if (exponent >= 0) {
        r.ShiftLeft(exponent);
        high.ShiftLeft(exponent);
        low.ShiftLeft(exponent);
        s.ShiftLeft(scale);
    } else {
        s.ShiftLeft(scale - exponent);
    }

    // Scale by 10^k so that the upper halfway point lies just below 1 (at most 1 when it reads
    // back as Value): the digits then start right after the decimal point.
    const int log2 = exponent + TBigInt(mantissa).BitLength() - 1;
    int k = log2 * 78913 / 262144; // about log2 * log10(2), within 1 of the answer
    if (k >= 0) {
        s.MulPow10(k);
    } else {
        r.MulPow10(-k);
        high.MulPow10(-k);
        low.MulPow10(-k);
    }
    const auto reachesOne = [&](const TBigInt& Numerator, const TBigInt& Upper) {
        const int c = CompareSum(Numerator, Upper, s);
        return even ? c >= 0 : c > 0;
    };
    while (reachesOne(r, high)) {
        s.MulAdd(10);
        ++k;
    }
    for (;;) {
        TBigInt r10 = r, high10 = high;
        r10.MulAdd(10);
        high10.MulAdd(10);
        if (reachesOne(r10, high10))
            break;
        r = r10;
        high = high10;
        low.MulAdd(10);
        --k;
    }

    // Digits until one of the two candidates for the last digit lies within the halfway points;
    // of two such, the closer one.
    std::string digits;
    for (;;) {
        r.MulAdd(10);
        high.MulAdd(10);
        low.MulAdd(10);
        int digit = 0;
        while (Compare(r, s) >= 0) {
            r.Subtract(s);
            ++digit;
        }
        const int c = Compare(r, low);
        const bool lowFits = even ? c <= 0 : c < 0;
        const bool highFits = reachesOne(r, high);
        if (lowFits && highFits) {
            const int twice = CompareSum(r, r, s);
            digit += twice > 0 || (twice == 0 && digit % 2 != 0);
        } else if (highFits) {
            ++digit;
        }
        digits += static_cast<char>('0' + digit);
        if (lowFits || highFits)
            break;
    }

    // Value = 0.digits * 10^k = d.igits * 10^point
    const int count = static_cast<int>(digits.size());
    const int point = k - 1;
    const int absPoint = point < 0 ? -point : point;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + (absPoint >= 100 ? 3 : 2);
    const int fixedLength = point < 0           ? count + 1 - point
                            : count > point + 1 ? count + 1
                                                : point + 1;
    if (fixedLength <= scientificLength) {
        if (point < 0)
            return text + "0." + std::string(static_cast<std::size_t>(-point - 1), '0') + digits;
        if (count > point + 1)
            return text + digits.substr(0, point + 1) + "." + digits.substr(point + 1);
        if (exponent <= 0) // an integer below 2^(Fraction+1): the digits are exact
            return text + digits + std::string(static_cast<std::size_t>(point + 1 - count), '0');
        TBigInt integer(mantissa);
        integer.ShiftLeft(exponent);
        return text + IntegerText(integer);
    }
    text += digits[0];
    if (count > 1)
        text += "." + digits.substr(1);
    text += point < 0 ? "e-" : "e+";
    if (absPoint < 10)
        text += '0';
    return text + std::to_string(absPoint);
}

} // namespace

std::string ShortestText(double Value) {
    return Shortest(Value);
}

std::string ShortestText(float Value) {
    return Shortest(Value);
}

bool ReadDouble(std::string_view Text, double& Result) {
    // Far more digits than any tie between two doubles has (at most 767 significant ones);
    // the digits beyond only count as being zero or not.
    constexpr std::size_t kMaxDigits = 800;

    std::size_t i = 0;
    const std::size_t size = Text.size();
    const bool negative = i < size && Text[i] == '-';
    if (negative)
        ++i;
    // Value = digits * 10^power
    std::string digits;
    long long power = 0;
    bool dropped = false, any = false, fractional = false;
    for (; i < size; ++i) {
        const char c = Text[i];
        if (c == '.' && !fractional) {
            fractional = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        any = true;
        if (digits.empty() && c == '0') { // a leading zero
            power -= fractional ? 1 : 0;
        } else if (digits.size() < kMaxDigits) {
            digits += c;
            power -= fractional ? 1 : 0;
        } else {
            dropped = dropped || c != '0';
            power += fractional ? 0 : 1;
        }
    }
    if (!any)
        return false;
    if (i < size && (Text[i] == 'e' || Text[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < size && Text[i] == '-';
        if (i < size && (Text[i] == '+' || Text[i] == '-'))
            ++i;
        if (i == size)
            return false;
        long long exponent = 0;
        for (; i < size && Text[i] >= '0' && Text[i] <= '9'; ++i)
            if (exponent < 100000000) // far beyond any double, however many digits come before
                exponent = exponent * 10 + (Text[i] - '0');
        power += negativeExponent ? -exponent : exponent;
    }
    if (i != size)
        return false;

    std::uint64_t bits = 0;
    if (dropped) { // a last digit 1 stands for the nonzero digits dropped
        digits += '1';
        --power;
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++power;
    }
    if (!digits.empty()) {
        // 10^(count-1+power) <= Value < 10^(count+power); beyond these bounds it is out of
        // range whatever the digits.
        const long long count = static_cast<long long>(digits.size());
        if (count - 1 + power >= 309 || count + power <= -324)
            return false;

        // Value = numerator / denominator * 2^twos
        TBigInt numerator, denominator(1);
        for (std::size_t at = 0; at < digits.size(); at += 9) {
            const std::size_t length = std::min<std::size_t>(9, digits.size() - at);
            std::uint32_t chunk = 0, factor = 1;
            for (std::size_t j = 0; j < length; ++j) {
                chunk = chunk * 10 + static_cast<std::uint32_t>(digits[at + j] - '0');
                factor *= 10;
            }
            numerator.MulAdd(factor, chunk);
        }
        const int twos = static_cast<int>(power);
        if (twos >= 0)
            numerator.MulPow5(twos);
        else
            denominator.MulPow5(-twos);

        // 2^log2 <= Value < 2^(log2+1)
        int log2 = numerator.BitLength() - denominator.BitLength();
        {
            TBigInt n = numerator, d = denominator;
            if (log2 >= 0)
                d.ShiftLeft(log2);
            else
                n.ShiftLeft(-log2);
            if (Compare(n, d) < 0)
                --log2;
        }
        log2 += twos;

        // The 53 bits of a normal double, fewer for a denormal one: Value * 2^shift, rounded to
        // an integer, half to even.
        int shift = std::min(52 - log2, 1074);
        const int scale = twos + shift;
        if (scale >= 0)
            numerator.ShiftLeft(scale);
        else
            denominator.ShiftLeft(-scale);
        std::uint64_t mantissa = 0;
        TBigInt part = denominator;
        part.ShiftLeft(52);
        for (int bit = 52; bit >= 0; --bit) {
            if (Compare(numerator, part) >= 0) {
                numerator.Subtract(part);
                mantissa |= std::uint64_t{1} << bit;
            }
            part.ShiftRightOne();
        }
        numerator.ShiftLeft(1);
        const int half = Compare(numerator, denominator);
        if (half > 0 || (half == 0 && mantissa % 2 != 0))
            ++mantissa;
        if (mantissa == std::uint64_t{1} << 53) {
            mantissa >>= 1;
            --shift;
        }
        if (mantissa == 0)
            return false; // not zero, but below half the smallest denormal
        if (mantissa >> 52 == 0) {
            bits = mantissa; // denormal
        } else {
            const int biased = 1075 - shift;
            if (biased >= 2047)
                return false;
            bits = std::uint64_t(biased) << 52 | (mantissa & ((std::uint64_t{1} << 52) - 1));
        }
    }
    if (negative)
        bits |= std::uint64_t{1} << 63;
    std::memcpy(&Result, &bits, sizeof Result);
    return true;
}
