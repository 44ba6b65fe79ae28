/*
 * Helpers shared by the Windows benchmarks: a clock read from the performance counter, recursive
 * deletion of a folder tree, and generation of a pack of template files. GeneratePack creates each
 * folder with ForceDirectories before writing into it.
 */
#include "BenchFiles.h"

#include "install/ItemCopier.h"

#include <windows.h>

#include <fstream>

double Seconds() {
    // The counter frequency is read once, on the first call, and reused afterwards.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void RemoveTree(const std::string& Folder) {
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA((Folder + "\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string path = Folder + "\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    // This runs after the contents are gone. A missing folder makes FindFirstFileA fail, and then
    // only this removal is tried.
    RemoveDirectoryA(Folder.c_str());
}

void GeneratePack(const std::string& Pack, int Files, int Folders) {
    std::string bytes;
    for (int i = 0; i < Files; ++i) {
        // Files go round-robin over the folders: with 200 folders, file 205 lands in f5.
        const std::string dir = Pack + "\\f" + std::to_string(i % Folders);
        ForceDirectories(dir);
        // The size is 512 + (i * 37) % 7680, from 512 to 8191 bytes. For example, file 3 gets 623
        // bytes of 'd'.
        bytes.assign(512 + (i * 37) % 7680, static_cast<char>('a' + i % 26));
        std::ofstream(dir + "\\file" + std::to_string(i) + ".tpl", std::ios::binary) << bytes;
    }
}
