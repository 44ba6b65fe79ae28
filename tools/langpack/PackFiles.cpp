/*
 * Finds a pack's files and folders as Windows would. On Windows it asks the file system; elsewhere
 * it imitates Windows with a name-by-name lookup in any letter case, trailing dots and blanks
 * dropped, and names shown in the ANSI code page. FindPackEntry resolves one relative path, and
 * FolderEntries lists a folder sorted by capitalised name. LanguageFiles picks the visible *.lang
 * files the wizard may choose from. Each result is a TPackEntry whose Kind says whether a file, a
 * folder or nothing was found.
 */
#include "PackFiles.h"

#include "common/Paths.h"
#include "common/Text.h"

#ifdef _WIN32
#include "common/CodePage.h"

#include <windows.h>

#include <algorithm>

namespace {
// INVALID_FILE_ATTRIBUTES leaves Kind and Hidden at their defaults. System entries count as
// hidden, as hidden ones do.
TPackEntry Entry(const std::string& Name, const std::string& Path, DWORD Attributes) {
    TPackEntry entry;
    entry.Name = Name;
    entry.Path = Path;
    if (Attributes == INVALID_FILE_ATTRIBUTES)
        return entry;
    entry.Kind = (Attributes & FILE_ATTRIBUTE_DIRECTORY) ? TEntryKind::Folder : TEntryKind::File;
    entry.Hidden = (Attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    return entry;
}

// Path as a full path for the wide calls that take any length ("\\?\C:\..."); the run's
// ANSI calls stop at MAX_PATH, but the check must see what lies beyond, to report it.
std::wstring LongPath(const std::string& Path) {
    const std::u16string ansi = AnsiToWide(Path);
    const std::wstring wide(ansi.begin(), ansi.end());
    // 32768 wide characters is the longest path the wide calls take. A failure, or a result that
    // does not fit, returns the path unconverted to a full path.
    std::wstring full(32768, L'\0');
    const DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return wide;
    full.resize(length);
    // For example, "\\server\share\x" becomes "\\?\UNC\server\share\x", and "C:\p" becomes
    // "\\?\C:\p".
    if (full.rfind(L"\\\\", 0) == 0) // a share, or prefixed already
        return full.rfind(L"\\\\?\\", 0) == 0 ? full : L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string AnsiName(const wchar_t* Name) {
    std::u16string wide;
    // Each wchar_t is copied as one char16_t; on Windows both are 16 bits wide.
    for (; *Name; ++Name)
        wide += static_cast<char16_t>(*Name);
    return WideToAnsi(wide);
}
} // namespace

std::string JoinPackPath(const std::string& Folder, const std::string& Relative) {
    return AddBackslash(Folder) + Relative;
}

TPackEntry FindPackEntry(const std::string& Folder, const std::string& Relative) {
    const std::string path = JoinPackPath(Folder, Relative);
    DWORD attributes = GetFileAttributesA(path.c_str());
    // Only a failed lookup of a long path is retried; a shorter path keeps the ANSI answer that
    // the run itself would get.
    if (attributes == INVALID_FILE_ATTRIBUTES && path.size() >= MAX_PATH) {
        // As the ANSI call would find it, were it not for the length.
        std::string trimmed = path;
        while (!trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == ' '))
            trimmed.pop_back();
        attributes = GetFileAttributesW(LongPath(trimmed).c_str());
    }
    // Path stays the joined ANSI path even when the entry was found through the long form.
    return Entry(ExtractFileName(Relative), path, attributes);
}

std::vector<TPackEntry> FolderEntries(const std::string& Path) {
    std::vector<TPackEntry> entries;
    WIN32_FIND_DATAW data{};
    const HANDLE search = FindFirstFileW((LongPath(Path) + L"\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const std::string name = AnsiName(data.cFileName);
        if (name != "." && name != "..")
            entries.push_back(Entry(name, JoinPackPath(Path, name), data.dwFileAttributes));
    } while (FindNextFileW(search, &data));
    FindClose(search);
    // The sort uses ASCII capitals, so the order does not depend on the file system.
    std::sort(entries.begin(), entries.end(), [](const TPackEntry& A, const TPackEntry& B) {
        return UpperAscii(A.Name) < UpperAscii(B.Name);
    });
    return entries;
}

std::vector<TPackEntry> LanguageFiles(const std::string& Path) {
    std::vector<TPackEntry> files;
    WIN32_FIND_DATAA data{};
    // This listing is not sorted: the ANSI search keeps the run's own order and its own matching
    // of *.lang, and the first result is the wizard's choice.
    const HANDLE search = FindFirstFileA(JoinPackPath(Path, "*.lang").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        TPackEntry entry =
            Entry(data.cFileName, JoinPackPath(Path, data.cFileName), data.dwFileAttributes);
        if (entry.Kind == TEntryKind::File && !entry.Hidden)
            files.push_back(std::move(entry));
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return files;
}

#else
#include "common/CodePage.h"
#include "inistore/Utf8.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {
// The capital of a character as the file systems of Windows compare names, for the characters
// that a name of the Western code page can hold.
char16_t UpperNameChar(char16_t C) {
    // Lower-case Latin-1 letters from 0xE0 to 0xFE, except the division sign, sit 0x20 above their
    // capitals.
    if ((C >= u'a' && C <= u'z') || (C >= 0xE0 && C <= 0xFE && C != 0xF7))
        return static_cast<char16_t>(C - 0x20);
    switch (C) {
    case 0xFF:
        return 0x178;
    case 0x153: // oe
    case 0x161: // s with caron
    case 0x17E: // z with caron
        return static_cast<char16_t>(C - 1);
    default:
        return C;
    }
}

std::u16string UpperName(std::u16string Name) {
    for (char16_t& c : Name)
        c = UpperNameChar(c);
    return Name;
}

// A name of this system (UTF-8) as Windows shows it; a name that is no UTF-8 has no
// characters Windows could show, so each of its bytes above 127 becomes "?".
std::u16string WideName(const std::string& Utf8) {
    std::u16string wide = DecodeUtf8(Utf8);
    // An empty result from a non-empty text is taken as text that is no UTF-8; an empty name stays
    // empty.
    if (!wide.empty() || Utf8.empty())
        return wide;
    for (const char c : Utf8)
        wide += static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'?';
    return wide;
}

TEntryKind KindOf(const std::string& Path) {
    struct stat info;
    // stat follows symbolic links, so a link counts as whatever it points to.
    if (stat(Path.c_str(), &info) != 0)
        return TEntryKind::Missing;
    return S_ISDIR(info.st_mode) ? TEntryKind::Folder : TEntryKind::File;
}

std::string Join(const std::string& Folder, const std::string& Name) {
    // An empty folder gives the bare name, a path relative to the current folder.
    if (Folder.empty() || Folder.back() == '/')
        return Folder + Name;
    return Folder + "/" + Name;
}

// Names that Windows never finds: wildcards and the characters it does not allow.
bool Findable(const std::string& Name) {
    // Separators are not tested here, because callers pass single names.
    for (const char c : Name)
        if (static_cast<unsigned char>(c) < 32 ||
            std::string_view("*?\"<>|:").find(c) != std::string_view::npos)
            return false;
    return true;
}
} // namespace

std::string JoinPackPath(const std::string& Folder, const std::string& Relative) {
    std::string relative = Relative;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return Join(Folder, relative);
}

std::vector<TPackEntry> FolderEntries(const std::string& Path) {
    std::vector<TPackEntry> entries;
    // An empty path reads the current folder, and closedir runs when dir goes out of scope.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(Path.empty() ? "." : Path.c_str()),
                                                  closedir);
    if (!dir)
        return entries;
    while (const dirent* found = readdir(dir.get())) {
        const std::string name = found->d_name;
        if (name == "." || name == "..")
            continue;
        TPackEntry entry;
        // Name is the UTF-8 name as the ANSI code page would show it, while Path keeps the real
        // bytes so the entry can be opened.
        entry.Name = WideToAnsi(WideName(name));
        entry.Path = Join(Path, name);
        entry.Kind = KindOf(entry.Path);
        // Dot names count as hidden, the way this system hides them.
        entry.Hidden = name[0] == '.';
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const TPackEntry& A, const TPackEntry& B) {
        return UpperAscii(A.Name) < UpperAscii(B.Name);
    });
    return entries;
}

TPackEntry FindPackEntry(const std::string& Folder, const std::string& Relative) {
    TPackEntry entry;
    // The lookup starts at Folder as a folder and steps into one name at a time.
    entry.Path = Folder.empty() ? "." : Folder;
    entry.Kind = TEntryKind::Folder;
    std::vector<std::string> names;
    std::size_t start = 0;
    // Unlike PathNames, this split keeps empty names, so names.back() is the last name even after
    // a trailing separator; the empty names are skipped below.
    while (start <= Relative.size()) {
        const std::size_t end = Relative.find_first_of("\\/", start);
        const std::size_t stop = end == std::string::npos ? Relative.size() : end;
        names.push_back(Relative.substr(start, stop - start));
        start = stop + 1;
    }
    // Windows drops the dots and blanks that end the last name ("a.txt." is "a.txt").
    std::string& last = names.back();
    // "." and ".." are spared, because trimming them would change what they name.
    while (!last.empty() && last != "." && last != ".." &&
           (last.back() == '.' || last.back() == ' '))
        last.pop_back();
    for (const std::string& name : names) {
        if (name.empty() || name == ".") // runs of separators count as one
            continue;
        // A name below a file, or a name that Windows could never find, makes the whole path
        // missing.
        if (entry.Kind != TEntryKind::Folder || !Findable(name)) {
            entry.Kind = TEntryKind::Missing;
            break;
        }
        // ".." is joined as written, and the system resolves it when the next name is looked up.
        if (name == "..") {
            entry.Path = Join(entry.Path, name);
            entry.Name = name;
            continue;
        }
        entry.Kind = TEntryKind::Missing;
        // The name as written first, then any other letter case.
        const std::string exact = Join(entry.Path, name);
        const std::u16string wanted = UpperName(AnsiToWide(name));
        // The exact name is taken only when its UTF-8 reading and its ANSI reading agree in
        // capitals; an ASCII name always does, while a name whose bytes read differently goes on
        // to the scan below.
        if (KindOf(exact) != TEntryKind::Missing && UpperName(WideName(name)) == wanted) {
            entry.Path = exact;
            entry.Kind = KindOf(exact);
            entry.Name = name;
            continue;
        }
        // Otherwise each entry of the folder is compared in capitals, and the first match in
        // sorted order wins. If none matches, Kind stays Missing.
        for (const TPackEntry& candidate : FolderEntries(entry.Path)) {
            // The real on-disk name is taken from Path, because candidate.Name holds the ANSI
            // form.
            const std::string own = candidate.Path.substr(candidate.Path.rfind('/') + 1);
            if (UpperName(WideName(own)) == wanted) {
                entry = candidate;
                break;
            }
        }
        if (entry.Kind == TEntryKind::Missing)
            break;
    }
    // A missing entry reports the path as written and its last name, trimmed of trailing dots and
    // blanks.
    if (entry.Kind == TEntryKind::Missing) {
        entry.Path = JoinPackPath(Folder, Relative);
        entry.Name = names.back();
    }
    return entry;
}

std::vector<TPackEntry> LanguageFiles(const std::string& Path) {
    std::vector<TPackEntry> files;
    for (TPackEntry& entry : FolderEntries(Path))
        if (entry.Kind == TEntryKind::File && !entry.Hidden &&
            LowerAscii(ExtractFileExt(entry.Name)) == ".lang")
            files.push_back(std::move(entry));
    return files;
}
#endif
