// What opening, saving and closing reports ask of the user: messages, the
// upgrade question, the Save As dialog, and commands posted to the main
// window. RecordingReportDocumentUi answers from queues and records every
// question (headless runs and tests); a question it has no answer for is
// cancelled.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <deque>
#include <string>
#include <vector>

// The upgrade question of an older report.
enum ReportUpgradeChoice { REPORT_UPGRADE_CANCEL = 0, REPORT_UPGRADE_COPY = 1, REPORT_UPGRADE_UPGRADE = 2 };
struct ReportUpgradeAnswer {
    int nChoice = REPORT_UPGRADE_CANCEL;
    BOOL bAskAgain = TRUE;  // the dialog's check box
};

// Save kinds of the Save As dialog.
enum ReportSaveKind {
    REPORT_SAVE_REPORT = 0,
    REPORT_SAVE_TEMPLATE = 1,
    REPORT_SAVE_HOT_FILE = 2,
    REPORT_SAVE_EXPORT_FILTER = 3,
    REPORT_SAVE_SPREADSHEET = 4,
    REPORT_SAVE_PDF = 5,
};

// The save type of an installed export filter: its filter text
// ("description|pattern|") and its library's file name. In the kinds of a
// request and in the answer, the type of the request's export type i is
// REPORT_SAVE_EXPORT_FILTER_FIRST + i (all of kind REPORT_SAVE_EXPORT_FILTER).
constexpr int REPORT_SAVE_EXPORT_FILTER_FIRST = 100;
inline bool IsExportFilterSaveKind(int nKind) { return nKind >= REPORT_SAVE_EXPORT_FILTER_FIRST; }
struct ReportExportType {
    std::string filterText;
    std::string library;
};

struct ReportSaveAsRequest {
    CString proposedName;
    std::vector<int> kinds;  // the file types offered, in order
    // The export filters' types that kinds offer.
    std::vector<ReportExportType> exportTypes;
    BOOL bWithData = FALSE;
    BOOL bDataChoiceImposed = FALSE;
};
struct ReportSaveAsAnswer {
    BOOL bOk = FALSE;
    CString path;
    int nKind = REPORT_SAVE_REPORT;
    BOOL bWithData = FALSE;
};

class IReportDocumentUi {
public:
    virtual ~IReportDocumentUi() = default;
    // A message box by text id; answers the button (IDOK, IDYES, ...).
    virtual int Message(UINT nTextId, UINT nStyle, const std::string& insert1, const std::string& insert2) = 0;
    virtual ReportUpgradeAnswer AskUpgrade(const std::string& text, const std::string& fileName) = 0;
    virtual ReportSaveAsAnswer AskSaveAs(const ReportSaveAsRequest& request) = 0;
    // A command for the main window to run after the current one.
    virtual void PostCommand(UINT nCommand) = 0;
};

class RecordingReportDocumentUi : public IReportDocumentUi {
public:
    int Message(UINT nTextId, UINT nStyle, const std::string& insert1, const std::string& insert2) override;
    ReportUpgradeAnswer AskUpgrade(const std::string& text, const std::string& fileName) override;
    ReportSaveAsAnswer AskSaveAs(const ReportSaveAsRequest& request) override;
    void PostCommand(UINT nCommand) override { posted.push_back(nCommand); }

    // Answers, taken in order; without one a message answers IDCANCEL, the
    // upgrade question and Save As are cancelled.
    std::deque<int> messageAnswers;
    std::deque<ReportUpgradeAnswer> upgradeAnswers;
    std::deque<ReportSaveAsAnswer> saveAsAnswers;

    // What was asked: the text ids of the messages, "upgrade" and "save-as".
    std::vector<UINT> messages;
    std::vector<std::string> questions;
    std::vector<ReportSaveAsRequest> saveAsRequests;
    std::vector<UINT> posted;
};
