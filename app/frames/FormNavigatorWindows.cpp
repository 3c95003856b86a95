#include "FormNavigatorWindows.h"

#include "ChildFrame.h"

#include <wx/weakref.h>

#include "ReportPageView.h"
#include "ReportWindows.h"
#include "app/FormRecordNavigator.h"
#include "app/ReportDocument.h"
#include "controls/FormCtrl.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "view/ReportView.h"

namespace {

// The frame's handle on its panel: the panel's answers while it lives, those
// of a navigator without a window once the view took the panel with it (a
// stored state is still read and written whole).
class PanelHandle : public IFormController {
public:
    PanelHandle(FormCtrl* pPanel, AtFormFr& frame) : m_pPanel(pPanel), m_alone(frame) {}
    ~PanelHandle() override {
        if (FormCtrl* pPanel = m_pPanel.get()) pPanel->Destroy();
    }

    BOOL GetCurrentRow(DWORD& rdwRow) override { return Current().GetCurrentRow(rdwRow); }
    void SetRow(DWORD dwRow) override { Current().SetRow(dwRow); }
    BOOL IsRestartPending() override { return Current().IsRestartPending(); }
    void ClearRestart() override { Current().ClearRestart(); }
    BOOL IsDetached() override { return Current().IsDetached(); }
    void Attach(AtFormFr& frame) override {
        m_alone.Attach(frame);
        if (m_pPanel) m_pPanel->Attach(frame);
    }
    BOOL HasWindow() override { return Current().HasWindow(); }
    void MoveWindowTo(const POINT& lowerRight) override { Current().MoveWindowTo(lowerRight); }
    void SerializeState(MFCArchive& ar) override { Current().SerializeState(ar); }

private:
    IFormController& Current() {
        if (FormCtrl* pPanel = m_pPanel.get()) return *pPanel;
        return m_alone;
    }

    wxWeakRef<FormCtrl> m_pPanel;
    WindowlessFormNavigator m_alone;
};

}  // namespace

IFormController* DesktopFormNavigators::CreateFormController(AtFormFr& frame) {
    auto* pReport = dynamic_cast<AtRepFr*>(frame.GetReportFrame());
    IReportViewState* pView = pReport != nullptr ? pReport->GetView() : nullptr;
    for (ChildFrame* pWindow : m_windows.Windows()) {
        ReportPageView& view = pWindow->View();
        if (pView == nullptr || view.Core() != pView) continue;
        CZelDoc& document = pWindow->Document();
        // A step of the panel shows the new row in every view of the report.
        auto* pPanel = new FormCtrl(&view, frame, [&document] { document.UpdateAllViews(kHintResized); });
        return new PanelHandle(pPanel, frame);
    }
    return WindowlessFormNavigators().CreateFormController(frame);
}
