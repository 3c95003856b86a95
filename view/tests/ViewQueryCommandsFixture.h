// What the tests of the view's query, retrieval, sort, filter and display
// commands share: a report over a list query of three columns (Region,
// Line, Revenue), a text frame per column in the body, a headless view with
// its selection and a real undo stack over the document, and a host that
// answers the dialogs as told and records what was asked.
#pragma once

#include "view/ReportView.h"
#include "view/UndoStack.h"
#include "view/ViewCommandTarget.h"
#include "view/commands/ViewDisplayCommands.h"
#include "view/commands/ViewQueryHost.h"

#include "ZelMessageBox.h"
#include "QueryServices.h"

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "catalog/model/AtDbCol.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/PlainLayoutServices.h"
#include "query/mediators/ReportQColMediator.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace vqtest {

// The dialogs' answers, as queues, and what was asked, in order.
class RecordingHost : public IViewQueryHost {
public:
    // The names are copied out of the chain, so they stay valid after the call. The frame is kept
    // as a bare pointer, good for comparing while the report lives.
    struct EditCall {
        std::vector<std::string> chain;
        int nPage;
        AtFrame* pFrame;
    };

    // Entering and leaving share one list, so a test can check both the pairing and the order:
    // feature 7 entered and left reads "+7", "-7".
    void EnterFeature(int n) override { features.push_back("+" + std::to_string(n)); }
    void LeaveFeature(int n) override { features.push_back("-" + std::to_string(n)); }
    BOOL IsTemplate() const override { return bTemplate; }
    BOOL IsSnapshot() const override { return bSnapshot; }
    void SetSnapshot(BOOL b) override { bSnapshot = b; }
    BOOL IsModified() const override { return bModified; }
    CString GetTitle() const override { return "Sales"; }
    CString GetPathName() const override { return "/reports/sales.zmr"; }
    // The text id and its argument are stored at the same index of their two lists. Without a
    // prepared answer the box returns IDOK, unlike the dialogs below that fall back to a cancel.
    int MessageBox(UINT nTextId, UINT, const CString& argument) override {
        messages.push_back(nTextId);
        messageArguments.push_back(argument.GetString());
        return Pop(messageAnswers, IDOK);
    }
    // Keeps only the first part of each chain entry, the name. A test that prepares no answer gets
    // a cancelled edit.
    int EditQuery(const QueryNameList& chain, int nPage, AtFrame* pFrame) override {
        EditCall call{{}, nPage, pFrame};
        for (const auto& entry : chain) call.chain.emplace_back(entry.first.GetString());
        edits.push_back(call);
        return Pop(editAnswers, IDCANCEL);
    }
    AtRepObj* ChooseReportQuery() override { return pChosen; }
    // Each call adds one entry to both prompted and managed, so equal indexes belong together.
    // Without a prepared answer the prompts count as cancelled.
    BOOL AskQueryPrompts(const ReportQueryMediator& m, bool bManage) override {
        prompted.push_back(m.GetBoundQuery());
        managed.push_back(bManage);
        return Pop(promptAnswers, FALSE);
    }
    BOOL HasParameterVariables(const ReportQueryMediator&) override { return bParameters; }
    BOOL HasPromptsToAsk(const ReportQueryMediator&) override { return bPromptsToAsk; }
    BOOL CanRetrieve() override { return bCanRetrieve; }
    SnapshotGovernor EvaluateSnapshotSetting(const ReportQueryMediator&) override { return governor; }
    int RunSnapshotDialog() override {
        ++snapshotDialogs;
        return Pop(snapshotAnswers, -1);
    }
    void ShowQueryState(int nKind, BOOL bRemote) override { queryStates.emplace_back(nKind, bRemote); }
    // A failed save is counted too, but only one that works clears bModified. That flag is the
    // host's own, separate from the one in Document.
    BOOL SaveDocument() override {
        ++saves;
        if (bSaveWorks) bModified = FALSE;
        return bSaveWorks;
    }
    CString FindScheduleProgram() override { return scheduleProgram; }
    // The start itself always succeeds. A failure is played by calling startedFailed afterwards,
    // which holds the callback of the latest start only. In the record the program comes first and
    // its arguments follow.
    BOOL StartProgram(const CString& program, const std::vector<CString>& arguments,
                      std::function<void(const CString&)> onFailed) override {
        std::vector<std::string> call{program.GetString()};
        for (const CString& a : arguments) call.emplace_back(a.GetString());
        started.push_back(call);
        startedFailed = std::move(onFailed);
        return TRUE;
    }
    CString GetRunningObjectName() override { return runningName; }
    BOOL EnterFilterValues(int nDataType, const CString& label, const CString& hint, int nKind, const CString& first,
                           const CString& second, std::vector<CString>& values) override {
        entryCalls.push_back({nDataType, label.GetString(), hint.GetString(), nKind, first.GetString(),
                              second.GetString()});
        // An empty queue means the dialog was cancelled, and values stays as it was. Queue an
        // empty list instead to play a dialog that was accepted with no values.
        if (entryAnswers.empty()) return FALSE;
        values = entryAnswers.front();
        entryAnswers.pop_front();
        return TRUE;
    }
    BOOL PickFilterValues(const CString&, const CString&, int nPicks,
                          const std::vector<std::pair<CString, CString>>& pairs,
                          std::vector<CString>& picked) override {
        // Only the two counts are kept: how many picks are allowed and how many pairs were
        // offered.
        pickCalls.emplace_back(nPicks, pairs.size());
        if (pickAnswers.empty()) return FALSE;
        picked = pickAnswers.front();
        pickAnswers.pop_front();
        return TRUE;
    }
    BOOL CanEditDrillTargets() override { return bDrillEditing; }
    // The three drill calls share one list and differ by prefix, so their order can be checked
    // too. Opening /a.zmr for row 3 is recorded as "report:/a.zmr@3".
    void OpenDrillTarget(const CString& path, DWORD dwRow) override {
        drills.push_back("report:" + std::string(path.GetString()) + "@" + std::to_string(dwRow));
    }
    void OpenQueryDefinitionTarget(const CString& path, DWORD dwRow, const CString& column) override {
        drills.push_back("query:" + std::string(path.GetString()) + "@" + std::to_string(dwRow) + ":" +
                         column.GetString());
    }
    int CustomizeDrillTargets(const CString& column) override {
        drills.push_back("edit:" + std::string(column.GetString()));
        // Takes its answer from the same queue as EditQuery, so a test that uses both must queue
        // the answers in the order of the calls.
        return Pop(editAnswers, IDCANCEL);
    }
    // The box is answered as drillOptionAnswer says (none: as it was).
    BOOL ShowDrillFilter(const std::vector<CString>& applied, const std::vector<CString>& dropped,
                         BOOL bWarnOption) override {
        // Records how many filters were applied and how many were dropped, not their texts.
        drillFilterShown.emplace_back(applied.size(), dropped.size());
        drillOptionsShown.push_back(bWarnOption);
        return drillOptionAnswer.value_or(bWarnOption);
    }
    // The property sheets are recorded and always cancelled, so a command under test sees no
    // change from them.
    int OpenReportProperties(UINT nPage) override {
        sheets.push_back("report:" + std::to_string(nPage));
        return IDCANCEL;
    }
    int OpenDataFrameSheet(AtFrame&, DataFrameSheet sheet, UINT nPage) override {
        // Any sheet that is neither List nor Form is recorded as "text".
        const char* kind = sheet == DataFrameSheet::List ? "list" : sheet == DataFrameSheet::Form ? "form" : "text";
        sheets.push_back(std::string(kind) + ":" + std::to_string(nPage));
        return IDCANCEL;
    }
    void SetRulersShown(BOOL b) override { rulers.push_back(b != FALSE); }
    void InvalidateView() override { ++invalidated; }

    // Takes the oldest answer, or the fallback once the queue is empty. T is deduced from both
    // arguments, so they must have the same type; the BOOL queue works with FALSE because BOOL is
    // an int.
    template <class T>
    static T Pop(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }

    // Can stand below its use in EnterFilterValues because member function bodies are compiled as
    // if they followed the whole class.
    struct EntryCall {
        int nDataType;
        std::string label, hint;
        int nKind;
        std::string first, second;
    };

    BOOL bTemplate = FALSE, bSnapshot = FALSE, bModified = FALSE, bParameters = FALSE, bPromptsToAsk = TRUE;
    BOOL bCanRetrieve = TRUE, bSaveWorks = TRUE, bDrillEditing = FALSE;
    std::vector<std::string> drills;
    std::vector<BOOL> drillOptionsShown;
    std::optional<BOOL> drillOptionAnswer;
    std::vector<std::pair<size_t, size_t>> drillFilterShown;
    SnapshotGovernor governor{true, true, true, true};
    CString scheduleProgram, runningName;
    AtRepObj* pChosen = nullptr;
    // Each queue is used up from the front, one entry a call, and then the fallback given at the
    // call applies.
    std::deque<int> messageAnswers, editAnswers, snapshotAnswers;
    std::deque<BOOL> promptAnswers;
    std::deque<std::vector<CString>> entryAnswers, pickAnswers;

    std::vector<std::string> features;
    std::vector<UINT> messages;
    std::vector<std::string> messageArguments;
    std::vector<EditCall> edits;
    std::vector<const AtQuery*> prompted;
    std::vector<bool> managed;
    int snapshotDialogs = 0, saves = 0, invalidated = 0;
    std::vector<std::pair<int, BOOL>> queryStates;
    std::vector<std::vector<std::string>> started;
    std::function<void(const CString&)> startedFailed;  // of the last program started
    std::vector<EntryCall> entryCalls;
    std::vector<std::pair<int, size_t>> pickCalls;
    std::vector<std::string> sheets;
    std::vector<bool> rulers;
};

// The document of the view and of the undo stack: the report, its hints
// and its modified mark.
class Document : public IReportViewDocument, public IUndoDocument {
public:
    BOOL GetScreenMode() const override { return TRUE; }
    void SetScreenReport(BOOL) override {}
    // Counts the run and reports success without fetching anything.
    BOOL RunReportQueries() override {
        ++nRuns;
        return TRUE;
    }
    BOOL HasPendingQuery() const override { return bPending; }
    BOOL IsLayoutEditAllowed() const override { return bEditAllowed; }
    void SetModifiedFlag(BOOL b) override { bModified = b; }
    void UpdateAllViews(int nHint) override {
        hints.push_back(nHint);
        // Calling an empty std::function throws, so the check is needed. The view is not told by
        // itself: a test that wants it updated must do that in onUpdate.
        if (onUpdate) onUpdate(nHint);
    }
    AtRepFr* GetReport() override { return pReport; }
    // Only the pointer changes: the old report is not deleted, since the fixture owns it. After an
    // undo, read the restored report from here, because Query() still uses the fixture's own
    // m_pReport.
    void SetReport(AtRepFr* p) override { pReport = p; }
    BOOL HasPathName() const override { return TRUE; }
    void ViewsAfterRestore(bool, int) override {}
    void DeleteContents() override {}

    AtRepFr* pReport = nullptr;
    BOOL bEditAllowed = TRUE;
    BOOL bModified = FALSE;
    std::vector<int> hints;
    // A query of the report still waits for its data; the runs asked for.
    BOOL bPending = FALSE;
    int nRuns = 0;
    // Called at every update (the views' side).
    std::function<void(int)> onUpdate;
};

class NoHost : public IReportViewHost {
public:
    void InvalidateView() override {}
    void EnablePageButtons(bool) override {}
};

// A column over a local-data item named like it.
inline AtQCol* AddColumn(AtQuery& query, const char* lpszName) {
    auto* pExpr = new AtExpr(new AtDbCol(lpszName, 4), nullptr, lpszName, 0);
    pExpr->Parse();
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    // The caller uses the column to build a mediator and does not delete it.
    return pColumn;
}

// GoogleTest builds a new fixture for each test, so the answers, records and flags never carry
// over.
class QueryCommandsTest : public ::testing::Test {
protected:
    QueryCommandsTest() {
        InstallInstanceServices();
        // The query model's expression environment and column items, as
        // the program has them.
        InstallQueryServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetPageSize(SIZE{2000, 2000});
        m_document.pReport = m_pReport.get();
        // The new report is used with the query it already has; none is bound here.
        AtQuery& query = Query();
        for (const char* name : {"Region", "Line", "Revenue"}) {
            AtQCol* pColumn = AddColumn(query, name);
            columns.push_back(pColumn);
            auto* pText = new AtTextFr(SIZE{400, 40}, ReportQColMediator(pColumn), FALSE);
            // The number of texts so far sets the place, so it must be read before the push_back
            // below. The left edges are 10, 430 and 850, which leaves a gap of 20 between frames
            // 400 wide.
            m_pReport->GetBodyFrame()->AddChild(pText, SIZE{10 + 420 * static_cast<int>(texts.size()), 10});
            // texts and columns grow together, so texts[i] shows columns[i].
            texts.push_back(pText);
        }
        m_defaults.hasDefaultPrinter = true;
        // The view is only built, with no client area and no initial update. A test that needs
        // formatted pages has to ask for them itself.
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_host, m_printers, m_defaults, CSize(16, 16));
        m_selection.SetView(m_pView.get());
        m_undo.SetDocument(&m_document);
    }
    // The selection is emptied while its view still exists, because the member m_selection
    // outlives the reset below. The report is destroyed after both.
    ~QueryCommandsTest() override {
        m_selection.Clear();
        m_pView.reset();
    }

    AtQuery& Query() { return *m_pReport->GetQueryMediator()->GetBoundQuery(); }
    // Each target works on the same selection and undo stack, so a later command sees what an
    // earlier one left.
    ViewCommandTarget Target(bool bCtrl = false) {
        return ViewCommandTarget(*m_pView, m_selection, m_undo, m_document, bCtrl);
    }
    // Replaces the selection instead of adding to it; an empty list just clears it.
    void Select(std::initializer_list<AtRepObj*> objects) {
        m_selection.Clear();
        for (AtRepObj* p : objects) m_selection.SelectAllOf(p);
    }
    // A form frame in the body with a query of its own of one column
    // shown by a text frame inside it.
    AtFormFr* AddSubreport(const char* lpszName, AtTextFr** ppText = nullptr) {
        auto* pForm = new AtFormFr(SIZE{800, 400});
        // The form starts at y 100, below the column texts, which end at y 50.
        m_pReport->GetBodyFrame()->AddChild(pForm, SIZE{10, 100});
        pForm->SetUniqueName(lpszName, CString());
        auto* pQuery = new AtPowerQuery;
        pForm->BindQuery(pQuery);
        // The column belongs to the form's own query, so Query() and columns do not contain it.
        auto* pText = new AtTextFr(SIZE{400, 40}, ReportQColMediator(AddColumn(*pQuery, "Other")), FALSE);
        pForm->AddChild(pText, SIZE{10, 10});
        // Pass an address to get the inner text frame, or leave the argument out when only the
        // form matters.
        if (ppText != nullptr) *ppText = pText;
        return pForm;
    }

    insttest::PlainLayoutServices m_services;
    std::unique_ptr<AtRepFr> m_pReport;
    Document m_document;
    NoHost m_host;
    // Declared before the view that is built with it, so it is destroyed after that view.
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<ReportView> m_pView;
    InstanceSelection m_selection;
    Undo m_undo;
    RecordingHost host;
    std::vector<AtQCol*> columns;
    std::vector<AtTextFr*> texts;
    viewcmd::ViewDisplayFlags m_flags;
};

}  // namespace vqtest
