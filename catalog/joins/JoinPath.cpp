/*
 * Turns groups of tree links and lone tables into a request's FROM list, into list box lines and
 * into an archive form, and back from the archive. A map fills a path through NewGroup, AddLink
 * and AddTable; links go to the current group, so the order of these calls decides which group
 * gets them. Link order matters later too, because BuildJoinSpec walks each group from its first
 * link and attaches each new table to what is already entered. FromListBuilder holds the state of
 * one such run. Groups only point at links and joins, except that a path read from an archive also
 * owns the nodes and joins behind them and frees them in Clear.
 */
#include "JoinPath.h"

#include <algorithm>
#include <memory>
#include <set>

#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtMap.h"
#include "AtPath.h"
#include "catalog/model/AtTable.h"
#include "BuildGates.h"
#include "CCondExpr.h"
#include "CRqtSpecTable.h"
#include "Exceptions.h"
#include "JoinTree.h"
#include "MFCArchive.h"

// The schema number stays 0 here; Serialize tells older files apart by their build instead.
IMPLEMENT_SERIAL(JoinPath, ZelObject, 0)

namespace {

// These two must agree with the ids AtExprToken::GetId answers, since CollectReferencedTables
// chooses its branch by them. Tokens with another id contribute no table.
constexpr int kTokValueRef = 9;
constexpr int kTokColumnMeta = 10;

// Drops null as well as duplicates, so callers can pass the result of a lookup or a failed cast
// directly.
void AppendOnce(CObList& list, CObject* pObject) {
    if (pObject != nullptr && list.Find(pObject) == nullptr) list.AddTail(pObject);
}

CString DisplayName(const AtTable* pTable) {
    CString text;
    if (pTable != nullptr) pTable->GetName(text);
    return text;
}

void AddBlankLine(IJoinListBox& listBox) { listBox.AddString(""); }

// The item data is a bare pointer into the path or the catalog; the list box must be refilled
// before that object goes.
void AddLine(IJoinListBox& listBox, const CString& text, void* pData) {
    const int nIndex = listBox.AddString(text);
    listBox.SetItemData(nIndex, pData);
}

}  // namespace

// ---- helpers -------------------------------------------------------------------

void CollectReferencedTables(const AtExpr& expression, CObList& list) {
    // A column token yields the table of its column, while a value token may yield several. Tables
    // already in the list on entry count as seen, so repeated calls with one list gather a union
    // without duplicates.
    for (AtExprToken* pToken : expression.GetTokenList()) {
        if (pToken->GetId() == kTokColumnMeta) {
            auto* pMeta = dynamic_cast<AtExprAtColumnMeta*>(pToken);
            auto* pColumn = pMeta != nullptr ? dynamic_cast<AtColumn*>(pMeta->GetMetaObject()) : nullptr;
            if (pColumn != nullptr) AppendOnce(list, pColumn->GetTable());
        } else if (pToken->GetId() == kTokValueRef) {
            if (AtValue* pValue = pToken->GetReferencedValue()) {
                // The value fills a list of its own first, so that its tables pass the same null
                // and duplicate check as the column tables.
                CObList tables;
                pValue->CollectTables(tables);
                for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
                    AppendOnce(list, dynamic_cast<AtTable*>(tables.GetNext(pos)));
            }
        }
    }
}

// ---- JoinGroup -----------------------------------------------------------------

BOOL JoinGroup::HasPath(const AtPath* pPath) const {
    // Lookup demands a place for the mark; only its found or not found answer is used here.
    WORD wMark = 0;
    return m_members.Lookup(const_cast<AtPath*>(pPath), wMark);
}

// Adding a join again replaces its mark but keeps its first position. The order vector and the map
// must hold the same joins, because storing walks the vector and looks each mark up in the map.
void JoinGroup::AddMember(AtPath* pPath, WORD wMark) {
    if (!HasPath(pPath)) m_memberOrder.push_back(pPath);
    m_members.SetAt(pPath, wMark);
}

// A join that is no member answers 0, which looks the same as a member stored with mark 0; use
// HasPath to tell them apart.
WORD JoinGroup::GetMark(const AtPath* pPath) const {
    WORD wMark = 0;
    m_members.Lookup(const_cast<AtPath*>(pPath), wMark);
    return wMark;
}

// Compares pointers, not table names or conditions, and leaves the marks out. The counts are
// compared first, so both positions in the loop run out together.
BOOL JoinGroup::HasSameContents(const JoinGroup& other) const {
    if (m_links.GetCount() != other.m_links.GetCount() || m_memberOrder != other.m_memberOrder) return FALSE;
    POSITION a = m_links.GetHeadPosition();
    POSITION b = other.m_links.GetHeadPosition();
    while (a != nullptr && b != nullptr)
        if (const_cast<CObList&>(m_links).GetNext(a) != const_cast<CObList&>(other.m_links).GetNext(b)) return FALSE;
    return TRUE;
}

// ---- JoinPath: building ----------------------------------------------------------

JoinPath::JoinPath(AtRoot* pRoot, AtMap* pMap, const CObList& tables) {
    // Without a map the path simply stays empty. The members are already initialised at this
    // point, so the map can fill this object while it is still being constructed.
    if (pMap != nullptr) pMap->BuildJoinPath(pRoot, tables, *this);
}

JoinPath::JoinPath(AtRoot* pRoot, AtMap* pMap) {
    if (pMap != nullptr) pMap->BuildSpanningForest(pRoot, *this);
}

JoinPath::~JoinPath() { Clear(); }

// The groups go before the loaded objects because their links point into the loaded nodes. The
// order also holds for the destructor, which relies on this method alone.
void JoinPath::Clear() {
    while (!m_groups.IsEmpty()) delete m_groups.RemoveHead();
    m_loneTables.RemoveAll();
    m_pCurrentGroup = nullptr;
    FreeLoadedObjects();
}

// The new group becomes the current one at once, so later links no longer reach the group before
// it.
JoinGroup* JoinPath::NewGroup() {
    auto* pGroup = new JoinGroup;
    m_groups.AddTail(pGroup);
    m_pCurrentGroup = pGroup;
    return pGroup;
}

void JoinPath::AddLink(TreeLink* pLink) {
    if (pLink == nullptr) return;
    if (m_pCurrentGroup == nullptr) NewGroup();
    // Only the current group is searched. The second link of a join, running the other way, is
    // dropped here, but a join that stands in an earlier group would be added again.
    if (m_pCurrentGroup->HasPath(pLink->GetPath())) return;
    m_pCurrentGroup->GetLinks().AddTail(pLink);
    m_pCurrentGroup->AddMember(pLink->GetPath());
}

BOOL JoinPath::ContainsPath(const AtPath* pPath) const {
    return m_pCurrentGroup != nullptr && m_pCurrentGroup->HasPath(pPath);
}

// There is no duplicate check: a table added twice is listed twice and gets two entries in the
// FROM list.
void JoinPath::AddTable(AtTable* pTable) { m_loneTables.AddTail(pTable); }

void JoinPath::GetGroups(CObList& list) const {
    for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;) list.AddTail(const_cast<CObList&>(m_groups).GetNext(pos));
}

JoinGroup* JoinPath::GetGroup(int nIndex) const {
    POSITION pos = const_cast<CObList&>(m_groups).FindIndex(nIndex);
    // An index past the last group answers null rather than failing.
    return pos != nullptr ? static_cast<JoinGroup*>(const_cast<CObList&>(m_groups).GetAt(pos)) : nullptr;
}

BOOL JoinPath::HasOuterJoin() const {
    for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<JoinGroup*>(const_cast<CObList&>(m_groups).GetNext(pos));
        for (POSITION posL = pGroup->GetLinks().GetHeadPosition(); posL != nullptr;) {
            auto* pLink = static_cast<TreeLink*>(pGroup->GetLinks().GetNext(posL));
            if (pLink->GetPath() != nullptr && pLink->GetPath()->GetJoinType() != AT_JOIN_INNER) return TRUE;
        }
    }
    return FALSE;
}

// A link without a join appends null, and nothing is removed as a duplicate, so the result runs
// parallel to the links.
void JoinPath::CollectPaths(CObList& list) const {
    for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<JoinGroup*>(const_cast<CObList&>(m_groups).GetNext(pos));
        for (POSITION posL = pGroup->GetLinks().GetHeadPosition(); posL != nullptr;)
            list.AddTail(static_cast<TreeLink*>(pGroup->GetLinks().GetNext(posL))->GetPath());
    }
}

// ---- JoinPath: the FROM list -------------------------------------------------------

namespace {

// The state of one BuildJoinSpec run.
class FromListBuilder {
public:
    // The counter starts at the number of tables the caller already has: with two in the list, the
    // first table appended gets correlation number 3.
    FromListBuilder(CObList& tables, BOOL bNumberTables)
        : m_tables(tables), m_bNumberTables(bNumberTables), m_nCounter(static_cast<int>(tables.GetCount())) {}
    // Only the bookkeeping entries are freed here. The references belong to the finished join
    // specification, or are freed by FreeUnheld on failure.
    ~FromListBuilder() {
        for (JTableEntry* pEntry : m_entries) delete pEntry;
    }
    FromListBuilder(const FromListBuilder&) = delete;
    FromListBuilder& operator=(const FromListBuilder&) = delete;

    // A table already in the list keeps its number and does not advance the counter, so calling
    // this repeatedly for one table is harmless.
    void AddToCallerList(AtTable* pTable) {
        if (pTable == nullptr || m_tables.Find(pTable) != nullptr) return;
        if (m_bNumberTables) pTable->SetCorrelationNumber(static_cast<WORD>(++m_nCounter));
        m_tables.AddTail(pTable);
    }
    BOOL InCallerList(AtTable* pTable) const { return m_tables.Find(pTable) != nullptr; }

    // Answers the top-level reference that currently covers the table, which may be an outer join
    // or a wrapper around several tables. Null means the table has not been entered yet.
    CRqtSpecTableReference* FindReference(const AtTable* pTable) const {
        for (JTableEntry* pEntry : m_entries)
            if (pEntry->GetTable() == pTable) return pEntry->GetReference();
        return nullptr;
    }

    // Gives the table a top-level entry of its own. pPath is null for a table that starts a group
    // or stands alone; otherwise the join's condition goes into child 2.
    void MakePlain(AtTable* pTable, const AtPath* pPath) {
        CRqtSpecAtomicTable* pNode = pTable->CreateRequestSpecNode();
        auto* pReference = new CRqtSpecTableReference;
        // Registered straight after creation, so that an exception in the steps below still lets
        // FreeUnheld find it.
        m_pending.push_back(pReference);
        pReference->SetJoin(CRqtSpecTableReference::PLAIN, pNode, nullptr, nullptr);
        if (pPath != nullptr) pReference->SetChild(2, pPath->BuildRequestExpr());
        m_entries.push_back(new JTableEntry(pTable, pReference));
    }

    // Puts the new table to the right of whatever already covers the join's other table. Example:
    // A-B inner, then B-C outer, starting from A. A has entry P1 and B has P2 with the A-B
    // condition; C builds an outer join over P2, which is wrapped with the A-B condition. B and C
    // then both point at the wrapper, and the FROM list is P1 and the wrapper.
    void MakeOuter(AtTable* pNewTable, AtPath* pPath) {
        AtTable* pOther = pPath->GetOtherTable(pNewTable);
        CRqtSpecTableReference* pLeft = FindReference(pOther);
        // With nothing to stand on the left side, the join falls back to a plain entry with its
        // condition.
        if (pLeft == nullptr) {
            MakePlain(pNewTable, pPath);
            return;
        }
        CRqtSpecNode* pCarried = pLeft->GetJoinKind() == CRqtSpecTableReference::PLAIN ? pLeft->GetCondition() : nullptr;
        auto* pOuter = new CRqtSpecTableReference;
        m_pending.push_back(pOuter);
        // The join type is asked for from the other table's side because that table is the left
        // operand; asking from the new table's side could turn a left join into a right one.
        pOuter->SetJoin(pPath->GetJoinTypeFor(pOther), pLeft, nullptr, nullptr);
        pOuter->SetChild(1, pNewTable->CreateRequestSpecNode());
        pOuter->SetChild(2, pPath->BuildRequestExpr());
        CRqtSpecTableReference* pResult = pOuter;
        // The inner condition that came with the other table stays at the top
        // of the FROM list, where it is written into the WHERE clause.
        if (pCarried != nullptr) pResult = Wrap(pOuter, pCarried);
        m_entries.push_back(new JTableEntry(pNewTable, pResult));
        // Every table that was covered by the old reference must move to the new one. Otherwise
        // Finish would list the old reference at the top level although it is now nested.
        Repoint(pLeft, pResult);
    }

    // A join between two tables that already stand in the FROM list (a loop
    // in the group): its condition is AND-ed into the WHERE clause rather
    // than bringing a table in a second time.
    void AddLoopCondition(AtTable* pTable, const AtPath* pPath) {
        CRqtSpecTableReference* pReference = FindReference(pTable);
        if (pReference == nullptr) return;
        CExpr* pCondition = pPath->BuildRequestExpr();
        if (pCondition == nullptr) return;
        // Three cases follow: no condition or an expression is joined into child 2, a condition
        // that is not an expression cannot be AND-ed and gets a wrapper, and so does a reference
        // that is itself an outer join, whose own condition must not change.
        if (pReference->GetJoinKind() == CRqtSpecTableReference::PLAIN) {
            CRqtSpecNode* pExisting = pReference->GetCondition();
            CExpr* pExistingExpr = pExisting != nullptr && pExisting->IsKindOf(RUNTIME_CLASS(CExpr))
                                       ? static_cast<CExpr*>(pExisting)
                                       : nullptr;
            if (pExisting != nullptr && pExistingExpr == nullptr) {
                Repoint(pReference, Wrap(pReference, pCondition));
                return;
            }
            CRqtHandle keeper;  // holds the old condition while the and node takes it
            if (pExistingExpr != nullptr) keeper.AddChild(pExistingExpr);
            pReference->SetChild(2, MakeAnd(pExistingExpr, pCondition));
            return;
        }
        Repoint(pReference, Wrap(pReference, pCondition));
    }

    // Several tables can share one reference, so each reference is added once, in the order of
    // first appearance. Entries A to P1, B to W and C to W give two children, P1 and W.
    CRqtSpecJoin* Finish() {
        std::vector<CRqtSpecTableReference*> references;
        for (JTableEntry* pEntry : m_entries)
            if (std::find(references.begin(), references.end(), pEntry->GetReference()) == references.end())
                references.push_back(pEntry->GetReference());
        auto join = std::make_unique<CRqtSpecJoin>();
        for (CRqtSpecTableReference* pReference : references) join->AddChild(pReference);
        // The join holds the references from here on, so they must no longer count as pending.
        m_pending.clear();
        return join.release();
    }

    // Frees every reference made so far that nothing holds.
    void FreeUnheld() {
        // Creation order matters: a reference is always made before the one that wraps it. An
        // inner one is therefore tested, and skipped because it has a parent, while it still
        // exists; its holder, reached later, takes it along. Walking backwards would touch freed
        // references.
        for (CRqtSpecTableReference* pReference : m_pending)
            if (pReference->HasNoParents()) delete pReference;
        m_pending.clear();
    }

private:
    // A wrapper is a plain reference whose content is another reference, which gives a further
    // condition a place at the top level. The caller must repoint the entries from the inner one
    // to the wrapper.
    CRqtSpecTableReference* Wrap(CRqtSpecTableReference* pInner, CRqtSpecNode* pCondition) {
        auto* pWrapper = new CRqtSpecTableReference;
        m_pending.push_back(pWrapper);
        pWrapper->SetJoin(CRqtSpecTableReference::PLAIN, pInner, pCondition, nullptr);
        return pWrapper;
    }

    void Repoint(CRqtSpecTableReference* pFrom, CRqtSpecTableReference* pTo) {
        for (JTableEntry* pEntry : m_entries)
            if (pEntry->GetReference() == pFrom) pEntry->SetReference(pTo);
    }

    CObList& m_tables;
    BOOL m_bNumberTables;
    int m_nCounter;
    std::vector<JTableEntry*> m_entries;
    // References made by this run; freed on failure when nothing holds them
    // (those held by another reference go with their holder).
    std::vector<CRqtSpecTableReference*> m_pending;
};

void AppendOnce(std::vector<AtTable*>& list, AtTable* pTable) {
    if (pTable != nullptr && std::find(list.begin(), list.end(), pTable) == list.end()) list.push_back(pTable);
}

}  // namespace

CRqtSpecJoin* JoinPath::BuildJoinSpec(CObList& tables, BOOL bOuterJoins, BOOL bNumberTables) {
    // Declared outside the try block so that the handler can still reach the references made so
    // far.
    FromListBuilder builder(tables, bNumberTables);
    std::vector<AtTable*> expressionTables;
    std::vector<AtTable*> pathTables;
    try {
        for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;) {
            auto* pGroup = static_cast<JoinGroup*>(m_groups.GetNext(pos));
            if (pGroup->GetLinks().IsEmpty()) continue;
            AtPath* pFirstPath = static_cast<TreeLink*>(pGroup->GetLinks().GetHead())->GetPath();
            AtTable* pFirstTable = pFirstPath != nullptr ? pFirstPath->GetFirstTable() : nullptr;
            AtTable* pSecondTable = pFirstPath != nullptr ? pFirstPath->GetSecondTable() : nullptr;
            if (pFirstTable == nullptr || pSecondTable == nullptr) continue;
            // The lighter table starts the group, and on equal weight the first table does. With
            // weights 5 and 3 the second table starts, and the first link then brings in the first
            // table.
            AtTable* pStart = pSecondTable->GetWeight() < pFirstTable->GetWeight() ? pSecondTable : pFirstTable;
            builder.AddToCallerList(pStart);
            builder.MakePlain(pStart, nullptr);

            for (POSITION posL = pGroup->GetLinks().GetHeadPosition(); posL != nullptr;) {
                AtPath* pPath = static_cast<TreeLink*>(pGroup->GetLinks().GetNext(posL))->GetPath();
                AtTable* pFirst = pPath != nullptr ? pPath->GetFirstTable() : nullptr;
                AtTable* pSecond = pPath != nullptr ? pPath->GetSecondTable() : nullptr;
                if (pFirst == nullptr || pSecond == nullptr) continue;
                AppendOnce(pathTables, pFirst);
                AppendOnce(pathTables, pSecond);
                if (pPath->HasJoinExpression()) {
                    // A condition may name tables the join itself does not connect. Those not yet
                    // in the caller's list are appended now and remembered, but get no entry yet,
                    // since a later link may still bring them in with its own condition.
                    CObList referenced;
                    CollectReferencedTables(*pPath->GetExpression(), referenced);
                    for (POSITION posT = referenced.GetHeadPosition(); posT != nullptr;) {
                        auto* pTable = static_cast<AtTable*>(referenced.GetNext(posT));
                        if (builder.InCallerList(pTable)) continue;
                        builder.AddToCallerList(pTable);
                        AppendOnce(expressionTables, pTable);
                    }
                }
                // Looked up afresh for each link, as the previous link may have entered tables or
                // replaced references.
                const BOOL bFirstHasEntry = builder.FindReference(pFirst) != nullptr;
                const BOOL bSecondHasEntry = builder.FindReference(pSecond) != nullptr;
                if (bFirstHasEntry && bSecondHasEntry) {
                    builder.AddLoopCondition(pSecond, pPath);
                    continue;
                }
                // In a connected link order one side is already entered and the other is new. If
                // neither is, only the first table is entered by this link.
                AtTable* pNewTable = bFirstHasEntry ? pSecond : pFirst;
                builder.AddToCallerList(pNewTable);
                if (bOuterJoins && pPath->GetJoinType() != AT_JOIN_INNER)
                    builder.MakeOuter(pNewTable, pPath);
                else
                    builder.MakePlain(pNewTable, pPath);
            }
        }
        for (POSITION pos = m_loneTables.GetHeadPosition(); pos != nullptr;) {
            auto* pTable = static_cast<AtTable*>(m_loneTables.GetNext(pos));
            // Lone tables get an entry without being appended to the caller's list or numbered
            // here.
            builder.MakePlain(pTable, nullptr);
            AppendOnce(pathTables, pTable);
        }
        // This has to wait until all groups and lone tables are done, as pathTables is complete
        // only then. If the A-B condition names C and a later link joins B-C, C already has its
        // entry and is skipped here.
        for (AtTable* pTable : expressionTables)
            if (std::find(pathTables.begin(), pathTables.end(), pTable) == pathTables.end())
                builder.MakePlain(pTable, nullptr);
        return builder.Finish();
    } catch (...) {
        // References are released before the exception goes on; the caller's list is emptied too,
        // so it cannot be taken for a complete one.
        builder.FreeUnheld();
        tables.RemoveAll();
        throw;
    }
}

// ---- JoinPath: lists -----------------------------------------------------------------

void JoinPath::FillLinkList(IJoinListBox& listBox) {
    listBox.SetRedraw(FALSE);
    listBox.ResetContent();
    for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<JoinGroup*>(m_groups.GetNext(pos));
        for (POSITION posL = pGroup->GetLinks().GetHeadPosition(); posL != nullptr;) {
            auto* pLink = static_cast<TreeLink*>(pGroup->GetLinks().GetNext(posL));
            CString text;
            // The item data is a link here but a table for the lone tables below, and blank lines
            // get none. Code that reads a selection must tell these apart before casting.
            AddLine(listBox, pLink->GetDescription(text), pLink);
        }
        AddBlankLine(listBox);
    }
    for (POSITION pos = m_loneTables.GetHeadPosition(); pos != nullptr;) {
        auto* pTable = static_cast<AtTable*>(m_loneTables.GetNext(pos));
        AddLine(listBox, DisplayName(pTable), pTable);
        AddBlankLine(listBox);
    }
    listBox.SetRedraw(TRUE);
}

void JoinPath::FillTableList(IJoinListBox& listBox) {
    listBox.SetRedraw(FALSE);
    listBox.ResetContent();
    for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<JoinGroup*>(m_groups.GetNext(pos));
        // Reset for each group, so a table shared by several joins of a group shows once: A-B and
        // B-C give A, B, C and a blank line.
        std::vector<AtTable*> shown;
        for (POSITION posL = pGroup->GetLinks().GetHeadPosition(); posL != nullptr;) {
            AtPath* pPath = static_cast<TreeLink*>(pGroup->GetLinks().GetNext(posL))->GetPath();
            if (pPath == nullptr) continue;
            for (AtTable* pTable : {pPath->GetFirstTable(), pPath->GetSecondTable()}) {
                if (pTable == nullptr || std::find(shown.begin(), shown.end(), pTable) != shown.end()) continue;
                shown.push_back(pTable);
                AddLine(listBox, DisplayName(pTable), pTable);
            }
        }
        AddBlankLine(listBox);
    }
    for (POSITION pos = m_loneTables.GetHeadPosition(); pos != nullptr;) {
        auto* pTable = static_cast<AtTable*>(m_loneTables.GetNext(pos));
        AddLine(listBox, DisplayName(pTable), pTable);
        AddBlankLine(listBox);
    }
    listBox.SetRedraw(TRUE);
}

// ---- JoinPath: stored form -------------------------------------------------------------

void JoinPath::StoreGroup(MFCArchive& ar, const JoinGroup* pGroup) const {
    // A null group is written as an empty link list and a member count of 0, so the reader can
    // load a group in the same way whether or not there was a current one.
    static JoinGroup s_empty;
    const JoinGroup& group = pGroup != nullptr ? *pGroup : s_empty;
    SerializeObList(ar, const_cast<CObList&>(group.GetLinks()));
    ar.WriteUInt16(static_cast<UINT>(group.GetMemberOrder().size()));
    for (AtPath* pPath : group.GetMemberOrder()) {
        ar.WriteObject(pPath);
        ar.WriteUInt16(group.GetMark(pPath));
    }
}

void JoinPath::LoadGroup(MFCArchive& ar, JoinGroup& group) {
    SerializeObList(ar, group.GetLinks());
    // Checked before any use, because the rest of the class casts list elements to TreeLink
    // without testing them.
    for (POSITION pos = group.GetLinks().GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = group.GetLinks().GetNext(pos);
        if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(TreeLink)))
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    }
    const UINT nMembers = ar.ReadUInt16();
    for (UINT i = 0; i < nMembers; ++i) {
        auto* pPath = static_cast<AtPath*>(ar.ReadObject(RUNTIME_CLASS(AtPath)));
        const WORD wMark = static_cast<WORD>(ar.ReadUInt16());
        // The join and its mark are both read before the null test; skipping the mark of a null
        // join would shift everything read after it.
        if (pPath != nullptr) group.AddMember(pPath, wMark);
    }
}

void JoinPath::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteUInt16(static_cast<UINT>(m_groups.GetCount()));
        for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;)
            StoreGroup(ar, static_cast<JoinGroup*>(m_groups.GetNext(pos)));
        SerializeObList(ar, m_loneTables);
        StoreGroup(ar, m_pCurrentGroup);
        return;
    }
    // Clearing comes before the build check, so reading an older file leaves an empty path rather
    // than the previous contents.
    Clear();
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_JOIN_OPTIONS)) return;
    JoinGroup current;
    try {
        const UINT nGroups = ar.ReadUInt16();
        for (UINT i = 0; i < nGroups; ++i) {
            auto* pGroup = new JoinGroup;
            // The group joins the list before it is loaded, so that the handler below deletes it
            // if loading throws halfway.
            m_groups.AddTail(pGroup);
            LoadGroup(ar, *pGroup);
        }
        SerializeObList(ar, m_loneTables);
        // The lone tables are later cast without a test, so another class or a null must be
        // refused here.
        for (POSITION pos = m_loneTables.GetHeadPosition(); pos != nullptr;) {
            CObject* pObject = m_loneTables.GetNext(pos);
            if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(AtTable)))
                AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        }
        LoadGroup(ar, current);
    } catch (...) {
        // Whatever was read stays with the archive's reader; keep no group
        // that points into it.
        while (!m_groups.IsEmpty()) delete m_groups.RemoveHead();
        m_loneTables.RemoveAll();
        throw;
    }
    // The current group is stored apart from the groups; it names the group
    // with the same contents.
    for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr && m_pCurrentGroup == nullptr;) {
        auto* pGroup = static_cast<JoinGroup*>(m_groups.GetNext(pos));
        // An empty stored group stands for no current group and must not match an empty one in the
        // list. The pointer comparison works because the archive answers the same object for each
        // repeated reference to it.
        if (!current.GetLinks().IsEmpty() && pGroup->HasSameContents(current)) m_pCurrentGroup = pGroup;
    }
    // Ownership is taken last, when nothing above can fail any more and leave the objects with two
    // owners.
    TakeLoadedObjects(ar);
}

void JoinPath::TakeLoadedObjects(MFCArchive& ar) {
    // Every node reachable from the links read (through the nodes' own
    // links), and every join they name: this path owns them from now on.
    std::vector<TreeNode*> nodes;
    std::vector<AtPath*> paths;
    // One set covers links, joins and nodes alike. It keeps an object from being recorded, and
    // later deleted, twice.
    std::set<const void*> seen;
    std::vector<TreeLink*> pendingLinks;
    for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<JoinGroup*>(m_groups.GetNext(pos));
        for (POSITION posL = pGroup->GetLinks().GetHeadPosition(); posL != nullptr;)
            pendingLinks.push_back(static_cast<TreeLink*>(pGroup->GetLinks().GetNext(posL)));
        // Members are gathered as well as the links' joins, since a member need not be named by a
        // link that was read.
        for (AtPath* pPath : pGroup->GetMemberOrder())
            if (seen.insert(pPath).second) paths.push_back(pPath);
    }
    // A work list walks the graph from link to node to further links. Marking each link and node
    // when first met ends the walk although two nodes lead to each other.
    while (!pendingLinks.empty()) {
        TreeLink* pLink = pendingLinks.back();
        pendingLinks.pop_back();
        if (!seen.insert(pLink).second) continue;
        if (AtPath* pPath = pLink->GetPath(); pPath != nullptr && seen.insert(pPath).second) paths.push_back(pPath);
        for (TreeNode* pNode : {pLink->GetFromNode(), pLink->GetToNode()}) {
            if (pNode == nullptr || !seen.insert(pNode).second) continue;
            nodes.push_back(pNode);
            for (POSITION pos = pNode->GetLinks().GetHeadPosition(); pos != nullptr;)
                pendingLinks.push_back(static_cast<TreeLink*>(pNode->GetLinks().GetNext(pos)));
        }
    }
    // Links are not claimed one by one, since they go with their nodes.
    for (TreeNode* pNode : nodes) {
        ar.ClaimOwnership(pNode);
        m_loadedNodes.push_back(pNode);
    }
    for (AtPath* pPath : paths) {
        ar.ClaimOwnership(pPath);
        m_loadedPaths.push_back(pPath);
    }
}

// The nodes go first, together with the links that name the joins, and the joins after them.
// Clearing the vectors makes a second call harmless.
void JoinPath::FreeLoadedObjects() {
    for (TreeNode* pNode : m_loadedNodes) delete pNode;
    m_loadedNodes.clear();
    for (AtPath* pPath : m_loadedPaths) delete pPath;
    m_loadedPaths.clear();
}
