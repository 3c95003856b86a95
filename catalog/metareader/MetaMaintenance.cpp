/*
 * Brings the database levels under a catalog's root into line with the computer the catalog is
 * opened on. The definition check compares each database's own ConnectInfo with the registry's and
 * changes one or the other. The location check follows the result files of local-data levels to a
 * new folder and passes that folder to the level, its tables and, with consent, the registry. Both
 * walk the root's child list and change nodes in place, so changes made before an early FALSE stay
 * in the tree. Tree validation works apart from them, on a MetaTree that lives for one call.
 */
#include "MetaMaintenance.h"

#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/catfile/CatFileParts.h"
#include "ConnectInfo.h"
#include "EnvHelpers.h"
#include "FileLocation.h"
#include "MetaTreeNode.h"
#include "PathUtils.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelRegistry.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <memory>

namespace {

std::string UserSettingsKey() { return ZelGetProductFullRegistryKey() + "\\UserSettings"; }

// A missing value and a stored 0 both answer FALSE, so a setting read here is off until someone
// writes a non-zero DWORD.
BOOL UserSettingIsSet(const char* lpszValue) {
    const std::optional<DWORD> value = ZelRegReadDword(HKEY_CURRENT_USER, UserSettingsKey(), lpszValue);
    return value.has_value() && *value != 0;
}

BOOL IsLocalDataCode(const char* lpszCode) {
    return lpszCode != nullptr && CString(lpszCode) == AtTblParent::GetLocalDataCode();
}

}  // namespace

BOOL MayChangeGlobalDefinition(UINT nQuestionId, const char* lpszInsert1, const char* lpszInsert2) {
    if (GetZelApp()->IsInteractive())
        return ZelMessageBoxById(nQuestionId, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, lpszInsert1, lpszInsert2) ==
               IDYES;
    return UserSettingIsSet(META_DEFINITION_SETTING);
}

BOOL AskToFollowComputerDefinition(const char* lpszName, const ConnectInfo& own, const ConnectInfo& computer) {
    // Only a user may take the computer's database for the catalog's.
    if (!GetZelApp()->IsInteractive()) return FALSE;
    auto describe = [](const ConnectInfo& info) {
        CString text = info.GetCode();
        text += " ";
        text += info.GetPhysical();
        return text;
    };
    // ZelInsertTexts takes the name and the catalog's own definition; the computer's definition is
    // the third text and replaces %3 afterwards.
    CString question(ZelInsertTexts(std::string(ZelGetString(IDS_ASK_FOLLOW_COMPUTER_DEFINITION)), lpszName,
                                    describe(own)).c_str());
    question.Replace("%3", describe(computer));
    return ZelMessageBoxText(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// GetNext moves pos on before the body runs, so each continue goes to the next child. A FALSE from
// inside the loop leaves the later children unchecked, while *pChanged still reports what was
// taken over before it.
BOOL CheckDatabaseDefinitions(AtRoot& root, BOOL* pChanged) {
    if (pChanged != nullptr) *pChanged = FALSE;
    int nUpdated = 0;
    for (POSITION pos = root.GetChildList().GetHeadPosition(); pos != nullptr;) {
        CObject* pChild = root.GetChildList().GetNext(pos);
        auto* pDb = DYNAMIC_DOWNCAST(AtDBase, pChild);
        auto* pLevel = DYNAMIC_DOWNCAST(AtTblParent, pChild);
        if (pDb == nullptr && pLevel == nullptr) return FALSE;
        if (pLevel != nullptr) {
            // A local folder is passed over without a registry lookup. Past these tests the child
            // is either an AtDBase or a local-database level, which the unchecked cast below
            // relies on.
            if (pLevel->GetLevelKind() == AT_LEVEL_LOCAL_FOLDER) continue;
            if (pLevel->GetLevelKind() != AT_LEVEL_LOCAL_DATABASE) return FALSE;
        }
        auto& node = *static_cast<AtMetaQualification*>(pChild);
        std::unique_ptr<ConnectInfo> pRegistry(CreateConnectInfoFromDefinition(node.GetName()));
        std::unique_ptr<ConnectInfo> pOwn(CreateConnectInfo(node));
        // With both definitions present the registry's may be taken over; with only the catalog's
        // own, it may be added to the registry. When the catalog's own cannot be made, the child
        // is left as it is.
        if (pRegistry && pOwn) {
            if (!pRegistry->Differs(*pOwn)) continue;
            // The test below refuses when both sides are equal: an AtDBase whose registry
            // definition is local data (true and true), or a local-data level whose registry
            // definition is not (false and false).
            const BOOL bRegistryLocal = IsLocalDataCode(pRegistry->GetCode());
            // A database whose definition became local data, or the other
            // way round, is refused.
            if ((pDb != nullptr) == (bRegistryLocal != FALSE)) return FALSE;
            // A definition of the same name that reaches another database
            // (another engine, file or server) is a name clash until the
            // user says it is where this database went: without that the
            // catalog keeps its own, and no query runs on a database its
            // tables are not in.
            if (pDb != nullptr && pRegistry->NamesOtherDatabase(*pOwn) &&
                !AskToFollowComputerDefinition(node.GetName(), *pOwn, *pRegistry))
                continue;
            if (pDb != nullptr) ++nUpdated;
            // The catalog follows this computer's definition.
            SetDefinition(node, *pRegistry);
            if (pChanged != nullptr) *pChanged = TRUE;
        } else if (pOwn) {
            // A definition this computer lacks is added only with consent:
            // it would be used by every catalog and program of the user.
            if (MayChangeGlobalDefinition(IDS_ASK_ADD_DEFINITION, node.GetName())) AddDefinitionFromConnectInfo(*pOwn);
        }
    }
    // Local-data levels are not counted. One database and three local-data levels taken over give
    // 1 and TRUE; two databases give 2 and FALSE, though both keep their new definitions.
    return nUpdated < 2;
}

// newFolder comes without a separator at its end, because one is added here: "/srv/data" and a
// table file "a.dat" give "/srv/data/a.dat". A folder holding any backslash, or no separator at
// all, gets a backslash. The children are cast to AtMeta unchecked.
BOOL RelocateTables(AtTblParent& level, const CString& newFolder) {
    const int nKind = level.GetLevelKind();
    if (nKind != AT_LEVEL_LOCAL_DATABASE && nKind != AT_LEVEL_LOCAL_FOLDER) return FALSE;
    // A folder in POSIX form keeps its form.
    const char* lpszSeparator = newFolder.Find('\\') < 0 && newFolder.Find('/') >= 0 ? "/" : "\\";
    for (POSITION pos = level.GetChildList().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtMeta*>(level.GetChildList().GetNext(pos));
        CString rootPart, folder, file;
        SplitFilePath(pChild->GetName(), rootPart, folder, file);
        pChild->SetName(newFolder + lpszSeparator + file);
    }
    return FALSE;
}

BOOL IsHotfileCheckOnOpenDisabled() { return UserSettingIsSet(META_NO_HOTFILE_CHECK_SETTING); }

// Without a catalog in use there is neither a place to search from nor a file to save, so a level
// whose first file is missing makes the answer FALSE.
BOOL VerifyAndUpdateHotfileLocations(AtRoot& root, BOOL bInteractive) {
    CatFile* pCatalog = GetCurrentCatFile();
    return VerifyAndUpdateHotfileLocations(root, bInteractive, pCatalog,
                                           pCatalog != nullptr ? pCatalog->GetFileLocation() : nullptr);
}

// Works level by level: test the first table's file, search for it if it is gone, derive the new
// folder from the hit, then update the level, its tables and the catalog file. A level that cannot
// be found keeps its names and turns the result to FALSE, but the loop goes on to the next one.
BOOL VerifyAndUpdateHotfileLocations(AtRoot& root, BOOL bInteractive, CatFile* pCatalog, FileLocation* pLocation) {
    ZelWaitCursorScope cursor;
    BOOL bFailed = FALSE;
    for (POSITION pos = root.GetChildList().GetHeadPosition(); pos != nullptr;) {
        CObject* pChild = root.GetChildList().GetNext(pos);
        if (pChild->IsKindOf(RUNTIME_CLASS(AtDBase))) continue;
        auto* pLevel = DYNAMIC_DOWNCAST(AtTblParent, pChild);
        if (pLevel == nullptr) return FALSE;
        const int nKind = pLevel->GetLevelKind();
        if (nKind != AT_LEVEL_LOCAL_DATABASE && nKind != AT_LEVEL_LOCAL_FOLDER) continue;
        std::unique_ptr<ConnectInfo> pOwn(nKind == AT_LEVEL_LOCAL_DATABASE ? CreateConnectInfo(*pLevel) : nullptr);
        const CObList& tables = pLevel->GetChildList();
        auto* pFirst = tables.IsEmpty() ? nullptr : DYNAMIC_DOWNCAST(AtTable, tables.GetHead());
        // The first table stands for the whole level: if its file can be reached, the other
        // tables' files are not tested. An empty level, or a first child that is no snapshot
        // table, ends the whole check with FALSE.
        if (pFirst == nullptr || !pFirst->IsSnapshotTable()) return FALSE;
        const CString path = pFirst->GetName();
        if (FileAccessible(path)) continue;

        CString found;
        if (pLocation == nullptr || !pLocation->LocateFile(path, found, ZEL_LOCATE_LOCAL_DATA, FALSE)) {
            bFailed = TRUE;
            continue;
        }
        // The search may answer a path with "." or ".." parts.
        found = GetFullPath(found);
        CString rootPart, folder, file;
        // For "/srv/data/a.dat" the root part is empty and the folder is "/srv/data/", so the path
        // counts as rooted and newFolder becomes "/srv/data". A relative hit is refused, since it
        // would tie the catalog to the current directory.
        SplitFilePath(found, rootPart, folder, file);
        // A POSIX path has no root part; its folder starts at "/".
        const BOOL bRooted = !rootPart.IsEmpty() || (!folder.IsEmpty() && folder[0] == '/');
        if (!bRooted || folder.IsEmpty() || file.IsEmpty()) {
            bFailed = TRUE;
            continue;
        }
        // The folder part ends with its separator; it is cut because RelocateTables puts in its
        // own.
        const CString newFolder = rootPart + folder.Left(folder.GetLength() - 1);
        // A folder level carries the folder as its name. A local database is named after its
        // definition, so there the folder goes into the definition's physical part and the name
        // stays.
        if (nKind == AT_LEVEL_LOCAL_FOLDER) {
            pLevel->SetName(newFolder);
        } else {
            pOwn->SetPhysical(newFolder);
            SetDefinition(*pLevel, *pOwn);
            // The catalog's own definition is already changed at this point, whatever the user
            // answers. The question comes up only if the registry knows the name and points to a
            // different folder; a name it lacks is not added here.
            std::unique_ptr<ConnectInfo> pRegistry(CreateConnectInfoFromDefinition(pLevel->GetName()));
            if (pRegistry && CString(pRegistry->GetPhysical()) != newFolder &&
                MayChangeGlobalDefinition(IDS_ASK_MOVE_DEFINITION, pLevel->GetName(), newFolder)) {
                pRegistry->SetPhysical(newFolder);
                AddDefinitionFromConnectInfo(*pRegistry);
            }
        }
        if (RelocateTables(*pLevel, newFolder)) bFailed = TRUE;
        // Saving happens once for each relocated level; levels found in order have already left
        // the loop body. If CheckUpgrade answers non-zero, the file is not saved, but the tree
        // keeps the new locations and the result is not affected.
        if (pCatalog != nullptr && !pCatalog->IsReadOnly()) {
            BOOL bUpgrade = FALSE;
            if (pCatalog->CheckUpgrade(bUpgrade, bInteractive) == 0) pCatalog->Save();
        }
    }
    return !bFailed;
}

BOOL ValidateTree() {
    ZelWaitCursorScope cursor;
    MetaTree tree;
    tree.Rebuild();
    // The answer is taken before FreeNodes, because validation works on the nodes that call
    // releases.
    const BOOL bValid = MetaTree::ValidateAll(tree.GetTopNodes());
    tree.FreeNodes();
    return bValid;
}

// The check's answer is dropped, so a FALSE does not reach the code that loads the catalog.
void CheckDefinitionsAfterLoading(CatFile&, CObject& root) {
    if (auto* pRoot = DYNAMIC_DOWNCAST(AtRoot, &root)) CheckDatabaseDefinitions(*pRoot, nullptr);
}

