/*
 * Implements a join between two tables and the conversion of its condition to and from a list of
 * column comparisons. Tables are identified by id, and their pointers are looked up on first use.
 * The condition is a flat token sequence that AddComparison extends; JoinList parses such a
 * sequence into AtJoin elements and writes them back through the same AddComparison.
 * BuildRequestExpr turns the condition into an SQL node for statements and throws when that fails.
 * Destroying a join reports it to the hook kept beside the join map.
 */
#include "AtPath.h"

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtExprTokenFactory.h"
#include "catalog/model/AtTable.h"
#include "BuildGates.h"
#include "CExprStructural.h"
#include "CollLists.h"
#include "SqlGenerationErrors.h"
#include "JoinHooks.h"
#include "MFCArchive.h"
#include "ResourceTextOr.h"
#include "TextUtils.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(AtPath, ZelObject, 0)

namespace {

// Ids of the tokens that JoinList understands besides the comparisons; any other id makes a
// condition not editable.
constexpr int kTokColumnMeta = 10;
constexpr int kTokAnd = 26;
constexpr int kTokLeftParen = 112;
constexpr int kTokRightParen = 113;

// The range runs from 18 (equal) to 23 (not equal), the same ids that GetOperatorText names.
BOOL IsComparison(int nId) { return nId >= 18 && nId <= 23; }

// The metadata column a column-metadata token refers to, or null.
AtColumn* TokenColumn(AtExprToken* pToken) {
    auto* pMeta = dynamic_cast<AtExprAtColumnMeta*>(pToken);
    return pMeta != nullptr ? dynamic_cast<AtColumn*>(pMeta->GetMetaObject()) : nullptr;
}

}  // namespace

// ---- AtPath ------------------------------------------------------------------

AtPath::AtPath(AtTable* pFirst, AtTable* pSecond) : m_pFirstTable(pFirst), m_pSecondTable(pSecond) {
    // A null table leaves its id at the default value, and ResolveTable finds nothing for a null
    // id.
    if (pFirst != nullptr) m_firstID = pFirst->GetID();
    if (pSecond != nullptr) m_secondID = pSecond->GetID();
}

AtPath& AtPath::operator=(const AtPath& source) {
    // Without this test, assigning a join to itself would delete its own condition in the next
    // step.
    if (this == &source) return *this;
    SetExpression(nullptr);
    m_firstID = source.m_firstID;
    m_secondID = source.m_secondID;
    m_pFirstTable = source.m_pFirstTable;
    m_pSecondTable = source.m_pSecondTable;
    m_nJoinType = source.m_nJoinType;
    m_nQueryEdited = source.m_nQueryEdited;
    m_nJoinOption = source.m_nJoinOption;
    return *this;
}

AtPath::~AtPath() {
    // The condition is already freed when the hook runs, so a hook must not read it through the
    // pointer it receives.
    delete m_pExpression;
    NotifyJoinDestroyed(this);
}

void AtPath::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    // In-memory copies of mode 2 keep the ids as their raw bytes; that is
    // the same eight bytes as their stored form, and no build gate applies
    // in that mode, so one road serves both.
    if (ar.IsStoring()) {
        // The order of the fields here is the file format; the loading part below reads them in
        // the same order.
        m_firstID.Write(ar);
        m_secondID.Write(ar);
        ar.WriteObject(m_pExpression);
        // Type, mark and option are narrowed to 16 bits, so larger values would not survive a
        // round trip.
        ar.WriteUInt16(static_cast<UINT>(m_nJoinType));
        ar.WriteUInt16(static_cast<UINT>(m_nQueryEdited));
        ar.WriteUInt16(static_cast<UINT>(m_nJoinOption));
        return;
    }
    if (GetArchiveMode() != ZEL_ARCHIVE_COPY_SHARED_REFS && IsFileBuildOlderThan(ar, ZEL_BUILD_CONTENTS_STORAGE)) {
        // This older form stores the tables themselves, so the ids are taken from the loaded
        // objects. A table that is missing leaves a default id.
        m_pFirstTable = ReadTypedObject<AtTable>(ar);
        m_pSecondTable = ReadTypedObject<AtTable>(ar);
        m_firstID = m_pFirstTable != nullptr ? m_pFirstTable->GetID() : MetaListID();
        m_secondID = m_pSecondTable != nullptr ? m_pSecondTable->GetID() : MetaListID();
    } else {
        m_firstID.Read(ar);
        m_secondID.Read(ar);
        // Pointers from before the load could belong to other ids; clearing them makes the getters
        // look the tables up again.
        m_pFirstTable = m_pSecondTable = nullptr;
    }
    // Frees the old condition first, because the next line assigns the member directly and would
    // otherwise leak it.
    SetExpression(nullptr);
    m_pExpression = ReadTypedOwnedObject<AtExpr>(ar);
    SHORT nValue = 0;
    ar.ReadWord(nValue);
    m_nJoinType = nValue;
    // Set before the build test so that a file without these two fields ends up with zeros and not
    // with the values held before loading.
    m_nQueryEdited = 0;
    m_nJoinOption = 0;
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_JOIN_OPTIONS)) {
        ar.ReadWord(nValue);
        m_nQueryEdited = nValue;
        m_nJoinOption = static_cast<int>(ar.ReadUInt16());
    }
}

// Returns null without a catalog, without a root, for a null id, and for an id that belongs to
// something other than a table.
AtTable* AtPath::ResolveTable(const MetaListID& id) {
    IAtCatalogMetadata* pCatalog = GetCatalogMetadataSource();
    AtRoot* pRoot = pCatalog != nullptr ? pCatalog->GetRoot(1) : nullptr;
    if (pRoot == nullptr || id.IsNull()) return nullptr;
    return dynamic_cast<AtTable*>(pRoot->FindByID(id));
}

AtTable* AtPath::GetFirstTable() {
    // Only a successful lookup is kept. A table that was not found is searched for again on the
    // next call, so it can still appear later.
    if (m_pFirstTable == nullptr) m_pFirstTable = ResolveTable(m_firstID);
    return m_pFirstTable;
}

AtTable* AtPath::GetSecondTable() {
    if (m_pSecondTable == nullptr) m_pSecondTable = ResolveTable(m_secondID);
    return m_pSecondTable;
}

// The comparison is by id, not by pointer. Null, or a table that is not part of the join, also
// yields the first table.
AtTable* AtPath::GetOtherTable(const AtTable* pTable) {
    if (pTable != nullptr && pTable->GetID() == m_firstID) return GetSecondTable();
    return GetFirstTable();
}

void AtPath::SetExpression(AtExpr* pExpression) {
    // Setting the condition already held must do nothing, or the delete below would free the
    // object that is about to be stored.
    if (pExpression == m_pExpression) return;
    delete m_pExpression;
    m_pExpression = pExpression;
}

BOOL AtPath::HasJoinExpression() const { return m_pExpression != nullptr && !m_pExpression->IsEmpty(); }

void AtPath::SetExpressionParsed(BOOL bParsed) {
    if (m_pExpression != nullptr) m_pExpression->SetParsed(bParsed ? TRUE : FALSE);
}

// The first call creates the expression; later calls put an AND in front. Adding (A.ID, B.ID, 18)
// and then (A.NO, B.NO, 21) gives the tokens A.ID 18 B.ID 26 A.NO 21 B.NO, a sequence that the
// JoinList constructor can read back.
void AtPath::AddComparison(AtColumn* pLeft, AtColumn* pRight, int nOperator) {
    if (m_pExpression == nullptr)
        m_pExpression = new AtExpr(AtExpr::KindJoin);
    else
        m_pExpression->AddToken(CreateExprTokenFromValue(kTokAnd, ExprTokenValue()));
    m_pExpression->AddToken(new AtExprAtColumnMeta(pLeft));
    if (IsComparison(nOperator)) m_pExpression->AddToken(CreateExprTokenFromValue(nOperator, ExprTokenValue()));
    m_pExpression->AddToken(new AtExprAtColumnMeta(pRight));
}

// Outer joins have a direction, so the answer depends on the side asked from: a join of type 1
// answers 1 for its first table and 2 for its second. A null table is treated like the second one.
int AtPath::GetJoinTypeFor(const AtTable* pTable) const {
    const BOOL bFirst = pTable != nullptr && pTable->GetID() == m_firstID;
    switch (m_nJoinType) {
        case AT_JOIN_OUTER_1: return bFirst ? AT_JOIN_OUTER_1 : AT_JOIN_OUTER_2;
        case AT_JOIN_OUTER_2: return bFirst ? AT_JOIN_OUTER_2 : AT_JOIN_OUTER_1;
        default: return m_nJoinType;
    }
}

// Works on the stored ids alone, so it triggers no lookup and gives an answer for joins whose
// tables were never resolved.
BOOL AtPath::ConnectsTables(const AtTable* pA, const AtTable* pB) const {
    if (pA == nullptr || pB == nullptr) return FALSE;
    return (m_firstID == pA->GetID() && m_secondID == pB->GetID()) ||
           (m_firstID == pB->GetID() && m_secondID == pA->GetID());
}

BOOL AtPath::InvolvesTable(const AtTable* pTable) const {
    return pTable != nullptr && (m_firstID == pTable->GetID() || m_secondID == pTable->GetID());
}

// The cached pointers are compared as they stand, without a lookup. Joins with equal ids therefore
// count as the same only if their caches agree too, for example both still empty.
BOOL AtPath::IsSameJoin(const AtPath* pOther) const {
    if (pOther == nullptr) return FALSE;
    const BOOL bDirect = m_pFirstTable == pOther->m_pFirstTable && m_pSecondTable == pOther->m_pSecondTable &&
                         m_firstID == pOther->m_firstID && m_secondID == pOther->m_secondID;
    const BOOL bCrosswise = m_pFirstTable == pOther->m_pSecondTable && m_pSecondTable == pOther->m_pFirstTable &&
                            m_firstID == pOther->m_secondID && m_secondID == pOther->m_firstID;
    return bDirect || bCrosswise;
}

// The emptiness test comes first because it also guards against a null m_pExpression.
BOOL AtPath::IsUsable() { return HasJoinExpression() && m_pExpression->Validate(nullptr, TRUE); }

void AtPath::GetExpressionText(CString& text) const {
    text.Empty();
    if (m_pExpression != nullptr) m_pExpression->BuildText(text, nullptr);
}

CExpr* AtPath::BuildRequestExpr() const {
    // Null means only that there is no condition; a condition that cannot be converted leaves
    // through the exception below, so callers can tell the two cases apart.
    if (!HasJoinExpression()) return nullptr;
    CExpr* pCondition = m_pExpression->BuildRequestExpr();
    if (!IsFailedConversion(pCondition)) return pCondition;
    // A join is never written without its condition: that would join every
    // row of one table with every row of the other (or drop the ON part of
    // an outer join). The statement cannot be built.
    delete pCondition;
    CString names;
    CString name;
    auto* pThis = const_cast<AtPath*>(this);  // the table lookups resolve and cache
    if (AtTable* pFirst = pThis->GetFirstTable()) pFirst->GetName(name);
    names = name;
    // Emptied so that an unresolved second table does not repeat the first table's name. With only
    // ORDERS resolved as first table the text is "ORDERS - ".
    name.Empty();
    if (AtTable* pSecond = pThis->GetSecondTable()) pSecond->GetName(name);
    names += " - " + name;
    throw CSqlGenerationError(CSqlGenerationError::nJoinCondition, names);
}

void AtPath::GetDescription(CString& text) {
    CStringList inserts;
    CString name;
    if (AtTable* pFirst = GetFirstTable()) pFirst->GetName(name);
    // Added even when the table was not found: an empty insert keeps the second name at %2 instead
    // of letting it move up to %1.
    inserts.AddTail(name);
    name.Empty();
    if (AtTable* pSecond = GetSecondTable()) pSecond->GetName(name);
    inserts.AddTail(name);
    FormatStringList(text, ZelLoadTextOr(IDS_JOIN_DESCRIPTION, "Join between %1 and %2"), inserts);
}

// ---- AtJoin ------------------------------------------------------------------

int AtJoin::GetReversedOperator(int nOperator) {
    switch (nOperator) {
        case 19: return 21;
        case 21: return 19;
        case 20: return 22;
        case 22: return 20;
        default: return nOperator;
    }
}

void AtJoin::GetOperatorText(CString& text, BOOL bReversed) const {
    const int nOperator = bReversed ? GetReversedOperator(m_nOperator) : m_nOperator;
    switch (nOperator) {
        case 18:
            text = ZelLoadTextOr(IDS_COMPARE_EQUAL, "equal to");
            break;
        case 19:
            text = ZelLoadTextOr(IDS_COMPARE_GREATER, "greater than");
            break;
        case 20:
            text = ZelLoadTextOr(IDS_COMPARE_GREATER_EQUAL, "greater than or equal to");
            break;
        case 21:
            text = ZelLoadTextOr(IDS_COMPARE_LESS, "less than");
            break;
        case 22:
            text = ZelLoadTextOr(IDS_COMPARE_LESS_EQUAL, "less than or equal to");
            break;
        case 23:
            text = ZelLoadTextOr(IDS_COMPARE_NOT_EQUAL, "not equal to");
            break;
        default: text.Empty(); break;
    }
}

// ---- JoinList ----------------------------------------------------------------

JoinList::JoinList(AtTable* pTable, AtPath* pPath) : CObList(10) {
    if (pPath == nullptr) return;
    AtExpr* pExpression = pPath->GetExpression();
    if (pExpression == nullptr || pExpression->IsEmpty()) return;
    const AtTable* pT1 = pTable;
    const AtTable* pT2 = pPath->GetOtherTable(pTable);
    // Compares pointers, not ids. The null test matters because the other table may be unresolved,
    // and a column without a table must not match it.
    auto isJoinTable = [&](const AtTable* p) { return p != nullptr && (p == pT1 || p == pT2); };

    // EXPECT_LEFT serves for both operands; whether pPendingLeft is set tells left from right. For
    // "A.ID = B.ID" the states run EXPECT_LEFT, EXPECT_OPERATOR, EXPECT_LEFT, COMPLETE, and an AND
    // then returns to EXPECT_LEFT.
    enum { EXPECT_LEFT = 0, EXPECT_OPERATOR = 1, COMPLETE = 2 } state = EXPECT_LEFT;
    AtColumn* pPendingLeft = nullptr;
    int nPendingOperator = 0;
    for (AtExprToken* pToken : pExpression->GetTokenList()) {
        const int nId = pToken->GetId();
        // Parentheses can be ignored because AND is the only connective accepted, so grouping does
        // not change the meaning. WriteTo does not put them back.
        if (nId == kTokLeftParen || nId == kTokRightParen) continue;
        if (nId == kTokColumnMeta) {
            AtColumn* pColumn = TokenColumn(pToken);
            if (state != EXPECT_LEFT || pColumn == nullptr) {
                m_bEditable = FALSE;
            } else if (pPendingLeft == nullptr) {
                pPendingLeft = pColumn;
                m_bEditable = isJoinTable(pColumn->GetTable());
                state = EXPECT_OPERATOR;
            } else {
                // Both columns may belong to the join and still be refused: "A.ID = A.NO" stays
                // within one table and is no comparison between the two.
                m_bEditable = isJoinTable(pColumn->GetTable()) && pColumn->GetTable() != pPendingLeft->GetTable();
                if (m_bEditable) {
                    AddJoin(pPendingLeft, pColumn, nPendingOperator);
                    pPendingLeft = nullptr;
                }
                state = COMPLETE;
            }
        } else if (IsComparison(nId)) {
            if (state != EXPECT_OPERATOR) {
                m_bEditable = FALSE;
            } else {
                nPendingOperator = nId;
                state = EXPECT_LEFT;
            }
        } else if (nId == kTokAnd) {
            if (state != COMPLETE)
                m_bEditable = FALSE;
            else
                state = EXPECT_LEFT;
        } else {
            m_bEditable = FALSE;
        }
        if (!m_bEditable) break;
    }
    // Catches a condition that stops halfway, such as "A.ID =" or one that ends in AND.
    if (state != COMPLETE) m_bEditable = FALSE;
}

// Deletes the comparisons still listed; the columns they point to belong to the metadata and are
// left alone.
JoinList::~JoinList() {
    while (!IsEmpty()) delete static_cast<AtJoin*>(RemoveHead());
}

// The list owns the new element. The returned pointer stays valid until the list is destroyed or
// the caller deletes the element after RemoveJoin.
AtJoin* JoinList::AddJoin(AtColumn* pLeft, AtColumn* pRight, int nOperator) {
    auto* pJoin = new AtJoin(pLeft, pRight, nOperator);
    AddTail(pJoin);
    return pJoin;
}

void JoinList::RemoveJoin(AtJoin* pJoin) {
    if (POSITION pos = Find(pJoin)) RemoveAt(pos);
}

void JoinList::WriteTo(AtPath* pPath) const {
    // A list that is not editable may hold only part of the condition, and writing it back would
    // lose the rest.
    if (!m_bEditable || pPath == nullptr) return;
    pPath->SetExpression(nullptr);
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        const auto* pJoin = static_cast<const AtJoin*>(const_cast<JoinList*>(this)->GetNext(pos));
        pPath->AddComparison(pJoin->GetLeftColumn(), pJoin->GetRightColumn(), pJoin->GetOperator());
    }
    // After an empty list no condition exists, since AddComparison creates the expression only
    // with the first comparison.
    if (pPath->GetExpression() != nullptr) pPath->SetExpressionParsed(TRUE);
}
