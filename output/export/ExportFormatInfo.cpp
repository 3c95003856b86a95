/*
 * Turns the filter libraries of a folder, and the formats with a fixed kind number, into entries
 * that a list can offer to the user. A scan takes the matching files in name order, reads each
 * one's version information into a CefInfo, and keeps the usable ones sorted by filter text. The
 * list holds plain pointers, so whoever fills it must end with DeleteExportFormats. Finding a
 * library by name reads the folder afresh and needs no earlier scan.
 */
#include "ExportFormatInfo.h"

#include "ZelFilterVersion.h"
#include "ZelStrings.h"
#include "ZelProduct.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>
#include <system_error>
#include <vector>

CefInfo::CefInfo(const char* lpszLibraryPath, int nKind, UINT nStringId)
    : m_libraryPath(lpszLibraryPath != nullptr ? lpszLibraryPath : ""), m_nKind(nKind) {
    // A library whose version information can't be opened keeps an empty filter text, which
    // IsUsable then refuses. nStringId plays no part for this kind.
    if (nKind == kKindFilterLibrary) {
        if (auto info = ZelFilterVersionInfo::OpenFile(static_cast<const char*>(m_libraryPath))) {
            m_filterText = info->GetFilterText().c_str();
            m_nameText = info->GetNameText().c_str();
            m_bHasOptions = info->HasOptions();
            m_bNeedsData = info->NeedsData();
        }
        return;
    }
    if (nStringId != 0) m_filterText = ZelGetString(nStringId);
    m_bNeedsData = nKind == 2 || nKind == 4 || nKind == 5;
}

BOOL CefInfo::IsUsable(BOOL bSnapshotReport) const {
    if (m_nKind != kKindFilterLibrary) return TRUE;
    // The empty test must come first, since the index of the last character would otherwise be -1.
    if (m_filterText.IsEmpty() || m_filterText[m_filterText.GetLength() - 1] != '|') return FALSE;
    if (bSnapshotReport && m_nameText.Find("ZQD") >= 0) return FALSE;
    return TRUE;
}

// With the pattern "*.csv;*.txt", "out/data.old" becomes "out/data.csv". A filter text without two
// "|" or without a dot in its pattern leaves the name as it came.
CString CefInfo::ApplyExtension(const char* lpszFileName) const {
    const std::string filter = static_cast<const char*>(m_filterText);
    const size_t first = filter.find('|');
    const size_t second = first == std::string::npos ? first : filter.find('|', first + 1);
    std::string name = lpszFileName != nullptr ? lpszFileName : "";
    if (second == std::string::npos) return CString(name.c_str());
    std::string pattern = filter.substr(first + 1, second - first - 1);
    // "*.csv" and "*.csv;*.txt" give ".csv".
    const size_t dot = pattern.find('.');
    if (dot == std::string::npos) return CString(name.c_str());
    std::string extension = pattern.substr(dot);
    extension = extension.substr(0, extension.find(';'));
    // A dot counts only after the last separator: "out.d/data" keeps its folder name and becomes
    // "out.d/data.csv".
    const size_t slash = name.find_last_of("/\\");
    const size_t nameDot = name.find_last_of('.');
    if (nameDot != std::string::npos && (slash == std::string::npos || nameDot > slash)) name.erase(nameDot);
    return CString((name + extension).c_str());
}

std::string ExportFilterFolder() {
    std::string folder = ZelGetProgramsFolderSlash();
    // The size test keeps the root folder "/" from becoming empty.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

namespace {

// The files of the folder with the filter extension, sorted by name so that
// a scan does not depend on the order the file system lists them in.
std::vector<std::filesystem::path> FilterFiles(const std::string& folder) {
    const std::string extension = std::string(".") + ZelGetString(IDS_EXPORT_FILTER_EXTENSION);
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that can't be opened gives no files, and a failed step ends the listing with those
    // found so far. An entry whose type can't be read is merely skipped, because increment sets ec
    // anew.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() > extension.size() &&
            strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0)
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Adds to what the list already holds, so a second scan into the same list repeats its entries.
void ScanExportFilters(CObList& list, BOOL bSnapshotReport, const std::string& folder) {
    for (const auto& file : FilterFiles(folder)) {
        auto* pFormat = new CefInfo(file.string().c_str(), CefInfo::kKindFilterLibrary);
        if (pFormat->IsUsable(bSnapshotReport))
            InsertExportFormatSorted(list, pFormat);
        else
            delete pFormat;
    }
}

void InsertExportFormatSorted(CObList& list, CefInfo* pFormat) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        POSITION here = pos;
        auto* pOther = static_cast<CefInfo*>(list.GetNext(pos));
        // Only a strictly greater text stops the search, so equal texts, case ignored, stay in
        // order of insertion.
        if (strcasecmp(pOther->GetFilterText(), pFormat->GetFilterText()) > 0) {
            list.InsertBefore(here, pFormat);
            return;
        }
    }
    list.AddTail(pFormat);
}

void DeleteExportFormats(CObList& list) {
    while (!list.IsEmpty()) delete static_cast<CefInfo*>(list.RemoveHead());
}

std::string FindScannedFilterLibrary(const std::string& fileName, const std::string& folder) {
    if (fileName.empty() || fileName.find_first_of("/\\") != std::string::npos) return std::string();
    // A filter is named as the scan lists it; a name a client spelled in
    // other letters (names of old reports and scripts) finds the one filter
    // of that spelling only when no filter has the name as given and no two
    // differ only by case.
    const std::vector<std::filesystem::path> files = FilterFiles(folder);
    std::string found;
    int nFound = 0;
    // An exact match may follow one that differs by case, so the loop can't stop at the first of
    // those. With "Csv.x" and "CSV.x" present, "CSV.x" finds its file, while "csv.x" counts two
    // and gives an empty string.
    for (const auto& file : files) {
        if (file.filename().string() == fileName) return file.string();
        if (strcasecmp(file.filename().string().c_str(), fileName.c_str()) == 0) {
            found = file.string();
            ++nFound;
        }
    }
    return nFound == 1 ? found : std::string();
}
