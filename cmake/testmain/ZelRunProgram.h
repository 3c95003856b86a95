// Runs a program of the build the way a user would start it (no shell, no
// search path) and collects what it said: for tests of the programs' command
// lines and output. Header only.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace zeltest {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it could not start or died of a signal
    std::string out;  // standard output
    std::string err;  // standard error
};

// The path of a program in the output folder (ZEL_BIN_DIR).
inline std::string BuiltProgram(const std::string& name) {
    const char* lpszBin = std::getenv("ZEL_BIN_DIR");
    return std::string(lpszBin != nullptr ? lpszBin : ".") + "/" + name;
}

// argv[0] is the program's path; `input` is its standard input.
inline ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input = std::string()) {
    ProgramRun run;
    if (argv.empty()) return run;
    char folderPattern[] = "/tmp/zel-run-XXXXXX";
    if (mkdtemp(folderPattern) == nullptr) return run;
    const std::string folder = folderPattern;
    const std::string in = folder + "/in", out = folder + "/out", err = folder + "/err";
    std::ofstream(in, std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        auto slurp = [](const std::string& path) {
            std::ifstream file(path, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        };
        run.out = slurp(out);
        run.err = slurp(err);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return run;
}

}  // namespace zeltest
