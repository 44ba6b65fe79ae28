#include "wizard/LogFile.h"

#include "common/CodePage.h"
#include "common/SetupError.h"

#include <windows.h>

#include <vector>

namespace {
// Text split at CR LF, CR or LF; an empty text is one empty line.
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\r' || Text[i] == '\n') {
            if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += Text[i];
        }
    }
    return lines;
}
} // namespace

TLogFile::~TLogFile() {
    if (IsOpen())
        CloseHandle(FHandle);
}

void TLogFile::Open(const std::string& FileName) {
    const HANDLE file = CreateFileA(FileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw ESetupError("Cannot create file \"" + FileName + "\". " +
                          SysErrorMessage(LastSystemError()));
    if (IsOpen())
        CloseHandle(FHandle);
    FHandle = file;
    FHasLine = false;
}

bool TLogFile::IsOpen() const {
    return FHandle != nullptr;
}

void TLogFile::Add(const std::string& Text, bool SameLine) {
    if (!IsOpen())
        return;
    // The last line's CR LF is written again after the text that continues it.
    if (SameLine && FHasLine)
        SetFilePointer(FHandle, -2, nullptr, FILE_END);
    std::string bytes;
    for (const std::string& line : Lines(Text))
        bytes += AnsiToUtf8(line) + "\r\n";
    DWORD written = 0;
    // No buffer of our own: once WriteFile returns, the line survives the end of the process.
    WriteFile(FHandle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FHasLine = true;
}
