#include "TablesAddByName.h"

#include "TablesEditModel.h"

#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/metareader/MetaSqlAccess.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "catalog/model/LocalTablePath.h"

#include "catalog/metareader/MetaDataReader.h"

#include <memory>
#include <utility>

namespace catdlg {

namespace {

const char* NoneIfEmpty(const CString& text) { return text.IsEmpty() ? nullptr : text.GetString(); }

// One table request at these levels; TRUE on the exact name.
BOOL LookUp(IMetaSqlEnvironment& env, const CString& first, const CString& second, const CString& table,
            BOOL& bSynonym) {
    MetaDataReader conditionsOf;
    // Every listing flag on, narrowed to what the database can list.
    conditionsOf.ReadFeatures();
    MetaSqlRequest request(env);
    BOOL bFound = FALSE;
    if (request.Open(META_REQUEST_TABLES, NoneIfEmpty(first), NoneIfEmpty(second), QuoteMetaName(table),
                     conditionsOf.GetConditions().GetRequestFlags(META_KIND_TABLE), nullptr, FALSE)) {
        const int nName = env.GetServer()->GetCatalogColumn(3);
        const int nType = env.GetServer()->GetCatalogColumn(4);
        while (!bFound && request.Fetch()) {
            if (request.IsNull(nName) || request.GetText(nName) != table) continue;
            bFound = TRUE;
            bSynonym = !request.IsNull(nType) && request.GetWord(nType) == BRN_TABLE_TYPE_SYNONYM;
        }
    }
    request.Close(TRUE);
    return bFound;
}

MetaTreeNode* FindTopNode(MetaTree& tree, const CString& name, int nKind) {
    for (auto& pTop : tree.EnsureTopNodes())
        if (!pTop->IsRemoved() && pTop->GetKind() == nKind && pTop->GetName().CompareNoCase(name) == 0) return pTop.get();
    return nullptr;
}

// A local data file of the definition's folder as a table of the catalog's
// local-data database of that name (made when the catalog has none).
BOOL AddLocalTable(EditTablesModel& model, const ConnectInfo& definition, const CString& database,
                   const CString& table) {
    const CString path = LocalTablePath(definition.GetPhysical(), table);
    if (path.IsEmpty()) return FALSE;
    CatFile* pCatalog = GetCurrentCatFile();
    AtRoot* pRoot = pCatalog != nullptr ? pCatalog->GetRoot(CATFILE_LOAD_IF_MISSING) : nullptr;
    if (pRoot == nullptr || pRoot->FindTable(database, nullptr, nullptr, path) != nullptr) return FALSE;
    if (!GetMetaLocalData().IsLocalTableFile(path)) return FALSE;
    MetaTree& tree = model.GetTree();
    MetaTreeNode* pDatabase = FindTopNode(tree, database, META_KIND_LOCAL_DATABASE);
    if (pDatabase == nullptr) pDatabase = tree.AddNewNode(database, META_KIND_LOCAL_DATABASE, 0, FALSE, nullptr, nullptr);
    MetaTreeNode* pTable = tree.AddNewNode(path, META_KIND_TABLE, 0, FALSE, pDatabase, nullptr);
    // The columns the file describes; a file without any is no table.
    MetaNodeList* pColumns = pTable->GetChildren();
    if (pColumns == nullptr || pColumns->empty()) {
        tree.RemoveNodes({pTable});
        return FALSE;
    }
    return model.Apply();
}

MetaTreeNode* FindOrAdd(MetaTree& tree, MetaTreeNode* pParent, const CString& name, int nKind) {
    MetaNodeList* pList = pParent != nullptr ? pParent->GetChildren() : tree.GetTopNodes();
    if (MetaTreeNode* pFound = MetaTree::FindByName(pList, name, TRUE)) return pFound;
    return tree.AddNewNode(name, nKind, 0, FALSE, pParent, nullptr);
}

}  // namespace

BOOL FindTableInDatabase(CString& rFirst, CString& rSecond, const CString& table, BOOL& bSynonym) {
    bSynonym = FALSE;
    IMetaSqlEnvironment* pEnv = GetAttachedMetaSqlEnvironment();
    // A quote would end the name's entry in the request's name list.
    if (pEnv == nullptr || table.IsEmpty() || table.Find('\'') >= 0) return FALSE;
    BOOL bRetry = FALSE;
    if (rFirst.IsEmpty() != rSecond.IsEmpty()) {
        MetaDataFeatures features;
        QueryMetaDataFeatures(features);
        if (features.bCatalogs != features.bSchemas) {
            // The one name belongs to the level the database has.
            const BOOL bAtFirst = !rFirst.IsEmpty();
            if ((bAtFirst != FALSE) != (features.bCatalogs != FALSE)) std::swap(rFirst, rSecond);
        } else {
            bRetry = TRUE;
        }
    }
    MetaWaitMessage wait(*pEnv, IDS_READING_CATALOGUE);
    if (LookUp(*pEnv, rFirst, rSecond, table, bSynonym)) return TRUE;
    if (!bRetry) return FALSE;
    std::swap(rFirst, rSecond);
    if (LookUp(*pEnv, rFirst, rSecond, table, bSynonym)) return TRUE;
    std::swap(rFirst, rSecond);
    return FALSE;
}

BOOL AddTableByName(EditTablesModel& model, const char* lpszDatabase, const char* lpszFirstLevel,
                    const char* lpszSecondLevel, const char* lpszTable) {
    CString first(lpszFirstLevel != nullptr ? lpszFirstLevel : "");
    CString second(lpszSecondLevel != nullptr ? lpszSecondLevel : "");
    const CString table(lpszTable != nullptr ? lpszTable : "");
    const BOOL bOneLevel = first.IsEmpty() != second.IsEmpty();
    if (GetAttachedMetaSqlEnvironment() == nullptr || table.IsEmpty()) return FALSE;

    CString database(lpszDatabase != nullptr ? lpszDatabase : "");
    database.MakeUpper();
    std::unique_ptr<ConnectInfo> pDefinition(CreateConnectInfoFromDefinition(database));
    if (!pDefinition) return FALSE;
    // A local-data database has no qualification levels: its tables are
    // the files of its folder.
    if (CString(pDefinition->GetCode()) == AtTblParent::GetLocalDataCode())
        return first.IsEmpty() && second.IsEmpty() && model.IsAttached() &&
               AddLocalTable(model, *pDefinition, database, table);

    CatFile* pCatalog = GetCurrentCatFile();
    AtRoot* pRoot = pCatalog != nullptr ? pCatalog->GetRoot(CATFILE_LOAD_IF_MISSING) : nullptr;
    if (pRoot == nullptr) return FALSE;
    AtDBase* pDatabase = pRoot->GetDatabase();
    // The catalog's own database only; its name compared without case (a
    // catalog may name it in any case). A catalog of local data files only
    // takes the requested database on as its source.
    if (pDatabase != nullptr && pDatabase->GetName().CompareNoCase(database) != 0) return FALSE;
    if (pRoot->FindTable(database, first, second, table) != nullptr) return FALSE;
    const BOOL bTakesDatabase = pDatabase == nullptr && pRoot->GetLocalDatabase() != nullptr;
    if (bTakesDatabase && !model.SelectDatabase(*pDefinition, nullptr)) {
        model.ReturnToLocalData();
        return FALSE;
    }

    BOOL bSynonym = FALSE;
    if (!FindTableInDatabase(first, second, table, bSynonym)) {
        // The local data files are read as before, without a database.
        if (bTakesDatabase) model.ReturnToLocalData();
        return FALSE;
    }

    MetaTree& tree = model.GetTree();
    MetaTreeNode* pNode = nullptr;
    pNode = FindTopNode(tree, database, META_KIND_DATABASE);
    if (pNode == nullptr) pNode = tree.AddNewNode(database, META_KIND_DATABASE, 0, FALSE, nullptr, nullptr);
    if (!first.IsEmpty()) pNode = FindOrAdd(tree, pNode, first, bOneLevel ? META_KIND_LEVEL : META_KIND_CATALOG);
    if (!second.IsEmpty()) pNode = FindOrAdd(tree, pNode, second, bOneLevel ? META_KIND_LEVEL : META_KIND_SCHEMA);
    MetaTreeNode* pTable = tree.AddNewNode(table, META_KIND_TABLE, 0, bSynonym, pNode, nullptr);
    pTable->GetChildren();  // its columns, while the database is at hand
    return model.Apply();
}

}  // namespace catdlg
