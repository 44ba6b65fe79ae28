#pragma once
// Writing the files of a bundle's payload into a folder.

#include "bundle/BundleTable.h"

#include <string>

// Creates each entry of Payload (read from Source) below Folder (ending in a backslash), which
// holds nothing of the same names: folders, and files created new, each checked against its
// digest as it is written. Throws EBundleDamaged for a file whose bytes have changed, and
// ESetupError naming the file and the system's reason when one cannot be written; what was
// written stays for the caller to remove.
void ExtractPack(const TByteSource& Source, const TBundlePayload& Payload,
                 const std::string& Folder);
