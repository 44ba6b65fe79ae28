#pragma once
// The host's registered open command and the host folder proposed from it.

#include <string>

// Removes one pair of enclosing double quotes from a command longer than one character;
// anything else comes back unchanged.
std::string UnquoteCommand(const std::string& Command);

// The folder of the program that Command (as UnquoteCommand left it) starts, without a trailing
// backslash. A leading double quote is dropped and the program path ends at the next double
// quote, so arguments after a quoted or unquoted program path never count; the folder is then
// everything up to the last backslash or colon. Empty when there is no folder part.
std::string HostFolderOfCommand(const std::string& Command);
