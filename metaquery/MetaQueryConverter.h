// Changing the kind of the query the query property sheet edits: a list
// query becomes a crosstab, a crosstab a list query again, or a list query
// a typed-in SQL query. Each conversion writes the sheet's meta-query back
// into its working query, turns that query into one of the new kind and
// answers a new meta-query of that kind, whose replacement query is the
// converted one. The meta-query passed in stays the caller's; the answer is
// the caller's too.
//
// The converter keeps no state between calls. User-interface thread only.
#pragma once

#include "wintypes.h"

class CrosstabMetaQuery;
class IGovernedDocument;
class ListMetaQuery;
class MetaQuery;
class QueryColumnNames;
class SQLMetaQuery;

// What a list query made a typed-in one starts with: its own source text,
// SQL generated afresh (any kind but 0 and 3), or the skeleton of a stored
// procedure's call.
namespace SqlConversion {
constexpr WORD SourceText = 0;
constexpr WORD Generated = 1;
constexpr WORD ProcedureCall = 3;
}  // namespace SqlConversion

class AtQCol;
class AtQuery;

class MetaQueryConverter {
public:
    // The report whose query is edited (not owned; may be null headless).
    explicit MetaQueryConverter(IGovernedDocument* pDocument) : m_pDocument(pDocument) {}

    // A crosstab of the list query: its row and column items and cells
    // chosen by the query's own split, each cell summarized as its
    // expression asks. Null (message 35369 for the caller) when the query
    // has no rows even after a run, when the split finds no cell, or when
    // no crosstab could be made. The names receive the new query's columns.
    CrosstabMetaQuery* ListToCrosstab(ListMetaQuery& metaQuery, QueryColumnNames* pNames);
    // The crosstab's inner list query, with the crosstab's columns and
    // prompts, its columns sorted and none of them a detail column.
    ListMetaQuery* CrosstabToList(CrosstabMetaQuery& metaQuery, QueryColumnNames* pNames);

    // A typed-in query made of the list query: its columns and prompts,
    // the text the kind asks for (prompts in it as markers, never their
    // values), the processing switch on unless the text is the source text,
    // and for a procedure call "call " and the call's mark. Null (message
    // 35349 for the caller) when no text was had; the list's meta-query is
    // untouched then.
    SQLMetaQuery* ListToSql(ListMetaQuery& metaQuery, WORD wKind);

    // The summary code (CellAggregate, CrosstabMetaQuery.h) of a cell
    // column: that of the aggregate its
    // expression begins with (0 for any other aggregate or when an
    // aggregate lies further in); without an aggregate, a sum for a number
    // and a count for anything else.
    static int CellSummaryCode(const AtQCol& column);

private:
    // The new meta-query of the converted query, marked modified, with the
    // query as its replacement; the names get the query's entry.
    MetaQuery* BuildConverted(AtQuery* pQuery, QueryColumnNames* pNames) const;

    IGovernedDocument* m_pDocument;
};
