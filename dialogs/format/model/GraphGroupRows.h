// The group rows of the report page a view shows (IGraphGroupRows of the
// graph format page): the rows of the page instance's query from its first,
// its group starts and the values of its grouped columns.
#pragma once

#include "dialogs/format/model/GraphFormatModel.h"

class InRepObj;
class ReportQueryMediator;

namespace fmtdlg {

class PageGroupRows : public IGraphGroupRows {
public:
    // pPage: the page instance shown, null when none is.
    explicit PageGroupRows(InRepObj* pPage) : m_pPage(pPage) {}

    int MaxGroupLevel() override;
    std::vector<DWORD> Rows() override;
    bool IsGroupStart(int nLevel, DWORD dwRow) override;
    CString GroupLabel(int nLevel, DWORD dwRow) override;

private:
    ReportQueryMediator* Mediator() const;

    InRepObj* m_pPage;
};

}  // namespace fmtdlg
