// The object sheets' side of the report view: the undo step, the instances
// of the selection on the page shown, content measurement on the view's
// context, fitting into the parent instance, and the name question as the
// program's message box.
#pragma once

#include "dialogs/format/model/ObjectSheetModel.h"
#include "dialogs/format/model/RowScan.h"

class IReportViewUndo;
class InstanceSelection;
class ReportView;

namespace fmtdlg {

class ReportViewSheetHost : public IObjectSheetView {
public:
    // pUndo may be null (a view without an undo stack records nothing).
    // pScanRunner, when given, runs the scan of a text frame whose content
    // follows its rows (the windows' row-scan dialog); without one the
    // object's sample rows are measured at once.
    ReportViewSheetHost(ReportView& view, const InstanceSelection& selection, IReportViewUndo* pUndo,
                        IRowScanRunner* pScanRunner = nullptr)
        : m_view(view), m_selection(selection), m_pUndo(pUndo), m_pScanRunner(pScanRunner) {}

    void PushUndo(UINT nTextId, BOOL bClearRedo) override;
    std::vector<PlacedInstance> CollectInstances() override;
    CRect GetSelectionRect() override;
    int MeasureContent(bool bWidth, bool bScan, int nAvailableWidth) override;
    int FitToParent(int nWidth) override;
    bool AskTakeProposedName(const CString& typed, const CString& proposal) override;
    InRepObj* CurrentPageInstance() override;

private:
    ReportView& m_view;
    const InstanceSelection& m_selection;
    IReportViewUndo* m_pUndo;
    IRowScanRunner* m_pScanRunner;
};

}  // namespace fmtdlg
