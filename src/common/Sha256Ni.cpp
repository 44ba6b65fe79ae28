/*
 * Compresses SHA-256 blocks with the x86 SHA extensions and tells at run time whether the
 * processor has them. On other processors the test says no and the compression does nothing.
 * Sha256NiCompress keeps the state in the register layout that the round instructions need. It
 * converts from and to the eight plain words once per call, not once per block.
 */
#include "common/Sha256Ni.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

namespace {
// Aligned to 16 bytes for _mm_load_si128: group i reads 16 bytes at offset 16*i, which stays
// aligned.
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
} // namespace

bool HasSha256Instructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 1 reports SSSE3 (byte shuffle) and SSE4.1 (blend) in ECX; leaf 7, subleaf 0 reports SHA
    // in EBX.
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

__attribute__((target("sha,sse4.1"))) void
Sha256NiCompress(std::uint32_t State[8], const std::uint8_t* Blocks, std::size_t Count) {
    // The big-endian words of a block, and the state as the instructions hold it: ABEF and CDGH.
    const __m128i swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&State[0]));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&State[4]));
    // dcba holds a in lane 0; these shuffles and the blend regroup a to h into ABEF and CDGH, the
    // order sha256rnds2 takes.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; Count > 0; --Count, Blocks += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i words[4];
        for (int i = 0; i < 4; ++i)
            words[i] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(Blocks + 16 * i)), swap);
        // Sixteen groups of four rounds; the message schedule runs ahead in words[].
        for (int i = 0; i < 16; ++i) {
            __m128i& current = words[i % 4];
            __m128i message = _mm_add_epi32(
                current, _mm_load_si128(reinterpret_cast<const __m128i*>(&kRound[4 * i])));
            // Each sha256rnds2 runs two rounds on the low two words of message; shuffle 0x0E then
            // moves the high two down, so one pass makes four rounds.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            // Schedule words 16 to 63 are made four at a time in the ring words[]. msg1 at groups
            // 1 to 12, and the add plus msg2 at groups 3 to 14, fill groups 4 to 15, each one
            // before it is used.
            if (i >= 3 && i < 15) {
                __m128i& next = words[(i + 1) % 4];
                next = _mm_add_epi32(next, _mm_alignr_epi8(current, words[(i + 3) % 4], 4));
                next = _mm_sha256msg2_epu32(next, current);
            }
            message = _mm_shuffle_epi32(message, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
            if (i >= 1 && i < 13) {
                __m128i& previous = words[(i + 3) % 4];
                previous = _mm_sha256msg1_epu32(previous, current);
            }
        }
        // Adds the state from before the block, as each SHA-256 block ends.
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Back from ABEF and CDGH to a to h in State's order.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    dcba = _mm_blend_epi16(feba, dchg, 0xF0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&State[0]), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&State[4]), hgfe);
}

#else

bool HasSha256Instructions() {
    return false;
}

void Sha256NiCompress(std::uint32_t[8], const std::uint8_t*, std::size_t) {}

#endif
