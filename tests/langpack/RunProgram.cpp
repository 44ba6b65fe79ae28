/*
 * Starts a program, waits for it to end, and returns its exit code with what it wrote to standard
 * output and standard error. Both streams go to stdout.txt and stderr.txt in Scratch. On Windows
 * these are inheritable handles passed to CreateProcessA. Elsewhere posix_spawn file actions open
 * them as descriptors 1 and 2 in the child. ReadBytes reads both files only after the child has
 * exited.
 */
#include "langpack/RunProgram.h"

#include "translations/TestFiles.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

namespace {
HANDLE CreateOutput(const std::string& Name) {
    // The handle must be inheritable because CreateProcessA runs with inheritance on and gives it
    // to the child as stdout or stderr.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // CREATE_ALWAYS truncates a file left by an earlier run, so only this run's output is read
    // back.
    HANDLE file = CreateFileA(Name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + Name);
    return file;
}
} // namespace

TRunResult RunProgram(const std::string& Program, const std::vector<std::string>& Args,
                      const std::string& Scratch) {
    const std::string outName = Scratch + "\\stdout.txt", errName = Scratch + "\\stderr.txt";
    // Each part is wrapped in double quotes. For example, c:\p.exe with Args {a b, c} gives
    // "c:\p.exe" "a b" "c".
    std::string commandLine = "\"" + Program + "\"";
    for (const auto& arg : Args)
        commandLine += " \"" + arg + "\""; // the tests pass no quotes or trailing backslashes
    HANDLE out = CreateOutput(outName), err = CreateOutput(errName);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    // The parent's copies are closed whether or not the start worked, so nothing leaks when the
    // throw below is taken.
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        throw std::runtime_error("cannot run " + commandLine);
    // The exit code is read only after an unlimited wait, so it is never STILL_ACTIVE.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {static_cast<int>(code), ReadBytes(outName), ReadBytes(errName)};
}

#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

TRunResult RunProgram(const std::string& Program, const std::vector<std::string>& Args,
                      const std::string& Scratch) {
    const std::string outName = Scratch + "/stdout.txt", errName = Scratch + "/stderr.txt";
    // argv[0] is the program path itself. The pointers borrow from Program and Args, which outlive
    // the spawn.
    std::vector<char*> argv{const_cast<char*>(Program.c_str())};
    for (const auto& arg : Args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // Program is used as a path, not searched for in PATH. The child shares this process's
    // environment and stdin.
    const int spawned = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot run " + Program);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that did not exit normally, such as one ended by a signal, yields -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(outName), ReadBytes(errName)};
}
#endif
