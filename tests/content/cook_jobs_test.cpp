// The content cook runs as many jobs at once as the build that runs it: LO_COOK_JOBS when set,
// else the -j of the nearest make or ninja above it, else every core. Checked on the cook's own
// module with Debian's interpreter, from a table of environments and process trees, then on a
// real process tree with a "ninja -j 3" above the cook, and on the cook itself given a count
// that is no number.

#include "tests/support/TempFolder.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct ShellRun {
    int status = -1;
    std::string out;
};

// Runs a shell command built from the build's own paths only; stdout and stderr together.
ShellRun Shell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.out += buffer.data();
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// A Python script that imports the cook's module and runs body.
std::filesystem::path Script(const TempFolder& folder, const std::string& body) {
    return folder.Write("check.py", "import os, sys\nsys.path.insert(0, " +
                                        Quoted(std::string(LO_SOURCE_DIR) + "/tools/cook") +
                                        ")\nfrom cooklib import build_jobs\n" + body);
}

struct JobsCase {
    const char* name;
    const char* environ;   // a Python dict
    const char* ancestors; // a Python list of command lines, nearest first
    const char* expected;  // the count, or the error's text
};

TEST(CookJobs, FollowLoCookJobsElseTheBuildsJobCountElseEveryCore) {
    const JobsCase cases[] = {
        {"ninja -j 4", "{}", "[['/bin/sh', '-c', 'cook'], ['/usr/bin/ninja', '-j', '4']]", "4"},
        {"ninja -j4", "{}", "[['/bin/sh'], ['ninja', '-C', 'build', '-j4']]", "4"},
        {"ninja alone", "{}", "[['/bin/sh'], ['ninja'], ['make', '-j2']]", "15"},
        {"make -j3", "{'MAKEFLAGS': 's -j3 --jobserver-auth=3,4'}", "[['/bin/sh'], ['make']]", "3"},
        {"make -j", "{'MAKEFLAGS': ' -j'}", "[['/bin/sh'], ['gmake']]", "15"},
        {"make alone", "{'MAKEFLAGS': 's'}", "[['/bin/sh'], ['make'], ['ninja', '-j', '8']]", "1"},
        {"no build", "{}", "[['bash'], ['sshd']]", "15"},
        {"variable", "{'LO_COOK_JOBS': '2'}", "[['ninja', '-j', '8']]", "2"},
        {"empty variable", "{'LO_COOK_JOBS': ''}", "[['ninja', '-j', '8']]", "8"},
        {"bad variable", "{'LO_COOK_JOBS': 'many'}", "[]",
         "LO_COOK_JOBS must be a whole number from 1 up, not 'many'"},
        {"zero", "{'LO_COOK_JOBS': '0'}", "[]",
         "LO_COOK_JOBS must be a whole number from 1 up, not '0'"},
    };
    TempFolder folder;
    std::string body;
    for (const JobsCase& c : cases) {
        body += std::string("try:\n    print(build_jobs.job_count(") + c.environ + ", " +
                c.ancestors + ", 15))\nexcept build_jobs.JobsError as e:\n    print(e)\n";
    }
    const ShellRun run =
        Shell(Quoted(LO_COOK_PYTHON) + " " + Quoted(Script(folder, body).string()));
    ASSERT_EQ(run.status, 0) << run.out;
    std::istringstream lines(run.out);
    for (const JobsCase& c : cases) {
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, c.expected) << c.name;
    }
}

// bash's exec -a starts a process under another name: here a "ninja" whose arguments hold
// "-j 3", with the cook's module two processes below it, as under a real build.
TEST(CookJobs, AreReadFromTheNinjaAboveTheCook) {
    TempFolder folder;
    const auto script =
        Script(folder, "os.environ.pop('LO_COOK_JOBS', None)\nprint(build_jobs.from_build())\n");
    const std::string inner = std::string(LO_COOK_PYTHON) + " " + script.string() + "; true";
    const ShellRun run =
        Shell("bash -c " + Quoted("exec -a ninja bash -c \"" + inner + "\" x -j 3"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "3\n");
}

TEST(CookJobs, ACountThatIsNoNumberEndsTheCookWithExit2AndCooksNothing) {
    TempFolder folder;
    const std::string cook = std::string(LO_SOURCE_DIR) + "/tools/cook/cook.py";
    const ShellRun run =
        Shell("LO_COOK_JOBS=many " + Quoted(LO_COOK_PYTHON) + " " + Quoted(cook) + " --content " +
              Quoted(LO_CONTENT_SOURCE_DIR) + " --out " + Quoted((folder.Path() / "out").string()) +
              " --work " + Quoted((folder.Path() / "work").string()));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "cook: LO_COOK_JOBS must be a whole number from 1 up, not 'many'\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out"));
}

} // namespace
