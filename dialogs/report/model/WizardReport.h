// The report the wizard makes from its choices, without windows: the chosen
// catalog items become columns of the report's query (the grouped ones
// grouped, outermost first), and each new column gets a column frame in the
// report's insert target (normally its data frame), inserted in runs of
// equal number format, percentages with "0.00%".
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class AtCatList;
class AtExpr;
class AtQCol;
class AtQuery;
class AtRepObj;

struct WizardReportChoices {
    enum Kind { List = 0, Crosstab = 1 };
    int nKind = List;
    // The catalog items, in column order (borrowed from the catalog).
    std::vector<AtExpr*> items;
    // Indexes into items of the grouped columns, outermost group first.
    std::vector<std::size_t> grouped;
    // A crosstab's edges, as indexes into items: the row headings, the
    // column headings (outermost first) and the summed cells. Each item
    // sits on exactly one of them.
    std::vector<std::size_t> rows;
    std::vector<std::size_t> columns;
    std::vector<std::size_t> cells;
    // The crosstab's two summary options: a summary of each row over the
    // column edge (the row edge's totals) and of each column over the row
    // edge.
    bool bRowSummary = true;
    bool bColumnSummary = true;
    // A list's number columns that are not grouped get their sums: in each
    // group's footer over the group, and in the list's footer over the
    // report (see WizardSumTargets).
    bool bSumNumbers = false;
    // The detail filter the query gets (owned here; null: the query's own
    // stays).
    std::shared_ptr<AtExpr> pFilter;
    // A template's placeholders bound to items (indexes into items): the
    // first item of a placeholder takes its place in the query and the
    // layout; further items of a placeholder of several columns follow it
    // as new columns. An item bound here is no plain column.
    struct Binding {
        AtQCol* pPlaceholder = nullptr;  // the report query's
        std::size_t nItem = 0;
    };
    std::vector<Binding> bindings;
};

// The choices the wizard can build: at least one item, no missing item, and
// every group index naming an item once; a crosstab has no list grouping, at
// least one row, one column and one cell, and every item on exactly one
// edge. FALSE with the reason otherwise.
bool CheckWizardChoices(const WizardReportChoices& choices, std::string& why);

// Adds the items to the query as detail columns, in order, and groups the
// chosen ones; added receives the new columns in item order. FALSE with
// the reason, the query untouched, when the choices do not check or an
// item does not parse.
bool AddWizardColumns(AtQuery& query, const WizardReportChoices& choices, std::vector<AtQCol*>& added,
                      std::string& why);

// One column frame per added column in the report's insert target (its
// data frame when it names none). FALSE with the reason when the report
// has neither.
bool LayOutWizardColumns(AtRepObj& report, const std::vector<AtQCol*>& added, std::string& why);

// Both steps on the report's own query; the placeholder columns a template
// left in it (and their frames) go, replaced by the chosen columns. A
// crosstab over a query that is one already starts again from its inner
// query without the columns it had (the edges chose them anew). For a
// crosstab the new columns, and the placeholders filled on its edges, are
// then pivoted: the report's query becomes a crosstab over them (the rows
// grouped, the cells summed, number cells as sums and others as counts) and
// its frame shows the crosstab's columns.
bool BuildWizardReport(AtRepObj& report, const WizardReportChoices& choices, std::vector<AtQCol*>& added,
                       std::string& why);

// The objects of a list report that the number summary sums: each column
// object of the data frame (a list) whose only column is a number of no
// group level. Empty unless the choices ask for it on a list.
std::vector<AtRepObj*> WizardSumTargets(AtRepObj& report, const WizardReportChoices& choices);

// The items of a template's placeholders may bind: a required placeholder
// (one that is not optional) needs an item before Finish.
bool IsRequiredPlaceholder(const AtQCol& column);
// The item may bind to the placeholder: the placeholder takes any type
// (0) or the item's.
bool PlaceholderTakes(const AtQCol& placeholder, const AtExpr& item);
// The query's placeholder columns, in column order.
std::vector<AtQCol*> PlaceholderColumns(AtQuery& query);

// The item of the catalog a column computes from: the first catalog value
// its expression refers to (a plain column's own, the summed one of a
// crosstab's cell), found in the catalog by its identity or else its path.
// Null when there is none.
AtExpr* CatalogItemOfColumn(const AtQCol& column, AtCatList& catalog);
// A crosstab's rows, columns and cells (edges[0], [1], [2]) as those items:
// each row and column item, and the column each cell sums, in order; then
// the item of every other column of its inner query whose item is on no
// edge yet joins the cells. A column of no item is left out. FALSE when
// the query is no crosstab.
bool CrosstabEdgeItems(AtQuery& query, AtCatList& catalog, std::array<std::vector<AtExpr*>, 3>& edges);

// How far an existing crosstab holds what one of the wizard's summary
// options makes: for every cell, for some of them, or for none.
enum class WizardSummaryState { Unchecked = 0, Checked = 1, Mixed = 2 };
struct WizardSummaryStates {
    // bRowSummary: each row totalled over the column edge (the cell's
    // total across the whole column edge and its subtotals at the column
    // edge's levels).
    WizardSummaryState row = WizardSummaryState::Checked;
    // bColumnSummary: each column summed over the row edge (the crosstab's
    // summary columns of the cell at the row groups' levels and its grand
    // total).
    WizardSummaryState column = WizardSummaryState::Checked;
};
// The two options as the crosstab holds them, over the edges the wizard
// took from it (nRows and nColumns: how many items each of the row and the
// column edge got). An option whose edge got none is unchecked. FALSE when
// the query is no crosstab.
bool CrosstabSummaryStates(AtQuery& query, std::size_t nRows, std::size_t nColumns, WizardSummaryStates& states);
// What an option's box hands to the build: a box left mixed keeps the
// summaries on (the cells that had them keep them, the others get them).
inline bool SummaryOptionOf(WizardSummaryState state) { return state != WizardSummaryState::Unchecked; }
