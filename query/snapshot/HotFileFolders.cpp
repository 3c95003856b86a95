/*
 * Lists the local data files of a disk folder as catalog folders and answers the catalog reader's
 * questions about a single file. Both paths rest on AtLocalSnapShotTable: its stream check decides
 * whether a file counts as a table, and its column reader supplies the pairs of type code and name
 * that become column items or Column records. Nothing is kept here between calls.
 */
#include "query/snapshot/HotFileFolders.h"

#include "query/snapshot/AtLocalSnapShotTable.h"

#include "NativePath.h"
#include "PathUtils.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

BOOL IsHotFile(const CString& path) { return AtLocalSnapShotTable::HasValidDataStream(path); }

int AddHotFileFolders(const CString& folderPath, AtFolder& parent) {
    const std::string extension = std::string(".") + ZelGetString(IDS_LOCAL_TABLE_EXTENSION);
    std::vector<std::string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ZelNativePath(folderPath.Str()), ec), end; !ec && it != end;
         it.increment(ec)) {
        // A second error code keeps a failed type query on one entry from ending the whole
        // listing, which stops once ec is set.
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string name = it->path().filename().string();
        // The strict size test passes over a file whose whole name is the extension; the
        // comparison minds upper and lower case.
        if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            files.push_back(it->path().string());
    }
    // The listing order of a folder is the file system's: names give one
    // that does not change between runs.
    std::sort(files.begin(), files.end());
    int nAdded = 0;
    for (const std::string& file : files) {
        const CString path = GetFullPath(file.c_str());
        SnapshotColumnNames columns;
        // A file can bear the extension and still not read as a snapshot; it then gets no folder
        // and is not counted.
        if (!IsHotFile(path) || !AtLocalSnapShotTable::ReadColumnDescriptionsFromFile(path, columns)) continue;
        auto* pFolder = new AtHotFileFolder(nullptr, path);
        for (const auto& [nType, name] : columns) pFolder->AddChild(new AtDbCol(name, static_cast<WORD>(nType)));
        parent.AddChild(pFolder);
        ++nAdded;
    }
    return nAdded;
}

BOOL HotFileLocalData::IsLocalTableFile(const char* lpszPath) {
    return lpszPath != nullptr && IsHotFile(CString(lpszPath));
}

std::vector<IMetaLocalData::Column> HotFileLocalData::ReadLocalTableColumns(const char* lpszPath) {
    std::vector<Column> columns;
    SnapshotColumnNames names;
    // An unreadable file has no columns; the reader then lists none.
    if (lpszPath == nullptr || !AtLocalSnapShotTable::ReadColumnDescriptionsFromFile(lpszPath, names)) return columns;
    for (const auto& [nType, name] : names) {
        Column column;
        column.wType = static_cast<WORD>(nType);
        column.name = name;
        columns.push_back(column);
    }
    return columns;
}
