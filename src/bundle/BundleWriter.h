#pragma once
// Writing a bundle (bundle/BundleFormat.h): Setup.exe with a pack's files after it.

#include <string>
#include <string_view>
#include <vector>

struct TBundleFile {
    std::string Path;  // relative, backslashes; a folder's ends in a backslash
    std::string Bytes; // empty for a folder
};

// The payload of these entries, in the order given. Throws ESetupError when a path is one that
// the reader refuses (BundlePathProblem) or is given twice.
std::string BundlePayload(const std::vector<TBundleFile>& Files);

// Setup (the program read from the file SetupName) followed by zero bytes and the payload of
// Files, the whole a multiple of 8 bytes long. The same input gives the same bytes. Throws
// ESetupError naming SetupName when it is no PE image, is signed (a signature must cover the
// payload, so the bundle is signed, not its program) or already carries a payload.
std::string BundleImage(std::string_view Setup, const std::string& SetupName,
                        const std::vector<TBundleFile>& Files);
