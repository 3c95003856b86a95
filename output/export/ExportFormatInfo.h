// The export formats a report can be saved in: the document's own file types
// and built-in exports, and the export filter libraries found in the filter
// folder beside the program.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "CollLists.h"

#include <string>

class CefInfo : public CObject {
public:
    static constexpr int kKindFilterLibrary = 3;

    // Kind 3 reads the filter library's version block; every other kind
    // takes its filter text from the string.
    CefInfo(const char* lpszLibraryPath, int nKind, UINT nStringId = 0);

    // Null when the format has no library.
    const char* GetLibraryPath() const { return m_libraryPath.IsEmpty() ? nullptr : static_cast<const char*>(m_libraryPath); }
    const CString& GetFilterText() const { return m_filterText; }
    const CString& GetNameText() const { return m_nameText; }
    int GetKind() const { return m_nKind; }
    BOOL HasOptions() const { return m_bHasOptions; }
    BOOL NeedsData() const { return m_bNeedsData; }

    // A filter library needs a filter text ending in "|"; the query
    // definition format cannot be exported from a snapshot.
    BOOL IsUsable(BOOL bSnapshotReport) const;
    // The file name with the extension of the format's pattern (the text
    // between the first and the second "|"); folder and base name stay.
    CString ApplyExtension(const char* lpszFileName) const;

private:
    CString m_libraryPath;
    CString m_filterText;
    CString m_nameText;
    int m_nKind;
    BOOL m_bHasOptions = FALSE;
    BOOL m_bNeedsData = FALSE;
};

// The folder filters are looked for in: the program's folder.
std::string ExportFilterFolder();

// Adds a CefInfo (owned by the list) for every usable filter library of the
// folder (default: ExportFilterFolder()) whose name ends in the filter
// extension, in the order of their filter texts.
void ScanExportFilters(CObList& list, BOOL bSnapshotReport, const std::string& folder = ExportFilterFolder());
// Inserts before the first entry whose filter text compares greater,
// ignoring case; equal texts keep the order they came in.
void InsertExportFormatSorted(CObList& list, CefInfo* pFormat);
// Deletes the formats of a list that ScanExportFilters filled.
void DeleteExportFormats(CObList& list);

// The scanned filter library whose file name is the given name (no folder
// part is accepted); empty when the folder has none. Only libraries found
// this way are ever loaded.
std::string FindScannedFilterLibrary(const std::string& fileName, const std::string& folder = ExportFilterFolder());
