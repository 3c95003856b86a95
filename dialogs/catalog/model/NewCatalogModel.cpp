/*
 * Checks a typed catalog name and builds the new catalog in stages. CheckNewCatalogPath tests
 * folder and name, lets CheckNewCatalogFileName complete the name and settle what happens to an
 * existing file, then makes the path absolute. CreateNewCatalog writes an empty catalog to a
 * temporary file, has FillTables attach the database and choose tables, closes it, renames it to
 * the requested path and opens it again there. Until the rename, each failure closes the catalog
 * and removes the temporary file.
 */
#include "NewCatalogModel.h"

#include "PrefAccessors.h"
#include "ZelMessageBox.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "controls/model/FileAccess.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace catdlg {

namespace fs = std::filesystem;

namespace {

BOOL HasFolderPart(const CString& path) { return fs::path(path.GetString()).has_parent_path(); }

CString FolderOf(const CString& path) {
    const fs::path parent = fs::path(path.GetString()).parent_path();
    // A bare file name lies in the current folder, and "." gives the callers a folder they can
    // test and show.
    return parent.empty() ? CString(".") : CString(parent.string().c_str());
}

// No wildcard, a file name of 1 to 259 characters, and a file that exists
// or can be created.
BOOL IsUsableFileName(const CString& path) {
    if (path.Find('*') >= 0 || path.Find('?') >= 0) return FALSE;
    const std::string name = fs::path(path.GetString()).filename().string();
    if (name.empty() || name.size() > 259) return FALSE;
    std::error_code ec;
    if (fs::exists(path.GetString(), ec)) return TRUE;
    // The file does not exist yet, so what counts is whether its folder can be written to.
    return access(FolderOf(path), W_OK) == 0;
}

// A name beside the catalog's own that no file has.
CString TemporaryPathBeside(const CString& path) {
    // The process id keeps two running programs apart and the counter passes over names already
    // present: "a.zmc" in process 4711 gives "a.zmc.new4711-0", then "a.zmc.new4711-1". Being in
    // the same folder, the file can later be renamed without crossing file systems.
    for (int n = 0;; ++n) {
        CString candidate;
        candidate.Format("%s.new%d-%d", path.GetString(), static_cast<int>(getpid()), n);
        std::error_code ec;
        if (!fs::exists(candidate.GetString(), ec)) return candidate;
    }
}

void RemoveFile(const CString& path) {
    std::error_code ec;
    fs::remove(path.GetString(), ec);
}

}  // namespace

CString CatalogFileExtension() { return CString(".") + ZelGetString(IDS_CATALOG_EXTENSION); }

BOOL CheckNewCatalogFileName(CString& path, const CString& defaultFolder) {
    const CString extension = CatalogFileExtension();
    fs::path p(path.GetString());
    if (path.Find('.') >= 0) {
        // The comparison ignores letter case, so "Sales.ZMC" stays as typed. "sales.txt" becomes
        // "sales.zmc" after OK, and Cancel ends the check with the caller's path unchanged.
        if (CString(p.extension().string().c_str()).CompareNoCase(extension) != 0) {
            if (ZelMessageBoxById(IDS_NEWCAT_ASK_EXTENSION, MB_OKCANCEL | MB_ICONQUESTION, extension) != IDOK)
                return FALSE;
            p.replace_extension(extension.GetString());
        }
    } else {
        p += extension.GetString();
    }
    if (!p.has_parent_path() && !defaultFolder.IsEmpty()) p = fs::path(defaultFolder.GetString()) / p;
    // Written back before the file state is examined, so the caller sees the completed name even
    // when one of the cases below refuses it.
    path = p.string().c_str();

    switch (GetFileAccessState(path)) {
        case kFileNotFound: return TRUE;
        case kFilePathNotFound: ZelMessageBoxById(IDS_NEWCAT_PATH_NOT_FOUND, MB_OK | MB_ICONEXCLAMATION, FolderOf(path)); return FALSE;
        case kFileNotOpenable: ZelMessageBoxById(IDS_NEWCAT_NOT_ACCESSIBLE, MB_OK | MB_ICONEXCLAMATION, FolderOf(path)); return FALSE;
        // Agreeing deletes nothing here; the old file stays until CreateNewCatalog renames the
        // finished one over it.
        case kFileFree: return ZelMessageBoxById(IDS_NEWCAT_ASK_REPLACE, MB_YESNO | MB_ICONQUESTION, path) == IDYES;
        case kFileInUse: ZelMessageBoxById(IDS_NEWCAT_FILE_IN_USE, MB_OK | MB_ICONEXCLAMATION, path); return FALSE;
        default: ZelMessageBoxById(IDS_NEWCAT_FILE_ERROR, MB_OK | MB_ICONEXCLAMATION, path, "128"); return FALSE;
    }
}

BOOL CheckNewCatalogPath(CString& path, const CString& defaultFolder) {
    std::error_code ec;
    // A bare name skips this test, since its folder comes from the default folder or is the
    // current one.
    if (HasFolderPart(path) && !fs::is_directory(FolderOf(path).GetString(), ec)) {
        ZelMessageBoxById(IDS_FOLDER_MISSING, MB_OK | MB_ICONSTOP, FolderOf(path));
        return FALSE;
    }
    // Tests the name at the place where it will end up, but on a temporary value: the default
    // folder is added to path itself only in CheckNewCatalogFileName.
    if (!IsUsableFileName(HasFolderPart(path) || defaultFolder.IsEmpty() ? path : CString((fs::path(defaultFolder.GetString()) / path.GetString()).string().c_str()))) {
        ZelMessageBoxById(IDS_NEWCAT_UNUSABLE_NAME, MB_OK | MB_ICONEXCLAMATION, path);
        return FALSE;
    }
    if (!CheckNewCatalogFileName(path, defaultFolder)) return FALSE;
    // Comes last because the steps above distinguish a bare name from one with a folder, and an
    // absolute path always has a folder.
    path = fs::absolute(path.GetString(), ec).lexically_normal().string().c_str();
    return TRUE;
}

namespace {

// The empty catalog: a metadata root, a map, the default user classes of
// the kind and an empty folder tree, saved once.
BOOL MakeEmptyCatalog(CatFile& catalog, const CString& path, const NewCatalogRequest& request) {
    if (!catalog.Create(path)) return FALSE;
    catalog.SetRoot(new AtRoot);
    catalog.SetMap(new AtMap);
    if (!request.description.IsEmpty()) catalog.SetDescription(request.description);
    auto* pAdmin = new AtCatalogAdmin;
    // The request counts kinds from 0 and the profiles from 1, so index 0 creates the defaults of
    // kind 1.
    pAdmin->CreateDefaultProfiles(request.nKindIndex + 1);
    catalog.SetCatalogAdmin(pAdmin);
    auto* pList = new AtCatList;
    catalog.SetCatList(pList);
    if (!catalog.Save()) return FALSE;
    pList->SetTimeStamp(catalog.GetCreateTime());
    // The creator of a new catalog signs on without a password.
    pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");
    return TRUE;
}

BOOL FillTables(CatFile& catalog, const NewCatalogRequest& request, INewCatalogUi& ui, BOOL& bNeedsJoins) {
    // Declared before the model, which gets only the raw pointer, so the definition is destroyed
    // after the model.
    std::unique_ptr<ConnectInfo> pDefinition(CreateConnectInfoFromDefinition(request.databaseName));
    if (!pDefinition) {
        ZelMessageBoxById(IDS_NO_DEFINITION_NAMED, MB_OK | MB_ICONSTOP, request.databaseName);
        return FALSE;
    }
    EditTablesModel model(catalog, &ui);
    if (!model.AttachDatabase(TRUE, pDefinition.get(), request.bSelectTables ? TABLES_TREE_DIALOG : TABLES_TREE_ADD_ALL))
        return FALSE;
    BOOL bOk = FALSE;
    if (request.bSelectTables) {
        bOk = ui.RunTablesDialog(model);
    } else {
        bOk = model.AddAllTablesAndApply();
        if (!bOk) ZelMessageBoxById(IDS_ADD_ALL_TABLES_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
    // Reached both when the user leaves the tables dialog without OK and when adding all tables
    // fails.
    if (!bOk) model.Cancel();
    // Asked while the model still exists; the caller of CreateNewCatalog gets the answer only
    // after the new file has been opened.
    bNeedsJoins = bOk && model.NeedsJoinDefinition();
    return bOk;
}

}  // namespace

BOOL CreateNewCatalog(CatFile& catalog, const NewCatalogRequest& request, INewCatalogUi& ui, BOOL* pbNeedsJoins) {
    const CString temporary = TemporaryPathBeside(request.path);
    BOOL bNeedsJoins = FALSE;
    {
        OpenCatalogScope inUse(&catalog);
        if (!MakeEmptyCatalog(catalog, temporary, request)) {
            // The catalog is closed before its file is removed, and the message names the
            // requested path because the user never saw the temporary one.
            catalog.Close();
            RemoveFile(temporary);
            ZelMessageBoxById(IDS_NEWCAT_CANNOT_CREATE, MB_OK | MB_ICONSTOP, request.path);
            return FALSE;
        }
        BOOL bFilled = FALSE;
        try {
            bFilled = FillTables(catalog, request, ui, bNeedsJoins);
        } catch (...) {
            // A path not built yet (or no memory): nothing stays behind.
            catalog.Close();
            RemoveFile(temporary);
            throw;
        }
        if (!bFilled) {
            catalog.Close();
            RemoveFile(temporary);
            return FALSE;
        }
        // The file must be closed before it is renamed; the scope also ends here, ahead of the
        // rename and the second opening.
        catalog.Close();
    }
    std::error_code ec;
    // Replaces an existing file of that name in one step, so an earlier catalog is not lost if the
    // rename fails.
    fs::rename(temporary.GetString(), request.path.GetString(), ec);
    if (ec) {
        RemoveFile(temporary);
        ZelMessageBoxById(IDS_NEWCAT_CANNOT_CREATE, MB_OK | MB_ICONSTOP, request.path);
        return FALSE;
    }
    if (catalog.Open(request.path, CATFILE_MODE_EDIT, TRUE) != CATFILE_OPEN_OK) {
        ZelMessageBoxById(IDS_NEWCAT_CANNOT_CREATE, MB_OK | MB_ICONSTOP, request.path);
        return FALSE;
    }
    // The profile was made active on the catalog closed above, so it is set again on the
    // administration loaded from the final file.
    if (AtCatalogAdmin* pAdmin = catalog.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING))
        pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");
    // Written only on success; after a failure the caller's variable keeps its value.
    if (pbNeedsJoins != nullptr) *pbNeedsJoins = bNeedsJoins;
    PrefSetLastCatalog(request.path, TRUE);
    return TRUE;
}

}  // namespace catdlg
