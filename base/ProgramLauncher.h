// Starting outside programs without a shell. A command text is split into an
// argument vector (blanks separate, double quotes group, "" inside quotes is
// one quote); the program itself is found as follows:
//   - an absolute path (POSIX or Windows form) is used as given;
//   - a bare name is looked for along $PATH, in its absolute folders only;
//   - a relative path with a folder part is refused,
// so that nothing is ever started from the current folder by accident.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// The argument vector of a command text. The program is the text's first
// path (ExtractFirstPath: a quoted path, or the longest prefix that names an
// existing file); the rest is split by the rules above.
std::vector<std::string> ZelSplitCommandLine(const CString& command);

// The path the program is started from; empty when it cannot be found or is
// refused (see above).
std::string ZelResolveProgram(const std::string& program);

// Starts argv[0] (resolved by ZelResolveProgram) with the arguments and the
// process environment. Answers the process id, or -1 with rError set to an
// errno value (ENOENT for a program that was not found or was refused).
pid_t ZelStartProgram(const std::vector<std::string>& argv, int& rError);

// Runs argv[0] (resolved as above) to its end: input goes to its standard
// input, its standard output (at most nMaxOutput bytes kept) to *pOutput
// when given, its standard error stays the program's. Answers the exit
// status (0 to 255), or -1 with rError set when it could not start or died
// of a signal.
int ZelRunProgramToEnd(const std::vector<std::string>& argv, const std::string& input, std::string* pOutput,
                       int& rError, size_t nMaxOutput = 1u << 20);

// Watches a started child: the descriptor becomes readable once it has ended.
// The child is reaped in every case, also after the watch is destroyed while
// the child still runs (it then goes on running on its own).
class ZelChildWatch {
public:
    explicit ZelChildWatch(pid_t pid);
    ~ZelChildWatch();
    ZelChildWatch(const ZelChildWatch&) = delete;
    ZelChildWatch& operator=(const ZelChildWatch&) = delete;

    int Descriptor() const;
    BOOL HasEnded() const;
    // The exit status of waitpid once ended; -1 before.
    int ExitStatus() const;

    struct State;

private:
    std::shared_ptr<State> m_pState;
};
