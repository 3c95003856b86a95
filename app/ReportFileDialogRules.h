// What the open-report and Save As dialogs decide about the names typed in
// them, without their windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

// One type of a filter in the program's form "description|pattern|...||".
struct FileDialogType {
    std::string description;
    std::string pattern;
    // The extension of the pattern without the dot ("zmr" of "*.zmr"); empty
    // for "*.*".
    std::string Extension() const;
};
std::vector<FileDialogType> ParseFileDialogFilter(const std::string& filter);

// The file an open dialog's OK chooses: the name as typed when it exists;
// else the name with the type's extension when that exists; else the
// shortcut (the name with ".lnk") when it exists and points at a file of the
// type (resolve answers its target, "" when it cannot). Empty when none.
std::string ResolveOpenedFile(const std::string& typed, const std::string& typeExtension,
                              const std::function<bool(const std::string&)>& exists,
                              const std::function<std::string(const std::string&)>& resolveShortcut);

// The name Save As saves under, always one of the chosen type: a name
// without an extension takes the type's; a name with the extension of
// another type the dialog offers has it replaced by the type's; any other
// extension stays part of the name and the type's follows it. The type's
// own extension is taken in any letter case.
std::string NameWithTypeExtension(const std::string& path, const std::string& typeExtension,
                                  const std::vector<std::string>& otherTypeExtensions = {});
// The name after the type changed: the folder typed is dropped and the
// extension becomes the new type's.
std::string NameForChangedType(const std::string& typed, const std::string& typeExtension);

// The save-with-data box of Save As. It is offered for the report type
// while a catalog is open, unless the user class's governor imposes the
// choice (then the report is saved as the governor says, whatever the
// type); its ticked state is kept across changes of the type.
class SaveWithDataBox {
public:
    SaveWithDataBox(bool bWithData, bool bImposed, bool bCatalogOpen)
        : m_bWithData(bWithData), m_bImposed(bImposed), m_bCatalogOpen(bCatalogOpen), m_bLive(bWithData) {}

    // The save kind of the chosen type.
    void SetKind(int nKind) { m_nKind = nKind; }
    // The user ticks or clears the box (only while it is enabled).
    void SetTicked(bool bTicked) {
        if (IsEnabled()) m_bLive = bTicked;
    }
    bool IsEnabled() const;
    // What the box shows.
    bool IsTicked() const { return m_bImposed ? m_bWithData : IsEnabled() && m_bLive; }
    // The choice the dialog answers.
    bool Result() const { return IsTicked(); }

private:
    bool m_bWithData;
    bool m_bImposed;
    bool m_bCatalogOpen;
    bool m_bLive;
    int m_nKind = 0;
};
