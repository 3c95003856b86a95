// libFuzzer target for what a later start hands the program: its command
// line and the line it sends through the instance hand-over socket. The
// first byte chooses:
//   0: the rest, split at its NUL bytes, is a command line, read as the
//      shell reads its own options (values, repeated values, flags, with
//      or without dash operands refused) and then as the application reads
//      its switches and file. A refusal is status 2, help and version
//      status 0; the operands are the arguments as given, in order; a
//      switch is a dash or a slash and its name (an absolute path never
//      is); the file and the printer are arguments that were no switch.
//   1: the rest is what a later start writes to the first instance's
//      socket: the first instance takes at most the one line, without its
//      line break, and nothing from bytes without one.
// Nothing crashes, leaks or over-reads. The seed corpus is
// fuzz/seeds/command_line_fuzz.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "AppCommandLine.h"
#include "AppInstance.h"
#include "ZelAppSwitches.h"
#include "ZelCommandLine.h"

namespace {

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '\0') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty() || !parts.empty()) parts.push_back(part);
    return parts;
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// b holds a's elements in a's order (and perhaps others).
bool IsSubsequence(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t j = 0;
    for (const std::string& s : b)
        if (j < a.size() && a[j] == s) ++j;
    return j == a.size();
}

void CheckCommandLine(const std::vector<std::string>& args, bool bRefuseDash) {
    std::vector<const char*> argv{"zelvorant"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::string runMode = "0";
    std::string script;
    bool bScript = false;
    bool bNew = false;
    std::vector<std::string> answers;
    ZelCommandLine line("zelvorant", "zelvorant [--run-mode 0|3] [SWITCH...] [FILE]");
    line.AddValueOption("--run-mode", &runMode);
    line.AddValueOption("--script", &script, &bScript);
    line.AddRepeatedOption("--answer", &answers);
    line.AddFlag("--new", &bNew);
    if (bRefuseDash) line.RefuseDashOperands();
    const int nStatus = line.Parse(static_cast<int>(argv.size()), argv.data());
    if (nStatus != -1 && nStatus != 0 && nStatus != 2) std::abort();
    if (nStatus != -1) return;
    if (!IsSubsequence(line.Operands(), args)) std::abort();
    if (bScript && !Contains(args, script) && !Contains(args, "--script=" + script)) std::abort();
    for (const std::string& answer : answers)
        if (!Contains(args, answer) && !Contains(args, "--answer=" + answer)) std::abort();

    std::vector<std::string> plain;
    for (const std::string& arg : line.Operands()) {
        std::string name;
        if (ZelIsSwitchArgument(arg, name)) {
            if (name != arg.substr(1) || (arg[0] != '-' && arg[0] != '/')) std::abort();
            if (arg[0] == '/' && arg.find('/', 1) != std::string::npos) std::abort();
            (void)ZelFindAppSwitch(name);
        } else {
            plain.push_back(arg);
        }
    }
    const CZelCommandLineInfo info = CZelCommandLineInfo::Parse(line.Operands());
    for (const std::string* pText : {&info.m_strFileName, &info.m_strPrinterName, &info.m_strDriverName, &info.m_strPortName})
        if (!pText->empty() && !Contains(plain, *pText)) std::abort();
    if (info.m_nInstanceSetting < 0 || info.m_nInstanceSetting > 2 || info.m_nRegistration < 0 || info.m_nRegistration > 2)
        std::abort();
}

InstanceRequestListener* g_pListener = nullptr;
std::ostringstream g_sink;

void CheckHandOver(const std::string& bytes) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = InstanceRequestListener::SocketPath();
    std::memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof address.sun_path - 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) std::abort();
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) std::abort();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    const std::vector<std::string> requests = g_pListener->TakeRequests();
    if (requests.size() > 1) std::abort();
    const size_t nLineEnd = bytes.find('\n');
    if (nLineEnd == std::string::npos && !requests.empty()) std::abort();
    if (!requests.empty() && requests.front() != bytes.substr(0, nLineEnd)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/zel-commandlinefuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    setenv("XDG_RUNTIME_DIR", folder, 1);
    setenv("XDG_CONFIG_HOME", folder, 1);
    // Help, version and refusals print: not into the fuzzer's log.
    std::cout.rdbuf(g_sink.rdbuf());
    std::cerr.rdbuf(g_sink.rdbuf());
    g_pListener = new InstanceRequestListener;  // listens for the process's life
    if (!g_pListener->Listen()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        const std::vector<std::string> args = Split(rest);
        CheckCommandLine(args, (data[0] & 2) != 0);
    } else {
        CheckHandOver(rest);
    }
    // What the refusals printed is dropped.
    g_sink.str(std::string());
    return 0;
}
