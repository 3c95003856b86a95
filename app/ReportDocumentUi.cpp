// The recording answerer of the report document's questions.
#include "ReportDocumentUi.h"

#include "ZelMessageBox.h"
#include "ZelStrings.h"

// The id and the filled-in text are recorded before the answer queue is looked at, so an
// unanswered message still shows up, and messages[i] and texts[i] belong to the same call. The
// style is ignored: with only IDYES queued, the first message answers IDYES and the next IDCANCEL,
// whatever buttons were asked for.
int RecordingReportDocumentUi::Message(UINT nTextId, UINT, const std::string& insert1, const std::string& insert2) {
    messages.push_back(nTextId);
    texts.push_back(ZelInsertTexts(ZelGetString(nTextId), insert1.c_str(), insert2.c_str()));
    if (messageAnswers.empty()) return IDCANCEL;
    const int n = messageAnswers.front();
    messageAnswers.pop_front();
    return n;
}

ReportUpgradeAnswer RecordingReportDocumentUi::AskUpgrade(const std::string&, const std::string&) {
    questions.push_back("upgrade");
    // The default answer is REPORT_UPGRADE_CANCEL with bAskAgain left TRUE.
    if (upgradeAnswers.empty()) return {};
    ReportUpgradeAnswer a = upgradeAnswers.front();
    upgradeAnswers.pop_front();
    return a;
}

ReportSaveAsAnswer RecordingReportDocumentUi::AskSaveAs(const ReportSaveAsRequest& request) {
    questions.push_back("save-as");
    saveAsRequests.push_back(request);
    // The default answer has bOk FALSE, which reads as a cancelled dialog.
    if (saveAsAnswers.empty()) return {};
    ReportSaveAsAnswer a = saveAsAnswers.front();
    saveAsAnswers.pop_front();
    return a;
}

int RecordingReportDocumentUi::AskSaveWithData(const ReportSaveWithDataQuestion& question) {
    questions.push_back("save-with-data");
    saveWithDataQuestions.push_back(question);
    if (saveWithDataAnswers.empty()) return IDCANCEL;
    const int n = saveWithDataAnswers.front();
    saveWithDataAnswers.pop_front();
    return n;
}
