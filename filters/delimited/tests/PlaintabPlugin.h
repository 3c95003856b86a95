// The plug-in as the program loads it: dlopen from its build folder, its
// entries bound by name; unloaded at the end of the object's life.
#pragma once

#include <dlfcn.h>

class PlaintabPlugin {
public:
    PlaintabPlugin() : handle_(dlopen(PLAINTAB_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~PlaintabPlugin() {
        if (handle_) dlclose(handle_);
    }
    PlaintabPlugin(const PlaintabPlugin&) = delete;
    PlaintabPlugin& operator=(const PlaintabPlugin&) = delete;
    bool Loaded() const { return handle_ != nullptr; }
    template <typename Fn>
    Fn Entry(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }

private:
    void* handle_;
};
