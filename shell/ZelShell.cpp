// The shell program. It loads libZelvorant.so from the folder the program
// itself lives in (never along the current folder or a search path), asks
// whether an instance runs already, constructs the application, runs it and
// destroys it.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ZelvorantEntries.h"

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
    int runMode = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--run-mode") == 0) runMode = std::atoi(argv[i + 1]);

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
    int rc = run(app, argc, argv);
    destroy(app);
    dlclose(lib);
    return rc;
}
