#pragma once
// Walks the lines of a text: a line ends at CR LF, a lone CR or a lone LF, and a line end at the
// very end adds no empty line. Lines are views into the text.
//
// The line ends are found 64 bytes at a time and kept as a bit mask, so that taking a line
// costs a few bit operations instead of a search of its own: a language file has hundreds of
// thousands of short lines, and a search per line spends most of its time starting and
// stopping.

#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The number of the lowest bit that is set in Bits (not 0).
template <class TBits> unsigned LowestSetBit(TBits Bits) {
#if defined(__GNUC__) || defined(__clang__)
    if constexpr (sizeof(TBits) > sizeof(unsigned))
        return static_cast<unsigned>(__builtin_ctzll(Bits));
    else
        return static_cast<unsigned>(__builtin_ctz(Bits));
#else
    unsigned n = 0;
    for (; (Bits & 1) == 0; Bits >>= 1)
        ++n;
    return n;
#endif
}

class TLineCursor {
  public:
    explicit TLineCursor(std::string_view Text) : FData(Text.data()), FSize(Text.size()) {
        Seek(0);
    }

    bool AtEnd() const { return FPos >= FSize; }
    std::size_t Position() const { return FPos; }
    // Goes to Pos, the start of a line.
    void Seek(std::size_t Pos) {
        FPos = FBlock = Pos;
        FEnds = Pos < FSize ? LineEnds(Pos) : 0;
    }
    // The line at the current position (not AtEnd); moves on to the next line.
    std::string_view Take() {
        const std::size_t start = FPos;
        while (FEnds == 0) {
            FBlock += kBlock;
            if (FBlock >= FSize) { // the last line, without a line end
                FPos = FSize + 1;
                return {FData + start, FSize - start};
            }
            FEnds = LineEnds(FBlock);
        }
        const std::size_t stop = FBlock + LowestSetBit(FEnds);
        FEnds &= FEnds - 1;
        FPos = stop + 1;
        if (FData[stop] == '\r' && FPos < FSize && FData[FPos] == '\n')
            ++FPos;
        return {FData + start, stop - start};
    }

  private:
    // A mask as wide as the machine's registers: 64 bytes at a time, 32 on a 32-bit machine.
    using TEnds = std::size_t;
    static constexpr std::size_t kBlock = sizeof(TEnds) * 8;

    // Bit i is set where a line end begins at byte Pos + i: a CR, or an LF that no CR comes
    // just before. Bytes beyond the text give none.
    TEnds LineEnds(std::size_t Pos) const {
        const char* const bytes = FData + Pos;
        const std::size_t size = FSize - Pos < kBlock ? FSize - Pos : kBlock;
        const TEnds crBefore = Pos > 0 && bytes[-1] == '\r';
#ifdef __SSE2__
        if (size == kBlock) {
            const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
            TEnds crs = 0, lfs = 0;
            for (std::size_t i = 0; i < kBlock; i += 16) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
                crs |= static_cast<TEnds>(
                           static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr))))
                       << i;
                lfs |= static_cast<TEnds>(
                           static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lf))))
                       << i;
            }
            return crs | (lfs & ~(crs << 1 | crBefore));
        }
#endif
        TEnds ends = 0;
        for (std::size_t i = 0; i < size; ++i)
            if (bytes[i] == '\r' ||
                (bytes[i] == '\n' && (i > 0 ? bytes[i - 1] != '\r' : !crBefore)))
                ends |= TEnds{1} << i;
        return ends;
    }

    const char* FData;
    std::size_t FSize;
    std::size_t FPos = 0;   // where the next line starts
    std::size_t FBlock = 0; // where the block of FEnds starts
    TEnds FEnds = 0;        // the line ends in the block from FPos on
};
