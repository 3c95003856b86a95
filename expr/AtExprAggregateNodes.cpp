// The aggregate nodes that aggregate tokens build from the operands and the
// build flags of the conversion: bit 1 a for clause follows (the for-list
// is the next operand, or none with bit 128, for report); without it the
// for-list is a star list resolved later; bit 4 distinct; bit 8 prefilter;
// bit 256 count of rows (no argument).
#include "AtExprAggregateTokens.h"

#include "CExprAggr.h"
#include "CollArrays.h"

namespace {

// These values must match what the option tokens return from GetOptionFlag: 4 for distinct, 256
// for rows, 128 for report. Changing one side alone makes the builder miss or misread the option.
constexpr WORD kForClause = 1;
constexpr WORD kDistinct = 4;
constexpr WORD kPrefilter = 8;
constexpr WORD kForReport = 128;
constexpr WORD kRows = 256;

// Plain and running aggregates share a node class and differ only in the running argument: Sum and
// RSum both build CExprAggrSum. Comparing the masks with 0 gives Init a 0 or 1, not the raw bit 4
// or 8.
template <class T>
CExpr* Running(CExpr* expression, CExpr* forList, BOOL running, WORD flags) {
    auto* node = new T;
    node->Init(expression, forList, nullptr, running, (flags & kDistinct) != 0, (flags & kPrefilter) != 0, nullptr,
               FALSE);
    return node;
}

template <class T>
CExpr* Plain(CExpr* expression, CExpr* forList, WORD flags) {
    auto* node = new T;
    node->Init(expression, forList, nullptr, (flags & kDistinct) != 0, (flags & kPrefilter) != 0);
    return node;
}

template <class T>
CExpr* WithInterval(CExpr* expression, CExpr* interval, CExpr* forList, WORD flags) {
    auto* node = new T;
    node->Init(expression, interval, forList, nullptr, (flags & kDistinct) != 0, (flags & kPrefilter) != 0);
    return node;
}

}  // namespace

CExpr* AtExprAggregateToken::BuildRequestNode(CObArray& operands, WORD flags) {
    INT_PTR next = 0;
    // Hands out the operands in array order: expression, interval, for-list. The calls below must
    // keep that order. Once the operands run out it yields null. The cast is unchecked, so the
    // array may hold nothing but CExpr nodes.
    auto take = [&]() -> CExpr* { return next < operands.GetSize() ? static_cast<CExpr*>(operands.GetAt(next++)) : nullptr; };
    // A count of rows has no expression among its operands, so none may be taken: with flags 257
    // (256 + 1) the first operand is already the for-list. The bit counts for Count alone; RCount
    // still takes an expression.
    CExpr* expression = (m_id == TokId::Count && (flags & kRows) != 0) ? nullptr : take();
    const bool interval = m_id == TokId::NTile || m_id == TokId::MovAvg || m_id == TokId::MovSum;
    CExpr* intervalNode = interval ? take() : nullptr;
    CExprHolder forList;
    if ((flags & kForClause) != 0) {
        // With flags 129 (128 + 1) no operand is taken and the node gets a null for-list. Bit 128
        // without bit 1 has no effect, as the else branch then makes the star list.
        if ((flags & kForReport) == 0) forList.Reset(take());
    } else {
        forList.Reset(new CExprColListStar);
    }
    CExpr* f = forList.Release();
    switch (m_id) {
        case TokId::Sum: return Running<CExprAggrSum>(expression, f, FALSE, flags);
        case TokId::Min: return Running<CExprAggrMin>(expression, f, FALSE, flags);
        case TokId::Max: return Running<CExprAggrMax>(expression, f, FALSE, flags);
        case TokId::Avg: return Running<CExprAggrAvg>(expression, f, FALSE, flags);
        case TokId::Count: return Running<CExprAggrCount>(expression, f, FALSE, flags);
        case TokId::RSum: return Running<CExprAggrSum>(expression, f, TRUE, flags);
        case TokId::RMin: return Running<CExprAggrMin>(expression, f, TRUE, flags);
        case TokId::RMax: return Running<CExprAggrMax>(expression, f, TRUE, flags);
        case TokId::RAvg: return Running<CExprAggrAvg>(expression, f, TRUE, flags);
        case TokId::RCount: return Running<CExprAggrCount>(expression, f, TRUE, flags);
        case TokId::Rank: return Plain<CExprAggrRank>(expression, f, flags);
        case TokId::Percentile: return Plain<CExprAggrPerc>(expression, f, flags);
        case TokId::Percentage: return Plain<CExprAggrPercentage>(expression, f, flags);
        case TokId::StandardDeviation: return Plain<CExprAggrStdDev>(expression, f, flags);
        case TokId::Tertile: return Plain<CExprAggrTertile>(expression, f, flags);
        case TokId::Variance: return Plain<CExprAggrVariance>(expression, f, flags);
        case TokId::Diff: {
            auto* node = new CExprAggrDiff;
            node->Init(expression, f, nullptr, (flags & kDistinct) != 0, (flags & kPrefilter) != 0);
            return node;
        }
        // The ids built with an interval must be the ones tested for interval above. One missing
        // there would get a null interval, and its count would be taken as the for-list.
        case TokId::NTile: return WithInterval<CExprAggrNTile>(expression, intervalNode, f, flags);
        case TokId::MovAvg: return WithInterval<CExprAggrMovAvg>(expression, intervalNode, f, flags);
        case TokId::MovSum: return WithInterval<CExprAggrMovSum>(expression, intervalNode, f, flags);
        default: {
            // No node: the star list made here goes again; the operands stay
            // with the caller.
            CExprHolder unused(f != nullptr && f->HasNoParents() && (flags & kForClause) == 0 ? f : nullptr);
            return nullptr;
        }
    }
}
