#pragma once
// Runs a program to its end and collects its exit code and output.

#include <string>
#include <vector>

struct TRunResult {
    int ExitCode = -1;
    std::string Out; // standard output, as written
    std::string Err; // standard error, as written
};

// Runs Program with Args; its output goes through files in Scratch, a writable folder.
TRunResult RunProgram(const std::string& Program, const std::vector<std::string>& Args,
                      const std::string& Scratch);
