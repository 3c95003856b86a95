/*
 * Loads the export filter library of the chosen type on first use and runs its options entry,
 * keeping the library for later runs until the type changes.
 */
#include "SaveAsFilterOptions.h"

#include <dlfcn.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "output/export/ExportFormatInfo.h"
#include "platform/support/ExportFilterAbi.h"

const std::string& SaveAsFilterOptions::CurrentLibrary() const {
    static const std::string none;
    // An index outside the list yields the empty name, which disables the button.
    return m_nType >= 0 && m_nType < static_cast<int>(m_optionLibraries.size())
               ? m_optionLibraries[static_cast<std::size_t>(m_nType)]
               : none;
}

void SaveAsFilterOptions::TypeChanged(int nTypeIndex) {
    if (nTypeIndex == m_nType) return;
    m_nType = nTypeIndex;
    m_library.reset();
}

int SaveAsFilterOptions::Run(void* pOwnerWindow) {
    if (!IsEnabled()) return -1;
    if (m_library == nullptr) {
        // Only a library the filter scan found beside the program is loaded.
        const std::string path = FindScannedFilterLibrary(CurrentLibrary());
        void* hModule = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (hModule == nullptr) return -1;
        // The last holder unloads the library: a copy from LoadedLibrary keeps it loaded after
        // TypeChanged resets this one.
        m_library = std::shared_ptr<void>(hModule, [](void* h) { dlclose(h); });
    }
    const auto options =
        reinterpret_cast<ExportOptionsFn>(dlsym(m_library.get(), ZelGetString(IDS_EXPORT_ENTRY_OPTIONS)));
    return options != nullptr ? options(pOwnerWindow) : -1;
}
