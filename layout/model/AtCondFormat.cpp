/*
 * Decides which report style a conditional format gives a row, and keeps the format's link to its
 * condition column alive across queries, column changes and archives. Match asks IsTrueFor and
 * then looks the style up by name. The condition is found by name in the query mediator; the
 * holder in m_pHolder is a private copy of that find, which IsValidFor, RemapColumns and the
 * hand-over to another mediator rely on later.
 */
#include "layout/model/AtCondFormat.h"

#include "layout/model/ReportLayoutServices.h"
#include "layout/props/ZVStyle.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ArchiveMode.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "data/memory/TableBuffer.h"

#include <new>

IMPLEMENT_SERIAL(AtCondFormat, ZelObject, 0)

namespace {

// Number columns of typed-in SQL queries decide conditions by name.
constexpr int kNumberDataType = 2;

// Empty when the holder has no column or the column no expression, so such a holder matches only
// an empty name.
CString HolderColumnName(const IQueryCondition& holder) {
    const AtQCol* pColumn = holder.GetConditionColumn();
    const AtExpr* pExpr = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
    return pExpr != nullptr ? CString(pExpr->GetName()) : CString();
}

}  // namespace

AtCondFormat::AtCondFormat(const CString& conditionName, const CString& styleName)
    : m_conditionName(conditionName), m_styleName(styleName) {}

AtCondFormat::AtCondFormat(const AtCondFormat& other)
    : ZelObject(other), m_conditionName(other.m_conditionName), m_styleName(other.m_styleName) {}

AtCondFormat::~AtCondFormat() { Forget(); }

AtQCol* AtCondFormat::GetConditionColumn() const { return m_pHolder != nullptr ? m_pHolder->GetColumn() : nullptr; }

// Copies the column binding, never the holder's address, since the mediator may delete its own. An
// existing holder object is kept and just rebound; being passed the format's own holder changes
// nothing.
void AtCondFormat::Remember(const IQueryCondition& holder) {
    if (&holder == static_cast<const IQueryCondition*>(m_pHolder)) return;
    if (m_pHolder == nullptr)
        m_pHolder = new AtCond(holder.GetConditionColumn());
    else
        m_pHolder->SetColumn(holder.GetConditionColumn());
}

void AtCondFormat::Forget() {
    delete m_pHolder;
    m_pHolder = nullptr;
}

BOOL AtCondFormat::IsTrueFor(ReportQueryMediator& mediator, DWORD* pRow) {
    CObject* pFound = mediator.FindConditionByName(m_conditionName.GetString());
    if (const auto* pHolder = dynamic_cast<const IQueryCondition*>(pFound)) {
        // Done before the row is looked at, so even a call with a null row binds the holder.
        Remember(*pHolder);
        return pRow != nullptr && m_pHolder->IsTrue(*pRow);
    }
    if (mediator.IsTypeInQuery()) {
        QMedList columns;
        mediator.GetColumns(columns);
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            const ReportQColMediator* pColumn = columns.MediatorAt(pos);
            columns.GetNext(pos);
            if (!pColumn->IsBound() || pColumn->GetDataType() != kNumberDataType ||
                pColumn->GetName() != m_conditionName)
                continue;
            // The first number column of the name decides alone. Returning here also keeps a null
            // row from reaching the hand-over below, which is for conditions the query does not
            // have.
            if (pRow == nullptr) return FALSE;
            BOOL bNull = TRUE;
            const BYTE* pValue = pColumn->GetValuePointer(*pRow, bNull, CTableBuffer::kRead);
            return ConditionValueHolds(pColumn->GetSqlType(), pValue, bNull);
        }
    }
    // The next run of the query computes the condition. The mediator gets a
    // holder of its own (once: not when it holds one of that column's name).
    if (m_pHolder != nullptr && m_pHolder->GetColumn() != nullptr &&
        mediator.FindConditionByName(HolderColumnName(*m_pHolder).GetString()) == nullptr)
        mediator.AddCondition(new AtCond(*m_pHolder));
    return FALSE;
}

// Null means either that the condition does not hold or that no style has the name; IsTrueFor
// tells the two apart.
ZVStyle* AtCondFormat::Match(ReportQueryMediator& mediator, DWORD* pRow) {
    if (!IsTrueFor(mediator, pRow)) return nullptr;
    return GetReportLayoutServices()->FindStyle(m_styleName);
}

// A typed-in query is judged by column names alone: an extra column may have any type, an ordinary
// one must be a number, and the holders are not consulted. For other queries a remembered holder
// settles it without a search.
BOOL AtCondFormat::IsValidFor(const CObList& holders, ReportQueryMediator& mediator) {
    BOOL bResolved = FALSE;
    if (mediator.IsTypeInQuery()) {
        QMedList extra;
        mediator.GetExtraColumns(extra);
        for (POSITION pos = extra.GetHeadPosition(); pos != nullptr && !bResolved;) {
            const ReportQColMediator* pColumn = extra.MediatorAt(pos);
            extra.GetNext(pos);
            bResolved = pColumn->IsBound() && pColumn->GetName() == m_conditionName;
        }
        QMedList columns;
        mediator.GetColumns(columns);
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr && !bResolved;) {
            const ReportQColMediator* pColumn = columns.MediatorAt(pos);
            columns.GetNext(pos);
            bResolved = pColumn->IsBound() && pColumn->GetDataType() == kNumberDataType &&
                        pColumn->GetName() == m_conditionName;
        }
    } else if (m_pHolder != nullptr) {
        bResolved = TRUE;
    } else {
        for (POSITION pos = holders.GetHeadPosition(); pos != nullptr && !bResolved;) {
            const auto* pHolder = dynamic_cast<const IQueryCondition*>(holders.GetNext(pos));
            if (pHolder == nullptr || HolderColumnName(*pHolder) != m_conditionName) continue;
            // Remembering the find lets the next call succeed through the holder, even with an
            // empty list.
            Remember(*pHolder);
            bResolved = TRUE;
        }
    }
    if (!bResolved) return FALSE;
    // A hidden style's name passes without a lookup, so it need not exist as a style.
    return ZVStyle::IsHiddenStyleName(m_styleName) || GetReportLayoutServices()->FindStyle(m_styleName) != nullptr;
}

BOOL AtCondFormat::RemapColumns(ReportColumnRemap& map) {
    if (m_pHolder == nullptr) return TRUE;
    // Keys are compared by the column they stand for, not by address. With a holder on A and an
    // entry from A to B, the holder moves to B and the map gains B to B. A key with a null value
    // leaves the holder without a column but still counts as found.
    const ReportQColMediator old(m_pHolder->GetColumn());
    for (const auto& [pKey, pValue] : map) {
        if (pKey == nullptr || !pKey->Equals(old)) continue;
        AtQCol* pNewColumn = pValue != nullptr ? pValue->GetQCol() : nullptr;
        // The new column's mediator joins the map as its own key and value,
        // so that later lookups of the new column find it; the caller frees
        // the map's mediators. Without memory only that entry is left out.
        if (auto* pMediator = new (std::nothrow) ReportQColMediator(pNewColumn)) {
            // A refused insertion leaves the new mediator with no owner, so it is deleted here.
            if (!map.emplace(pMediator, pMediator).second) delete pMediator;
        }
        m_pHolder->SetColumn(pNewColumn);
        return TRUE;
    }
    Forget();
    return FALSE;
}

CObject* AtCondFormat::CopyFormat() const { return new (std::nothrow) AtCondFormat(*this); }

void AtCondFormat::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    // Writing and reading must run in the same mode, or the holder record would be missed or read
    // where there is none. In other modes a read keeps the holder remembered so far.
    const bool bWithHolder = GetArchiveMode() == ZEL_ARCHIVE_TRANSFER;
    if (ar.IsStoring()) {
        ar.WriteString(m_conditionName);
        ar.WriteString(m_styleName);
        if (bWithHolder) ar.WriteObject(m_pHolder);
        return;
    }
    CString conditionName;
    CString styleName;
    ar.ReadString(conditionName);
    ar.ReadString(styleName);
    if (bWithHolder) {
        // Owned: a holder record named twice in a stream is refused.
        AtCond* pHolder = ReadTypedOwnedObject<AtCond>(ar);
        // Must come before Forget, which sets the pointer to null.
        ar.ForgetObject(m_pHolder);
        Forget();
        m_pHolder = pHolder;
    }
    m_conditionName = conditionName;
    m_styleName = styleName;
}
