#include "NewReportSetup.h"

#include "ReportDocument.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

// The frame's typed text becomes the text: its first literal segment holds
// it and later ones are emptied (a frame without one gains one); the
// segments of values, prompts and system texts stay.
void SetLiteralText(AtTextFr& frame, const std::string& text) {
    bool bPlaced = false;
    for (POSITION pos = frame.GetSegments().GetHeadPosition(); pos != nullptr;) {
        auto* pLiteral = dynamic_cast<AtTextTxt*>(static_cast<CObject*>(frame.GetSegments().GetNext(pos)));
        if (pLiteral == nullptr) continue;
        pLiteral->SetLiteral(bPlaced ? CString() : CString(text.c_str()));
        bPlaced = true;
    }
    if (!bPlaced) frame.AddSegment(new AtTextTxt(text.c_str()));
}

// Every text frame of the report named as the title frame takes the title.
void SetTitleFrames(AtRepObj& report, const std::string& title) {
    CObList frames;
    report.CollectFrames(frames);
    const CString name = ZelGetString(IDS_TITLE_FRAME_NAME);
    for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;) {
        auto* pText = dynamic_cast<AtTextFr*>(static_cast<CObject*>(frames.GetNext(pos)));
        if (pText != nullptr && pText->GetName().CompareNoCase(name) == 0) SetLiteralText(*pText, title);
    }
}

// The height of the list a report without a data frame is given.
constexpr int kNewDataListHeight = 1000;

// A report without a data frame (the blank report) would leave the columns
// the query dialog adds without a place in its layout: an empty list across
// its body becomes its data frame, and takes their column frames (it stays
// when the dialog adds none: the view may already show it, and a later
// query edit fills it). Null when the report has a data frame or no body.
AtListFr* AddDataList(AtRepObj& report) {
    auto* pReport = dynamic_cast<AtRepFr*>(&report);
    if (pReport == nullptr || pReport->GetDataFrame() != nullptr || pReport->GetBodyFrame() == nullptr) return nullptr;
    AtFormFr& body = *pReport->GetBodyFrame();
    auto* pList = new AtListFr(SIZE{body.GetWidth(), kNewDataListHeight});
    // As large as the body, which takes the page's size when the report is
    // formatted (a new report's frames have no size before).
    pList->SetHorizontalMode(SIZE_MODE_PARENT);
    pList->SetVerticalMode(SIZE_MODE_PARENT);
    body.AddChild(pList, SIZE{0, 0});
    pReport->SetDataFrame(pList);
    return pList;
}

// The new report goes again, its changes given up.
void CloseAbandoned(CZelDoc& document, INewReportSetupUi& ui) {
    document.SetModifiedFlag(FALSE);
    ui.PostFileClose();
    document.m_bFirstActivation = FALSE;
}

}  // namespace

void RunNewReportSetup(CZelDoc& document, bool bShellNewRequest, bool bUseDefaultTemplate, INewReportSetupUi& ui) {
    // A report asked for by the shell or automation gets no set-up.
    if (bShellNewRequest) document.m_bFirstActivation = FALSE;
    if (!document.m_bFirstActivation) return;
    ReportQueryMediator* pMediator = document.GetQueryFrame();
    AtRepObj* pReport = document.GetReport();
    if (pMediator == nullptr || pReport == nullptr) {
        document.m_bFirstActivation = FALSE;
        return;
    }
    const bool bHasFrame = pReport->GetDataFrame() != nullptr;
    // Taken before any dialog changes the query.
    const bool bDescribed = pMediator->HasDescribedColumns() != FALSE;
    int nResult = 0;
    bool bFinished = false;
    std::string title;
    if (bUseDefaultTemplate && bHasFrame) {
        ReportWizardResult wizard;
        nResult = ui.RunReportWizard(document, wizard);
        if (nResult == IDCANCEL) return CloseAbandoned(document, ui);
        if (nResult == REPORT_WIZARD_FINISH) {
            bFinished = true;
            title = wizard.title;
            // A crosstab's query and frame were made when the wizard finished.
            if (!wizard.bCrosstab && pMediator->IsXtabQuery()) {
                // A crosstab query laid out as a list: back to its inner query.
                CObList none;
                pReport->InsertQueryColumns(none, nullptr, nullptr, 1, 0, FALSE);
                document.SetModifiedFlag(TRUE);
                ui.UpdateViews(2);
            }
            if (wizard.bTotals && ui.HasSelection()) ui.ApplySumToSelection();
            ui.ClearSelection();
        }
    } else {
        if (bUseDefaultTemplate) ui.Message(IDS_TEMPLATE_HAS_NO_DATA_FRAME, MB_ICONINFORMATION);
        AddDataList(*pReport);
        nResult = ui.RunQueryDialog(document);
    }
    // Abandoned: a query whose columns are still the placeholders a
    // template described (it cannot run), or the dialog cancelled on a
    // query that had them.
    ReportQueryMediator* pNow = document.GetQueryFrame();
    const bool bStillDescribed =
        !pMediator->IsColumnListFixed() && pNow != nullptr && pNow->HasDescribedColumns() != FALSE;
    if (bStillDescribed || (bDescribed && nResult == IDCANCEL)) return CloseAbandoned(document, ui);
    if (bDescribed) ui.ClearUndo();
    document.m_bFirstActivation = FALSE;
    if (bFinished && !title.empty()) {
        SetTitleFrames(*document.GetReport(), title);
        document.SetModifiedFlag(TRUE);
        ui.UpdateViews(2);
    }
}
