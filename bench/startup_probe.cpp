// Times the start-up of window programs: starts each with CreateProcess and polls every
// millisecond for a visible top-level window of that process, then ends it. The programs take
// turns round by round, so a slow stretch of the machine falls on all of them alike. Prints the
// median with the range of each, and how many times as long as each of the others each of the
// first SUBJECTS programs takes: the median of the round-by-round ratios, with their middle half.
// Usage: startup_probe ROUNDS SUBJECTS NAME "COMMAND LINE" [NAME "COMMAND LINE"]...

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct TProgram {
    std::string Name, CommandLine;
    std::vector<double> Ms; // one start-up per round
};

struct TFind {
    DWORD Process;
    bool Found;
};

BOOL CALLBACK FindVisible(HWND Window, LPARAM Param) {
    auto& find = *reinterpret_cast<TFind*>(Param);
    DWORD process = 0;
    GetWindowThreadProcessId(Window, &process);
    if (process == find.Process && IsWindowVisible(Window)) {
        find.Found = true;
        return FALSE;
    }
    return TRUE;
}

double Now() {
    static const double perMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return frequency.QuadPart / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart / perMs;
}

// Milliseconds from CreateProcess to the first visible window; ends the program.
double TimeStart(const std::string& CommandLine) {
    std::string line = CommandLine; // CreateProcessA may write to it
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    double start = 0;
    bool started = false;
    // Wine, on a busy machine, now and then fails a start for no fault of the program's.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0)
            Sleep(100);
        line = CommandLine;
        start = Now();
        started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &process) != FALSE;
    }
    if (!started) {
        std::fprintf(stderr, "startup_probe: cannot start %s (error %lu)\n", CommandLine.c_str(),
                     GetLastError());
        std::exit(1);
    }
    TFind find{process.dwProcessId, false};
    double ms = 0;
    for (;;) {
        EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&find));
        ms = Now() - start;
        if (find.Found)
            break;
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "startup_probe: %s ended without showing a window\n",
                         CommandLine.c_str());
            std::exit(1);
        }
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ms;
}

double Quantile(std::vector<double> Values, double Q) {
    std::sort(Values.begin(), Values.end());
    const double at = Q * (Values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(at);
    if (below + 1 >= Values.size())
        return Values.back();
    return Values[below] + (at - below) * (Values[below + 1] - Values[below]);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc % 2 != 1) {
        std::fprintf(stderr, "Usage: startup_probe ROUNDS SUBJECTS NAME \"COMMAND LINE\"...\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    std::vector<TProgram> programs;
    for (int i = 3; i + 1 < argc; i += 2)
        programs.push_back({argv[i], argv[i + 1], {}});
    const std::size_t subjects =
        std::min(programs.size(), static_cast<std::size_t>(std::max(1, std::atoi(argv[2]))));

    for (TProgram& program : programs)
        TimeStart(program.CommandLine); // a first start fills the caches; not counted
    for (int round = 0; round < rounds; ++round)
        for (TProgram& program : programs)
            program.Ms.push_back(TimeStart(program.CommandLine));

    std::printf("Start-up to the first visible window, %d rounds (median [min-max]):\n", rounds);
    for (const TProgram& program : programs)
        std::printf("  %-40s %7.1f ms [%.1f-%.1f]\n", program.Name.c_str(),
                    Quantile(program.Ms, 0.5), Quantile(program.Ms, 0), Quantile(program.Ms, 1));
    for (std::size_t s = 0; s < subjects; ++s)
        for (std::size_t i = subjects; i < programs.size(); ++i) {
            std::vector<double> ratios;
            for (int round = 0; round < rounds; ++round)
                ratios.push_back(programs[s].Ms[round] / programs[i].Ms[round]);
            std::printf("%s / %s: %.2fx [%.2f-%.2f]\n", programs[s].Name.c_str(),
                        programs[i].Name.c_str(), Quantile(ratios, 0.5), Quantile(ratios, 0.25),
                        Quantile(ratios, 0.75));
        }
    return 0;
}
