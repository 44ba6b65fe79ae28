#pragma once
// Finding and reading the payload of a bundle (bundle/BundleFormat.h): its table, checked in
// full before any file is taken from it.

#include "bundle/ByteSource.h"
#include "common/SetupError.h"
#include "common/Sha256.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A payload that is there but cannot be used: cut short, changed, or naming a path that must
// not be written. The message names the file and what is wrong.
class EBundleDamaged : public ESetupError {
  public:
    using ESetupError::ESetupError;
};

struct TBundleEntry {
    std::string Path;         // relative, backslashes; a folder's ends in a backslash
    std::uint64_t Offset = 0; // of its bytes in the file
    std::uint64_t Size = 0;
    TSha256Digest Digest{};
    bool IsFolder() const { return !Path.empty() && Path.back() == '\\'; }
};

struct TBundlePayload {
    bool Present = false; // false: a program without a pack after it
    std::vector<TBundleEntry> Entries;
};

// The payload after the PE image in Source. Not Present when nothing follows the image but a
// signature's certificate table and the up to 7 zero bytes of padding before it. Throws
// EBundleDamaged when anything else follows it and is no sound payload: no trailer, a table
// whose digest, sizes or paths are wrong, two entries of one name (letter case ignored), a file
// where another entry needs a folder; ESetupError when Source is no PE image or cannot be read.
// The files' digests are not checked here.
TBundlePayload ReadBundlePayload(const TByteSource& Source);

// Why Path cannot be a path of a bundle's table, as a phrase ("leaves the pack's folder"); empty
// when it can. Relative and below the folder (no drive, root, "..", device name), every name
// one that Windows can create: no control character, none of / : * ? " < > |, not ending in a
// dot or a blank; at most 259 characters.
std::string BundlePathProblem(const std::string& Path);

// Reads the bytes of a file entry from Source and gives them to Take piece by piece, through
// Buffer, which the calls share so that its memory is touched once (it grows to 1 MB); throws
// EBundleDamaged after the last piece when their digest is not the entry's.
void ReadBundleEntry(const TByteSource& Source, const TBundleEntry& Entry,
                     std::vector<char>& Buffer,
                     const std::function<void(const char* Bytes, std::size_t Size)>& Take);
