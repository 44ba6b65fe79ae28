#pragma once
// Writing an output file of langpack so that a failure never leaves it half written.

#include <string>
#include <string_view>

// Makes Bytes the content of the file Name in one step: written to "<Name>.~tmp" beside it,
// flushed to disk, then renamed over Name (as the installation saves preference sets). False,
// with Error "cannot write "Name": <reason>", when that fails; Name is then as it was and the
// temporary file is gone.
bool WriteFileAtomically(const std::string& Name, std::string_view Bytes, std::string& Error);
