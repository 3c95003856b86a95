// The base of the transformers that nest a select (vertical nesting): the
// select becomes a derived table in the FROM list of a new select placed
// above it, the inner select keeps computing what it can, and part of the
// work moves up into the outer select, written over the inner select's
// result names.
//
// One nesting step: the outer select lists the inner names c1, c2 ... (each
// outer column has the inner column's name node as both expression and
// name), reads one derived table D<n> over the former select, takes over
// its ORDER BY (keyed by the inner names) and its DISTINCT; the inner
// select keeps its expressions under the same names, its tables and its
// filters. Subclasses then lift chosen columns: their computation leaves
// the inner select and is written in the outer one over the inner names.
#pragma once

#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "CRqtTransformer.h"

class CVerticalTransformer : public CRqtTransformer {
    DECLARE_DYNAMIC(CVerticalTransformer)
public:
    CVerticalTransformer(CRqtTransformationController* pController, WORD nPriority)
        : CRqtTransformer(pController, nPriority) {}

    // Every sort key of the order-by list becomes the name node of the
    // select's column whose expression is equivalent to it (shared); a key
    // without such a column is left as it is.
    static void RepointSortKeys(CRqtSpecOrderBy& orderBy, const CRqtSpecSelect& select);
    // The inner select's order-by list moves to the outer select.
    static void MoveOrderByUp(CRqtSpecSelect& inner, CRqtSpecSelect& outer);
    // Moves the computation of the inner column into the outer columns that
    // refer to it; answers whether one did.
    BOOL LiftColumn(CDerivedColumn* pColumn, CRqtSpecProject& inner, CRqtSpecProject& outer);
    // An expression that refers only to name columns of the projection,
    // adding columns to it as needed (nodes are shared, not copied).
    CExpr* RewriteOverProjection(CRqtSpecProject* pProjection, CExpr* pExpression, BOOL bMatchWhole);
    // Adds an expression written over the projection's own names (the names
    // are replaced by copies of what they compute); answers the column.
    static CDerivedColumn* PushDownExpression(CRqtSpecProject& projection, CExpr* pExpression);
    // In place: every name of the projection inside the expression becomes
    // a copy of that column's expression.
    static void InlineCorrelations(CRqtSpecProject& projection, CExpr* pExpression);
    // A name of the projection occurs inside the expression's operands and
    // that column's expression holds an aggregate.
    static BOOL RefersToAggregateColumn(const CExpr* pExpression, const CRqtSpecProject& projection);

    // The whole nesting step over the select: a new outer select with the
    // select's DISTINCT, its names as columns, the ORDER BY moved up, one
    // derived table over the select; the select loses its DISTINCT and the
    // outer select takes its place in its holders. Answers the outer select.
    CRqtSpecSelect* NestUnderNewSelect(CRqtSpecSelect& select);

protected:
    // Only the nested-aggregate transformer sets it: it then matches whole
    // expressions before it descends into them.
    void SetWholeExpressionMatching(BOOL b) { m_bWholeExpressionMatching = b ? TRUE : FALSE; }
    BOOL IsWholeExpressionMatching() const { return m_bWholeExpressionMatching; }

private:
    BOOL m_bWholeExpressionMatching = FALSE;
};

// The name node of the column; null for none.
CExpr* NameOf(const CDerivedColumn* pColumn);
// A new projection in slot 0 of the outer select with one column per
// column of the inner projection (the inner name as expression and name).
void ProjectNamesOf(CRqtSpecSelect& outer, const CRqtSpecSelect& inner);
