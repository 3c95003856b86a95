#include "DesktopReportDocumentUi.h"

#include <wx/msgdlg.h>

#include "FileDialogs.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "WxModal.h"

int DesktopReportDocumentUi::Message(UINT nTextId, UINT nStyle, const std::string& insert1,
                                     const std::string& insert2) {
    return ZelMessageBoxById(nTextId, nStyle, insert1.c_str(), insert2.c_str());
}

ReportUpgradeAnswer DesktopReportDocumentUi::AskUpgrade(const std::string& text, const std::string& fileName) {
    wxMessageDialog dialog(m_parent(), wxString::FromUTF8(text), wxString::FromUTF8(fileName),
                           wxYES_NO | wxCANCEL | wxICON_QUESTION);
    dialog.SetYesNoCancelLabels(wxString::FromUTF8(ZelGetString(IDS_UPGRADE_BUTTON)),
                                wxString::FromUTF8(ZelGetString(IDS_OPEN_AS_COPY_BUTTON)), wxID_CANCEL);
    ReportUpgradeAnswer answer;
    switch (m_runner.Run(dialog, "upgrade")) {
    case wxID_YES: answer.nChoice = REPORT_UPGRADE_UPGRADE; break;
    case wxID_NO: answer.nChoice = REPORT_UPGRADE_COPY; break;
    default: answer.nChoice = REPORT_UPGRADE_CANCEL; break;
    }
    return answer;
}

ReportSaveAsAnswer DesktopReportDocumentUi::AskSaveAs(const ReportSaveAsRequest& request) {
    ReportSaveAsAnswer answer;
    answer.bOk = AskSaveAsPath(m_parent(), m_runner, request, m_rLastFolder, answer) ? TRUE : FALSE;
    m_bLastWithData = answer.bOk && answer.bWithData;
    return answer;
}
