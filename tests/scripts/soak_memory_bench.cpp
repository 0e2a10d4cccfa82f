// Resident memory of the game over a long random session: runs the real binary headless on a
// soak script and samples its resident set every few milliseconds, then prints the figures.
// A figure, not a test: the caller judges growth between the first and the last quarter.
//
//   soak_memory_bench [GAME_SECONDS] [SEED]      (defaults: 1800 s of game time, seed 7)

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <spawn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr auto kSampleEvery = std::chrono::milliseconds(5);

// VmRSS of a process in KiB, or -1 once it is gone.
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

double MeanOf(const std::vector<long>& samples, std::size_t from, std::size_t to) {
    if (to <= from) {
        return 0;
    }
    return std::accumulate(samples.begin() + static_cast<std::ptrdiff_t>(from),
                           samples.begin() + static_cast<std::ptrdiff_t>(to), 0.0) /
           static_cast<double>(to - from);
}

} // namespace

int main(int argc, char** argv) {
    const std::string seconds = argc > 1 ? argv[1] : "1800";
    const std::string seed = argc > 2 ? argv[2] : "7";
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("little-orbit-soak-" + std::to_string(getpid()));
    std::filesystem::create_directories(work / "data");
    const std::string script = (work / "soak.txt").string();
    const std::string make = std::string(LO_PYTHON) + " " + LO_SOAK_GENERATOR + " --seed " + seed +
                             " --seconds " + seconds + " > " + script;
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "cannot write the soak script: %s\n", make.c_str());
        return 2;
    }

    std::vector<std::string> args{
        LO_GAME, "--headless", "--seed", seed,         "--seconds",
        seconds, "--script",   script,   "--data-dir", (work / "data").string()};
    std::vector<char*> argvGame;
    for (std::string& a : args) {
        argvGame.push_back(a.data());
    }
    argvGame.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, LO_GAME, &actions, nullptr, argvGame.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", LO_GAME);
        return 2;
    }
    std::vector<long> samples;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (const long kib = ResidentKiB(pid); kib > 0) {
            samples.push_back(kib);
        }
        std::this_thread::sleep_for(kSampleEvery);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove_all(work);

    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("soak: %s s of game time, seed %s, exit code %d, %.2f s wall, %zu samples\n",
                seconds.c_str(), seed.c_str(), code, wall, samples.size());
    if (samples.size() < 8) {
        std::printf("too few samples to judge the resident set\n");
        return code;
    }
    std::printf("resident KiB: first %ld, peak %ld, last %ld\n", samples.front(),
                *std::max_element(samples.begin(), samples.end()), samples.back());
    // Caches fill early; a leak shows as a rise from one quarter of the session to the next.
    std::printf("resident KiB mean per quarter of the session:");
    const std::size_t quarter = samples.size() / 4;
    for (std::size_t q = 0; q < 4; ++q) {
        std::printf(" %.0f", MeanOf(samples, q * quarter, (q + 1) * quarter));
    }
    std::printf("\n");
    return code;
}
