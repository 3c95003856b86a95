// The wizard's query-column trees without windows: which of a query's
// columns show, where, under which text, with which picture, tips and bold
// state, filled into a tree's book (controls/model/TreeItemBook.h) as the
// wizard's pages fill their trees.
//
// A tree shows columns as QueryTreeColumn describes them: the report
// query's own columns (DescribeQueryColumn) and the catalog items the wizard
// chose, each bound to a placeholder or a plain column of its own
// (DescribeChosenItem); the wizard makes the columns of the chosen items
// only when it builds the report.
//
// The fill (FillQueryColumnTree), in two passes over the columns in order:
//   1. at the top: the placeholders, the columns of a database name that
//      take several items, and the calculations over a placeholder
//      (collapsed unless the tree had them expanded);
//   2. the plain columns: a column bound to a placeholder under it (when
//      the placeholder shows), every other one at the top (expanded unless
//      the tree had it collapsed, or collapsed when it is a calculation);
//      an associated column of a group level reads "name [for Group]".
// Then the required placeholders that nothing is bound to show in bold
// (MarkUnboundPlaceholders), and the expand states the user left are
// restored. Pictures: kQueryTreePlaceholderImage, kQueryTreeOwnCalculationImage
// and kQueryTreeColumnImage of the trees' image list.
#pragma once

#include <string>
#include <vector>

#include "controls/model/TreeItemBook.h"

class AtExpr;
class AtQCol;
class AtQuery;
class CObject;

// Images of the trees' list.
constexpr int kQueryTreeColumnImage = 6;
constexpr int kQueryTreePlaceholderImage = 10;
constexpr int kQueryTreeOwnCalculationImage = 33;

struct QueryTreeColumn {
    CObject* pObject = nullptr;       // what the tree item stands for (not owned)
    CObject* pPlaceholder = nullptr;  // a bound column's placeholder (not owned)
    std::string name;
    bool bPlaceholder = false;
    bool bOptional = false;
    bool bMultiple = false;
    bool bDatabaseName = false;        // an item of the catalog bound in
    bool bExpression = false;
    bool bRefersToPlaceholder = false;
    bool bCalculation = false;         // an expression of kind 5 with a token at least
    bool bOwnAssociate = false;        // the column is its own associated column
    int nDataType = 0;                 // 2 number, 3 text, 4 date, 5 time, 6 date-time, 7 interval, 8 blob, 0 any
    int nAssociationMode = 0;
    int nLevel = 0;
    // The names of the other columns its expression depends on (a
    // calculation's), in column order.
    std::vector<std::string> usedColumns;
    // The name of the first other grouped column of its level byte (for an
    // associated column, else empty).
    std::string groupName;
};

// A column of the query as the tree shows it (its uses and its group among
// the query's columns).
QueryTreeColumn DescribeQueryColumn(AtQCol& column, AtQuery& query);
// A catalog item the wizard chose: bound to the placeholder (null: a plain
// column of its own).
QueryTreeColumn DescribeChosenItem(AtExpr& item, AtQCol* pBoundTo);
// Every column of the query, in order (a list of columns in place of the
// query's own when given).
std::vector<QueryTreeColumn> DescribeQueryColumns(AtQuery& query, const std::vector<AtQCol*>& columns = {});

struct QueryColumnLook {
    int nImage = kQueryTreeColumnImage;
    std::string imageTip;
    std::string labelTip;
};
QueryColumnLook GetColumnLook(const QueryTreeColumn& column);

// The text of a column in the tree: its name, and " [for " group "]" for an
// associated column of a group level whose name does not hold the group's.
std::string QueryTreeText(const QueryTreeColumn& column);

// The first item, depth first, that stands for the object.
TreeItem FindItemByObject(const TreeItemBook& book, const void* pObject);

// Rebuilds the book from the columns (the expand states of its last fill
// kept); 1 when a required placeholder shows without a bound column (the
// wizard keeps Finish disabled), else 0.
int FillQueryColumnTree(TreeItemBook& book, const std::vector<QueryTreeColumn>& columns);
// Sets each shown required placeholder without bound columns in bold (and
// clears the others); 1 when one was set.
int MarkUnboundPlaceholders(TreeItemBook& book, const std::vector<QueryTreeColumn>& columns);
// The objects of the selected items in display order, a selected item with
// children giving its children's objects in its place.
std::vector<CObject*> GetSelectedColumns(const TreeItemBook& book);
