// Loading a language file of 20,000 items (about 4.5 MB, scrambled) against the floor of
// reading, unscrambling and splitting the same file into lines, and Translate of the last
// item's key. Prints the ratio load/floor of the medians, wall and CPU time: unless told
// otherwise, over 15 repetitions run in random order, so that a busy machine slows both alike.

#include "translations/Keystream.h"
#include "translations/Translations.h"

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kItems = 20000;

std::string Line(const std::string& Text) {
    return Text + "\r\n";
}

// A realistic pack: menu items with source and translated texts, every fourth a message, some
// with a multi-line third text.
std::string GenerateText() {
    std::string text = Line(":Deutsch") + Line(":Benchmark") + Line(":") + Line(":1") + Line(":") +
                       Line(":Tahoma,8,0,0") + Line(":Arial,9,0,0") + Line(":Courier New,10,0,0") +
                       Line(":MS Sans Serif,8,0,0") + Line(":") + Line(":Generated language file") +
                       Line(": [SETTINGS] ") + Line(":A=1") + Line("");
    for (int i = 0; i < kItems; ++i) {
        const std::string n = std::to_string(i);
        const bool message = i % 4 == 0;
        const bool threeLines = i % 5 == 0;
        text += threeLines ? Line("||0100010100010000010003") : Line("||0100010100010000010000");
        text += Line(message ? "Messages" : "TessalyForm" + std::to_string(i % 50));
        text += Line(message ? "S-MESSAGE NUMBER " + n : "MainMenu.SubMenu.MenuItemNumber" + n);
        text += Line(message ? "Message" : "Item");
        text += Line("The untranslated text of entry number " + n + " in the menu...");
        text += Line("Der \xFC"
                     "bersetzte Text des Eintrags Nummer " +
                     n + " im Men\xFC...");
        if (threeLines)
            text += Line("First line of a longer hint text, number " + n) +
                    Line("Second line of the hint, which explains a little more") +
                    Line("Third line of the hint, with its closing words");
    }
    return text;
}

struct TBenchFile {
    std::string Name;
    std::size_t Size = 0;
    TBenchFile() {
        Name = (std::filesystem::temp_directory_path() / "translations_bench.lang").string();
        std::string data = GenerateText();
        Size = data.size();
        ApplyKeystream(data);
        std::FILE* file = std::fopen(Name.c_str(), "wb");
        std::fwrite(data.data(), 1, data.size(), file);
        std::fclose(file);
    }
    ~TBenchFile() { std::remove(Name.c_str()); }
};

const TBenchFile& BenchFile() {
    static const TBenchFile file;
    return file;
}

// The floor that a load is measured against: the file read into a block that is not zeroed
// first, unscrambled, and split into lines with memchr.
void BM_ReadUnscrambleSplit(benchmark::State& State) {
    const TBenchFile& file = BenchFile();
    for (auto _ : State) {
        const int descriptor = ::open(file.Name.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
            State.SkipWithError("cannot open the file");
            break;
        }
        const auto size = static_cast<std::size_t>(status.st_size);
        const std::unique_ptr<char[]> data(new char[size]);
        std::size_t done = 0;
        for (ssize_t count;
             done < size && (count = ::read(descriptor, data.get() + done, size - done)) > 0;)
            done += static_cast<std::size_t>(count);
        ::close(descriptor);
        ApplyKeystream(data.get(), done);
        std::size_t lines = 0;
        for (const char *line = data.get(), *end = line + done; line < end; ++lines) {
            const auto* stop = static_cast<const char*>(std::memchr(line, '\n', end - line));
            line = stop ? stop + 1 : end;
        }
        benchmark::DoNotOptimize(lines);
    }
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * file.Size));
}
BENCHMARK(BM_ReadUnscrambleSplit)->Unit(benchmark::kMillisecond);

void BM_LoadFromFile(benchmark::State& State) {
    const TBenchFile& file = BenchFile();
    for (auto _ : State) {
        TLanguageFile language;
        if (!language.LoadFromFile(file.Name) || language.Count() != kItems)
            State.SkipWithError("the load failed");
        benchmark::DoNotOptimize(language.Count());
    }
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * file.Size));
    State.counters["MB"] = static_cast<double>(file.Size) / 1e6;
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

void BM_TranslateLastItem(benchmark::State& State) {
    TLanguageFile language;
    language.LoadFromFile(BenchFile().Name);
    const std::string last = std::to_string(kItems - 1);
    const std::string key = State.range(0) ? "tessalyform49.mainmenu.submenu.menuitemnumber" + last
                                           : "s-message number " + std::to_string(kItems - 4);
    for (auto _ : State) {
        const std::string text = language.Translate(key);
        if (text.empty())
            State.SkipWithError("no translation found");
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_TranslateLastItem)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The console's report, and the ratio load/floor when both have run.
class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours on a terminal only.
    TRatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& run : Runs) {
            // The median of repetitions, or the single run when there are none.
            const bool wanted = run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                                                  : run.repetitions <= 1;
            if (!wanted || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            TTimes* times = name == "BM_ReadUnscrambleSplit" ? &FFloor
                            : name == "BM_LoadFromFile"      ? &FLoad
                                                             : nullptr;
            if (times)
                *times = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(Runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (FFloor.Wall > 0 && FFloor.Cpu > 0 && FLoad.Wall > 0)
            std::printf("load/floor: wall %.2f, CPU %.2f\n", FLoad.Wall / FFloor.Wall,
                        FLoad.Cpu / FFloor.Cpu);
    }

  private:
    struct TTimes {
        double Wall = 0, Cpu = 0;
    };
    TTimes FFloor, FLoad;
};

bool HasOption(int argc, char** argv, const char* Name) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], Name, std::strlen(Name)) == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Keep freed memory in the process: otherwise every iteration maps its buffers afresh,
    // and on a virtual machine the page faults outweigh the work being measured.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=15";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    char minTime[] = "--benchmark_min_time=0.1";
    if (!HasOption(argc, argv, "--benchmark_repetitions"))
        args.insert(args.begin() + 1, {repetitions, interleaving, aggregatesOnly, minTime});
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // Another format asked for (JSON, CSV) comes without the ratio.
    if (HasOption(argc, argv, "--benchmark_format")) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        TRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    return 0;
}
