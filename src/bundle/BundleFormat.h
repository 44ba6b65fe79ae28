#pragma once
// A bundle is Setup.exe with its pack after the image, as a payload of this format (all
// numbers little-endian):
//
//   the files' bytes, one after the other, in the order of the table
//   the table: per entry a 32-bit path length, the path (8-bit, backslashes; a folder ends in
//     a backslash and has no bytes), a 64-bit size and the SHA-256 digest of the bytes
//   the trailer, kTrailerSize bytes: kBundleMagic, a 32-bit version (kBundleVersion), the
//     32-bit number of entries, the 64-bit sizes of the data and of the table, and the SHA-256
//     digest of the table
//
// The payload ends where the certificate table of a signature begins, or at the end of the file
// of an unsigned bundle; the writer pads the image so that the whole file is a multiple of 8
// bytes long, where a signature's table starts without padding of its own.

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr std::string_view kBundleMagic = "TSLYPACK";
constexpr std::uint32_t kBundleVersion = 1;
constexpr std::size_t kTrailerSize = 8 + 4 + 4 + 8 + 8 + 32;
// The file length that a signature's certificate table starts at without padding.
constexpr std::uint64_t kSignatureAlignment = 8;
