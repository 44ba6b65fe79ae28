// langpack: scrambles and unscrambles language files, lists their content and checks whole
// packs, for the people who make language packs.

#include "Check.h"
#include "SameFile.h"
#include "Show.h"

#include "common/FileBytes.h"
#include "common/SetupError.h"
#include "translations/Translations.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include "dllsearch/DllSearch.h"

#include <fcntl.h>
#include <io.h>
#endif

namespace {
constexpr int kExitOk = 0;
constexpr int kExitPackFails = 1; // check: the pack would fail at install time
constexpr int kExitFailure = 2;

const char* const kUsage =
    "Usage:\n"
    "  langpack scramble IN.txt OUT.lang     store a plain language file scrambled\n"
    "  langpack unscramble IN.lang OUT.txt   turn a scrambled language file into plain text\n"
    "  langpack show [--json] FILE           list the header, the blocks and every item\n"
    "  langpack check [--json] PACKFOLDER    what the wizard will find wrong in a pack\n"
    "  langpack --help                       this text\n"
    "\n"
    "A file whose extension is \".txt\" (any letter case) is read as plain text, every other\n"
    "file as scrambled. Texts are shown in UTF-8, converted from the ANSI code page.\n"
    "check prints one line per finding (\"error: \" or \"warning: \"); it exits with 1 when\n"
    "anything would fail at install time, else 0.\n"
    "Exit code 0 on success, 2 for bad arguments or a file that cannot be read or written.\n";

int Fail(const std::string& Message) {
    std::fputs(("langpack: " + Message + '\n').c_str(), stderr);
    return kExitFailure;
}

int Usage(const std::string& Message) {
    std::fputs(("langpack: " + Message + "\n\n" + kUsage).c_str(), stderr);
    return kExitFailure;
}

// The whole text to standard output; false when it cannot be written.
bool WriteOut(const std::string& Text) {
    return std::fwrite(Text.data(), 1, Text.size(), stdout) == Text.size() &&
           std::fflush(stdout) == 0;
}

bool ReadInput(const std::string& Name, std::string& Data, std::string& Error) {
    unsigned long code = 0;
    if (ReadFileBytes(Name, Data, code))
        return true;
    Error = "cannot read \"" + Name + "\": " + SysErrorMessage(code);
    return false;
}

struct TFileCloser {
    void operator()(std::FILE* File) const { std::fclose(File); }
};

bool WriteOutput(const std::string& Name, const std::string& Data, std::string& Error) {
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(Name.c_str(), "wb"));
    bool ok = file && std::fwrite(Data.data(), 1, Data.size(), file.get()) == Data.size();
    ok = file && std::fclose(file.release()) == 0 && ok;
    if (!ok)
        Error = "cannot write \"" + Name + "\": " + std::strerror(errno);
    return ok;
}

// scramble and unscramble are the same XOR with the keystream.
int Convert(const std::string& In, const std::string& Out) {
    if (SameFile(In, Out))
        return Fail("will not write over the input file \"" + In + "\"");
    std::string data, error;
    if (!ReadInput(In, data, error))
        return Fail(error);
    ApplyKeystream(data);
    if (!WriteOutput(Out, data, error))
        return Fail(error);
    return kExitOk;
}

int Show(const std::string& Name, bool Json) {
    std::string data, error;
    if (!ReadInput(Name, data, error))
        return Fail(error);
    TLanguageFile file;
    if (!file.LoadFromFile(Name))
        return Fail("cannot read \"" + Name + "\"");
    return WriteOut(Json ? ShowJson(file) : ShowText(file)) ? kExitOk
                                                            : Fail("cannot write the listing");
}

int Check(const std::string& PackFolder, bool Json) {
    const TCheckReport report = CheckPack(PackFolder);
    if (!WriteOut(Json ? ReportJson(report) : ReportText(report)))
        return Fail("cannot write the findings");
    return report.Count(TSeverity::Error) > 0 ? kExitPackFails : kExitOk;
}

// "show" and "check" take one name and optionally --json, before or after it.
bool OneNameAndJson(const std::vector<std::string>& Args, std::string& Name, bool& Json) {
    if (Args.size() == 2 && Args[1] != "--json") {
        Name = Args[1];
        Json = false;
        return true;
    }
    if (Args.size() == 3 && (Args[1] == "--json") != (Args[2] == "--json")) {
        Name = Args[1] == "--json" ? Args[2] : Args[1];
        Json = true;
        return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // First: pack authors run this tool from download folders too.
    RestrictDllSearch();
    // The listings end their lines with LF alone on every system.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        return WriteOut(kUsage) ? kExitOk : Fail("cannot write the usage");
    }
    if (command == "scramble" || command == "unscramble") {
        if (args.size() != 3)
            return Usage(command + " takes an input and an output file");
        return Convert(args[1], args[2]);
    }
    std::string name;
    bool json = false;
    if (command == "show") {
        if (!OneNameAndJson(args, name, json))
            return Usage("show takes one file and optionally --json");
        return Show(name, json);
    }
    if (command == "check") {
        if (!OneNameAndJson(args, name, json))
            return Usage("check takes one pack folder and optionally --json");
        return Check(name, json);
    }
    return Usage("unknown command \"" + command + "\"");
}
