// What opening, saving and closing reports ask of the user: messages, the
// upgrade question, the Save As dialog, and commands posted to the main
// window. RecordingReportDocumentUi answers from queues and records every
// question (headless runs and tests); a question it has no answer for is
// cancelled.
#pragma once

#include "CString.h"
#include "ZelMessageBox.h"
#include "wintypes.h"

#include <deque>
#include <memory>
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

// An export filter offered as a Save As type.
struct ReportExportFilterType {
    CString filterText;  // "Description|*.ext|"
    CString library;     // the library's file name
    BOOL bHasOptions = FALSE;  // the filter offers its options dialog
};

struct ReportSaveAsRequest {
    CString proposedName;
    std::vector<int> kinds;  // the file types offered, in order
    // One entry per REPORT_SAVE_EXPORT_FILTER in kinds, in the same order.
    std::vector<ReportExportFilterType> exportFilters;
    BOOL bWithData = FALSE;
    BOOL bDataChoiceImposed = FALSE;
};
struct ReportSaveAsAnswer {
    BOOL bOk = FALSE;
    CString path;
    int nKind = REPORT_SAVE_REPORT;
    BOOL bWithData = FALSE;
    // Kind 3: the export filter library chosen (a file name the filter scan
    // found beside the program).
    CString filterLibrary;
    // Kind 3: the library as the dialog loaded it for the filter's options
    // (null when it did not): held until the save is done, so that the
    // options chosen, which last while the library is loaded, apply.
    std::shared_ptr<void> filterModule = nullptr;
};

// The save-with-data box of Save As: whether the report keeps its rows in
// the file it is saved as. Asked after the Save As dialog, for a report
// (not a template or an export) while a catalog is open and the governor
// does not impose the data source.
struct ReportSaveWithDataQuestion {
    CString path;            // the file chosen
    BOOL bWithData = FALSE;  // the box's state to start with
};

class IReportDocumentUi {
public:
    virtual ~IReportDocumentUi() = default;
    // A message box by text id; answers the button (IDOK, IDYES, ...).
    virtual int Message(UINT nTextId, UINT nStyle, const std::string& insert1, const std::string& insert2) = 0;
    virtual ReportUpgradeAnswer AskUpgrade(const std::string& text, const std::string& fileName) = 0;
    virtual ReportSaveAsAnswer AskSaveAs(const ReportSaveAsRequest& request) = 0;
    // IDYES saves with the data, IDNO without, IDCANCEL stops the save.
    // Windows that show no such box keep the state the box starts with.
    virtual int AskSaveWithData(const ReportSaveWithDataQuestion& question) {
        return question.bWithData ? IDYES : IDNO;
    }
    // A command for the main window to run after the current one.
    virtual void PostCommand(UINT nCommand) = 0;
};

class RecordingReportDocumentUi : public IReportDocumentUi {
public:
    int Message(UINT nTextId, UINT nStyle, const std::string& insert1, const std::string& insert2) override;
    ReportUpgradeAnswer AskUpgrade(const std::string& text, const std::string& fileName) override;
    ReportSaveAsAnswer AskSaveAs(const ReportSaveAsRequest& request) override;
    int AskSaveWithData(const ReportSaveWithDataQuestion& question) override;
    void PostCommand(UINT nCommand) override { posted.push_back(nCommand); }

    // Answers, taken in order; without one a message answers IDCANCEL, the
    // upgrade question and Save As are cancelled.
    std::deque<int> messageAnswers;
    std::deque<ReportUpgradeAnswer> upgradeAnswers;
    std::deque<ReportSaveAsAnswer> saveAsAnswers;
    // IDYES, IDNO or IDCANCEL; without one the question is cancelled.
    std::deque<int> saveWithDataAnswers;

    // What was asked: the text ids of the messages, "upgrade", "save-as"
    // and "save-with-data".
    std::vector<UINT> messages;
    // The messages' texts as the user would read them, inserts filled in.
    std::vector<std::string> texts;
    std::vector<std::string> questions;
    std::vector<ReportSaveAsRequest> saveAsRequests;
    std::vector<ReportSaveWithDataQuestion> saveWithDataQuestions;
    std::vector<UINT> posted;
};
