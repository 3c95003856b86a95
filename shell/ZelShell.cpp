// The shell program. It loads libZelvorant.so from the folder the program
// itself lives in (never along the current folder or a search path), asks
// whether an instance runs already, constructs the application, runs it and
// destroys it.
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
    ZelCommandLine line("zelvorant", "zelvorant [--run-mode 0|3] [SWITCH...] [FILE]",
                        "Starts the program. Run mode 3 runs read-only: database definitions are not\n"
                        "written and no automation object is created. The switches and the file go to\n"
                        "the application. The switches (after \"-\" or \"/\", in any case):\n  " +
                            std::string(ZelAppSwitchNames()));
    line.AddValueOption("--run-mode", &runModeText);
    if (const int status = line.Parse(argc, argv); status >= 0) return status;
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
    void* lib = dlopen(libPath.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        std::fprintf(stderr, "zelvorant: cannot load %s: %s\n", libPath.c_str(), dlerror());
        return 2;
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
