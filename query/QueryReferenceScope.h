// The report-reference scope of a query run. While a query runs, other
// reports may be opened as nested data sources (report pick lists, reports
// used as sub-queries). The scope keeps, for its thread:
//   - the current query (the one whose run step is in progress; validation
//     gives its errors this query's id),
//   - the outermost query of the present chain of nested runs, whose error
//     list receives the errors of nested queries,
//   - the chain of report files opened as nested sources, which detects a
//     report that leads back to itself.
// Every run step that may open nested reports encloses its work in
// EnterReportReferenceScope / LeaveReportReferenceScope (or the scope
// object below).
//
// The user-interface thread and the value-fetch worker (which encloses its
// one-column query in the same pair of calls) each have a scope of their
// own.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtQuery;
class CObList;

// Makes the query current, remembering the current one in rpSaved. A query
// that is not nested, when no outermost query is set or it is the
// outermost one itself, becomes the outermost query with an empty chain.
void EnterReportReferenceScope(AtQuery* pQuery, AtQuery*& rpSaved);
// Ends the chain when it belongs to the query (or none is set) and makes
// pSaved current again.
void LeaveReportReferenceScope(AtQuery* pQuery, AtQuery* pSaved);

class ReportReferenceScope {
public:
    explicit ReportReferenceScope(AtQuery* pQuery) : m_pQuery(pQuery) { EnterReportReferenceScope(pQuery, m_pSaved); }
    ~ReportReferenceScope() { LeaveReportReferenceScope(m_pQuery, m_pSaved); }
    ReportReferenceScope(const ReportReferenceScope&) = delete;
    ReportReferenceScope& operator=(const ReportReferenceScope&) = delete;

private:
    AtQuery* m_pQuery;
    AtQuery* m_pSaved = nullptr;
};

// The error list of the outermost query; null when no chain runs.
CObList* GetOutermostErrorList();
// Appends the names of the chain, " -> " before each name unless the text
// is still empty.
void GetReferenceChainText(CString& text);

// The report (exact path) is in the chain: its run is in progress.
BOOL IsReportInChain(const CString& reportPath);

// The run of a report used as a nested source. A report already in the
// chain is a circular reference: error 107 with the chain text (ending in
// its name) goes to the outermost list and CUserException stops the
// reference. Otherwise the report joins the chain.
void EnterNestedReportReference(const CString& reportPath);
// A nested reference that cannot go on: error 108 (the report's pick-list
// sources lead back) with the chain text, 502 (the report cannot be opened)
// with its file name, or 503 (an item is missing from it) with the item and
// file names; then CUserException stops the reference.
[[noreturn]] void FailNestedReportReference(int nCode, const CString& text, const CString* pSecondText = nullptr);
