/*
 * Finds and creates the tables of a local-data database through names that resolve to file paths
 * in its folder. Lookup and creation both pass the client's text through LocalTablePath with the
 * folder from Folder(), so a short name and the full path meet at the same table. Add first checks
 * the name, the siblings, the identifier and the file, and then builds the table with its columns.
 */
#include "AutoLocalTables.h"

#include <optional>
#include <vector>

#include "AutoErrors.h"
#include "AutoLevels.h"
#include "AutoTables.h"
#include "AutoVariant.h"
#include "QuerySnapshotTable.h"
#include "ZelTextIds.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "catalog/metareader/MetaDataReader.h"
#include "catalog/model/AtTable.h"
#include "catalog/model/LocalTablePath.h"

// Empty when the database is not an AtTblParent; the callers hand the result to LocalTablePath as
// it is.
CString CHotfileMech::Folder() const {
    const auto* pLevel = dynamic_cast<const AtTblParent*>(m_pDatabase);
    return pLevel != nullptr ? LocalDataFolderOf(*pLevel) : CString();
}

CBaseAutoObject* CHotfileMech::WrapperOf(AtMeta* pTable) {
    auto* pAsTable = dynamic_cast<AtTable*>(pTable);
    return pAsTable != nullptr ? GetTableAutoObject(pAsTable) : nullptr;
}

CBaseAutoObject* CHotfileMech::Item(const VARIANT& index) {
    if (!VariantIsString(index)) return CObListOwnerCollMech::Item(index);
    CString name;
    VariantToString(index, name);
    // The tables are named by their files' paths; a short name such as
    // "regions.zmb" finds the file of the folder it leads to.
    const CString path = LocalTablePath(Folder(), name);
    AtTable* pFound = nullptr;
    // The search runs to the end of the list, so the last match wins; children that are not tables
    // are passed over.
    for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* pTable = dynamic_cast<AtTable*>(m_pList->GetNext(pos));
        // Without the test for an empty path, a name that leads nowhere would match a table whose
        // name is empty.
        if (pTable != nullptr && (pTable->GetName() == name || (!path.IsEmpty() && pTable->GetName() == path)))
            pFound = pTable;
    }
    if (pFound == nullptr) ThrowAutomationError(IDS_AUTO_BAD_INDEX);
    return GetTableAutoObject(pFound);
}

CBaseAutoObject* CHotfileMech::Add(const VARIANT& name, const VARIANT& identifier) {
    CheckCatalogEditable();
    CString text;
    if (VariantIsMissing(name) || !VariantToString(name, text)) ThrowAutomationError(IDS_AUTO_LOCAL_TABLE_NAME_NOT_TEXT);
    // The table reads its file by its name: a name from a client never
    // leads out of the database's folder.
    const CString path = LocalTablePath(Folder(), text);
    if (path.IsEmpty()) ThrowAutomationError(IDS_AUTO_LOCAL_TABLE_OUTSIDE_FOLDER);
    // Both spellings are compared, and with every child, not just tables.
    for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr;) {
        const auto* pChild = static_cast<const AtMeta*>(m_pList->GetNext(pos));
        if (pChild->GetName() == text || pChild->GetName() == path) ThrowAutomationError(IDS_AUTO_META_NAME_IN_USE);
    }
    const std::optional<MetaListID> id = NewTableIdentifier(identifier, *m_pDatabase);
    IMetaLocalData& localData = GetMetaLocalData();
    // A path that is no local table file yields no columns and so ends in the same error as a file
    // without columns.
    const std::vector<IMetaLocalData::Column> columns =
        localData.IsLocalTableFile(path) ? localData.ReadLocalTableColumns(path) : std::vector<IMetaLocalData::Column>();
    if (columns.empty()) ThrowAutomationError(IDS_AUTO_LOCAL_TABLE_NOT_DATA);

    // Every check is behind: the table and its columns go in together.
    auto* pTable = dynamic_cast<AtTable*>(GetQuerySnapshotFactory().CreateHotFileTable(path, m_pDatabase));
    if (pTable == nullptr) ThrowAutomationError(IDS_AUTO_META_NOT_CHANGED);
    for (const IMetaLocalData::Column& column : columns) new AtColumn(column.name, pTable, column.wType);
    TakeTableIdentifier(*pTable, id);
    return GetTableAutoObject(pTable);
}
