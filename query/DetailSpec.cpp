/*
 * Holds the settings of one cell column, stores and loads them, and tells whether a changed
 * specification can be taken over in place. The constructor, the setters and Serialize fill the
 * same fields, and AbsorbChanges compares them with a newer specification. SetAggregateFrom and
 * CreateAggregateToken are the two directions between an expression token and the stored aggregate
 * kind, so a kind added to one needs its counterpart in the other.
 */
#include "DetailSpec.h"

#include "AtExprAggregateTokens.h"
#include "AtQCol.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "StoredFormItems.h"

IMPLEMENT_SERIAL(DetailSpec, ZelObject, 0)

DetailSpec::DetailSpec(AtQCol* pColumn, const std::vector<BYTE>& levels, int nTotalFunction, int nAggregateKind,
                       BOOL bRowOverall, BOOL bColumnOverall, AtQCol* pSecondColumn, int nOptionWord)
    : m_pColumn(pColumn),
      m_pSecondColumn(pSecondColumn),
      m_nOptionWord(nOptionWord),
      m_nTotalFunction(nTotalFunction),
      m_nAggregateKind(nAggregateKind),
      m_levels(levels),
      m_bRowOverall(bRowOverall),
      m_bColumnOverall(bColumnOverall) {}

BOOL DetailSpec::GetLevelFlag(int nIndex) const {
    // A negative index answers FALSE, just like one past the end.
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_levels.size() && m_levels[static_cast<size_t>(nIndex)] != 0;
}

void DetailSpec::SetLevelFlag(int nIndex, BOOL bFlag) {
    if (nIndex < 0) return;
    // Growing fills the gap with 0: setting index 3 in an array of one flag gives four flags, with
    // 1 and 2 clear. Clearing a flag past the end grows the array too, and AbsorbChanges treats a
    // different length as a reason for a new run.
    if (static_cast<size_t>(nIndex) >= m_levels.size()) m_levels.resize(static_cast<size_t>(nIndex) + 1, 0);
    m_levels[static_cast<size_t>(nIndex)] = bFlag ? 1 : 0;
}

void DetailSpec::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ArchiveWriteObject(ar, m_pColumn);
        ArchiveWriteObject(ar, m_pSecondColumn);
    } else {
        m_pColumn = ReadTypedObject<AtQCol>(ar);
        m_pSecondColumn = ReadTypedObject<AtQCol>(ar);
    }
    // From here one call per field serves both directions, so the order of these calls is the
    // stored format; moving one makes existing data unreadable.
    StoredForm::Word(ar, m_nOptionWord);
    StoredForm::Word(ar, m_nTotalFunction);
    StoredForm::Word(ar, m_nAggregateKind);
    if (ar.IsStoring()) {
        ar.WriteDWord(static_cast<DWORD>(m_levels.size()));
        for (BYTE flag : m_levels) ar.WriteUInt16(flag);
    } else {
        const DWORD dwCount = ar.ReadDWord();
        // One flag at a time: a damaged count ends at the end of the file
        // instead of asking for its memory up front.
        m_levels.clear();
        // Only the low byte of each word is kept, the counterpart of widening a byte flag to 16
        // bits when storing.
        for (DWORD i = 0; i < dwCount; ++i) m_levels.push_back(static_cast<BYTE>(ar.ReadWord() & 0xFF));
    }
    // The locals bring any nonzero BOOL to 1 before it is stored; when loading, the values read
    // replace them and go back to the members.
    int nRowOverall = m_bRowOverall ? 1 : 0;
    int nColumnOverall = m_bColumnOverall ? 1 : 0;
    StoredForm::U16(ar, nRowOverall);
    StoredForm::U16(ar, nColumnOverall);
    m_bRowOverall = nRowOverall;
    m_bColumnOverall = nColumnOverall;
}

BOOL DetailSpec::AbsorbChanges(const DetailSpec& newer, const CObList& rowItems) {
    if (m_pColumn != newer.m_pColumn || m_pSecondColumn != newer.m_pSecondColumn ||
        m_nOptionWord != newer.m_nOptionWord || m_nTotalFunction != newer.m_nTotalFunction ||
        m_levels.size() != newer.m_levels.size() || m_nAggregateKind != newer.m_nAggregateKind ||
        m_bRowOverall != newer.m_bRowOverall)
        return TRUE;
    for (size_t i = 0; i < m_levels.size(); ++i) {
        if (m_levels[i] == newer.m_levels[i]) continue;
        // A summary at a row level changes the rows themselves.
        for (POSITION pos = rowItems.GetHeadPosition(); pos != nullptr;) {
            // Flag index i stands for level i + 1, so a change at index 1 matters when some row
            // item has level 2.
            if (static_cast<const AtQCol*>(rowItems.GetNext(pos))->GetLevel() == static_cast<int>(i) + 1) return TRUE;
        }
        m_levels[i] = newer.m_levels[i];
    }
    // The column overall is missing from the comparison above because a change in it alone never
    // asks for a new run.
    m_bColumnOverall = newer.m_bColumnOverall;
    return FALSE;
}

// IsKindOf also accepts classes derived from the one named, and the first match wins. A null token
// sets None, replacing the default of Sum.
void DetailSpec::SetAggregateFrom(const AtExprToken* pToken) {
    if (pToken == nullptr) m_nAggregateKind = XtabAggregate::None;
    else if (pToken->IsKindOf(RUNTIME_CLASS(AtExprAggrSum))) m_nAggregateKind = XtabAggregate::Sum;
    else if (pToken->IsKindOf(RUNTIME_CLASS(AtExprAggrCount))) m_nAggregateKind = XtabAggregate::Count;
    else if (pToken->IsKindOf(RUNTIME_CLASS(AtExprAggrMax))) m_nAggregateKind = XtabAggregate::Maximum;
    else if (pToken->IsKindOf(RUNTIME_CLASS(AtExprAggrMin))) m_nAggregateKind = XtabAggregate::Minimum;
    else if (pToken->IsKindOf(RUNTIME_CLASS(AtExprAggrAvg))) m_nAggregateKind = XtabAggregate::Average;
    else if (pToken->IsKindOf(RUNTIME_CLASS(AtExprAggrPercentage))) m_nAggregateKind = XtabAggregate::Percentage;
    else m_nAggregateKind = XtabAggregate::None;
}

// The token is newly allocated and not remembered here, so it passes to the caller.
AtExprToken* DetailSpec::CreateAggregateToken() const {
    switch (m_nAggregateKind) {
        case XtabAggregate::Sum: return new AtExprAggrSum;
        case XtabAggregate::Count: return new AtExprAggrCount;
        case XtabAggregate::Minimum: return new AtExprAggrMin;
        case XtabAggregate::Maximum: return new AtExprAggrMax;
        case XtabAggregate::Average: return new AtExprAggrAvg;
        case XtabAggregate::Percentage: return new AtExprAggrPercentage;
        default: return nullptr;
    }
}
