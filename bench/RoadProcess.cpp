#include "RoadProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace {

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

}  // namespace

RoadProcessRun RunRoadProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                              const std::string& logPath) {
    RoadProcessRun run;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> names;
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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return run;
    int status = 0;
    rusage usage{};
    // The figures of this child alone (wait4 answers them for the one pid).
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    run.userMs = Ms(usage.ru_utime);
    run.systemMs = Ms(usage.ru_stime);
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.ok = run.status == 0;
    return run;
}

std::string RoadProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}
