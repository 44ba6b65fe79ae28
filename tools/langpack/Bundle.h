#pragma once
// langpack bundle: a pack folder as one executable, Setup.exe with the pack after its image.

#include <string>

// The files of PackFolder (every file and folder below it, but its own Setup.exe and the file
// Out) after the program Setup, written to Out through a temporary file beside it. Runs check
// first: its findings go to standard output, and a pack with an error is not bundled. Gives the
// exit code: 0 written, 1 the pack has an error, 2 a file that cannot be read or written, or a
// program or pack that cannot be bundled (with a message on standard error).
int BundlePack(const std::string& PackFolder, const std::string& Out, const std::string& Setup);

// The Setup.exe beside the running langpack.
std::string SetupBesideLangpack();
