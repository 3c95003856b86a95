#include "OptionsDialogLoader.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>

namespace {

// Whether the process holds the toolkit's window library already (linked
// by the program, or loaded with whatever scope).
bool ProcessHasToolkit() {
    const auto found = [](dl_phdr_info* info, size_t, void*) -> int {
        const char* name = info->dlpi_name != nullptr ? std::strrchr(info->dlpi_name, '/') : nullptr;
        name = name != nullptr ? name + 1 : info->dlpi_name;
        return name != nullptr && std::strncmp(name, "libwx_", 6) == 0 && std::strstr(name, "_core") != nullptr;
    };
    return dl_iterate_phdr(found, nullptr) != 0;
}

// The folder this plug-in was loaded from.
std::string OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&RunOptionsDialogModule), &info) == 0 || info.dli_fname == nullptr) return {};
    std::string path = info.dli_fname;
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The dialog module's handle, closed when the plug-in unloads.
class DialogModule {
public:
    ~DialogModule() {
        if (m_handle != nullptr) dlclose(m_handle);
    }
    PlaintabRunOptionsDialogFn Entry() {
        if (m_handle == nullptr) m_handle = dlopen((OwnFolder() + "/PlaintabOptions.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        return m_handle != nullptr ? reinterpret_cast<PlaintabRunOptionsDialogFn>(dlsym(m_handle, PLAINTAB_OPTIONS_ENTRY))
                                   : nullptr;
    }

private:
    void* m_handle = nullptr;
};

}  // namespace

int RunOptionsDialogModule(void* ownerWindow, DelimitedSettings& settings) {
    if (!ProcessHasToolkit()) return -1;
    static DialogModule module;
    const PlaintabRunOptionsDialogFn run = module.Entry();
    return run != nullptr ? run(ownerWindow, &settings) : -1;
}
