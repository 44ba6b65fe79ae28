#pragma once
// Where the parts of a Windows executable (PE) lie in its file: its image, and the certificate
// table that an Authenticode signature appends at the end.

#include "bundle/ByteSource.h"

#include <cstdint>

struct TPeLayout {
    // The end of the last section's data, or of the symbol table of an image not stripped.
    std::uint64_t ImageEnd = 0;
    // The certificate table (the signature); both 0 when the image is not signed.
    std::uint64_t CertificateOffset = 0;
    std::uint64_t CertificateSize = 0;
    // Where the file position of the certificate table's directory entry lies, so that a writer
    // can tell what a signature changes.
    std::uint64_t CertificateEntryOffset = 0;
};

// Reads the headers of the PE image in Source. Throws ESetupError naming the file when it is
// no PE image or its headers point beyond the file.
TPeLayout ReadPeLayout(const TByteSource& Source);
