#include "ZelFilterVersion.h"

#include "ExportFilterAbi.h"

#include <dlfcn.h>

std::unique_ptr<ZelFilterVersionInfo> ZelFilterVersionInfo::OpenFile(const std::string& path) {
    // The block is plain data: no entry point of the library is called.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    std::unique_ptr<ZelFilterVersionInfo> info;
    if (auto* entry = static_cast<const ExportVersionEntry*>(dlsym(handle, EXPORT_VERSION_BLOCK_SYMBOL))) {
        info.reset(new ZelFilterVersionInfo);
        // A block ends at its null key; a damaged one cannot make us read on
        // for ever.
        for (int i = 0; i < 256 && entry->key != nullptr; ++i, ++entry)
            info->m_values[entry->key] = entry->value != nullptr ? entry->value : "";
    }
    dlclose(handle);
    return info;
}

const std::string& ZelFilterVersionInfo::Value(const std::string& key) const {
    static const std::string kNone;
    auto it = m_values.find(key);
    return it != m_values.end() ? it->second : kNone;
}
