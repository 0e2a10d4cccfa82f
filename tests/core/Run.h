/*
 * Builds one shell line from an argument list with each argument quoted, reads the command's
 * output through a pipe until it closes, then reads its errors back from a file the caller names.
 */
#pragma once
// Runs a command line through the shell and collects its exit code, standard output and error.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

struct RunResult {
    // Stays -1 when the pipe cannot be opened, and is also -1 when there was no normal exit.
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Quotes one argument for the shell.
inline std::string Quote(const std::string& arg) {
    // A quote inside the argument closes the quoted text, adds an escaped quote and reopens it:
    // it's becomes 'it'\''s'.
    std::string q = "'";
    for (char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

inline RunResult RunCommand(const std::vector<std::string>& argv,
                            const std::filesystem::path& errFile) {
    std::string line;
    for (const std::string& a : argv) {
        line += Quote(a) + ' ';
    }
    line += "2>" + Quote(errFile.string());
    RunResult r;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        r.out.append(buffer.data(), n);
    }
    // pclose waits for the command to end, so the error file is complete when it is read below.
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return r;
}
