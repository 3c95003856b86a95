// Searches from the metadata root: the table that the names of a column
// address lead to, and the candidate tables of a name.
#include "AtMeta.h"
#include "AtTable.h"
#include "LocalTablePath.h"
#include "Mbcs.h"
#include "PathUtils.h"
#include "ResourceTextOr.h"
#include "ZelTextIds.h"

namespace {

BOOL IsEmptyText(const char* p) { return p == nullptr || *p == '\0'; }

// A negative nKind accepts a level of whatever kind. Null and nodes that are not levels give null,
// so callers can pass a list entry unchecked.
AtTblParent* AsLevel(CObject* p, int nKind = -1) {
    if (p == nullptr || !p->IsKindOf(RUNTIME_CLASS(AtTblParent))) return nullptr;
    auto* pLevel = static_cast<AtTblParent*>(p);
    return nKind < 0 || pLevel->GetLevelKind() == nKind ? pLevel : nullptr;
}

// The first child whose name equals lpszName exactly; with bLevelsOnly only
// qualification levels count.
AtMeta* ChildNamed(const AtParent* pParent, const char* lpszName, BOOL bLevelsOnly) {
    const CObList& children = pParent->GetChildList();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        CObject* p = children.GetNext(pos);
        if (bLevelsOnly && AsLevel(p) == nullptr) continue;
        auto* pNode = static_cast<AtMeta*>(p);
        // Exact comparison: a level "Sales" is not found as "SALES", while FindTable compares
        // database and table names without regard to case.
        if (_mbscmp(pNode->GetName(), lpszName) == 0) return pNode;
    }
    return nullptr;
}

AtParent* AsParent(AtMeta* p) {
    return p != nullptr && p->IsKindOf(RUNTIME_CLASS(AtParent)) ? static_cast<AtParent*>(p) : nullptr;
}

// Null when there are no children or several, since an omitted name is then ambiguous, and also
// when the single child cannot hold children itself.
AtParent* OnlyChild(const AtParent* pParent) {
    const CObList& children = pParent->GetChildList();
    return children.GetCount() == 1 ? AsParent(static_cast<AtMeta*>(children.GetHead())) : nullptr;
}

// One qualification step: by name when given (only when the first child is
// a level of that kind), the only child when not given and the first child
// is such a level, the container itself otherwise.
AtParent* StepLevel(AtParent* pCurrent, const char* lpszName, int nKind) {
    const CObList& children = pCurrent->GetChildList();
    // An empty container is returned even when a name was given; the table loop in FindTable then
    // finds nothing in it.
    if (children.IsEmpty()) return pCurrent;
    // Only the first child is examined, so this relies on the levels directly under one container
    // being of the same kind.
    const BOOL bFirstIsLevel = AsLevel(children.GetHead(), nKind) != nullptr;
    if (!IsEmptyText(lpszName)) return bFirstIsLevel ? AsParent(ChildNamed(pCurrent, lpszName, FALSE)) : nullptr;
    return bFirstIsLevel ? OnlyChild(pCurrent) : pCurrent;
}

// A wanted name that is empty, or a table that has no such level above it, counts as a fit; only
// two differing names contradict each other.
BOOL LevelNameFits(const char* lpszWanted, const char* lpszLevelName) {
    return IsEmptyText(lpszWanted) || lpszLevelName == nullptr || _mbsicmp(lpszWanted, lpszLevelName) == 0;
}

}  // namespace

AtTable* AtRoot::FindTable(const char* lpszDatabase, const char* lpszCatalog, const char* lpszSchema,
                           const char* lpszTable) const {
    if (IsEmptyText(lpszTable)) return nullptr;

    AtParent* pDatabase = nullptr;
    if (!IsEmptyText(lpszDatabase)) {
        for (POSITION pos = GetChildList().GetHeadPosition(); pos != nullptr && pDatabase == nullptr;) {
            auto* p = static_cast<AtMeta*>(GetChildList().GetNext(pos));
            if (_mbsicmp(p->GetName(), lpszDatabase) == 0) pDatabase = AsParent(p);
        }
    } else {
        // Without a database name the address resolves only when the root has exactly one child.
        pDatabase = OnlyChild(this);
    }
    if (pDatabase == nullptr || pDatabase->GetChildList().IsEmpty()) return nullptr;

    // Tables of local result files are named by their paths.
    CString wanted(lpszTable);
    // Both completions are independent: a bare "orders" is combined with the folder and then gets
    // the extension, while a path without an extension gets only the extension. "zmb" stands in
    // when the text resource cannot be loaded.
    if (AtTblParent* pLocal = AsLevel(pDatabase)) {
        const CString folder = LocalDataFolderOf(*pLocal);
        if (!HasDirectoryPart(wanted)) {
            CString combined;
            CombinePath(folder, wanted, combined);
            wanted = combined;
        }
        if (GetExtensionPart(wanted).IsEmpty())
            wanted += "." + ZelLoadTextOr(IDS_LOCAL_TABLE_EXTENSION, "zmb");
    }

    AtParent* pCurrent = pDatabase;
    const BOOL bCatalog = !IsEmptyText(lpszCatalog);
    const BOOL bSchema = !IsEmptyText(lpszSchema);
    // With exactly one of the two names given, it is looked up among all levels directly under the
    // database, whatever their kind. A schema name thus also works where the database has no
    // catalog levels.
    if (bCatalog != bSchema) {
        AtMeta* pLevel = ChildNamed(pDatabase, bCatalog ? lpszCatalog : lpszSchema, TRUE);
        pCurrent = AsParent(pLevel);
    } else {
        // Both names or neither: go down by catalog, then by schema. With neither, a database
        // holding one catalog level with one schema level leads to that schema, whereas two
        // catalog levels make the step answer null.
        pCurrent = StepLevel(pDatabase, lpszCatalog, AT_LEVEL_CATALOG);
        if (pCurrent != nullptr) pCurrent = StepLevel(pCurrent, lpszSchema, AT_LEVEL_SCHEMA);
    }
    if (pCurrent == nullptr) return nullptr;

    const CObList& children = pCurrent->GetChildList();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        CObject* p = children.GetNext(pos);
        // Levels can be among the children here, when a step stayed at its container; they are
        // passed over, not searched.
        if (!p->IsKindOf(RUNTIME_CLASS(AtTable))) continue;
        auto* pTable = static_cast<AtTable*>(p);
        if (_mbsicmp(pTable->GetAliasOrName(), wanted) == 0) return pTable;
    }
    return nullptr;
}

void AtRoot::FindTables(const char* lpszCatalog, const char* lpszSchema, const char* lpszTable, CObList& list) const {
    // The list is emptied before the name is checked, so an empty name leaves no earlier results
    // in it. The tables put in it stay owned by the tree.
    list.RemoveAll();
    if (IsEmptyText(lpszTable)) return;
    CObList tables;
    // CollectTables is not const, hence the cast; a table's own version only appends itself to the
    // list.
    const_cast<AtRoot*>(this)->CollectTables(tables);
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        auto* pTable = static_cast<AtTable*>(tables.GetNext(pos));
        if (_mbsicmp(pTable->GetAliasOrName(), lpszTable) != 0) continue;
        if (!LevelNameFits(lpszCatalog, GetCatalogName(pTable))) continue;
        if (!LevelNameFits(lpszSchema, GetSchemaName(pTable))) continue;
        list.AddHead(pTable);
    }
}
