// langpack: scrambles and unscrambles language files, lists their content, counts what is
// left to translate, converts them to PO files and back, and checks whole packs, for the people
// who make language packs.

#include "AtomicFile.h"
#include "Bundle.h"
#include "Check.h"
#include "DisplayText.h"
#include "SameFile.h"
#include "Show.h"
#include "Stats.h"

#include "common/CodePage.h"
#include "common/CodePageTables.h"
#include "common/FileBytes.h"
#include "common/Paths.h"
#include "common/SetupError.h"
#include "po/PoMapping.h"
#include "translations/TranslationStats.h"
#include "translations/Translations.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include "dllsearch/DllSearch.h"

#include <fcntl.h>
#include <io.h>
#endif

namespace {
// Exit codes: 1 is returned only by check and by the pack check behind bundle, and 2 covers every
// other failure.
constexpr int kExitOk = 0;
constexpr int kExitPackFails = 1; // check: the pack would fail at install time
constexpr int kExitFailure = 2;
constexpr int kExitNothingTaken = 3; // import-po: the PO file has no entries

// Written to standard output for --help and to standard error after a usage message.
const char* const kUsage =
    "Usage:\n"
    "  langpack scramble IN.txt OUT.lang     store a plain language file scrambled\n"
    "  langpack unscramble IN.lang OUT.txt   turn a scrambled language file into plain text\n"
    "  langpack show [--json] [--codepage N] FILE\n"
    "                                        list the header, the blocks and every item\n"
    "  langpack check [--json] [--codepage N] PACKFOLDER\n"
    "                                        what the wizard will find wrong in a pack\n"
    "  langpack stats [--json] FILE          texts, translated, untranslated, per form\n"
    "  langpack export-po FILE OUT.po [--codepage N] [--language CODE]\n"
    "                                        the texts as a PO file for translation tools\n"
    "                                        (OUT.po \"-\": the PO file to standard output)\n"
    "  langpack export-pot FILE OUT.pot [--codepage N]\n"
    "                                        a template without translations, for msginit\n"
    "                                        and msgmerge\n"
    "  langpack import-po IN.po TEMPLATE OUT [--codepage N]\n"
    "                                        TEMPLATE with the PO file's translations\n"
    "  langpack bundle PACKFOLDER OUT.exe [--setup SETUP.EXE]\n"
    "                                        the pack as one program: Setup.exe (the one\n"
    "                                        beside langpack, or SETUP.EXE) with the pack\n"
    "                                        after it; checks the pack first\n"
    "  langpack --help                       this text\n"
    "\n"
    "A file whose extension is \".txt\" (any letter case) is read as plain text, every other\n"
    "file as scrambled. Texts are shown in UTF-8, converted from the language's code page.\n"
    "check prints one line per finding (\"error: \" or \"warning: \"), then the totals of stats\n"
    "(\"info: \"); it exits with 1 when anything would fail at install time, else 0.\n"
    "bundle prints the findings of check and bundles nothing when there is an error (exit 1).\n"
    "PO files are UTF-8. A language file's texts (show, check, export-po, import-po) are in\n"
    "the code page given, else the one that the header's font character set implies, else\n"
    "1252.\n"
    "Exit code 0 on success, 2 for bad arguments, a file that cannot be read or written, a\n"
    "file that is no language file, or a PO file or text that cannot be converted; 3 when\n"
    "import-po finds no entry in the PO file (it then writes the template as it is).\n";

// Returns the failure code so that a command can end with return Fail(...).
int Fail(const std::string& Message) {
    std::fputs(("langpack: " + Message + '\n').c_str(), stderr);
    return kExitFailure;
}

// Like Fail, but the whole usage text follows the message.
int Usage(const std::string& Message) {
    std::fputs(("langpack: " + Message + "\n\n" + kUsage).c_str(), stderr);
    return kExitFailure;
}

// The whole text to standard output; false when it cannot be written.
bool WriteOut(const std::string& Text) {
    // The flush is tested too, so an error that shows only when buffered output is written still
    // counts as a failure.
    return std::fwrite(Text.data(), 1, Text.size(), stdout) == Text.size() &&
           std::fflush(stdout) == 0;
}

// On failure, code holds the system's error number, and Error gets the message built from it.
bool ReadInput(const std::string& Name, std::string& Data, std::string& Error) {
    unsigned long code = 0;
    if (ReadFileBytes(Name, Data, code))
        return true;
    Error = "cannot read \"" + Name + "\": " + SysErrorMessage(code);
    return false;
}

// Every output goes through a temporary file beside it: a failed write leaves the old file.
bool WriteOutput(const std::string& Name, const std::string& Data, std::string& Error) {
    return WriteFileAtomically(Name, Data, Error);
}

// scramble and unscramble are the same XOR with the keystream.
int Convert(const std::string& In, const std::string& Out) {
    // Checked before reading, so In and Out given as one file, even through a link, is refused
    // before anything is written.
    if (SameFile(In, Out))
        return Fail("will not write over the input file \"" + In + "\"");
    std::string data, error;
    if (!ReadInput(In, data, error))
        return Fail(error);
    // The same call both scrambles and unscrambles, so a single function serves both commands.
    ApplyKeystream(data);
    if (!WriteOutput(Out, data, error))
        return Fail(error);
    return kExitOk;
}

int Show(const std::string& Name, bool Json, int CodePage) {
    // Reads the file once through ReadInput, so an unreadable file reports the system's reason,
    // which LoadFromFile does not give.
    std::string data, error;
    if (!ReadInput(Name, data, error))
        return Fail(error);
    TLanguageFile file;
    if (!file.LoadFromFile(Name))
        return Fail("cannot read \"" + Name + "\"");
    try {
        // CodePage 0 means none was given; DisplayCodePage then takes the one the header implies,
        // and a code page it cannot use ends here with exit 2.
        CodePage = DisplayCodePage(file, CodePage);
    } catch (const ESetupError& E) {
        return Fail(Name + ": " + E.what());
    }
    return WriteOut(Json ? ShowJson(file, CodePage) : ShowText(file, CodePage))
               ? kExitOk
               : Fail("cannot write the listing");
}

int Check(const std::string& PackFolder, bool Json, int CodePage) {
    // 0 means none was given and is passed on; any other code page must be one of the supported
    // ones, or the pack is not checked at all.
    if (CodePage != 0 && !IsSupportedCodePage(CodePage))
        return Fail("code page " + std::to_string(CodePage) +
                    " is not supported (874 and 1250 to 1258 are)");
    const TCheckReport report = CheckPack(PackFolder, CodePage);
    if (!WriteOut(Json ? ReportJson(report) : ReportText(report)))
        return Fail("cannot write the findings");
    // Warnings alone still exit with 0; a single error gives 1.
    return report.Count(TSeverity::Error) > 0 ? kExitPackFails : kExitOk;
}

// A language file's text: unscrambled unless its name ends in ".txt". An empty file is an empty
// language file; a text that gives neither a language name nor any item is no language file
// (a plain file named ".lang" reads as garbage), which the wizard would refuse as damaged.
bool ReadLanguageBytes(const std::string& Name, std::string& Data, std::string& Error) {
    if (!ReadInput(Name, Data, Error))
        return false;
    // The choice depends on the name alone: a file ending in ".txt" in any letter case is plain
    // text, and every other file is scrambled.
    const bool plain = IsPlainLanguageFile(Name);
    if (!plain)
        ApplyKeystream(Data);
    // An empty file passes as an empty language file, without parsing.
    if (Data.empty())
        return true;
    TLanguageFile file;
    // This test parses only up to the first NUL byte.
    file.LoadFromText(std::string_view(Data).substr(0, Data.find('\0')));
    if (file.LanguageName.empty() && file.Count() == 0) {
        Error = Name + ": not a language file: it gives neither a language name nor any item" +
                (plain ? "" : " (read as scrambled, since its name does not end in \".txt\")");
        return false;
    }
    return true;
}

// ReadLanguageBytes has already unscrambled and checked the text, so LoadFromText can read it
// directly.
int Stats(const std::string& Name, bool Json) {
    std::string data, error;
    if (!ReadLanguageBytes(Name, data, error))
        return Fail(error);
    TLanguageFile file;
    file.LoadFromText(data);
    // Counts per form and in total; see Stats.cpp for how they are written.
    const TTranslationStats stats = CountTexts(file);
    return WriteOut(Json ? StatsJson(stats) : StatsText(stats)) ? kExitOk
                                                                : Fail("cannot write the counts");
}

// The PO header's date: SOURCE_DATE_EPOCH when set (for output that builds repeat exactly),
// else now.
std::string RevisionDate() {
    // Default is the current time, in UTC.
    std::time_t now = std::time(nullptr);
    // An empty variable counts as unset.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch)
        now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    char text[32] = "";
    // If gmtime fails, text stays empty and the header's date is empty.
    if (const std::tm* utc = std::gmtime(&now))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", utc);
    return text;
}

// The number of "--codepage N"; false when it is none.
bool CodePageArgument(const std::string& Value, int& CodePage) {
    // strtol must consume the whole value: "1252" is accepted, while "12x", "", "0" and "70000"
    // are refused.
    char* end = nullptr;
    const long number = std::strtol(Value.c_str(), &end, 10);
    if (Value.empty() || *end != '\0' || number <= 0 || number > 65535)
        return false;
    CodePage = static_cast<int>(number);
    return true;
}

// "--codepage N" and "--language CODE" among the arguments from First on; the others go to
// Names. False for an option without a value, a code page that is no number, or an option
// that the command does not take.
bool PoArguments(const std::vector<std::string>& Args, bool LanguageAllowed,
                 std::vector<std::string>& Names, int& CodePage, std::string& Language) {
    // Index 0 is the command itself, so the scan starts at 1; a later --codepage overrides an
    // earlier one.
    for (std::size_t i = 1; i < Args.size(); ++i) {
        // A trailing "--codepage" with no value falls through to the "--" branch below and fails
        // there.
        if (Args[i] == "--codepage" && i + 1 < Args.size()) {
            if (!CodePageArgument(Args[++i], CodePage))
                return false;
        } else if (LanguageAllowed && Args[i] == "--language" && i + 1 < Args.size()) {
            Language = Args[++i];
        } else if (Args[i].rfind("--", 0) == 0) {
            // Any other option, and --language for a command that does not take it, is refused.
            return false;
        } else {
            // Non-option arguments keep their order, and the caller checks how many there are.
            Names.push_back(Args[i]);
        }
    }
    return true;
}

// export-po and export-pot (Template). Out "-": the PO text alone to standard output.
int ExportPoFile(const std::string& In, const std::string& Out, int CodePage,
                 const std::string& Language, bool Template) {
    // "-" skips the overwrite check, and the summary below is not written either, so standard
    // output holds the PO text alone.
    const bool toOutput = Out == "-";
    if (!toOutput && SameFile(In, Out))
        return Fail("will not write over the input file \"" + In + "\"");
    std::string data, error;
    if (!ReadLanguageBytes(In, data, error))
        return Fail(error);
    TPoExportOptions options;
    options.CodePage = CodePage;
    options.Language = Language;
#ifdef _WIN32
    // On Windows the name is in the ANSI code page, while the PO header needs UTF-8.
    options.ProjectName = AnsiToUtf8(ExtractFileName(In)); // the PO file is UTF-8 throughout
#else
    options.ProjectName = ExtractFileName(In);
#endif
    // The date is fixed here, so setting SOURCE_DATE_EPOCH makes the output repeatable.
    options.RevisionDate = RevisionDate();
    options.Template = Template;
    TPoExport exported;
    try {
        // A code page that cannot be used, or text that cannot be converted, ends here with exit 2
        // before anything is written.
        exported = ExportPo(data, options);
    } catch (const ESetupError& E) {
        return Fail(In + ": " + E.what());
    }
    if (toOutput)
        return WriteOut(exported.Po) ? kExitOk : Fail("cannot write the PO file");
    if (!WriteOutput(Out, exported.Po, error))
        return Fail(error);
    // The file is already written when this warning appears, and a template never carries a
    // language.
    if (exported.Language.empty() && !Template)
        std::fputs("langpack: warning: no language code is known for the language name; the "
                   "PO header's Language stays empty (give --language CODE)\n",
                   stderr);
    // The summary goes to standard output, while the warnings go to standard error.
    return WriteOut("Total: " + CountsText(exported.Totals) + " (code page " +
                    std::to_string(exported.CodePage) + ")\n")
               ? kExitOk
               : Fail("cannot write the counts");
}

int ImportPoFile(const std::string& Po, const std::string& Template, const std::string& Out,
                 int CodePage) {
    // Both inputs are checked against Out, since a template overwritten with its own translation
    // would be lost.
    for (const std::string* input : {&Po, &Template})
        if (SameFile(*input, Out))
            return Fail("will not write over the input file \"" + *input + "\"");
    // The PO file stays in the block it is read into: a large one is held once.
    TByteBlock po;
    unsigned long code = 0;
    // Read raw: a PO file is never scrambled.
    if (!ReadFileBytes(Po, po, code))
        return Fail("cannot read \"" + Po + "\": " + SysErrorMessage(code));
    std::string data, error;
    if (!ReadLanguageBytes(Template, data, error))
        return Fail(error);
    TPoImport imported;
    try {
        // CodePage 0 leaves the choice to ImportPo; the three catches below all end before
        // anything is written.
        imported = ImportPo(po.View(), data, CodePage);
    } catch (const EPoError& E) {
        // The position reads like a compiler message: file:line:column, with the column left out
        // when it is 0.
        return Fail(Po + ":" + std::to_string(E.Line) +
                    (E.Column > 0 ? ":" + std::to_string(E.Column) : std::string()) + ": " +
                    E.Reason);
    } catch (const ESetupError& E) {
        return Fail(Template + ": " + E.what());
    } catch (const std::logic_error& E) {
        return Fail("nothing written: " + std::string(E.what()));
    }
    for (const TPoWarning& warning : imported.Warnings)
        std::fputs(("langpack: " + Po + ":" + std::to_string(warning.Line) +
                    ": warning: " + warning.Text + '\n')
                       .c_str(),
                   stderr);
    // Only the warnings that ImportPo kept are printed; the rest are summed up in one line.
    if (imported.MoreWarnings > 0)
        std::fputs(("langpack: " + Po + ": warning: " + std::to_string(imported.MoreWarnings) +
                    " more warning" + (imported.MoreWarnings == 1 ? "" : "s") + " not shown\n")
                       .c_str(),
                   stderr);
    // The language bytes come back plain, so the output is scrambled only when its name does not
    // end in ".txt".
    std::string bytes = std::move(imported.LanguageBytes);
    if (!IsPlainLanguageFile(Out))
        ApplyKeystream(bytes);
    if (!WriteOutput(Out, bytes, error))
        return Fail(error);
    // The template is still written unchanged, but the exit code 3 tells a script that nothing was
    // taken.
    if (imported.Entries == 0) {
        std::fputs(("langpack: " + Po + ": warning: the PO file has no entries; \"" + Out +
                    "\" is the template as it is\n")
                       .c_str(),
                   stderr);
        return kExitNothingTaken;
    }
    TLanguageFile file;
    // Reloads the file just written, so the totals describe what is on disk.
    file.LoadFromFile(Out);
    return WriteOut(std::to_string(imported.Taken) + (imported.Taken == 1 ? " entry" : " entries") +
                    " taken, " + std::to_string(imported.Fuzzy) + " fuzzy passed over, " +
                    std::to_string(imported.PassedOver) +
                    " passed over with a warning (code page " + std::to_string(imported.CodePage) +
                    ")\nTotal: " + CountsText(CountTexts(file).Total) + '\n')
               ? kExitOk
               : Fail("cannot write the counts");
}

// "show", "check" and "stats" take one name and optionally --json, and show and check
// --codepage N, in any order. False for anything else.
bool OneNameAndOptions(const std::vector<std::string>& Args, bool CodePageAllowed,
                       std::string& Name, bool& Json, int& CodePage) {
    // Both outputs are reset first, so no earlier value survives into a command that leaves them
    // unset.
    int names = 0;
    Json = false;
    CodePage = 0;
    for (std::size_t i = 1; i < Args.size(); ++i) {
        // A second --json reaches the "--" branch and fails; a second --codepage fails the same
        // way.
        if (Args[i] == "--json" && !Json) {
            Json = true;
        } else if (CodePageAllowed && Args[i] == "--codepage" && i + 1 < Args.size() &&
                   CodePage == 0) {
            if (!CodePageArgument(Args[++i], CodePage))
                return false;
        } else if (Args[i].rfind("--", 0) == 0 || names++ > 0) {
            // names++ > 0 fails from the second name on: for "show a b", "a" is taken and "b" ends
            // the parse.
            return false;
        } else {
            Name = Args[i];
        }
    }
    // Zero names, as in "show --json", also fails.
    return names == 1;
}
} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // First: pack authors run this tool from download folders too.
    RestrictDllSearch();
    // The listings and the messages end their lines with LF alone on every system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    // argv[0] is the program's name and is left out, so args[0] is the command.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage("no command given");
    const std::string& command = args[0];
    // Help goes to standard output with exit 0, unlike the usage text of a mistake.
    if (command == "--help" || command == "-h" || command == "help") {
        return WriteOut(kUsage) ? kExitOk : Fail("cannot write the usage");
    }
    // Both take exactly an input and an output, and no options.
    if (command == "scramble" || command == "unscramble") {
        if (args.size() != 3)
            return Usage(command + " takes an input and an output file");
        return Convert(args[1], args[2]);
    }
    std::string name;
    bool json = false;
    int codePage = 0;
    if (command == "show") {
        if (!OneNameAndOptions(args, true, name, json, codePage))
            return Usage("show takes one file and optionally --json and --codepage N");
        return Show(name, json, codePage);
    }
    if (command == "check") {
        if (!OneNameAndOptions(args, true, name, json, codePage))
            return Usage("check takes one pack folder and optionally --json and --codepage N");
        return Check(name, json, codePage);
    }
    if (command == "stats") {
        if (!OneNameAndOptions(args, false, name, json, codePage))
            return Usage("stats takes one file and optionally --json");
        return Stats(name, json);
    }
    if (command == "export-pot") {
        std::vector<std::string> names;
        int codePage = 0;
        std::string language;
        // export-pot takes no --language, since a template carries no language, so the option
        // fails there as an unknown one.
        if (!PoArguments(args, false, names, codePage, language) || names.size() != 2)
            return Usage("export-pot takes a language file, a POT file and optionally "
                         "--codepage N");
        return ExportPoFile(names[0], names[1], codePage, language, true);
    }
    if (command == "bundle") {
        std::vector<std::string> names;
        std::string setup;
        bool unknown = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // Only the first --setup is taken; a second one, like any other option, marks the
            // arguments as unknown.
            if (args[i] == "--setup" && i + 1 < args.size() && setup.empty())
                setup = args[++i];
            else if (args[i].rfind("--", 0) == 0)
                unknown = true;
            else
                names.push_back(args[i]);
        }
        if (unknown || names.size() != 2)
            return Usage("bundle takes a pack folder, an output file and optionally --setup "
                         "SETUP.EXE");
        // Without --setup, the Setup.exe beside langpack is used.
        return BundlePack(names[0], names[1], setup.empty() ? SetupBesideLangpack() : setup);
    }
    if (command == "export-po" || command == "import-po") {
        const bool exporting = command == "export-po";
        std::vector<std::string> names;
        int codePage = 0;
        std::string language;
        // export-po takes two names and import-po three; the count is checked after the options
        // are parsed.
        if (!PoArguments(args, exporting, names, codePage, language) ||
            names.size() != (exporting ? 2u : 3u))
            return Usage(exporting ? "export-po takes a language file, a PO file and optionally "
                                     "--codepage N and --language CODE"
                                   : "import-po takes a PO file, a template and an output file, "
                                     "and optionally --codepage N");
        if (exporting)
            return ExportPoFile(names[0], names[1], codePage, language, false);
        return ImportPoFile(names[0], names[1], names[2], codePage);
    }
    // Any other command word, including an unknown option in its place, gets the usage text and
    // exit 2.
    return Usage("unknown command \"" + command + "\"");
}
