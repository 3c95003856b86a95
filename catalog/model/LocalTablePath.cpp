/*
 * Turns a local table name into a file path and refuses paths that leave the database's folder.
 * With the fallback extension, folder /data and table orders give /data/orders.zmb.
 */
#include "LocalTablePath.h"

#include <filesystem>
#include <system_error>

#include "AtMeta.h"
#include "NativePath.h"
#include "PathUtils.h"
#include "ResourceTextOr.h"
#include "ZelTextIds.h"

CString LocalTablePath(const CString& folder, const CString& table) {
    if (folder.IsEmpty() || table.IsEmpty()) return CString();
    CString path = table;
    if (!std::filesystem::path(ZelNativePath(table.GetString())).is_absolute()) CombinePath(folder, table, path);
    if (GetExtensionPart(path).IsEmpty()) path += "." + ZelLoadTextOr(IDS_LOCAL_TABLE_EXTENSION, "zmb");
    // Both sides resolved (links, "..") before they are compared: the
    // file's own folder must be the database's folder itself.
    std::error_code ec;
    // weakly_canonical also resolves a path whose last parts do not exist, so a file still to be
    // created passes. A file in a subfolder is refused too, and any file system error gives an
    // empty path.
    const std::filesystem::path inFolder = std::filesystem::weakly_canonical(ZelNativePath(folder.GetString()), ec);
    if (ec) return CString();
    const std::filesystem::path file = std::filesystem::weakly_canonical(ZelNativePath(path.GetString()), ec);
    if (ec || !std::filesystem::equivalent(file.parent_path(), inFolder, ec) || ec) return CString();
    return path;
}

CString LocalDataFolderOf(const AtTblParent& level) {
    switch (level.GetLevelKind()) {
        case AT_LEVEL_LOCAL_FOLDER: return level.GetName();
        case AT_LEVEL_LOCAL_DATABASE: return level.GetPhysical();
        default: return CString();
    }
}
