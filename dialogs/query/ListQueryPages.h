// The pages of the query dialog's sheet over structured meta-queries: the
// Data page of a list query (catalog items added, calculations, columns
// removed and reordered, the conversion into a crosstab), the Sort page
// (directions and the order of the sorted columns), the Group page, the
// Filter page (the detail and summary filters, and a crosstab's own two,
// in the expression editor, each switched off without losing it) and the
// Profile page (the SQL the edit sends, a run with its row count and the
// values of each column). Each edits the meta-query at once.
//
// The Filter page is also what other dialogs use to edit a meta-query's
// filters (MakeFilterPage on their own window).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "wintypes.h"
#include "dialogs/query/QuerySheetPage.h"

class AtCatList;
class AtExpr;
class AtQuery;
class AtValue;
struct ExpressionEditorSetup;
class IWxModalRunner;
class MetaQuery;
class StructuredMetaQuery;
class wxWindow;

namespace querydlg {

class QueryEditModel;

// An expression editor's setup over the meta-query's columns (the items a
// calculation of the query may use), for the pages that make calculations.
ExpressionEditorSetup MetaQueryEditorSetup(MetaQuery& metaQuery, AtCatList* pCatalogRoot, bool bHasReport);

struct DataPageSetup {
    AtCatList* pCatalogRoot = nullptr;
    bool bHasReport = false;                 // prompts may be inserted
    bool bListFrame = false;                 // the report shows a list: the list may become a crosstab
    std::function<void(bool)> enableOk;      // the sheet's OK button
    std::function<void()> convertToCrosstab; // the sheet converts the list
    // The summary dialog over a value: the summary the user chose, null
    // when cancelled (the dialog belongs to a layer above this one).
    std::function<std::unique_ptr<AtExpr>(wxWindow&, AtValue&)> summarize;
};
QuerySheetPage* MakeDataPage(wxWindow* pParent, IWxModalRunner& runner, QueryEditModel& model, const DataPageSetup& setup);

QuerySheetPage* MakeSortPage(wxWindow* pParent, StructuredMetaQuery& metaQuery);
QuerySheetPage* MakeGroupPage(wxWindow* pParent, MetaQuery& metaQuery);

struct FilterPageSetup {
    AtCatList* pCatalogRoot = nullptr;
    bool bHasReport = false;                 // prompts may be inserted
    // The query holds placeholders or calculated placeholders: a crosstab
    // is not built here for its own filters.
    bool bTemplateColumns = false;
};
QuerySheetPage* MakeFilterPage(wxWindow* pParent, IWxModalRunner& runner, StructuredMetaQuery& metaQuery,
                               const FilterPageSetup& setup);

struct ProfilePageSetup {
    bool bPlaceholders = false;  // a template's query: nothing to build or show yet
    // The sheet turns the list query into typed-in SQL in the mode
    // (SqlConversion); null: the query is not converted from this page.
    std::function<void(WORD)> convertToSql;
    // The whole value of a column in the shown row (null: no detail).
    std::function<void(wxWindow&, const std::string& name, const std::string& value)> showDetail;
    // A crosstab whose edges changed is built on the way in through this
    // (the sheet's build with its progress); null when it was cancelled.
    // Without it the crosstab is built at once.
    std::function<AtQuery*(MetaQuery&)> buildCrosstab;
    // Whether the open catalog takes reports made now (a new report's
    // catalog stamp): the Columns view then has the database describe the
    // query's statement before it lists the columns. Null: the columns are
    // listed as the query holds them.
    std::function<bool()> describeColumns;
};
QuerySheetPage* MakeProfilePage(wxWindow* pParent, MetaQuery& metaQuery, const ProfilePageSetup& setup = {});

}  // namespace querydlg
