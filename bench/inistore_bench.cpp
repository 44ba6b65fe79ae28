// The INI text store against two peers on a 1 MB preference set of 20,000 lines:
// loading (inih: parse only), ReadValue of 1,000 keys spread over the file, and load + 100
// WriteValue calls + save (SimpleIni: load, SetValue, save).
#include "inistore/INIStringList.h"

// Debian builds SimpleIni with ICU as its converter; plain char files are not converted.
#define SI_CONVERT_ICU
#include <SimpleIni.h>
#include <benchmark/benchmark.h>
#include <ini.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace std::string_literals;

// Counts every line written, blank and header lines included; it is not a count of entries.
constexpr int kLines = 20000;
// A blank line and a section header start every 1000th line.
constexpr int kSectionLines = 1000; // 20 sections

struct TEntryName {
    std::string Section, Key;
};

// The preference set, written once; the names of its entries in file order.
struct TPreferenceSet {
    std::string Path;
    std::string EditPath;
    std::vector<TEntryName> Entries;
    std::size_t Bytes = 0;
    int Lines = 0;

    TPreferenceSet() {
        const auto folder = std::filesystem::temp_directory_path();
        // The process id in the name keeps runs that happen at the same time from sharing a file.
        Path = (folder / ("inistore_bench_" + std::to_string(getpid()) + ".ini")).string();
        EditPath = Path + ".edit.ini";
        std::string text = "; Preference set written by the benchmark\r\n";
        std::string section;
        for (Lines = 1; Lines < kLines; ++Lines) {
            if (Lines % kSectionLines == 1) { // a blank line and the next header
                section = "Section" + std::to_string(Lines / kSectionLines);
                text += "\r\n[" + section + "]\r\n";
                ++Lines;
            } else if (Lines % 200 == 100) {
                text += "; the options below\r\n";
            } else {
                // Each other line is a key named after its line number. Its value, Lines * 7919 %
                // 100000, varies from key to key.
                const std::string key = "Option" + std::to_string(Lines);
                text += key + "=value " + std::to_string(Lines * 7919 % 100000) +
                        ",Tahoma,8,clBlack,0,0,padding\r\n";
                Entries.push_back({section, key});
            }
        }
        // Binary mode writes the CRLF line ends byte for byte.
        std::ofstream(Path, std::ios::binary) << text;
        Bytes = text.size();
    }
    // Runs at program exit and removes both the set and the edited copy.
    ~TPreferenceSet() {
        std::remove(Path.c_str());
        std::remove(EditPath.c_str());
    }

    // Count names spread evenly over the file.
    std::vector<TEntryName> Spread(int Count) const {
        std::vector<TEntryName> names;
        for (int i = 0; i < Count; ++i)
            names.push_back(Entries[Entries.size() * i / Count]);
        return names;
    }
};

// The set is built on its first use and then shared by every benchmark.
const TPreferenceSet& Set() {
    static const TPreferenceSet set;
    return set;
}

void Describe(benchmark::State& State) {
    // Throughput is the file size times the iteration count. Only the load benchmarks call this.
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Set().Bytes));
    State.counters["lines"] = Set().Lines;
    State.counters["file_bytes"] = static_cast<double>(Set().Bytes);
}

// --- load ---

void Load_INIStringList(benchmark::State& State) {
    for (auto _ : State) {
        TINIStringList list;
        list.LoadFromFile(Set().Path);
        int count = list.Count();
        benchmark::DoNotOptimize(count);
    }
    Describe(State);
}

// inih calls this once per name=value pair; returning nonzero tells it to go on parsing.
int CountEntry(void* User, const char*, const char*, const char*) {
    ++*static_cast<int*>(User);
    return 1;
}

void Parse_inih(benchmark::State& State) {
    for (auto _ : State) {
        int entries = 0;
        // ini_parse returns 0 only on success.
        if (ini_parse(Set().Path.c_str(), CountEntry, &entries) != 0)
            State.SkipWithError("inih failed");
        benchmark::DoNotOptimize(entries);
    }
    Describe(State);
}

void Load_SimpleIni(benchmark::State& State) {
    for (auto _ : State) {
        CSimpleIniA ini;
        // LoadFile reports failure with a negative error code.
        if (ini.LoadFile(Set().Path.c_str()) < 0)
            State.SkipWithError("SimpleIni failed");
        bool empty = ini.IsEmpty();
        benchmark::DoNotOptimize(empty);
    }
    Describe(State);
}

// --- 1,000 reads ---

void ReadValue_INIStringList(benchmark::State& State) {
    // The load and the choice of names happen outside the timed loop, so only the lookups are
    // measured.
    TINIStringList list;
    list.LoadFromFile(Set().Path);
    const auto names = Set().Spread(1000);
    for (auto _ : State)
        for (const auto& name : names) {
            // The ""s literal passes the default as a std::string rather than a char pointer.
            TVariant value = list.ReadValue(name.Section, name.Key, ""s);
            benchmark::DoNotOptimize(value);
        }
}

void GetValue_SimpleIni(benchmark::State& State) {
    CSimpleIniA ini;
    ini.LoadFile(Set().Path.c_str());
    const auto names = Set().Spread(1000);
    for (auto _ : State)
        for (const auto& name : names) {
            const char* value = ini.GetValue(name.Section.c_str(), name.Key.c_str(), "");
            benchmark::DoNotOptimize(value);
        }
}

// --- load, 100 edits, save ---

void EditSave_INIStringList(benchmark::State& State) {
    // Every iteration reloads the untouched Path and saves to EditPath, so the edits never change
    // the set the other benchmarks read.
    const auto names = Set().Spread(100);
    for (auto _ : State) {
        TINIStringList list;
        list.LoadFromFile(Set().Path);
        for (const auto& name : names)
            list.WriteValue(name.Section, name.Key, "edited,Arial,9,clNavy"s);
        list.SaveToFile(Set().EditPath);
    }
}

void EditSave_SimpleIni(benchmark::State& State) {
    const auto names = Set().Spread(100);
    for (auto _ : State) {
        CSimpleIniA ini;
        ini.LoadFile(Set().Path.c_str());
        for (const auto& name : names)
            ini.SetValue(name.Section.c_str(), name.Key.c_str(), "edited,Arial,9,clNavy");
        if (ini.SaveFile(Set().EditPath.c_str()) < 0)
            State.SkipWithError("SimpleIni failed");
    }
}

} // namespace

// The unit only sets how the times are printed.
BENCHMARK(Load_INIStringList)->Unit(benchmark::kMillisecond);
BENCHMARK(Parse_inih)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_SimpleIni)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadValue_INIStringList)->Unit(benchmark::kMillisecond);
BENCHMARK(GetValue_SimpleIni)->Unit(benchmark::kMillisecond);
BENCHMARK(EditSave_INIStringList)->Unit(benchmark::kMillisecond);
BENCHMARK(EditSave_SimpleIni)->Unit(benchmark::kMillisecond);

// Supplies main, which runs all the benchmarks registered above.
BENCHMARK_MAIN();
