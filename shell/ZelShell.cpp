// The shell program. It loads libZelvorant.so from the folder the program
// itself lives in (never along the current folder or a search path), asks
// whether an instance runs already, constructs the application, runs it and
// destroys it.
//
// With --script FILE (and --answer NAME=VALUE, as often as needed) it opens
// no window: the library runs the script in the sandbox of report scripts
// and the program ends with the script's status (0, or 1 with its error on
// standard error).
//
// Its own options are long ones (--run-mode, --help, --version); every other
// argument (a file name, the application's switches such as /m or
// -Embedding) is the application's command line and is handed on unchanged,
// but for the registration switches, which the shell answers itself.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "ZelAppSwitches.h"
#include "ZelCommandLine.h"
#include "ZelvorantEntries.h"
#include "services/registration/DesktopRegistration.h"

namespace {

std::string ProgramFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    std::string path(buf);
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

template <typename Fn>
Fn Resolve(void* lib, const char* name) {
    return reinterpret_cast<Fn>(dlsym(lib, name));
}

}  // namespace

int main(int argc, char** argv) {
    std::string runModeText = "0";
    std::string scriptPath;
    bool bScript = false;
    std::vector<std::string> answers;
    ZelCommandLine line("zelvorant",
                        "zelvorant [--run-mode 0|3] [SWITCH...] [FILE] | --script FILE.lua [--answer NAME=VALUE]...",
                        "Starts the program. Run mode 3 runs read-only: database definitions are not\n"
                        "written and no automation object is created. The switches and the file go to\n"
                        "the application. The switches (after \"-\" or \"/\", in any case):\n  " +
                            std::string(ZelAppSwitchNames()) +
                            "\n--script runs the script without a window, each --answer answering the\n"
                            "prompts of that name; the status is 0, or 1 with the script's error.");
    line.AddValueOption("--run-mode", &runModeText);
    line.AddValueOption("--script", &scriptPath, &bScript);
    line.AddRepeatedOption("--answer", &answers);
    if (const int status = line.Parse(argc, argv); status >= 0) return status;
    if (!bScript && !answers.empty()) return line.Refuse("--answer goes with --script");
    // An empty name is no script (and no request for the desktop either).
    if (bScript && scriptPath.empty()) return line.Refuse("--script names the script to run");
    if (bScript && !line.Operands().empty())
        return line.Refuse("--script takes no switch or file: " + line.Operands().front());
    for (const std::string& answer : answers)
        if (answer.find('=') == std::string::npos || answer.front() == '=')
            return line.Refuse("an answer is NAME=VALUE, not \"" + answer + "\"");
    // The run modes there are: normal and read-only.
    if (runModeText != "0" && runModeText != "3")
        return line.Refuse("the run mode is 0 (normal) or 3 (read-only), not \"" + runModeText + "\"");
    const int runMode = runModeText == "3" ? 3 : 0;
    // A switch the application does not know is refused here, with the
    // usage, before anything starts.
    for (const std::string& arg : line.Operands()) {
        std::string name;
        if (ZelIsSwitchArgument(arg, name) && ZelFindAppSwitch(name) == ZelAppSwitch::None)
            return line.Refuse("unknown switch " + arg);
    }
    // /RegServer and /UnregServer write or remove the program's desktop
    // entries and end the start, whatever the result; nothing else starts.
    if (int status = 0; RunRegistrationSwitches(line.Operands(), DefaultDesktopRegistrationPaths(), status))
        return status;
    // The application's command line: the program, then what is not the shell's.
    std::vector<std::string> appArgs{argv[0]};
    appArgs.insert(appArgs.end(), line.Operands().begin(), line.Operands().end());
    std::vector<char*> appArgv;
    for (std::string& arg : appArgs) appArgv.push_back(arg.data());
    appArgv.push_back(nullptr);

    const std::string libPath = ProgramFolder() + "/libZelvorant.so";
    // Bound lazily: the library and the toolkit's libraries it loads hold
    // thousands of calls a run never makes, and binding them all before the
    // first line of a batch script was an eighth of the start-up's work.
    void* lib = dlopen(libPath.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (!lib) {
        std::fprintf(stderr, "zelvorant: cannot load %s: %s\n", libPath.c_str(), dlerror());
        return 2;
    }
    if (bScript) {
        auto runScript = Resolve<int (*)(const char*, int, const char* const*)>(lib, kZelRunScriptEntry);
        if (!runScript) {
            std::fprintf(stderr, "zelvorant: %s lacks its entries\n", libPath.c_str());
            dlclose(lib);
            return 2;
        }
        std::vector<const char*> answerTexts;
        for (const std::string& answer : answers) answerTexts.push_back(answer.c_str());
        const int rc = runScript(scriptPath.c_str(), static_cast<int>(answerTexts.size()), answerTexts.data());
        dlclose(lib);
        return rc;
    }
    auto create = Resolve<void* (*)(int)>(lib, kZelCreateEntry);
    auto run = Resolve<int (*)(void*, int, char**)>(lib, kZelRunEntry);
    auto destroy = Resolve<void (*)(void*)>(lib, kZelDestroyEntry);
    auto firstInstance = Resolve<int (*)()>(lib, kZelFirstInstanceEntry);
    if (!create || !run || !destroy || !firstInstance) {
        std::fprintf(stderr, "zelvorant: %s lacks its entries\n", libPath.c_str());
        dlclose(lib);
        return 2;
    }
    const int first = firstInstance();
    if (first <= 0) {
        dlclose(lib);
        return first < 0 ? 1 : 0;
    }
    void* app = create(runMode);
    if (!app) {
        std::fprintf(stderr, "zelvorant: the application could not be constructed\n");
        dlclose(lib);
        return 1;
    }
    int rc = run(app, static_cast<int>(appArgs.size()), appArgv.data());
    destroy(app);
    dlclose(lib);
    return rc;
}
