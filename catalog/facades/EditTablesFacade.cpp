/*
 * Edits the tree of tables, columns and qualifier levels of the current catalog, in memory only;
 * nothing here saves. Creating checks the name among the future siblings and then runs the
 * constructor under a guard against lack of memory. Deleting gathers the object with all its
 * descendants, clears what depends on them in the administration, the folder tree and the join
 * map, and only then removes the object from its parent. ConfirmImpact is a separate step for the
 * caller to take beforehand, since DeleteObject does not ask. Adding or removing a qualifier level
 * moves the existing nodes to a new parent instead of making them again.
 */
#include "EditTablesFacade.h"

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "catalog/catfile/CatFile.h"
#include "ZelService.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

// How a child is known among its parent's children: a table with an alias
// by its alias, everything else by its name.
const CString& KnownName(const AtMeta* pChild) {
    // This is what lets a table and its aliases be siblings: ORDERS and ORDERS with alias O are
    // known as "ORDERS" and "O" and do not collide.
    if (const auto* pTable = dynamic_cast<const AtTable*>(pChild)) return pTable->GetAliasOrName();
    return pChild->GetName();
}

// Runs a creation, discarding what it made when memory runs out.
template <class T, class Fn>
int CreateGuarded(T*& pOut, Fn&& make) {
    // The pointer is set only once make has finished, so after an exception the caller never sees
    // a half-built object. Other exception types pass through to the caller.
    pOut = nullptr;
    try {
        pOut = make();
    } catch (const std::bad_alloc&) {
        pOut = nullptr;
    } catch (const CMemoryException&) {
        pOut = nullptr;
    }
    return pOut != nullptr ? EDIT_TABLES_DONE : EDIT_TABLES_NO_MEMORY;
}

// Deletes a node that a failed creation left registered with its parent.
template <class T>
void Discard(T* pNode) {
    if (pNode == nullptr) return;
    // Deleting through the parent also takes the node off the child list, which would otherwise
    // keep a pointer to freed memory.
    if (AtParent* pParent = pNode->GetParent()) {
        pParent->DeleteChild(pNode);
    } else {
        delete pNode;
    }
}

// Compares pointers, not names, and keeps the order of first appearance.
void AppendUnique(CObList& list, CObject* p) {
    if (p != nullptr && list.Find(p) == nullptr) list.AddTail(p);
}

}  // namespace

BOOL MessageBoxImpactWarning::Confirm(const CatalogImpact& impact) {
    CString items, others;
    items.Format("%d", static_cast<int>(impact.items.GetCount()));
    // Filters and joins are shown as one figure: with 3 items, 2 filters and 1 join the message
    // gets "3" and "3".
    others.Format("%d", static_cast<int>(impact.filters.GetCount() + impact.joins.GetCount()));
    return ZelMessageBoxById(IDS_FACADE_IMPACT_WARNING, MB_OKCANCEL | MB_ICONWARNING, items, others) == IDOK;
}

IImpactWarning* SetImpactWarning(IImpactWarning* pWarning) { return ZelService<IImpactWarning>::Install(pWarning); }

CEditTablesFacade::CEditTablesFacade() : m_pFile(GetCurrentCatFile()) {
    // Without a catalog the root, administration and folder list stay null, and the methods that
    // use them test for it.
    if (m_pFile == nullptr) return;
    m_pRoot = m_pFile->GetRoot(CATFILE_LOAD_IF_MISSING);
    m_pAdmin = m_pFile->GetCatalogAdmin(CATFILE_LOAD_IF_MISSING);
    m_pCatList = m_pFile->GetCatList(CATFILE_LOAD_IF_MISSING);
}

// ---- names ------------------------------------------------------------------------

CString CEditTablesFacade::Trim(const char* lpszName) {
    CString name(lpszName != nullptr ? lpszName : "");
    name.TrimLeft();
    name.TrimRight();
    return name;
}

// Compares the name exactly as given, including case. Trimming is left to CheckName.
BOOL CEditTablesFacade::NameExistsIn(const AtParent* pParent, const char* lpszName) {
    if (pParent == nullptr) return FALSE;
    const CObList& children = pParent->GetChildList();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        const auto* pChild = static_cast<const AtMeta*>(children.GetNext(pos));
        if (KnownName(pChild).Compare(lpszName != nullptr ? lpszName : "") == 0) return TRUE;
    }
    return FALSE;
}

// An object without a parent has no siblings, so with a null parent only the test for an empty
// name can fail.
int CEditTablesFacade::CheckName(const AtParent* pParent, const char* lpszName) const {
    const CString name = Trim(lpszName);
    if (name.IsEmpty()) return EDIT_TABLES_EMPTY_NAME;
    if (NameExistsIn(pParent, name)) return EDIT_TABLES_NAME_USED;
    return EDIT_TABLES_DONE;
}

// ---- creating -----------------------------------------------------------------------

int CEditTablesFacade::CreateTable(AtParent* pParent, const char* lpszName, AtDbTable*& pTable) {
    pTable = nullptr;
    if (pParent == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (int nCode = CheckName(pParent, lpszName); nCode != EDIT_TABLES_DONE) return nCode;
    // The parent goes to the constructor, and nothing here adds the table to the child list. The
    // column and qualifier creations below work the same way.
    return CreateGuarded(pTable, [&] { return new AtDbTable(lpszName, pParent, FALSE, ""); });
}

int CEditTablesFacade::CreateColumn(AtTable* pTable, WORD wType, const char* lpszName, AtColumn*& pColumn) {
    pColumn = nullptr;
    if (pTable == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (int nCode = CheckName(pTable, lpszName); nCode != EDIT_TABLES_DONE) return nCode;
    return CreateGuarded(pColumn, [&] { return new AtColumn(lpszName, pTable, wType); });
}

int CEditTablesFacade::CreateQualifier(AtParent* pParent, int nLevelKind, const char* lpszName, AtTblParent*& pLevel) {
    pLevel = nullptr;
    if (pParent == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (int nCode = CheckName(pParent, lpszName); nCode != EDIT_TABLES_DONE) return nCode;
    return CreateGuarded(pLevel, [&] { return new AtTblParent(lpszName, pParent, nLevelKind); });
}

int CEditTablesFacade::CreateAlias(AtTable* pTable, const char* lpszAlias, AtTable*& pNewTable) {
    pNewTable = nullptr;
    if (pTable == nullptr || pTable->GetParent() == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (int nCode = CheckName(pTable->GetParent(), lpszAlias); nCode != EDIT_TABLES_DONE) return nCode;
    // The alias registers with the parent before its columns are copied: a
    // copy that runs out of memory leaves a half-made alias to discard.
    const size_t nBefore = static_cast<size_t>(pTable->GetParent()->GetChildList().GetCount());
    const int nCode = CreateGuarded(pNewTable, [&] { return pTable->CreateAlias(lpszAlias); });
    if (nCode != EDIT_TABLES_DONE) {
        CObList& siblings = pTable->GetParent()->GetChildList();
        // With 4 children before, a count of 5 after the failure means that the last child is the
        // half-made alias. A count still at 4 means it never got as far as registering, and the
        // last child is an older table that must stay. This relies on new children being added at
        // the end.
        if (static_cast<size_t>(siblings.GetCount()) > nBefore)
            Discard(static_cast<AtMeta*>(siblings.GetTail()));
    }
    return nCode;
}

// ---- changing -------------------------------------------------------------------------

int CEditTablesFacade::RenameObject(AtMeta* pObject, const char* lpszName) {
    if (pObject == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (int nCode = CheckName(pObject->GetParent(), lpszName); nCode != EDIT_TABLES_DONE) return nCode;
    // If ORDERS has a sibling named ORDERS with alias O, renaming it to SALES also gives that
    // sibling the name SALES, while the alias O stays.
    if (dynamic_cast<AtTable*>(pObject) != nullptr && pObject->GetParent() != nullptr) {
        // Aliases of a table carry its name.
        const CString present = pObject->GetName();
        CObList& siblings = pObject->GetParent()->GetChildList();
        for (POSITION pos = siblings.GetHeadPosition(); pos != nullptr;) {
            auto* pSibling = dynamic_cast<AtTable*>(static_cast<CObject*>(siblings.GetNext(pos)));
            // Only siblings with an alias follow the rename; the object itself is skipped and gets
            // its name at the end.
            if (pSibling != nullptr && pSibling != pObject && pSibling->HasAlias() &&
                pSibling->GetName().Compare(present) == 0)
                pSibling->SetName(lpszName);
        }
    }
    pObject->SetName(lpszName);
    return EDIT_TABLES_DONE;
}

void CEditTablesFacade::SetQualificationLevel(AtTable* pTable, int nLevel) {
    if (pTable != nullptr) pTable->SetQualificationLevel(nLevel);
}

void CEditTablesFacade::SetWeight(AtTable* pTable, int nWeight) {
    if (pTable != nullptr) pTable->SetWeight(nWeight);
}

void CEditTablesFacade::SetKey(AtColumn* pColumn, BOOL bKey) {
    if (pColumn != nullptr) pColumn->SetKey(bKey);
}

// ---- deleting ---------------------------------------------------------------------------

void CEditTablesFacade::CollectWithDescendants(AtMeta* pObject, CObList& result) {
    // A parent enters the list before its descendants. Because entries are unique, a selection
    // that holds both a table and one of its columns yields that column once.
    if (pObject == nullptr) return;
    AppendUnique(result, pObject);
    if (auto* pParent = dynamic_cast<AtParent*>(pObject)) {
        CObList& children = pParent->GetChildList();
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
            CollectWithDescendants(static_cast<AtMeta*>(children.GetNext(pos)), result);
    }
}

// Expects the descendants to be in the list already, as CollectWithDescendants supplies them. The
// objects must still be alive, since the searches below go by their pointers; this method does not
// delete them.
void CEditTablesFacade::RemoveDependents(const CObList& objects) {
    CObList columns, tables;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        // The cast only serves to get a non-const pointer out; the list itself is not changed.
        CObject* pObject = const_cast<CObList&>(objects).GetNext(pos);
        // Qualifier levels match neither branch. Their tables and columns are in the list as
        // entries of their own.
        if (auto* pColumn = dynamic_cast<AtColumn*>(pObject)) {
            if (m_pAdmin != nullptr) m_pAdmin->ClearTableFilters(pColumn);
            columns.AddTail(pColumn);
        } else if (auto* pTable = dynamic_cast<AtTable*>(pObject)) {
            if (m_pAdmin != nullptr) m_pAdmin->ClearMetaAccess(pTable);
            tables.AddTail(pTable);
        }
    }
    if (m_pCatList != nullptr && !columns.IsEmpty()) {
        CObList found, items;
        // An item that uses several of the columns may be reported more than once.
        m_pCatList->CollectReferencing(&columns, &found);
        // Each item once, and none whose folder goes with it already.
        for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) AppendUnique(items, found.GetNext(pos));
        CObList outermost;
        for (POSITION pos = items.GetHeadPosition(); pos != nullptr;) {
            auto* pItem = static_cast<AtNode*>(items.GetNext(pos));
            BOOL bInside = FALSE;
            for (POSITION q = items.GetHeadPosition(); q != nullptr && !bInside;) {
                auto* pOther = static_cast<AtNode*>(items.GetNext(q));
                // Deleting a folder takes its contents along, so an item inside it must not be
                // deleted a second time. If folder F and item X within F are both found, X is
                // dropped here and only F goes on to the removal.
                bInside = pOther != pItem && pItem->IsDescendantOf(pOther);
            }
            if (!bInside) outermost.AddTail(pItem);
        }
        m_pCatList->RemoveAndDeleteNodes(outermost);
    }
    if (m_pAdmin != nullptr && !columns.IsEmpty()) m_pAdmin->RemoveFiltersReferencing(&columns);
    // The join map, when one is loaded, drops the joins of what goes.
    if (AtMap* pMap = m_pFile != nullptr ? DYNAMIC_DOWNCAST(AtMap, m_pFile->GetPart(CATFILE_PART_MAP, CATFILE_LOAD_NEVER)) : nullptr)
        pMap->RemoveJoinsFor(tables, columns);
}

void CEditTablesFacade::DeleteFromParent(AtMeta* pObject) {
    if (AtParent* pParent = pObject->GetParent()) pParent->DeleteChild(pObject);
}

void CEditTablesFacade::DeleteObject(CObject* pObject) {
    auto* pMeta = dynamic_cast<AtMeta*>(pObject);
    // Objects of other kinds, objects without a parent, and the root are left alone without any
    // message.
    if (pMeta == nullptr || pMeta->GetParent() == nullptr || dynamic_cast<AtRoot*>(pMeta) != nullptr) return;
    CObList collected;
    CollectWithDescendants(pMeta, collected);
    // Has to run before the deletion, because it looks for users of the objects by pointers that
    // would be dangling afterwards.
    RemoveDependents(collected);
    DeleteFromParent(pMeta);
    // The join graph may still point at the deleted tables.
    if (m_pFile != nullptr) {
        if (AtMap* pMap = m_pFile->GetMap(CATFILE_LOAD_NEVER)) pMap->DropJoinTree();
    }
}

void CEditTablesFacade::CollectImpact(const CObList& objects, CatalogImpact& impact) {
    // What goes with a parent goes too: its columns take their items along.
    CObList all;
    // Entries that are not catalog objects become null in the cast and are skipped by the
    // collector.
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
        CollectWithDescendants(dynamic_cast<AtMeta*>(const_cast<CObList&>(objects).GetNext(pos)), all);
    CObList found;
    if (m_pCatList != nullptr) m_pCatList->CollectReferencing(&all, &found);
    // Several columns can lead to the same item; it is listed once, so the number shown to the
    // user is the number of items.
    for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) AppendUnique(impact.items, found.GetNext(pos));
    if (m_pAdmin != nullptr) m_pAdmin->CollectFiltersReferencing(&all, &impact.filters);
    if (AtMap* pMap = m_pFile != nullptr ? DYNAMIC_DOWNCAST(AtMap, m_pFile->GetPart(CATFILE_PART_MAP, CATFILE_LOAD_NEVER)) : nullptr)
        pMap->CollectJoinsReferring(all, impact.joins);
}

BOOL CEditTablesFacade::ConfirmImpact(const CObList& objects) {
    CatalogImpact impact;
    CollectImpact(objects, impact);
    // The question depends on folder items alone. With 0 items and 2 joins the answer is TRUE and
    // no warning appears, though the joins are in the collected impact.
    if (impact.items.IsEmpty()) return TRUE;
    return ZelService<IImpactWarning>::Get().Confirm(impact);
}

// ---- joins for new tables ---------------------------------------------------------------

BOOL CEditTablesFacade::ProposeJoinsForTables(const CObList& newTables, int nKind) {
    AtMap* pMap = m_pFile != nullptr ? m_pFile->GetMap(CATFILE_LOAD_IF_MISSING) : nullptr;
    BOOL bWarn = FALSE;
    if (nKind != AT_MATCH_NONE && nKind != AT_MATCH_NONE_2 && !newTables.IsEmpty() && pMap != nullptr &&
        m_pRoot != nullptr) {
        CObList allTables;
        m_pRoot->CollectTables(allTables);
        AtPath* pFirst = pMap->ProposeJoins(newTables, allTables, nKind, FALSE);
        // The warning means that joins were looked for and none came out. A catalog whose only
        // table is the new one gives FALSE, as there is nothing to join it to; so do the two kinds
        // that ask for no matching.
        bWarn = pFirst == nullptr && allTables.GetCount() > 1;
    }
    // Runs whenever there is a map, even if no joins were looked for.
    if (pMap != nullptr) pMap->DropJoinTree();
    return bWarn;
}

// ---- qualifier levels ---------------------------------------------------------------------

int CEditTablesFacade::AddQualifierLevel(const char* lpszName, int nLevelKind) {
    AtDBase* pDatabase = m_pRoot != nullptr ? m_pRoot->GetDatabase() : nullptr;
    if (pDatabase == nullptr) return CATALOG_FACADE_NO_OBJECT;
    const CString name = Trim(lpszName);
    if (name.IsEmpty()) return EDIT_TABLES_EMPTY_NAME;
    CObList& children = pDatabase->GetChildList();
    if (!children.IsEmpty()) {
        // The first child alone decides whether the database already has qualifier levels.
        if (auto* pFirst = dynamic_cast<AtTblParent*>(children.GetHead())) {
            // A schema level cannot go on top of another one. The refusal comes before anything
            // has been changed.
            if (pFirst->GetLevelKind() == AT_LEVEL_SCHEMA && nLevelKind == AT_LEVEL_SCHEMA)
                return EDIT_TABLES_SCHEMA_LEVEL_EXISTS;
            for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
                // The new level goes above the present ones, which therefore become schema levels.
                // With levels A and B in the database, adding C turns both into schemas and leaves
                // C as the only child, with A and B below it.
                if (auto* pLevel = dynamic_cast<AtTblParent*>(children.GetNext(pos)))
                    pLevel->SetLevelKind(AT_LEVEL_SCHEMA);
            }
        }
    }
    std::vector<AtMeta*> moving;
    // The children are noted before the new level is made, because that level joins the same list
    // and would otherwise be moved into itself.
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        moving.push_back(static_cast<AtMeta*>(children.GetNext(pos)));
    AtTblParent* pNewLevel = nullptr;
    if (CreateGuarded(pNewLevel, [&] { return new AtTblParent(name, pDatabase, nLevelKind); }) != EDIT_TABLES_DONE)
        return EDIT_TABLES_NO_MEMORY;
    for (AtMeta* pChild : moving) {
        // The list and the parent link must agree, so each child leaves the database, enters the
        // new level and then gets its new parent. The order of the children is kept.
        pDatabase->RemoveChild(pChild);
        pNewLevel->GetChildList().AddTail(pChild);
        pChild->SetParent(pNewLevel);
    }
    return EDIT_TABLES_DONE;
}

// Removes all qualifier levels at once, however deeply nested, and puts what they held directly
// into the database. Without a database or a level there is nothing to do, which counts as
// success.
BOOL CEditTablesFacade::RemoveQualifierLevel() {
    AtDBase* pDatabase = m_pRoot != nullptr ? m_pRoot->GetDatabase() : nullptr;
    if (pDatabase == nullptr) return TRUE;
    CObList& children = pDatabase->GetChildList();
    if (children.IsEmpty() || dynamic_cast<AtTblParent*>(children.GetHead()) == nullptr) return TRUE;

    // Gather what is below the levels, in order, and the levels themselves.
    std::vector<AtMeta*> gathered;
    std::vector<AtTblParent*> levels;
    // A lambda cannot name itself, so it is passed in as an argument for the recursion. An outer
    // level is noted before the levels inside it, which the detaching below depends on.
    auto gather = [&](auto& self, AtParent* pParent) -> void {
        CObList& list = pParent->GetChildList();
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            auto* pChild = static_cast<AtMeta*>(list.GetNext(pos));
            if (auto* pLevel = dynamic_cast<AtTblParent*>(pChild)) {
                levels.push_back(pLevel);
                self(self, pLevel);
            } else {
                gathered.push_back(pChild);
            }
        }
    };
    gather(gather, pDatabase);

    std::set<std::string> names;
    for (AtMeta* pChild : gathered) {
        // Objects from different levels may share a name and would collide in the one list: ORDERS
        // under SALES and ORDERS under HR give FALSE. The test comes before the first change, so a
        // refusal leaves the tree as it was.
        if (!names.insert(std::string(KnownName(pChild).GetString())).second) return FALSE;
    }

    // Detach every child from its level, then the levels from their parents.
    for (AtMeta* pChild : gathered) {
        if (AtParent* pParent = pChild->GetParent()) pParent->RemoveChild(pChild);
    }
    // Goes backwards, so inner levels leave before outer ones: with A inside C, first A leaves C,
    // then C leaves the database.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (AtParent* pParent = (*it)->GetParent()) pParent->RemoveChild(*it);
    }
    for (AtTblParent* pLevel : levels) delete pLevel;  // empty by now
    // Tables that were already directly in the database were detached too and are added again
    // here, so the final order is the gathered one. If C holds T1 and T2 and is followed by T3,
    // the database ends with T1, T2, T3.
    for (AtMeta* pChild : gathered) {
        children.AddTail(pChild);
        pChild->SetParent(pDatabase);
    }
    return TRUE;
}
