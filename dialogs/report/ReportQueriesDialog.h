// The Report Queries dialog on the toolkit (CZelReportQueries): the
// report's queries in a tree (dialogs/report/model/ReportQueries.h), one of
// which OK chooses. With nothing selected the initial query stays chosen.
#pragma once

#include "controls/ZelDialog.h"
#include "dialogs/report/model/ReportQueries.h"

#include <vector>

class AtRepObj;
class ReportQueryMediator;
class wxTreeCtrl;

enum { ID_REPORT_QUERIES_TREE = 10329 };

class CZelReportQueries : public CZelDialog {
public:
    // pInitial: the query chosen unless another is selected (null: the
    // report's own).
    CZelReportQueries(wxWindow* pParent, AtRepObj& report, ReportQueryMediator* pInitial);
    bool TryOk();
    ReportQueryMediator* GetSelectedQuery() const { return m_pChosen; }
    wxTreeCtrl& Tree() const { return *m_pTree; }
    const std::vector<ReportQueryEntry>& Entries() const { return m_entries; }

private:
    ReportQueryMediator* m_pChosen;
    std::vector<ReportQueryEntry> m_entries;
    wxTreeCtrl* m_pTree = nullptr;
};
