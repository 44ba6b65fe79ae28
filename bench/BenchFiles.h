#pragma once
// What the Windows benchmarks share: a clock and a generated pack tree.

#include <string>

// Seconds since an arbitrary start, from the performance counter.
double Seconds();

// Deletes Folder with everything in it, if present.
void RemoveTree(const std::string& Folder);

// Files template files of 512 bytes to 8 KB spread over Folders folders f0, f1, ... of Pack.
void GeneratePack(const std::string& Pack, int Files, int Folders);
