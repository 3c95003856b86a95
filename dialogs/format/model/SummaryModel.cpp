/*
 * Builds aggregate expressions from a set of query values. Choose records the kind and, for a
 * single value, proposes a name; Build then pairs a new token with a clone of each suitable value
 * and keeps the expressions in m_results. Build does nothing useful until Choose has run, and
 * returns false. IsKindEnabled judges the selection as a whole, so Build has to test each value
 * again.
 */
#include "dialogs/format/model/SummaryModel.h"

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtValue.h"
#include "ExprTypes.h"

#include "CString.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>

namespace fmtdlg {

namespace {

// The query values' data types.
constexpr int kNumberType = 2;
constexpr int kIntervalType = 7;
constexpr int kLargeObjectType = 8;

// The caller owns the returned token; Build wraps it in a unique_ptr at once, so a skipped value
// frees it.
AtExprToken* NewToken(SummaryKind kind) {
    switch (kind) {
    case SummaryKind::Sum: return new AtExprAggrSum;
    case SummaryKind::Min: return new AtExprAggrMin;
    case SummaryKind::Max: return new AtExprAggrMax;
    case SummaryKind::Avg: return new AtExprAggrAvg;
    case SummaryKind::Count: return new AtExprAggrCount;
    case SummaryKind::Percentage: return new AtExprAggrPercentage;
    }
    return nullptr;
}

UINT NameId(SummaryKind kind) {
    switch (kind) {
    case SummaryKind::Sum: return IDS_AGGREGATE_NAME_SUM;
    case SummaryKind::Min: return IDS_AGGREGATE_NAME_MIN;
    case SummaryKind::Max: return IDS_AGGREGATE_NAME_MAX;
    case SummaryKind::Avg: return IDS_AGGREGATE_NAME_AVG;
    case SummaryKind::Count: return IDS_AGGREGATE_NAME_COUNT;
    case SummaryKind::Percentage: return IDS_AGGREGATE_NAME_PERCENTAGE;
    }
    return IDS_AGGREGATE_NAME_SUM;
}

CString Formatted(UINT nId, const CString& insert) {
    CString text;
    AfxFormatString1(text, nId, insert);
    return text;
}

}  // namespace

CString SummaryName(SummaryKind kind, const CString& valueName) { return Formatted(NameId(kind), valueName); }

SummaryModel::SummaryModel(std::vector<AtValue*> values) : m_values(std::move(values)) {
    // The name is set only for a single value; with several, Build derives each result's name from
    // its own value.
    if (IsSingle()) name = m_values.front()->GetName();
}

SummaryModel::~SummaryModel() = default;

CString SummaryModel::Caption() const {
    return IsSingle() ? Formatted(IDS_SUMMARY_CAPTION, m_values.front()->GetName()) : CString(ZelGetString(IDS_SUMMARY_TITLE));
}

bool SummaryModel::IsKindEnabled(SummaryKind kind) const {
    // One matching value is enough to enable a kind. With no values each test is false, which
    // leaves only Count enabled.
    auto any = [&](auto pred) {
        return std::any_of(m_values.begin(), m_values.end(), [&](const AtValue* p) { return pred(p->GetDataType()); });
    };
    const bool bNumeric = any([](int t) { return t == kNumberType || t == kIntervalType; });
    switch (kind) {
    case SummaryKind::Sum:
    case SummaryKind::Avg: return bNumeric;
    // Intervals alone pass bNumeric but fail the second test, so they offer Sum and Avg without
    // Percentage; a number beside an interval enables all three.
    case SummaryKind::Percentage: return bNumeric && any([](int t) { return t != kIntervalType; });
    case SummaryKind::Min:
    case SummaryKind::Max: return any([](int t) { return t != kLargeObjectType; });
    case SummaryKind::Count: return true;
    }
    return false;
}

void SummaryModel::Choose(SummaryKind kind) {
    m_kind = kind;
    m_bChosen = true;
    // This overwrites whatever the name holds, so a caller's own text must be set after the choice
    // and before Build.
    if (IsSingle()) name = SummaryName(kind, m_values.front()->GetName());
}

bool SummaryModel::Build() {
    // The pointer refers to a token handed to an expression in m_results, so it is reset before
    // those expressions are cleared.
    m_pLastToken = nullptr;
    if (!m_bChosen) return false;
    m_results.clear();
    for (AtValue* pValue : m_values) {
        std::unique_ptr<AtExprToken> pToken(NewToken(m_kind));
        // A type outside the token's argument mask skips just this value; the others still get
        // their expressions.
        if (!IsTypeInMask(pValue->GetDataType(), pToken->GetArgType(0))) continue;
        AtValue* pCopy = pValue->Clone();
        if (pCopy == nullptr) continue;
        // The raw pointer is taken first because release() empties the unique_ptr as the token
        // passes to the expression.
        AtExprToken* pKept = pToken.get();
        auto pExpr = std::make_unique<AtExpr>(pToken.release(), pCopy);
        pExpr->SetName(IsSingle() ? name : SummaryName(m_kind, pValue->GetName()));
        m_pLastToken = pKept;
        m_results.push_back(std::move(pExpr));
    }
    // True says that a kind was chosen; m_results can still be empty if every value was skipped.
    return true;
}

}  // namespace fmtdlg
