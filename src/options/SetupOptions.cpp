/*
 * Turns the command line's switches into TSetupOptions, fills in what an answer file gives, and
 * checks the chosen items and set names against what the pack offers. TParser reads each argument,
 * looks up its switch, checks its value and applies it, recording each switch as seen. Only its
 * first error is kept in Options.Error. ParseSetupOptions must run before TakeAnswers, because the
 * answer file only fills switches the command line did not give. ChooseItems and ChooseSets run
 * afterwards, against the pack's offer, and name the answer file in their errors when the value
 * came from it.
 */
#include "options/SetupOptions.h"

#include "common/CodePage.h"
#include "common/Text.h"

#include <cstddef>

namespace {
// Count is not a switch; it sizes the parser's per-switch arrays.
enum class TSwitch {
    Silent,
    VerySilent,
    SuppressMsgBoxes,
    Help,
    Dir,
    Items,
    Sets,
    Log,
    Undo,
    SaveInf,
    LoadInf,
    CloseApplications,
    RestartApplications,
    Count
};
// None takes no "=", Required needs a value that is not blank, and MayBeEmpty needs "=" but allows
// nothing after it.
enum class TValue { None, Required, MayBeEmpty };

struct TSwitchInfo {
    const char* Name; // upper case, without "/"
    TSwitch Id;
    TValue Value;
};

// Two names map to Help, so "/? /HELP" counts as giving the switch twice.
const TSwitchInfo kSwitches[] = {
    {"SILENT", TSwitch::Silent, TValue::None},
    {"VERYSILENT", TSwitch::VerySilent, TValue::None},
    {"SUPPRESSMSGBOXES", TSwitch::SuppressMsgBoxes, TValue::None},
    {"?", TSwitch::Help, TValue::None},
    {"HELP", TSwitch::Help, TValue::None},
    {"DIR", TSwitch::Dir, TValue::Required},
    {"ITEMS", TSwitch::Items, TValue::MayBeEmpty},
    {"SETS", TSwitch::Sets, TValue::Required},
    {"LOG", TSwitch::Log, TValue::Required},
    {"UNDO", TSwitch::Undo, TValue::None},
    {"SAVEINF", TSwitch::SaveInf, TValue::Required},
    {"LOADINF", TSwitch::LoadInf, TValue::Required},
    {"CLOSEAPPLICATIONS", TSwitch::CloseApplications, TValue::None},
    {"RESTARTAPPLICATIONS", TSwitch::RestartApplications, TValue::None},
};

// The two tables run in step: kItemNames[i] names the field kItemFields[i].
const char* const kItemNames[] = {"manual", "templates", "reports", "preferences"};
bool TItemSet::*const kItemFields[] = {&TItemSet::Manual, &TItemSet::Templates, &TItemSet::Reports,
                                       &TItemSet::Preferences};

std::string Quoted(const std::string& Text) {
    return "\"" + Text + "\"";
}

// A value in double quotes loses them: the quotes of /DIR="C:\x y" reach the program when the
// whole argument was quoted once more (as "/DIR=\"C:\x y\"").
std::string Unquote(const std::string& Value) {
    // A single quote character stays as it is, since it does not have quotes at both ends.
    if (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"')
        return Value.substr(1, Value.size() - 2);
    return Value;
}

// Characters that no Windows path holds.
bool IsPathText(const std::string& Text) {
    // Colons and backslashes pass, since full paths need them; bytes of 128 or more pass too,
    // because of the cast to unsigned char.
    for (const char c : Text)
        if (static_cast<unsigned char>(c) < 32 ||
            std::string_view("\"<>|*?").find(c) != std::string_view::npos)
            return false;
    return true;
}

// Parts of a list separated by Separator, trimmed; empty parts left out.
std::vector<std::string> SplitList(const std::string& List, char Separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The condition start <= size lets a final empty part be visited and dropped: "a,,b," gives a
    // and b, and an empty list gives nothing.
    while (start <= List.size()) {
        std::size_t end = List.find(Separator, start);
        if (end == std::string::npos)
            end = List.size();
        std::string part = Trim(std::string_view(List).substr(start, end - start));
        if (!part.empty())
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

class TParser {
  public:
    TParser() = default;
    // Continues with options read before: the switches they hold count as given.
    explicit TParser(TSetupOptions Options) : FOptions(std::move(Options)) {
        FSeen[static_cast<std::size_t>(TSwitch::Dir)] = FOptions.HasDir;
        FSeen[static_cast<std::size_t>(TSwitch::Items)] = FOptions.HasItems;
        FSeen[static_cast<std::size_t>(TSwitch::Sets)] = FOptions.HasSets;
    }

    TSetupOptions Parse(const std::vector<std::string>& Args) {
        for (const std::string& arg : Args)
            Read(arg);
        // Taking back chooses nothing: it puts back what the last run changed.
        if (FOptions.Undo && !FOptions.Help)
            for (const TSwitch id :
                 {TSwitch::Items, TSwitch::Sets, TSwitch::SaveInf, TSwitch::LoadInf})
                if (FSeen[static_cast<std::size_t>(id)])
                    Fail("The switch \"" + FShown[static_cast<std::size_t>(id)] +
                         "\" does not go with /UNDO, which takes back the last installation as "
                         "it was.");
        // In the wizard the user chooses items and sets on its pages, and what to do with
        // programs that run.
        if (FOptions.Mode == TMode::Wizard && !FOptions.Help && !FOptions.Undo)
            for (const TSwitch id : {TSwitch::Items, TSwitch::Sets, TSwitch::CloseApplications,
                                     TSwitch::RestartApplications})
                if (FSeen[static_cast<std::size_t>(id)])
                    Fail("The switch \"" + FShown[static_cast<std::size_t>(id)] +
                         "\" needs /SILENT or /VERYSILENT: in the wizard the user chooses on "
                         "its pages.");
        // The options move out, so a parser serves one Parse or Take.
        return std::move(FOptions);
    }

    // The answer file's values where the command line gave no value of their own. The file's
    // text is outside input: each value is checked as its switch checks it.
    TSetupOptions Take(const TAnswers& Answers) {
        // Errors from the file's values start with the file's name, so they are told apart from
        // command-line errors.
        FFailPrefix = "/LOADINF=" + Quoted(Answers.FileName) + ": ";
        const struct {
            bool Has;
            TSwitch Id;
            const char* Key;
            const std::string& Value;
        } values[] = {{Answers.HasDir, TSwitch::Dir, "Dir", Answers.Dir},
                      {Answers.HasItems, TSwitch::Items, "Items", Answers.Items},
                      {Answers.HasSets, TSwitch::Sets, "Sets", Answers.Sets}};
        for (const auto& v : values) {
            // A key missing from the file, or whose switch was given on the command line, changes
            // nothing.
            if (!v.Has || FSeen[static_cast<std::size_t>(v.Id)])
                continue;
            const std::string value = Unquote(Trim(v.Value));
            // An empty Dir or Sets fails, and the loop goes on; since only the first error is
            // kept, later values cannot hide it.
            if (v.Id != TSwitch::Items && value.empty()) {
                Fail(std::string(v.Key) + " needs a value.");
                continue;
            }
            // The key's own name, such as "Dir", stands where a switch would be shown in error
            // messages.
            Apply(v.Id, v.Key, value);
            if (v.Id == TSwitch::Items)
                FOptions.ItemsFromAnswers = true;
            if (v.Id == TSwitch::Sets)
                FOptions.SetsFromAnswers = true;
        }
        return std::move(FOptions);
    }

  private:
    void Fail(const std::string& Text) {
        // Only the first failure is kept, with the answer file's name in front while its values
        // are read.
        if (FOptions.Error.empty())
            FOptions.Error = FFailPrefix + Text;
    }

    void Read(const std::string& Arg) {
        if (Arg.empty() || (Arg[0] != '/' && Arg[0] != '-')) {
            Fail(Quoted(Arg) + " is no switch: switches begin with \"/\" or \"-\".");
            return;
        }
        const std::size_t equals = Arg.find('=');
        const bool hasValue = equals != std::string::npos;
        // "/dir=C:\x" gives the name DIR and the shown form "/dir"; the original case stays for
        // messages.
        const std::string name = UpperAscii(Arg.substr(1, hasValue ? equals - 1 : Arg.npos));
        const std::string shown = Arg.substr(0, hasValue ? equals : Arg.npos);
        const TSwitchInfo* info = nullptr;
        for (const TSwitchInfo& candidate : kSwitches)
            if (name == candidate.Name)
                info = &candidate;
        if (!info) {
            Fail("Unknown switch " + Quoted(shown) + ".");
            return;
        }
        const auto id = static_cast<std::size_t>(info->Id);
        // A repeated switch fails before its value is looked at, so the first value given stays.
        if (FSeen[id]) {
            Fail("The switch " + Quoted(shown) + " is given twice.");
            return;
        }
        FSeen[id] = true;
        // The shown form is kept even when the value then fails, so Parse's combination checks can
        // still name it.
        FShown[id] = shown;
        // A value is unquoted but not trimmed, so blanks inside quotes stay; only the Required
        // check trims.
        const std::string value = hasValue ? Unquote(Arg.substr(equals + 1)) : std::string();
        if (info->Value == TValue::None && hasValue) {
            Fail("The switch " + Quoted(shown) + " takes no value.");
            return;
        }
        if (info->Value == TValue::Required && Trim(value).empty()) {
            Fail("The switch " + Quoted(shown) + " needs a value: " + shown + "=...");
            return;
        }
        // "/ITEMS" alone fails, while "/ITEMS=" chooses no items at all.
        if (info->Value == TValue::MayBeEmpty && !hasValue) {
            Fail("The switch " + Quoted(shown) + " needs a list, which may be empty: " + shown +
                 "=...");
            return;
        }
        Apply(info->Id, shown, value);
    }

    void Apply(TSwitch Id, const std::string& Shown, const std::string& Value) {
        switch (Id) {
        case TSwitch::Silent:
            // /SILENT lowers only the wizard, so /SILENT and /VERYSILENT in either order end very
            // silent.
            if (FOptions.Mode == TMode::Wizard)
                FOptions.Mode = TMode::Silent;
            break;
        case TSwitch::VerySilent:
            FOptions.Mode = TMode::VerySilent;
            break;
        case TSwitch::SuppressMsgBoxes:
            FOptions.SuppressMsgBoxes = true;
            break;
        case TSwitch::Help:
            FOptions.Help = true;
            break;
        case TSwitch::Undo:
            FOptions.Undo = true;
            break;
        case TSwitch::CloseApplications:
            FOptions.CloseApplications = true;
            break;
        case TSwitch::RestartApplications:
            FOptions.RestartApplications = true;
            break;
        case TSwitch::Dir:
            // HasDir is set only after the name passes, so a bad name leaves the folder ungiven.
            if (!IsPathText(Value))
                return Fail(Shown + "=" + Quoted(Value) + ": this is no folder name.");
            FOptions.HasDir = true;
            FOptions.Dir = Value;
            break;
        case TSwitch::Log:
        case TSwitch::SaveInf:
        case TSwitch::LoadInf:
            if (!IsPathText(Value))
                return Fail(Shown + "=" + Quoted(Value) + ": this is no file name.");
            (Id == TSwitch::Log       ? FOptions.LogFile
             : Id == TSwitch::SaveInf ? FOptions.SaveInf
                                      : FOptions.LoadInf) = Value;
            break;
        case TSwitch::Items:
            // HasItems is set before the items are checked; the first unknown item stops the list,
            // and earlier items stay chosen.
            FOptions.HasItems = true;
            for (const std::string& item : SplitList(Value, ','))
                if (!SetItem(item))
                    return Fail(Shown + ": " + Quoted(item) +
                                " is no item; the items are manual, templates, reports and "
                                "preferences.");
            break;
        case TSwitch::Sets:
            FOptions.HasSets = true;
            ReadSets(Value);
            break;
        case TSwitch::Count:
            break;
        }
    }

    bool SetItem(const std::string& Item) {
        const std::string lower = LowerAscii(Item);
        // Item names match without regard to ASCII case.
        for (std::size_t i = 0; i < 4; ++i)
            if (lower == kItemNames[i]) {
                FOptions.Items.*kItemFields[i] = true;
                return true;
            }
        return false;
    }

    void ReadSets(const std::string& Value) {
        // The words default, all and none count in any case and only alone; any other text is a
        // list of names.
        const std::string word = LowerAscii(Trim(Value));
        if (word == "default")
            FOptions.Sets = TSetsChoice::Default;
        else if (word == "all")
            FOptions.Sets = TSetsChoice::All;
        else if (word == "none")
            FOptions.Sets = TSetsChoice::None;
        else {
            // The untrimmed value is split, since SplitList trims each part; "/SETS=;" thus gives
            // a list of no names.
            FOptions.Sets = TSetsChoice::Names;
            FOptions.SetNames = SplitList(Value, ';');
        }
    }

    TSetupOptions FOptions;
    static constexpr std::size_t kCount = static_cast<std::size_t>(TSwitch::Count);
    // Indexed by TSwitch, set when a switch is read or was given before.
    bool FSeen[kCount] = {};
    std::string FShown[kCount]; // each switch as given, without its value
    std::string FFailPrefix;    // names the answer file while its values are read
};

// Maps one UTF-16 unit to its small letter by fixed offsets. 'A' to 'Z' and three further ranges,
// two of them with one unit left out, move up by 32; one range moves by 80. In four runs of pairs
// the capital, on even units in two runs and odd units in the other two, moves up by one. Every
// other unit stays. Example: u'D' (0x44) gives u'd' (0x64).
char16_t FoldCase(char16_t C) {
    if (C >= u'A' && C <= u'Z')
        return C + 32;
    if ((C >= 0xC0 && C <= 0xDE && C != 0xD7) || (C >= 0x391 && C <= 0x3AB && C != 0x3A2) ||
        (C >= 0x410 && C <= 0x42F))
        return C + 32;
    if (C >= 0x400 && C <= 0x40F)
        return C + 80;
    if (((C >= 0x100 && C <= 0x137) || (C >= 0x14A && C <= 0x177)) && C % 2 == 0)
        return C + 1;
    if (((C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E)) && C % 2 == 1)
        return C + 1;
    return C;
}
} // namespace

int ExitCodeOfRun(int Failures) {
    // Any failure at all, however many, gives kExitRunFailed.
    return Failures > 0 ? kExitRunFailed : kExitInstalled;
}

TSetupOptions ParseSetupOptions(const std::vector<std::string>& Args) {
    return TParser().Parse(Args);
}

void TakeAnswers(TSetupOptions& Options, const TAnswers& Answers) {
    // The options move through a parser and back, so Options holds the merged result afterwards.
    Options = TParser(std::move(Options)).Take(Answers);
}

std::string SetupHelpText() {
    return "Setup [/SILENT | /VERYSILENT] [/SUPPRESSMSGBOXES] [/DIR=\"folder\"] [/ITEMS=list]\r\n"
           "      [/SETS=default|all|none|name;name...] [/LOG=\"file\"]\r\n"
           "      [/LOADINF=\"file\"] [/SAVEINF=\"file\"] [/CLOSEAPPLICATIONS]\r\n"
           "      [/RESTARTAPPLICATIONS]\r\n"
           "Setup /UNDO [/SILENT | /VERYSILENT] [/SUPPRESSMSGBOXES] [/DIR=\"folder\"] "
           "[/LOG=\"file\"]\r\n"
           "\r\n"
           "/SILENT\tno questions: only the progress page, closed at the end\r\n"
           "/VERYSILENT\tno window at all\r\n"
           "/SUPPRESSMSGBOXES\twith /SILENT or /VERYSILENT: messages go to the log\r\n"
           "/DIR=\"folder\"\tthe host folder (else the registered one)\r\n"
           "/ITEMS=list\tmanual, templates, reports, preferences; empty: none\r\n"
           "\t(else every item the pack offers; /SILENT or /VERYSILENT only)\r\n"
           "/SETS=...\tthe preference sets that change; default: the checked ones\r\n"
           "\t(/SILENT or /VERYSILENT only)\r\n"
           "/LOG=\"file\"\tthe progress log, UTF-8\r\n"
           "/LOADINF=\"file\"\tthe folder, items and sets from an answer file (switches win)\r\n"
           "/SAVEINF=\"file\"\twrites the folder, items and sets chosen to an answer file\r\n"
           "/CLOSEAPPLICATIONS\tcloses the programs that use the Tessaly folder's files\r\n"
           "\t(else they stop the run); /RESTARTAPPLICATIONS starts them again after it\r\n"
           "/UNDO\ttakes back the last installation into the folder: values and files\r\n"
           "\tchanged since are kept\r\n"
           "/? or /HELP\tthis text\r\n"
           "\r\n"
           "Exit codes: 0 installed, 1 start-up failed, 2 something failed, 3 a preference set\r\n"
           "was not saved and the run was taken back, 4 bad command line, 5 closed or cancelled\r\n"
           "before the end, 6 programs that use the Tessaly folder's files run.";
}

bool ChooseItems(const TSetupOptions& Options, const TItemSet& Offered, TItemSet& Chosen,
                 std::string& Error) {
    // Without an items choice the whole offer is taken.
    if (!Options.HasItems) {
        Chosen = Offered;
        return true;
    }
    // Every chosen item must be offered; the first one that is not fails, and Chosen is left as it
    // was.
    for (std::size_t i = 0; i < 4; ++i)
        if (Options.Items.*kItemFields[i] && !(Offered.*kItemFields[i])) {
            Error = (Options.ItemsFromAnswers ? "/LOADINF=" + Quoted(Options.LoadInf) + ": Items"
                                              : std::string("/ITEMS")) +
                    ": the language pack does not offer \"" + kItemNames[i] + "\".";
            return false;
        }
    Chosen = Options.Items;
    return true;
}

bool ChooseSets(const TSetupOptions& Options, const std::vector<TSetEntry>& Sets,
                std::vector<bool>& Checked, std::string& Error) {
    std::vector<bool> checked(Sets.size(), false);
    // All checks every set and Default the ones checked by default; None and Names start with none
    // checked.
    for (std::size_t i = 0; i < Sets.size(); ++i)
        checked[i] = Options.Sets == TSetsChoice::All ||
                     (Options.Sets == TSetsChoice::Default && Sets[i].CheckedByDefault);
    // Named sets are added to that start; a name matching several sets checks all of them.
    for (const std::string& name : Options.SetNames) {
        bool found = false;
        for (std::size_t i = 0; i < Sets.size(); ++i)
            if (SameTextIgnoringCase(Sets[i].Name, name)) {
                checked[i] = true;
                found = true;
            }
        // An unknown name fails at once and Checked keeps its earlier content.
        if (!found) {
            Error = (Options.SetsFromAnswers ? "/LOADINF=" + Quoted(Options.LoadInf) + ": Sets"
                                             : std::string("/SETS")) +
                    ": no preference set is named " + Quoted(name) + ".";
            return false;
        }
    }
    Checked = std::move(checked);
    return true;
}

bool SameTextIgnoringCase(const std::string& A, const std::string& B) {
    // Both texts are compared as UTF-16, so letters outside ASCII fold as well; texts of different
    // lengths never match.
    const std::u16string a = AnsiToWide(A), b = AnsiToWide(B);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}
