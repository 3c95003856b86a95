/*
 * Runs a program as a child process and turns what was measured of it into a RoadProcessRun. The
 * environment and argument arrays are built first, so that work stays outside the timed span; then
 * the launcher is spawned, waited for, and its figures file is read back. The wall clock is taken
 * here around the launcher, while processor time, peak memory and exit status come from that file.
 * Failure at any step returns early with ok still false.
 */
#include "RoadProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

const std::string& Launcher() {
    static const std::string path = RoadProgramFolder() + "/road_launch";
    return path;
}

}  // namespace

RoadProcessRun RunRoadProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                              const std::string& logPath) {
    RoadProcessRun run;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> names;
    // The '=' stays part of the name, so that replacing HOME= leaves an inherited HOMEPATH= alone.
    // Each entry must therefore contain one.
    for (const std::string& entry : environment) names.push_back(entry.substr(0, entry.find('=') + 1));
    std::vector<char*> env;
    for (char** p = environ; *p != nullptr; ++p) {
        bool bReplaced = false;
        for (const std::string& name : names)
            if (std::strncmp(*p, name.c_str(), name.size()) == 0) bReplaced = true;
        if (!bReplaced) env.push_back(*p);
    }
    for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);

    // Started through the launcher beside the benchmark, which answers the
    // program's own figures (RoadProcess.h).
    const std::string figures = logPath + ".figures";
    std::vector<char*> launch{const_cast<char*>(Launcher().c_str()), const_cast<char*>(figures.c_str())};
    // The null pointer that ends args is copied too and ends the launcher's own argument list.
    launch.insert(launch.end(), args.begin(), args.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added: descriptor 1 must be the log before 2 is made
    // a copy of it, and both then share one file offset.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int started = posix_spawn(&pid, launch[0], &actions, nullptr, launch.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return run;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // This is the launcher's exit status; the measured program's own is the fourth number in the
    // figures file.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    std::ifstream in(figures);
    long long user = 0, system = 0;
    long peakKb = 0;
    if (!(in >> user >> system >> peakKb >> run.status)) run.status = -1;
    // Microseconds to milliseconds, and below kilobytes to megabytes: 2500000 becomes 2500 ms,
    // 204800 becomes 200 MB.
    run.userMs = static_cast<double>(user) / 1e3;
    run.systemMs = static_cast<double>(system) / 1e3;
    run.peakMb = static_cast<double>(peakKb) / 1024.0;
    run.ok = run.status == 0;
    return run;
}

std::string RoadProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}
