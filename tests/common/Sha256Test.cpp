// SHA-256 against the examples of FIPS 180 and the NIST test vectors, through the portable code
// and through the processor's SHA instructions where it has them.

#include "common/Sha256.h"
#include "common/Sha256Ni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
TSha256Digest DigestOf(std::string_view Message, bool Portable) {
    TSha256 hash(Portable);
    hash.Update(Message.data(), Message.size());
    return hash.Final();
}

TEST(Sha256Test, KnownVectors) {
    const struct {
        std::string Message;
        const char* Digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 448 bits: the padding takes a block of its own.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
         "lmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // 55 and 56 bytes: the last length that fits the final block, and the first that does not.
        {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
        {std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
    };
    for (const bool portable : {true, false})
        for (const auto& c : cases)
            EXPECT_EQ(DigestHex(DigestOf(c.Message, portable)), c.Digest)
                << c.Message.size() << " bytes, " << (portable ? "portable" : "instructions");
    std::printf("SHA instructions: %s\n", HasSha256Instructions() ? "yes" : "no");
}

TEST(Sha256Test, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    std::string message;
    for (int i = 0; i < 1000; ++i)
        message += static_cast<char>(i * 7 + i / 13);
    const TSha256Digest whole = Sha256(message);
    for (const std::size_t piece : {1u, 3u, 63u, 64u, 65u, 127u, 999u}) {
        TSha256 hash(piece % 2 == 1);
        for (std::size_t at = 0; at < message.size(); at += piece)
            hash.Update(message.data() + at, std::min(piece, message.size() - at));
        EXPECT_EQ(hash.Final(), whole) << piece;
    }
}
} // namespace
