// What the open-report dialog lists of a folder, without its window: the
// sub-folders first, then the files of the chosen type (a shortcut, a
// symbolic link, is listed when its own name or the file it leads to is of
// the type), each group sorted by name without regard to case; hidden
// entries (a leading ".") are left out.
//
// With the catalog filter on, a file is kept exactly when
// KeepsUnderCatalogFilter says so: a shortcut that leads nowhere (broken,
// or a chain longer than the hop limit, a loop among them) goes; a file
// with the report extension whose header reads as a report, a template or
// a snapshot goes when the open catalog does not accept the catalog stamp
// of its header; a header that cannot be read, and every other file, stays.
//
// The dialog's state beside the listing: the folder shown, the chosen type,
// the catalog filter (offered only while a catalog is open, and never for
// the template type, which turns it off) and the file an OK chooses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ReportFileDialogRules.h"
#include "wintypes.h"

// Whether the open catalog accepts a report of that catalog stamp.
using CatalogStampCheck = std::function<bool(DWORD dwStamp)>;

bool KeepsUnderCatalogFilter(const std::string& path, const CatalogStampCheck& accepts);

struct OpenReportEntry {
    std::string name;
    bool bFolder = false;
};

class OpenReportListing {
public:
    // filter: the program's form; accepts: null while no catalog is open.
    OpenReportListing(const std::string& filter, const std::string& folder, CatalogStampCheck accepts,
                      bool bCatalogFilter);

    const std::vector<FileDialogType>& Types() const { return m_types; }
    int TypeIndex() const { return m_nType; }
    // The template type turns the catalog filter off.
    void SetType(int nIndex);

    const std::string& Folder() const { return m_folder; }
    // False (nothing changes) when the path is no folder.
    bool GoToFolder(const std::string& path);
    // As GoToFolder, but that folder is listed without the catalog filter
    // (the base folder of shared files); the next change filters again.
    bool GoToFolderUnfiltered(const std::string& path);
    bool GoUp();

    bool IsCatalogFilterOffered() const;
    bool IsCatalogFilterOn() const { return m_bCatalogFilter && IsCatalogFilterOffered(); }
    void SetCatalogFilter(bool bOn);
    // The user's choice, kept for the next dialog (the type does not change
    // it).
    bool CatalogFilterChoice() const { return m_bCatalogFilter; }

    // A further say on each file listed (the folder shown and the entry's
    // name), from the next reading of the folder on: false leaves it out.
    // None: every file of the type stays.
    using EntryFilter = std::function<bool(const std::string& folder, const std::string& name)>;
    void SetEntryFilter(EntryFilter filter) { m_entryFilter = std::move(filter); }

    // The entries of the folder as the state says (read again at each
    // change of the folder, the type or the filter).
    const std::vector<OpenReportEntry>& Entries() const { return m_entries; }
    void Refresh();

    // The full path of a name in the folder shown (a path stays itself).
    std::string PathOf(const std::string& name) const;
    // OK with the name typed: a folder is gone to (answers empty); a file
    // is chosen as ResolveOpenedFile says with the type's extension (empty
    // when none is found).
    std::string Choose(const std::string& typed);

private:
    bool IsTemplateType() const;

    std::vector<FileDialogType> m_types;
    int m_nType = 0;
    std::string m_folder;
    CatalogStampCheck m_accepts;
    bool m_bCatalogFilter = false;
    bool m_bSkipFilterOnce = false;
    std::vector<OpenReportEntry> m_entries;
    EntryFilter m_entryFilter;
};
