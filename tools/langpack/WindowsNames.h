#pragma once
// The names and paths that the installation run hands to the ANSI calls of Windows: which of
// them Windows refuses, and how long a path it takes.

#include <cstddef>
#include <string>

// The longest path the ANSI calls take: MAX_PATH less its terminating NUL.
constexpr std::size_t kMaxPathChars = 259;
// The shortest folder a pack or a host folder can be: a drive's root, "C:\".
constexpr std::size_t kShortestFolder = 3;
// Room that a pack or host folder usually takes ("C:\Users\Anna\Downloads\Tessaly German\").
constexpr std::size_t kUsualFolder = 64;

// Why Windows cannot create or open an entry of this one name (8-bit, as the ANSI calls give
// it), as a phrase that follows the name ("is a device name of Windows"); empty when it can.
// A device name with any extension, a control character or one of \ / : * ? " < > |.
std::string NameProblem(const std::string& Name);

// True when Name ends in a dot or a blank, which Windows drops when it opens a path: an
// entry of such a name that a folder listing gives cannot be opened by it.
bool EndsInDotOrBlank(const std::string& Name);

// True when Text holds a %NAME% reference (two percent signs with a name between them),
// which the installation copies as it stands and never expands.
bool HasReference(const std::string& Text);
