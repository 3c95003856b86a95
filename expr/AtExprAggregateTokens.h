// Aggregate tokens and the aggregate options distinct, rows and report.
// A token is its row and builds its aggregate node.
#pragma once

#include "AtExprStructuralTokens.h"
#include "AtExprToken.h"
#include "ExprTokenClassMacros.h"
#include "ExprTokenIds.h"

// The aggregate rows below share one builder that switches on the row's id. A new aggregate
// therefore needs both a row here and a case in BuildRequestNode; without the case it yields no
// node.
class AtExprAggregateToken : public AtExprToken {
    DECLARE_DYNAMIC(AtExprAggregateToken)
public:
    using AtExprToken::AtExprToken;
    BOOL IsAggregate() const override { return TRUE; }
    // The aggregate node of the token's id over the operands and the build
    // flags of the conversion (AtExprAggregateNodes.cpp).
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
};

// Adds only classification. Node building is inherited, so extended tokens go through the same
// switch as the plain ones.
class AtExprExtendedAggregateToken : public AtExprAggregateToken {
    DECLARE_DYNAMIC(AtExprExtendedAggregateToken)
public:
    using AtExprAggregateToken::AtExprAggregateToken;
    BOOL IsExtendedAggregate() const override { return TRUE; }
    // TRUE for n-tile, moving average and moving sum, whose call carries
    // the interval count as a second argument.
    virtual BOOL TakesIntervalArgument() const {
        // The same three ids are tested in AtExprAggregateToken::BuildRequestNode. If the two
        // lists drift apart, an interval count can be taken for a for-list or the other way round.
        return m_id == TokId::NTile || m_id == TokId::MovAvg || m_id == TokId::MovSum;
    }
};

// An option contributes a bit to the build flags instead of a node, which is why BuildRequestNode
// yields null here.
class AtExprAggrOptionToken : public AtExprToken {
    DECLARE_DYNAMIC(AtExprAggrOptionToken)
public:
    using AtExprToken::AtExprToken;
    BOOL IsAggregateOption() const override { return TRUE; }
    // Each option returns a single bit of its own, so the flags of several options can be
    // combined: distinct with rows gives 260.
    virtual WORD GetOptionFlag() const = 0;
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};

// The choice of base class decides IsExtendedAggregate: the rows from Sum to Variance use the
// plain class, those from Rank to Diff the extended one.
ZEL_EXPR_ROW_TOKEN(AtExprAggrSum, AtExprAggregateToken, TokId::Sum)
ZEL_EXPR_ROW_TOKEN(AtExprAggrMin, AtExprAggregateToken, TokId::Min)
ZEL_EXPR_ROW_TOKEN(AtExprAggrMax, AtExprAggregateToken, TokId::Max)
ZEL_EXPR_ROW_TOKEN(AtExprAggrAvg, AtExprAggregateToken, TokId::Avg)
ZEL_EXPR_ROW_TOKEN(AtExprAggrCount, AtExprAggregateToken, TokId::Count)
ZEL_EXPR_ROW_TOKEN(AtExprAggrStandardDeviation, AtExprAggregateToken, TokId::StandardDeviation)
ZEL_EXPR_ROW_TOKEN(AtExprAggrVariance, AtExprAggregateToken, TokId::Variance)
ZEL_EXPR_ROW_TOKEN(AtExprAggrRank, AtExprExtendedAggregateToken, TokId::Rank)
ZEL_EXPR_ROW_TOKEN(AtExprAggrPercentile, AtExprExtendedAggregateToken, TokId::Percentile)
ZEL_EXPR_ROW_TOKEN(AtExprAggrRSum, AtExprExtendedAggregateToken, TokId::RSum)
ZEL_EXPR_ROW_TOKEN(AtExprAggrRMin, AtExprExtendedAggregateToken, TokId::RMin)
ZEL_EXPR_ROW_TOKEN(AtExprAggrRMax, AtExprExtendedAggregateToken, TokId::RMax)
ZEL_EXPR_ROW_TOKEN(AtExprAggrRAvg, AtExprExtendedAggregateToken, TokId::RAvg)
ZEL_EXPR_ROW_TOKEN(AtExprAggrRCount, AtExprExtendedAggregateToken, TokId::RCount)
ZEL_EXPR_ROW_TOKEN(AtExprAggrPercentage, AtExprExtendedAggregateToken, TokId::Percentage)
ZEL_EXPR_ROW_TOKEN(AtExprAggrTertile, AtExprExtendedAggregateToken, TokId::Tertile)
ZEL_EXPR_ROW_TOKEN(AtExprAggrNTile, AtExprExtendedAggregateToken, TokId::NTile)
ZEL_EXPR_ROW_TOKEN(AtExprAggrMovAvg, AtExprExtendedAggregateToken, TokId::MovAvg)
ZEL_EXPR_ROW_TOKEN(AtExprAggrMovSum, AtExprExtendedAggregateToken, TokId::MovSum)
ZEL_EXPR_ROW_TOKEN(AtExprAggrDiff, AtExprExtendedAggregateToken, TokId::Diff)

class AtExprDistinct : public AtExprAggrOptionToken {
    DECLARE_SERIAL(AtExprDistinct)
public:
    // The row is fixed here, so a token made by the default constructor already has its id.
    AtExprDistinct() : AtExprAggrOptionToken(ExprTokenRowOf(TokId::Distinct)) {}
    WORD GetOptionFlag() const override { return 4; }
};

class AtExprRows : public AtExprAggrOptionToken {
    DECLARE_SERIAL(AtExprRows)
public:
    AtExprRows() : AtExprAggrOptionToken(ExprTokenRowOf(TokId::Rows)) {}
    // The node builder reads this bit for TokId::Count only; on another aggregate it changes
    // nothing.
    WORD GetOptionFlag() const override { return 256; }
};

// Has a different base from distinct and rows, so it supplies its own flag and its own null node.
class AtExprReport : public AtExprAggrBreakOptionToken {
    DECLARE_SERIAL(AtExprReport)
public:
    AtExprReport() : AtExprAggrBreakOptionToken(ExprTokenRowOf(TokId::Report)) {}
    // Takes effect only together with bit 1: 129 gives a null for-list, while 128 alone still
    // gives the star list.
    WORD GetOptionFlag() const override { return 128; }
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};
