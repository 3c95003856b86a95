// The options button of the Save As dialog: enabled while the chosen type is
// an export filter whose version block says it has options ("Options" is
// "+"); pressed, it loads that filter's library and runs the filter's
// options dialog over the Save As dialog. The library stays loaded (and so
// keeps the options chosen) until the type changes or the save that follows
// lets it go: a filter's settings last only while its library is loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

class SaveAsFilterOptions {
public:
    // One entry per type the dialog shows, in order: the file name of the
    // filter library for an export filter type with options, else empty.
    explicit SaveAsFilterOptions(std::vector<std::string> optionLibraries)
        : m_optionLibraries(std::move(optionLibraries)) {}

    bool IsEnabled() const { return !CurrentLibrary().empty(); }
    // A library loaded for the type before is let go.
    void TypeChanged(int nTypeIndex);
    // The filter's options dialog over the owner window: the filter's
    // answer (1 OK, 0 Cancel, -1 no dialog), or -1 when the button is not
    // enabled or the library or its entry cannot be had.
    int Run(void* pOwnerWindow);
    // The library loaded for the current type (null when none was loaded).
    std::shared_ptr<void> LoadedLibrary() const { return m_library; }

private:
    const std::string& CurrentLibrary() const;

    std::vector<std::string> m_optionLibraries;
    int m_nType = 0;
    std::shared_ptr<void> m_library;
};
