#pragma once
// The switches of Setup.exe, their checks, and the choices they make among the pack's items and
// the host's preference sets. Switches: case-insensitive, "/" or "-" in front, a value after "=",
// enclosing double quotes around a value removed.

#include <string>
#include <vector>

// The exit codes of Setup.exe, also of the interactive wizard.
enum TExitCode {
    kExitInstalled = 0,       // installed, nothing failed (also: the help was shown)
    kExitStartUpFailed = 1,   // setup.ini, the language file or the host folder
    kExitRunFailed = 2,       // the run ended, but something failed (its summary line)
    kExitSetNotSaved = 3,     // a preference set could not be saved (or the run could not go on)
                              // and everything the run changed was taken back
    kExitBadCommandLine = 4,  // an unknown switch, a value that cannot be used, a switch twice
    kExitCancelled = 5,       // the user closed the wizard before Finish, or cancelled the run
    kExitProgramsRunning = 6, // programs that use the host's files run (and were not closed):
                              // nothing was changed
};

// The exit code of an installation run that ended: by its count of failures.
int ExitCodeOfRun(int Failures);

enum class TMode {
    Wizard,     // the interactive wizard
    Silent,     // only the progress page, closed at the end
    VerySilent, // no window
};

enum class TSetsChoice { Default, All, None, Names };

// The four optional items of a pack.
struct TItemSet {
    bool Manual = false, Templates = false, Reports = false, Preferences = false;
};

struct TSetupOptions {
    TMode Mode = TMode::Wizard;
    bool SuppressMsgBoxes = false;
    bool Help = false;
    bool Undo = false; // take back the last installation into the host folder
    // Unattended: programs that use the host's files are asked to close instead of stopping the
    // run, and are started again after it.
    bool CloseApplications = false, RestartApplications = false;
    bool HasDir = false;
    std::string Dir;
    bool HasItems = false;
    TItemSet Items;
    bool HasSets = false;
    TSetsChoice Sets = TSetsChoice::Default;
    std::vector<std::string> SetNames; // with TSetsChoice::Names, as given
    std::string LogFile;               // empty: no log file
    std::string SaveInf;               // /SAVEINF: the answer file to write; empty: none
    std::string LoadInf;               // /LOADINF: the answer file to read; empty: none
    // The items or the sets came from the answer file (TakeAnswers), whose name then heads
    // the errors about them.
    bool ItemsFromAnswers = false, SetsFromAnswers = false;
    // The first problem of the command line, naming the switch; empty when there is none. The
    // other fields hold what could be read, so that the problem can go to the log.
    std::string Error;

    // Message boxes go to the log instead.
    bool MessagesToLog() const { return SuppressMsgBoxes && Mode != TMode::Wizard; }
};

// Reads the arguments after the program name (see SplitCommandLine).
TSetupOptions ParseSetupOptions(const std::vector<std::string>& Args);

// The choices of an answer file (/LOADINF), each value as its switch takes it.
struct TAnswers {
    std::string FileName;
    bool HasDir = false, HasItems = false, HasSets = false;
    std::string Dir, Items, Sets;
};

// Takes each value of Answers whose switch the command line did not give, checked as that
// switch; they are presets in the wizard too. A value its switch would refuse sets Error (when
// it is empty), naming the file and the key.
void TakeAnswers(TSetupOptions& Options, const TAnswers& Answers);

// The text that /? and /HELP show.
std::string SetupHelpText();

// The items to install: Offered without /ITEMS, else those it names. False, with Error naming
// the item, when /ITEMS names one that Offered lacks.
bool ChooseItems(const TSetupOptions& Options, const TItemSet& Offered, TItemSet& Chosen,
                 std::string& Error);

// One entry of the preference-set list.
struct TSetEntry {
    std::string Name;      // the display name, 8-bit ANSI text
    bool CheckedByDefault; // as the wizard's third page checks it by itself
};

// Which sets change, one flag per entry. False, with Error naming it, when a name of /SETS
// matches no entry; a name matches every entry of that name, letter case ignored.
bool ChooseSets(const TSetupOptions& Options, const std::vector<TSetEntry>& Sets,
                std::vector<bool>& Checked, std::string& Error);

// True when two ANSI texts are equal without regard to letter case (ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic letters).
bool SameTextIgnoringCase(const std::string& A, const std::string& B);
