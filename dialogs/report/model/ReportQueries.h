// The queries of a report as the Report Queries dialog lists them: the
// report's own query first, then every other query of the objects below
// it, each named after the first object that carries it, and shown beneath
// every query listed before it that shares one of its prompts (at the top
// level when it shares none with a query already listed).
#pragma once

#include "CString.h"

#include <cstddef>
#include <vector>

class AtRepObj;
class ReportQueryMediator;

struct ReportQueryEntry {
    ReportQueryMediator* mediator = nullptr;  // not owned
    CString text;
    // Index of the parent entry in the list; npos at the top level.
    size_t parent = static_cast<size_t>(-1);
};

// The entries in insertion order (a parent always comes before its
// children). Shares(a, b): the queries of a and b have a prompt in common;
// the report's mediators answer ReportQueryMediator::HasCommonPrompts.
std::vector<ReportQueryEntry> ListReportQueries(AtRepObj& report);

// The distinct query mediators of the report and every object below it, in
// the report's order, one per query.
std::vector<ReportQueryMediator*> CollectReportQueryMediators(AtRepObj& report);

// The name of the first object of the report whose own mediator holds the
// query; the report's name when none does (an empty name: the report's
// default text).
CString QueryOwnerName(AtRepObj& report, const ReportQueryMediator& mediator);
