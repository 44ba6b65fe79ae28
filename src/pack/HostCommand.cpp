#include "pack/HostCommand.h"

#include "common/Paths.h"

std::string UnquoteCommand(const std::string& Command) {
    if (Command.size() > 1 && Command.front() == '"' && Command.back() == '"')
        return Command.substr(1, Command.size() - 2);
    return Command;
}

std::string HostFolderOfCommand(const std::string& Command) {
    std::string program = Command;
    if (!program.empty() && program.front() == '"')
        program.erase(0, 1);
    // A double quote cannot be part of a path: whatever follows it is an argument.
    const std::size_t quote = program.find('"');
    if (quote != std::string::npos)
        program.erase(quote);
    return RemoveBackslash(ExtractFilePath(program));
}
