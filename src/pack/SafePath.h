#pragma once
// Paths that the language pack names (items, preference files) are outside input: they must stay
// inside the folder they are joined to.

#include <string>

// True when Path is relative and stays below the folder it is joined to: not empty, no leading
// backslash or slash (root, UNC, device paths), no colon (drive, stream), and no segment of dots
// and blanks holding two or more dots ("..", ".. ", "..." all climb or normalise to ".."), and
// no segment that names a device: CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9 in any letter
// case, before any extension, trailing blanks ignored ("nul", "COM1.txt", "aux .ini").
bool IsSafeRelativePath(const std::string& Path);

// True when the system opens a device for this one name, with any extension and trailing dots
// or blanks, in any folder: CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9 in any letter
// case ("NUL", "com1.txt", "AUX .ini").
bool NamesDevice(const std::string& Segment);
