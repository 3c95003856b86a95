/*
 * Turns a command line into arguments, finds the program's file and starts it with posix_spawn,
 * without a shell. ZelSplitCommandLine yields the argument list that both starters accept, and
 * both pass its first entry through ZelResolveProgram. ZelStartProgram returns at once with a
 * process id, which a ZelChildWatch can then wait for on its own thread. ZelRunProgramToEnd blocks
 * instead: it feeds the input, collects the output and returns the exit code. Failures come back
 * as -1 with an errno value in rError.
 */
#include "ProgramLauncher.h"

#include "NativePath.h"
#include "PathUtils.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <cstdlib>
#include <fcntl.h>
#include <thread>

extern char** environ;

namespace {

// Splits the text after the program: blanks separate, quotes group, "" in
// quotes is one quote.
void SplitArguments(std::string_view text, std::vector<std::string>& rArgs) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        // An argument is stored even when it stays empty, so a bare pair of quotes passes an empty
        // string.
        std::string arg;
        bool quoted = false;
        // Quotes only switch the grouping and may stand inside a word: a"b c"d becomes ab cd, and
        // "b ""c"" d" becomes b "c" d. An unclosed quote runs to the end of the text.
        while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
            if (text[i] == '"') {
                if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg.push_back(text[i++]);
        }
        rArgs.push_back(arg);
    }
}

}  // namespace

std::vector<std::string> ZelSplitCommandLine(const CString& command) {
    std::vector<std::string> argv;
    CString rest = command;
    rest.TrimLeft(' ');
    if (rest.IsEmpty()) return argv;
    CString program = ExtractFirstPath(rest);
    std::string_view v = rest.View();
    // No prefix names an existing file: the program is the first word (a
    // bare name is then looked for along the search path).
    if (v[0] != '"' && program == rest && v.find(' ') != std::string_view::npos && !FileExistsWithDefaultExtension(rest))
        program = CString(v.substr(0, v.find(' ')));
    // Arguments start behind the closing quote of a quoted program, or after as many characters as
    // program has, which relies on program being the unchanged beginning of rest. For lpr -P x cut
    // to lpr, after is 3 and the arguments are -P and x.
    size_t after = 0;
    if (v[0] == '"') {
        size_t close = v.find('"', 1);
        after = close == std::string_view::npos ? v.size() : close + 1;
    } else {
        after = program.View().size();
    }
    argv.push_back(program.Str());
    SplitArguments(v.substr(after), argv);
    return argv;
}

std::string ZelResolveProgram(const std::string& program) {
    if (program.empty()) return std::string();
    // Full paths are converted without checking that the file exists; a missing one shows up as
    // the error of posix_spawn.
    if (program[0] == '/' || ZelIsWindowsFormPath(program)) return ZelNativePath(program);
    // A relative path with a separator, such as bin/tool, is refused, and the starters report
    // ENOENT for it.
    if (program.find_first_of("/\\") != std::string::npos) return std::string();
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::string();
    std::string_view folders(path);
    // With a PATH of /usr/bin::bin:/bin, only /usr/bin and /bin are tried, in that order.
    while (!folders.empty()) {
        size_t colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty() || folder[0] != '/') continue;  // never the current folder
        std::string candidate = std::string(folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::string();
}

pid_t ZelStartProgram(const std::vector<std::string>& argv, int& rError) {
    rError = 0;
    if (argv.empty()) {
        rError = ENOENT;
        return -1;
    }
    const std::string program = ZelResolveProgram(argv[0]);
    if (program.empty()) {
        rError = ENOENT;
        return -1;
    }
    // The pointers refer to the strings in argv, which must stay unchanged until the spawn
    // returns. The child sees argv[0] as the caller wrote it, not the resolved path.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A child inherits blocked and ignored signals. Starting with an empty mask and the default
    // SIGPIPE keeps this program's own signal settings from changing how the child behaves.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns its error number directly instead of setting errno.
    if (rc != 0) {
        rError = rc;
        return -1;
    }
    return pid;
}

int ZelRunProgramToEnd(const std::vector<std::string>& argv, const std::string& input, std::string* pOutput,
                       int& rError, size_t nMaxOutput) {
    rError = 0;
    const std::string program = argv.empty() ? std::string() : ZelResolveProgram(argv[0]);
    if (program.empty()) {
        rError = ENOENT;
        return -1;
    }
    // The -1 marks ends not yet opened, so the cleanup closes just those that exist when the
    // second pipe fails. errno is read before close can overwrite it.
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        rError = errno;
        for (int fd : {in[0], in[1], out[0], out[1]})
            if (fd >= 0) ::close(fd);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on 0 and 1 stay open in the child, while O_CLOEXEC closes the originals.
    // Otherwise the child would hold the write end of its own input and never see it end.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    // This process now gives up the child's two ends. If it kept out[1], the read loop below would
    // never reach the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        rError = rc;
        return -1;
    }
    // The input first (small texts: a crontab), then the output to its end.
    // A program that ends without reading its input must not end this one
    // with SIGPIPE: the signal is held and taken off again.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
    size_t nWritten = 0;
    while (nWritten < input.size()) {
        const ssize_t n = ::write(in[1], input.data() + nWritten, input.size() - nWritten);
        if (n < 0 && errno == EINTR) continue;
        // A child that stops reading early is no error: the rest of the input is dropped and its
        // output is still collected.
        if (n <= 0) break;
        nWritten += static_cast<size_t>(n);
    }
    ::close(in[1]);
    const struct timespec noWait {0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) > 0) {
    }
    // The old mask may return only after a pending SIGPIPE has been taken, since unblocking would
    // deliver it.
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Reading goes on past the limit so that the child does not block on a full pipe. With a
        // limit of 5000, two full reads add 4096 and then 904 bytes, and later ones are discarded.
        if (pOutput != nullptr && pOutput->size() < nMaxOutput)
            pOutput->append(buffer, std::min(static_cast<size_t>(n), nMaxOutput - pOutput->size()));
    }
    ::close(out[0]);
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // A child ended by a signal has no exit code; it is reported as -1 with EINTR.
    if (r != pid || !WIFEXITED(status)) {
        rError = r != pid ? errno : EINTR;
        return -1;
    }
    return WEXITSTATUS(status);
}

// ---- ZelChildWatch ---------------------------------------------------------

struct ZelChildWatch::State {
    int fds[2] = {-1, -1};
    std::atomic<bool> ended{false};
    std::atomic<int> status{-1};
    // The watch and its thread share the state, so the descriptors close when the last of them
    // lets go, and the watch may be destroyed while the child still runs.
    ~State() {
        if (fds[0] >= 0) ::close(fds[0]);
        if (fds[1] >= 0) ::close(fds[1]);
    }
};

ZelChildWatch::ZelChildWatch(pid_t pid) : m_pState(std::make_shared<State>()) {
    if (::pipe2(m_pState->fds, O_CLOEXEC) != 0) m_pState->fds[0] = m_pState->fds[1] = -1;
    std::shared_ptr<State> state = m_pState;
    // A thread of its own waits for the child, so that the user-interface
    // thread can block on the descriptor together with its messages.
    std::thread([state, pid] {
        int status = 0;
        pid_t r;
        do {
            // A child can be reaped only once, so no other code may wait for this pid.
            r = ::waitpid(pid, &status, 0);
        } while (r < 0 && errno == EINTR);
        state->status = r == pid ? status : 0;
        // Set after status and before the byte is written: whoever sees ended, or wakes on the
        // descriptor, finds the status in place.
        state->ended = true;
        if (state->fds[1] >= 0) {
            const char byte = 1;
            ssize_t n;
            do {
                n = ::write(state->fds[1], &byte, 1);
            } while (n < 0 && errno == EINTR);
        }
    }).detach();
}

ZelChildWatch::~ZelChildWatch() = default;

// Answers -1 when the pipe could not be made; HasEnded still works then and can be polled.
int ZelChildWatch::Descriptor() const { return m_pState->fds[0]; }

BOOL ZelChildWatch::HasEnded() const { return m_pState->ended.load() ? TRUE : FALSE; }

// This is the raw wait status, not the exit code: on Linux an exit code of 3 is stored as 768, and
// WEXITSTATUS turns it back into 3.
int ZelChildWatch::ExitStatus() const { return m_pState->ended.load() ? m_pState->status.load() : -1; }
