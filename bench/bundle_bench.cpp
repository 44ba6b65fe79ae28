// Extracting a bundle's pack against copying the same files with CopyFile, each into a new
// folder of the temporary folder, in turns; prints the medians and their ratio.
// Usage: bundle_bench BUNDLE PACKFOLDER [rounds]

#include "bundle/BundleTable.h"
#include "common/Paths.h"
#include "packfolder/ExtractPack.h"
#include "packfolder/TempPackFolder.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using TClock = std::chrono::steady_clock;

// Copies the tree Source into Target (both ending in a backslash), as a plain copy does.
void CopyTree(const std::string& Source, const std::string& Target) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((Source + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CreateDirectoryA((Target + name).c_str(), nullptr);
            CopyTree(Source + name + "\\", Target + name + "\\");
        } else if (!CopyFileA((Source + name).c_str(), (Target + name).c_str(), TRUE)) {
            std::fprintf(stderr, "cannot copy %s\n", (Source + name).c_str());
            std::exit(1);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: bundle_bench BUNDLE PACKFOLDER [rounds]\n", stderr);
        return 2;
    }
    const std::string bundle = argv[1], pack = AddBackslash(argv[2]);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;
    std::vector<double> extract, copy;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            // The order alternates, so that neither always follows the other.
            const bool extracting = (turn + round) % 2 == 0;
            TTempPackFolder folder;
            const auto start = TClock::now();
            if (extracting) {
                const TFileSource source(bundle);
                ExtractPack(source, ReadBundlePayload(source), folder.PackDir());
            } else {
                CopyTree(pack, folder.PackDir());
            }
            const double ms =
                std::chrono::duration<double, std::milli>(TClock::now() - start).count();
            (extracting ? extract : copy).push_back(ms);
        }
    }
    std::printf("extract: median %.1f ms (%.1f to %.1f)\n", Median(extract),
                *std::min_element(extract.begin(), extract.end()),
                *std::max_element(extract.begin(), extract.end()));
    std::printf("copy:    median %.1f ms (%.1f to %.1f)\n", Median(copy),
                *std::min_element(copy.begin(), copy.end()),
                *std::max_element(copy.begin(), copy.end()));
    std::printf("extract/copy: %.2f (goal: at most 1.2)\n", Median(extract) / Median(copy));
    return 0;
}
