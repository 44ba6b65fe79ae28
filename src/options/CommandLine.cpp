/*
 * Splits a command line into arguments by the C runtime's rules, and quotes a single argument so
 * that splitting gives it back unchanged. The program name is skipped by simpler rules than the
 * arguments that follow it.
 */
#include "options/CommandLine.h"

namespace {
bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}
} // namespace

std::vector<std::string> SplitCommandLine(std::string_view CommandLine) {
    const std::string_view line = CommandLine;
    const std::size_t n = line.size();
    std::size_t i = 0;
    // The program name: in quotes it ends at the closing quote, else at the first blank.
    // Backslashes in it stay as they are.
    if (i < n && line[i] == '"') {
        const std::size_t close = line.find('"', 1);
        // A quote that never closes makes the rest of the line the program name, leaving no
        // arguments.
        i = close == std::string_view::npos ? n : close + 1;
    } else {
        while (i < n && !IsBlank(line[i]))
            ++i;
    }

    std::vector<std::string> args;
    while (true) {
        while (i < n && IsBlank(line[i]))
            ++i;
        if (i >= n)
            return args;
        std::string arg;
        bool quoted = false;
        // Inside quotes blanks belong to the argument; a quote toggles the quoted state, so "a"b
        // gives ab.
        while (i < n && (quoted || !IsBlank(line[i]))) {
            if (line[i] == '\\') {
                std::size_t count = 0;
                while (i < n && line[i] == '\\') {
                    ++count;
                    ++i;
                }
                // Three backslashes before a quote give one backslash and a literal quote; four
                // give two backslashes, and the quote then toggles quoting on the next pass.
                if (i < n && line[i] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(count, '\\');
                }
            } else if (line[i] == '"') {
                // Only inside quotes does "" give a literal quote; outside, the first quote opens
                // quoting.
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
}

std::string QuoteArgument(const std::string& Arg) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : Arg) {
        if (c == '\\') {
            ++backslashes;
        } else {
            if (c == '"')
                quoted.append(backslashes + 1, '\\'); // those before it doubled, then its own
            backslashes = 0;
        }
        quoted += c;
    }
    quoted.append(backslashes, '\\'); // a folder's final backslash must not end the quotes
    return quoted + "\"";
}
