/*
 * Puts the report document's questions to the user as dialogs and fills the answer structures from
 * them; AskSaveAs also remembers the with-data box, which is what AskSaveWithData later answers
 * from.
 */
#include "DesktopReportDocumentUi.h"

#include "FileDialogs.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "WxModal.h"
#include "dialogs/report/SmallReportDialogs.h"

int DesktopReportDocumentUi::Message(UINT nTextId, UINT nStyle, const std::string& insert1,
                                     const std::string& insert2) {
    return ZelMessageBoxById(nTextId, nStyle, insert1.c_str(), insert2.c_str());
}

ReportUpgradeAnswer DesktopReportDocumentUi::AskUpgrade(const std::string& text, const std::string& fileName) {
    CReportUpgradeDialog dialog(m_parent(), wxString::FromUTF8(text), wxString::FromUTF8(fileName));
    ReportUpgradeAnswer answer;
    // Any way out but OK returns the answer as constructed, with nothing read from the dialog.
    if (m_runner.Run(dialog, "upgrade") != wxID_OK) return answer;
    answer.nChoice = dialog.GetChoice() == REPORT_UPGRADE_AS_COPY ? REPORT_UPGRADE_COPY : REPORT_UPGRADE_UPGRADE;
    answer.bAskAgain = dialog.GetAskAgain();
    return answer;
}

ReportSaveAsAnswer DesktopReportDocumentUi::AskSaveAs(const ReportSaveAsRequest& request) {
    ReportSaveAsAnswer answer;
    answer.bOk = AskSaveAsPath(m_parent(), m_runner, request, m_rLastFolder, answer) ? TRUE : FALSE;
    // A cancelled Save As clears this too, so a tick from an earlier one does not carry over.
    m_bLastWithData = answer.bOk && answer.bWithData;
    return answer;
}
