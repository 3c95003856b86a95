/*
 * Carries out the commands of a report window's Query menu, its drill and filter drop-downs and
 * its context menu items. A menu id becomes a command number through CommandOf, the number's
 * family decides which viewcmd functions enable, tick and run it, and a ViewCommandTarget taken
 * from the window's view says what it works on. DesktopViewQueryHost gives those functions the
 * dialogs, programs and windows they need; it is made anew for each use, without a dialog runner
 * when only the state is asked. ReportQueryMenu holds the Queries submenu and the display
 * switches, which other functions find again through the window's menu bar.
 */
#include "ViewQueryCommands.h"

#include "RunningObjectTable.h"
#include "app/AppAutomation.h"

#include <wx/choicdlg.h>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/utils.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildFrame.h"
#include "DrillThroughWindows.h"
#include "FormatCommand.h"
#include "controls/FilterMenus.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "FrameCommands.h"
#include "RulerWindows.h"
#include "SelectionMenu.h"
#include "ViewDrillSpots.h"
#include "ViewStatusBarWindow.h"
#include "QueryPromptList.h"
#include "view/ViewStatusBar.h"
#include "MainFrame.h"
#include "NotBuilt.h"
#include "QueryCommand.h"
#include "ReportPageView.h"
#include "ReportPropertiesCommand.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "AtQuery.h"
#include "PrefFolders.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "app/CatalogSession.h"
#include "app/frames/QueryDialogDriver.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "AtExpr.h"
#include "dialogs/format/SummaryDialogs.h"
#include "expreditor/ValueEntryDialog.h"
#include "dialogs/report/ReportQueriesDialog.h"
#include "layout/model/AtRepFr.h"
#include "services/monitor/UsageMonitor.h"
#include "view/commands/DrillCommands.h"
#include "view/commands/DrillThroughMenu.h"
#include "view/commands/QueryEditCommands.h"
#include "view/commands/ReportPageCommands.h"
#include "view/commands/RetrieveCommands.h"
#include "view/commands/SortCommands.h"
#include "view/commands/ValueFilterCommands.h"
#include "view/commands/ViewDisplayCommands.h"
#include "view/commands/ViewQueryHost.h"

namespace {

// The usage feature of the schedule program's start.
constexpr int kFeatureTools = 88;

// A program started for the user that tells them nothing itself (it writes
// to standard error): when it ends with a failure, onFailed gets the last
// line it wrote there, without the program's name before it, or its exit
// status when it wrote none. The toolkit calls OnTerminate from the event
// loop once the program has ended; the object then goes.
class WatchedProgram : public wxProcess {
public:
    // Redirect must come before wxExecute gets the object; without it the streams read in
    // OnTerminate would be null.
    WatchedProgram(std::string program, std::function<void(const CString&)> onFailed)
        : m_program(std::move(program)), m_onFailed(std::move(onFailed)) {
        Redirect();
    }

    void OnTerminate(int, int nStatus) override {
        // Both streams are emptied, but only the error text is kept. The object deletes itself as
        // the last act, so nothing may touch a member after that and it must be created with new.
        const std::string said = Drain(GetErrorStream());
        Drain(GetInputStream());
        if (nStatus != 0 && m_onFailed) m_onFailed(CString(Reason(said, nStatus).c_str()));
        delete this;
    }

private:
    // What is left in the stream (the program has ended: it ends at EOF),
    // up to a bound.
    static std::string Drain(wxInputStream* pStream) {
        std::string text;
        if (pStream == nullptr) return text;
        char buffer[4096];
        // The bound is tested before each read, so the text can pass 1048576 bytes by less than
        // one buffer. A read that brings nothing ends the loop too, which keeps it from spinning
        // on a stream that claims to be readable.
        while (text.size() < (1u << 20) && pStream->CanRead()) {
            pStream->Read(buffer, sizeof buffer);
            const size_t nRead = pStream->LastRead();
            if (nRead == 0) break;
            text.append(buffer, nRead);
        }
        return text;
    }

    // For a program /opt/bin/sched that wrote "sched: no such report" and then a blank line, the
    // blank line is passed over, the prefix "sched: " is cut off and "no such report" is the
    // answer. With nothing but blank lines and status 3 it is "the program /opt/bin/sched ended
    // with status 3".
    std::string Reason(const std::string& said, int nStatus) const {
        std::string line;
        std::istringstream lines(said);
        for (std::string each; std::getline(lines, each);)
            if (each.find_first_not_of(" \t\r") != std::string::npos) line = each;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Only the file name is compared, since programs commonly name themselves without their
        // folder. A line that starts otherwise is kept whole.
        const std::string prefix = std::filesystem::path(m_program).filename().string() + ": ";
        if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
        if (!line.empty()) return line;
        return "the program " + m_program + " ended with status " + std::to_string(nStatus);
    }

    std::string m_program;
    std::function<void(const CString&)> m_onFailed;
};

// The program's answers to the view's commands, for one report window.
class DesktopViewQueryHost : public IViewQueryHost {
public:
    // runner: the dialogs' runner (null while only enabling is asked).
    DesktopViewQueryHost(ChildFrame& window, wxWindow* pParent, IWxModalRunner* pRunner)
        : m_window(window), m_doc(window.Document()), m_pParent(pParent), m_pRunner(pRunner) {}

    // A query edited for a frame being placed records no step of its own.
    void SetRecordUndo(bool bRecord) { m_bRecordUndo = bRecord; }

    // The scopes form a stack, and LeaveFeature closes the one opened last whatever number it is
    // given. Calls must therefore nest properly. Scopes still open end with the host.
    void EnterFeature(int nFeature) override { m_features.push_back(std::make_unique<FeatureScope>(nFeature)); }
    void LeaveFeature(int) override {
        if (!m_features.empty()) m_features.pop_back();
    }

    BOOL IsTemplate() const override { return m_doc.IsTemplate(); }
    BOOL IsSnapshot() const override { return m_doc.IsSnapshot(); }
    void SetSnapshot(BOOL bSnapshot) override { m_doc.SetSnapshot(bSnapshot); }
    BOOL IsModified() const override { return m_doc.IsModified(); }
    CString GetTitle() const override { return m_doc.GetTitle(); }
    CString GetPathName() const override { return m_doc.GetPathName(); }

    int MessageBox(UINT nTextId, UINT nType, const CString& argument) override {
        // An empty argument is passed on as a null pointer, not as an empty string.
        return ZelMessageBoxById(nTextId, nType, argument.IsEmpty() ? nullptr : argument.GetString());
    }

    int EditQuery(const QueryNameList& chain, int nStartPage, AtFrame* pFrame) override {
        // Any query of the report: its own, a subreport's or a frame's.
        CZelApp* pApp = GetZelApplication();
        QueryEditRequest request;
        request.path = chain;
        request.nStartPage = nStartPage;
        request.pFrame = pFrame;
        request.bRecordUndo = m_bRecordUndo;
        // Without an application object the catalog root is asked for with a null session.
        // Runner() throws here if the host was made for enabling only.
        QueryDialogDriver driver(Runner(), SessionCatalogRoot(pApp != nullptr ? &pApp->Session() : nullptr));
        return driver.EditQuery(m_window, request, m_pParent);
    }

    AtRepObj* ChooseReportQuery() override {
        AtRepObj* pReport = m_doc.GetReport();
        // Null stands for several outcomes alike: no report, a cancelled dialog, nothing chosen,
        // or a chosen query whose object is not an AtRepObj. Callers can only take it as no
        // choice.
        if (pReport == nullptr) return nullptr;
        CZelReportQueries dialog(m_pParent, *pReport, nullptr);
        if (Runner().Run(dialog, "report-queries") != wxID_OK) return nullptr;
        ReportQueryMediator* pChosen = dialog.GetSelectedQuery();
        return pChosen != nullptr ? dynamic_cast<AtRepObj*>(pChosen->GetReportObject()) : nullptr;
    }

    BOOL AskQueryPrompts(const ReportQueryMediator& mediator, bool bManage) override {
        if (!bManage) return mediator.AskPrompts(FALSE, FALSE, m_doc.GetTitle());
        // The prompt management dialog over a manager of the query's own
        // prompts: OK applies what was changed, Cancel restores them; TRUE
        // when the prompts changed.
        AtQuery* pQuery = mediator.GetQuery();
        // The owner and the manager work on the query itself and live only for this call, with the
        // owner declared first because the manager points to it.
        if (pQuery == nullptr) return FALSE;
        AtQueryPromptOwner owner(*pQuery);
        PromptManager manager(&owner, kAllPromptTypes, TRUE, TRUE);
        return manager.EditPrompts();
    }
    BOOL HasParameterVariables(const ReportQueryMediator& mediator) override {
        AtQuery* pQuery = mediator.GetQuery();
        return pQuery != nullptr && pQuery->HasParameters();
    }
    BOOL HasPromptsToAsk(const ReportQueryMediator& mediator) override {
        return mediator.GetQuery() != nullptr && mediator.GetPromptHolders().GetCount() > 0;
    }
    BOOL CanRetrieve() override {
        CZelApp* pApp = GetZelApplication();
        return pApp != nullptr && pApp->Session().IsDatabaseConnected();
    }
    SnapshotGovernor EvaluateSnapshotSetting(const ReportQueryMediator& mediator) override {
        SnapshotGovernor result;
        AtQuery* pQuery = mediator.GetQuery();
        // Without a query the result keeps its default values, and no setting is looked up.
        if (pQuery == nullptr) return result;
        GovernorSetting setting;
        const GovernorContext governed = pQuery->GetGovernorContext();
        GetGovernorSetting(setting, GSE_DATA_SOURCE_KIND, &governed);
        result.bHasValue = setting.HasValue() != FALSE;
        result.bHasLimit = setting.HasLimit() != FALSE;
        result.bImposed = IsSettingStateOn(GSE_DATA_SOURCE_KIND) != FALSE;
        CZelApp* pApp = GetZelApplication();
        // The document's list id is read as a time in seconds and compared with the open catalog's
        // stamp. With no open catalog the stamp counts as not compatible; the order of the tests
        // keeps Catalog() from being asked before one is open.
        result.bCompatibleStamp =
            pApp != nullptr && pApp->Session().IsCatalogOpen() &&
            pApp->Session().Catalog().IsCompatibleStamp(CTime(static_cast<time_t>(m_doc.GetCatalogListId())));
        return result;
    }
    // The snapshot question of the format dialogs.
    int RunSnapshotDialog() override { return ::RunSnapshotDialog(m_pParent, Runner()); }
    void ShowQueryState(int nDataSourceKind, BOOL bRemoteSnapshot) override {
        // Without a main frame there is no status bar to show the state, and the call does
        // nothing.
        if (CMainFrame* pMain = MainFrame())
            pMain->StatusBar().ZelBar().SetQueryStateIcon(&nDataSourceKind, bRemoteSnapshot);
    }
    BOOL SaveDocument() override {
        // The save command gives no result, so the modified flag tells it: a save the user
        // cancelled leaves the document modified and the answer is FALSE. The command goes to the
        // main frame, so it acts on what that takes as the current document.
        if (CMainFrame* pMain = MainFrame()) pMain->RunCommand(ID_FILE_SAVE);
        return !m_doc.IsModified();
    }
    CString FindScheduleProgram() override {
        CString path;
        return PrefFindProgramFile(path) ? path : CString();
    }
    BOOL StartProgram(const CString& program, const std::vector<CString>& arguments,
                      std::function<void(const CString&)> onFailed) override {
        // The scope covers the start only, not the time the program runs.
        FeatureScope feature(kFeatureTools);
        // The program and each argument apart: nothing goes through a shell.
        std::vector<const char*> argv{program.GetString()};
        for (const CString& argument : arguments) argv.push_back(argument.GetString());
        argv.push_back(nullptr);
        // Once started, the object belongs to the toolkit and deletes itself in OnTerminate.
        // onFailed is called from there, at a time when this host may be gone, so it must not
        // refer to the host or to locals of the command.
        auto* pProcess = new WatchedProgram(program.GetString(), std::move(onFailed));
        if (wxExecute(argv.data(), wxEXEC_ASYNC, pProcess) > 0) return TRUE;
        // Never started: the toolkit ends no process it could give it.
        delete pProcess;
        return FALSE;
    }
    // The application object's name in the running-object table, while it
    // is registered there.
    CString GetRunningObjectName() override {
        IRunningObjectTable* pTable = nullptr;
        if (FAILED(GetRunningObjectTable(0, &pTable)) || pTable == nullptr) return CString();
        // The comparison is with S_OK itself, because the answer for an object that is not
        // running, S_FALSE, also passes as a success. The table is released before the result is
        // made, on the one path that obtained it.
        const bool bRunning = pTable->IsRunning(kApplicationProgId) == S_OK;
        pTable->Release();
        return bRunning ? CString(kApplicationProgId) : CString();
    }

    // The value filter's typed values: one, a range or a list, checked for
    // the column's data type by the value-entry dialog.
    BOOL EnterFilterValues(int nDataType, const CString& label, const CString& hint, int nKind, const CString& first,
                           const CString& second, std::vector<CString>& values) override {
        // A kind that is neither Range nor List is taken as Single, so an unknown number still
        // gives a usable dialog.
        const ValueEntryLayout layout = nKind == static_cast<int>(ValueEntryLayout::Range) ? ValueEntryLayout::Range
                                        : nKind == static_cast<int>(ValueEntryLayout::List) ? ValueEntryLayout::List
                                                                                            : ValueEntryLayout::Single;
        // The decimal sign follows the C locale, for instance a comma under a German one; only its
        // first byte is used, and a point stands in when the locale has none.
        const char* lpszPoint = std::localeconv()->decimal_point;
        ValueEntryDialog dialog(m_pParent, nDataType, label, hint, layout, first, second,
                                lpszPoint != nullptr && *lpszPoint != '\0' ? *lpszPoint : '.');
        if (Runner().Run(dialog, "filter-values") != wxID_OK) return FALSE;
        const ValueEntryModel& model = dialog.Model();
        // The caller's values are cleared only after OK, so Cancel leaves them as they were.
        // Single gives one entry, Range two in the order first, second, and List as many as the
        // model holds.
        values.clear();
        if (layout == ValueEntryLayout::List) {
            values = model.GetValueList();
        } else {
            values.push_back(model.GetFirstValue());
            if (layout == ValueEntryLayout::Range) values.push_back(model.GetSecondValue());
        }
        return TRUE;
    }
    // The value filter's values picked from those the selection shows: one,
    // two (a range) or any number (nPicks 0); the SQL texts of the picks.
    BOOL PickFilterValues(const CString& expression, const CString& operatorText, int nPicks,
                          const std::vector<std::pair<CString, CString>>& pairs, std::vector<CString>& picked) override {
        wxArrayString shown;
        // The texts are added in the order of the pairs, so a selected index leads straight back
        // to its pair: the user sees first, the caller gets second. Sorting or filtering the shown
        // texts would break that link.
        for (const auto& pair : pairs) shown.Add(wxString::FromUTF8(pair.first.GetString()));
        const wxString caption = wxString::FromUTF8((expression + " " + operatorText).GetString());
        // Unlike the typed values, the picks are cleared before the dialog, so they are empty
        // after Cancel.
        picked.clear();
        if (nPicks == 1) {
            wxSingleChoiceDialog dialog(m_pParent, caption, caption, shown);
            if (Runner().Run(dialog, "filter-value-picks") != wxID_OK) return FALSE;
            const int n = dialog.GetSelection();
            if (n >= 0 && static_cast<size_t>(n) < pairs.size()) picked.push_back(pairs[static_cast<size_t>(n)].second);
            return TRUE;
        }
        // The dialog does not hold the user to a number of picks. For a range the caller has to
        // check that two came back; OK with none selected gives TRUE and an empty list.
        wxMultiChoiceDialog dialog(m_pParent, caption, caption, shown);
        if (Runner().Run(dialog, "filter-value-picks") != wxID_OK) return FALSE;
        for (int n : dialog.GetSelections())
            if (n >= 0 && static_cast<size_t>(n) < pairs.size()) picked.push_back(pairs[static_cast<size_t>(n)].second);
        return TRUE;
    }

    // Drill-through: the targets open in windows of their own.
    BOOL CanEditDrillTargets() override { return ::CanEditDrillTargets() ? TRUE : FALSE; }
    void OpenDrillTarget(const CString& path, DWORD dwRow) override { OpenSelectedDrillTarget(m_window, path, dwRow); }
    void OpenQueryDefinitionTarget(const CString& path, DWORD dwRow, const CString& columnName) override {
        SendQueryDefinitionDrill(m_window, path, dwRow, columnName);
    }
    int CustomizeDrillTargets(const CString& columnName) override {
        return CustomizeDrillTargetsOf(m_window, m_pParent, Runner(), columnName);
    }
    BOOL ShowDrillFilter(const std::vector<CString>& applied, const std::vector<CString>& dropped,
                         BOOL bWarnOption) override {
        return ShowDrillFilterWindow(m_pParent, Runner(), applied, dropped, bWarnOption);
    }

    int OpenReportProperties(UINT nPageId) override {
        RunReportPropertiesCommand(&m_window, m_pParent, Runner(), nPageId);
        return IDOK;
    }
    // The sheet of the data frame's kind (the caller chose the frame for
    // it) at the page; one the sheet does not hold opens its last page.
    int OpenDataFrameSheet(AtFrame& frame, DataFrameSheet, UINT nPageId) override {
        return RunObjectPropertySheet(m_window, m_pParent, Runner(), {&frame}, static_cast<int>(nPageId)) ? IDOK
                                                                                                             : IDCANCEL;
    }

    void SetRulersShown(BOOL bShow) override { m_window.Rulers().ShowRulers(bShow != FALSE); }
    void InvalidateView() override { m_window.View().Refresh(); }

private:
    // Hosts made for enabling carry no runner. The exception stops a command's state check that
    // would open a dialog, which would otherwise fail on a null pointer.
    IWxModalRunner& Runner() const {
        if (m_pRunner == nullptr) throw std::logic_error("a dialog asked for while enabling a command");
        return *m_pRunner;
    }
    // Null when the window's parent is of another class; callers test for it.
    CMainFrame* MainFrame() const { return dynamic_cast<CMainFrame*>(m_window.GetMDIParent()); }

    ChildFrame& m_window;
    CZelDoc& m_doc;
    wxWindow* m_pParent;
    IWxModalRunner* m_pRunner;
    // Cleared by DefinePlacedFrameQuery and handed to the query dialogs with each EditQuery
    // request.
    bool m_bRecordUndo = true;
    std::vector<std::unique_ptr<FeatureScope>> m_features;
};

// The commands of the Query menu, with their texts.
struct MenuCommand {
    UINT nCommand;
    UINT nTextId;
    bool bCheck;
};

// The rows stand in the order of the menu. kQueryDataPage has to stay the first, because its
// update event is the one that refreshes the Queries submenu.
const std::vector<MenuCommand>& MenuCommands() {
    static const std::vector<MenuCommand> commands = {
        {viewcmd::kQueryDataPage, IDS_MENU_VQ_QUERY_DATA, false},
        {viewcmd::kQuerySortPage, IDS_MENU_VQ_QUERY_SORT, false},
        {viewcmd::kQueryFilterPage, IDS_MENU_VQ_QUERY_FILTER, false},
        {viewcmd::kQueryAccessPage, IDS_MENU_VQ_QUERY_ACCESS, false},
        {viewcmd::kChooseQuery, IDS_MENU_VQ_CHOOSE_QUERY, false},
        {0, 0, false},
        {viewcmd::kRetrieve, IDS_MENU_VQ_RETRIEVE, false},
        {viewcmd::kAskPromptsAgain, IDS_MENU_VQ_ASK_PROMPTS, false},
        {viewcmd::kManagePrompts, IDS_MENU_VQ_MANAGE_PROMPTS, false},
        {viewcmd::kSnapshot, IDS_MENU_VQ_SNAPSHOT, true},
        {viewcmd::kSchedule, IDS_MENU_VQ_SCHEDULE, false},
        {0, 0, false},
        {viewcmd::kSortAscending, IDS_MENU_VQ_SORT_ASCENDING, false},
        {viewcmd::kSortDescending, IDS_MENU_VQ_SORT_DESCENDING, false},
        {viewcmd::kQuickFilter, IDS_MENU_VQ_QUICK_FILTER, false},
        {viewcmd::kDrillDown, IDS_MENU_VQ_DRILL_DOWN, false},
        {viewcmd::kHideObjects, IDS_MENU_HIDE_OBJECTS, false},
        {viewcmd::kToggleMargins, IDS_MENU_VQ_MARGINS, true},
        {0, 0, false},
        {viewcmd::kDataDefinition, IDS_MENU_VQ_DATA_DEFINITION, false},
        {viewcmd::kInsertSubreport, IDS_MENU_VQ_INSERT_SUBREPORT, false},
        {0, 0, false},
        {viewcmd::kReportType, IDS_MENU_VQ_REPORT_TYPE, false},
        {viewcmd::kPageSetup, IDS_MENU_VQ_PAGE_SETUP, false},
        {viewcmd::kReportViewPage, IDS_MENU_VQ_REPORT_VIEW, false},
        {viewcmd::kReportMacro, IDS_MENU_VQ_REPORT_MACRO, false},
        {viewcmd::kReportImage, IDS_MENU_VQ_REPORT_PICTURE, false},
    };
    return commands;
}

// The way back from ViewQueryMenuId, which is used wherever an item is appended.
UINT CommandOf(int nMenuId) { return static_cast<UINT>(nMenuId + kViewQueryMenuIdOffset); }

// A command added here also needs a branch in IsViewQueryCommandEnabled, where it would otherwise
// stay disabled, and one in RunViewQueryCommand, where it would otherwise do nothing.
bool IsFamilyCommand(UINT n) {
    return viewcmd::IsQueryEditCommand(n) || viewcmd::IsRetrieveCommand(n) || viewcmd::IsSortCommand(n) ||
           viewcmd::IsReportPageCommand(n) || viewcmd::IsViewDisplayCommand(n) || viewcmd::IsValueFilterCommand(n) ||
           viewcmd::IsDrillCommand(n) || n == viewcmd::kDrillQueryDefinition || n == viewcmd::kDataDefinition ||
           n == viewcmd::kInsertSubreport;
}

// The fitting targets as the drill-through menus take them.
void FillTargetList(const viewcmd::DrillViewState& state, CStringList& targets) {
    for (const CString& path : state.targets) targets.AddTail(path);
}

// The drill commands' view of the selection, worked out as their update
// does before each use.
viewcmd::DrillViewState DrillStateOf(ChildFrame& window, const ViewCommandTarget& target, IViewQueryHost& host) {
    viewcmd::DrillViewState state;
    // While the drill button is held the spots are shown: the drill
    // commands do nothing then.
    state.bSpotsShown = window.View().DrillSpots().AreShown();
    // The host is used while the state is worked out; callers that only ask pass one without a
    // runner, so this update must not open a dialog.
    viewcmd::UpdateDrillDown(target, host, state);
    return state;
}

// The Query menu of a report window: its Queries submenu lists the
// report's queries again each time the menu opens.
class ReportQueryMenu : public wxMenu {
public:
    // The switches of the window's view live with its menu.
    viewcmd::ViewDisplayFlags flags;

    explicit ReportQueryMenu(ChildFrame& window) : m_window(window) {
        // The submenu belongs to this menu once it is appended; m_pQueries is only a pointer to
        // reach it.
        m_pQueries = new wxMenu;
        AppendSubMenu(m_pQueries, wxString::FromUTF8(ZelGetString(IDS_MENU_VQ_QUERIES)));
        for (const MenuCommand& c : MenuCommands()) {
            if (c.nCommand == 0) {
                AppendSeparator();
                continue;
            }
            const wxString text = wxString::FromUTF8(ZelGetString(c.nTextId));
            if (c.bCheck)
                AppendCheckItem(ViewQueryMenuId(c.nCommand), text);
            else
                Append(ViewQueryMenuId(c.nCommand), text);
        }
        // The window's view does not stand yet: the list is filled as the
        // menu opens.
        Bind(wxEVT_MENU_OPEN, &ReportQueryMenu::OnOpen, this);
    }

    // The items again only when the list changed.
    void FillQueries() {
        // Without a target the list of texts is empty and the submenu is emptied. The early return
        // matters because this runs both when the menu opens and at item updates, and rebuilding
        // each time would replace items of a menu that is already showing.
        std::optional<ViewCommandTarget> target = m_window.View().CommandTarget();
        std::vector<std::string> texts;
        if (target)
            for (const viewcmd::QueryMenuItem& item : viewcmd::BuildQueryMenu(*target))
                texts.emplace_back(item.text.GetString());
        if (texts == m_shown) return;
        while (m_pQueries->GetMenuItemCount() > 0) m_pQueries->Destroy(m_pQueries->FindItemByPosition(0));
        // The item at index i gets command kQueryMenuFirst + i, so the third query has
        // kQueryMenuFirst + 2. RunViewQueryCommand looks the text up by the number BuildQueryMenu
        // gives the item, so both must count in the same order.
        for (size_t i = 0; i < texts.size(); ++i)
            m_pQueries->Append(ViewQueryMenuId(viewcmd::kQueryMenuFirst + static_cast<UINT>(i)),
                               wxString::FromUTF8(texts[i]));
        m_shown = texts;
    }

private:
    void OnOpen(wxMenuEvent& event) {
        FillQueries();
        // Skip lets other handlers of the menu's opening, such as the frame's, see the event too.
        event.Skip();
    }

    ChildFrame& m_window;
    wxMenu* m_pQueries = nullptr;
    std::vector<std::string> m_shown;
};

// The menu is found by its class, not by its title or place, so it may be moved or translated.
// Null when the window has no menu bar or none of its menus is of this class.
ReportQueryMenu* QueryMenuOf(ChildFrame& window) {
    if (wxMenuBar* pBar = window.GetMenuBar())
        for (size_t i = 0; i < pBar->GetMenuCount(); ++i)
            if (auto* pMenu = dynamic_cast<ReportQueryMenu*>(pBar->GetMenu(i))) return pMenu;
    return nullptr;
}

viewcmd::ViewDisplayFlags& DisplayFlagsOf(ChildFrame& window) {
    static viewcmd::ViewDisplayFlags none;
    if (ReportQueryMenu* pMenu = QueryMenuOf(window)) return pMenu->flags;
    none = {};
    return none;
}

}  // namespace

// The caller owns the menu until it is appended to a menu bar, which then deletes it.
wxMenu* BuildReportQueryMenu(ChildFrame& window) { return new ReportQueryMenu(window); }

bool IsViewQueryCommand(int nMenuId) {
    // Only the commands whose numbers map to menu ids the toolkit takes:
    // the tool-bar twin of the quick filter (296) and the framework's page
    // setup (57605) have none; the Edit menu's Query... stands on its own
    // (QueryCommand.h).
    if (nMenuId <= 0 || nMenuId > 0x7fff || nMenuId == ID_QUERY_EDIT) return false;
    return IsFamilyCommand(CommandOf(nMenuId));
}

// Answers from the state at this moment and opens nothing: the hosts made here have no runner.
// Without an active window, or without a target in its view, every command is disabled.
bool IsViewQueryCommandEnabled(int nMenuId, ChildFrame* pActive) {
    if (pActive == nullptr) return false;
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget();
    if (!target) return false;
    const UINT n = CommandOf(nMenuId);
    if (viewcmd::IsQueryEditCommand(n)) return viewcmd::IsQueryEditCommandEnabled(n, *target);
    if (viewcmd::IsSortCommand(n)) return viewcmd::IsSortEnabled(*target);
    if (viewcmd::IsReportPageCommand(n)) return viewcmd::IsReportPageCommandEnabled(n, *target);
    if (viewcmd::IsValueFilterCommand(n)) return viewcmd::IsValueFilterCommandEnabled(n, *target);
    // This has to come before the test for display commands, because kHideObjects is one of them
    // and would be answered there; its state depends on whether the item now offers to hide or to
    // show.
    if (n == viewcmd::kHideObjects) return viewcmd::CurrentHideShowItem(*target).bEnabled;
    if (viewcmd::IsViewDisplayCommand(n)) return viewcmd::IsViewDisplayCommandEnabled(n, *target);
    if (viewcmd::IsDrillCommand(n)) {
        DesktopViewQueryHost host(*pActive, pActive, nullptr);
        viewcmd::DrillViewState state = DrillStateOf(*pActive, *target, host);
        return viewcmd::IsDrillCommandEnabled(n, *target, host, state);
    }
    if (n == viewcmd::kDrillQueryDefinition) {
        // Enabled as the drill menu offers it: a query-definition target
        // fits the selected cell.
        DesktopViewQueryHost host(*pActive, pActive, nullptr);
        CStringList targets;
        FillTargetList(DrillStateOf(*pActive, *target, host), targets);
        return HasQueryDefinitionTarget(*target, targets);
    }
    if (viewcmd::IsRetrieveCommand(n)) {
        DesktopViewQueryHost host(*pActive, pActive, nullptr);
        return viewcmd::IsRetrieveCommandEnabled(n, *target, host);
    }
    if (n == viewcmd::kDataDefinition) return viewcmd::IsDataDefinitionEnabled(*target);
    // Which frame is meant is told by the command itself when it runs.
    if (n == viewcmd::kInsertSubreport) return target->Document().IsLayoutEditAllowed() != FALSE;
    return false;
}

// Sets only texts and ticks; whether the item is enabled is answered by IsViewQueryCommandEnabled.
// Events for ids of other menus are left untouched.
void UpdateViewQueryMenuItem(wxUpdateUIEvent& event, ChildFrame* pActive) {
    if (pActive == nullptr || !IsViewQueryCommand(event.GetId())) return;
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget();
    if (!target) return;
    const UINT n = CommandOf(event.GetId());
    // The menu's first item is updated as the menu opens: the Queries list
    // follows the report's queries.
    if (n == viewcmd::kQueryDataPage) {
        if (ReportQueryMenu* pMenu = QueryMenuOf(*pActive)) pMenu->FillQueries();
    }
    // Tested before the display family, to which it also belongs: this item gets a new text, not a
    // tick.
    if (n == viewcmd::kHideObjects) {
        event.SetText(wxString::FromUTF8(ZelGetString(viewcmd::CurrentHideShowItem(*target).nTextId)));
    } else if (n == viewcmd::kSnapshot) {
        DesktopViewQueryHost host(*pActive, pActive, nullptr);
        event.Check(viewcmd::IsRetrieveCommandChecked(n, *target, host));
    } else if (viewcmd::IsViewDisplayCommand(n)) {
        event.Check(viewcmd::IsViewDisplayCommandChecked(n, DisplayFlagsOf(*pActive)));
    }
}

void RunViewQueryCommand(int nMenuId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner, bool bCtrlDown) {
    // The state is checked again here, so a command that comes by another way than an enabled menu
    // item does nothing when it does not apply. The target is then taken anew, this time with the
    // state of the Ctrl key.
    if (!IsViewQueryCommandEnabled(nMenuId, pActive)) return;
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget(bCtrlDown);
    if (!target) return;
    DesktopViewQueryHost host(*pActive, pParent, &runner);
    UINT n = CommandOf(nMenuId);
    if (viewcmd::IsQueryEditCommand(n)) {
        // The text is found by the command number in a newly built list. It stays empty for the
        // commands that are not entries of the Queries submenu, such as the query's pages.
        CString text;
        for (const viewcmd::QueryMenuItem& item : viewcmd::BuildQueryMenu(*target))
            if (item.nCommand == n) text = item.text;
        viewcmd::RunQueryEditCommand(n, *target, host, text);
    } else if (viewcmd::IsRetrieveCommand(n)) {
        viewcmd::RunRetrieveCommand(n, *target, host);
    } else if (viewcmd::IsSortCommand(n)) {
        viewcmd::RunSortCommand(n, *target, host);
    } else if (viewcmd::IsReportPageCommand(n)) {
        viewcmd::RunReportPageCommand(n, *target, host);
    } else if (viewcmd::IsValueFilterCommand(n)) {
        viewcmd::RunValueFilterCommand(n, *target, host);
    } else if (viewcmd::IsViewDisplayCommand(n)) {
        // The one Hide/Show item runs what it offers now.
        if (n == viewcmd::kHideObjects) n = viewcmd::CurrentHideShowItem(*target).nCommand;
        viewcmd::RunViewDisplayCommand(n, *target, host, DisplayFlagsOf(*pActive));
    } else if (viewcmd::IsDrillCommand(n)) {
        // The state is worked out again rather than kept from the enabling, so the targets fit the
        // selection as it is when the command runs.
        viewcmd::DrillViewState state = DrillStateOf(*pActive, *target, host);
        viewcmd::RunDrillCommand(n, *target, host, state);
        pActive->View().Refresh();
    } else if (n == viewcmd::kDrillQueryDefinition) {
        RunWebDrillDialog(*pActive, pParent, runner, DrillStateOf(*pActive, *target, host).targets);
    } else if (n == viewcmd::kDataDefinition) {
        RunDataDefinitionCommand(*pActive, pParent, runner);
    } else if (n == viewcmd::kInsertSubreport) {
        // The view is painted again only when a subreport was really inserted.
        if (viewcmd::InsertSubreportQuery(*target, host)) pActive->View().Refresh();
    }
}

// Adds the items to a menu the caller has made and answers whether the drill-through menu as a
// whole is to be enabled. Without a target it answers false and adds nothing.
bool AppendDrillThroughItems(wxMenu& menu, ChildFrame& window) {
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    if (!target) return false;
    DesktopViewQueryHost host(window, &window, nullptr);
    viewcmd::DrillViewState state = DrillStateOf(window, *target, host);
    CStringList targets;
    FillTargetList(state, targets);
    DrillMenuInputs inputs;
    // The inputs hold only a pointer to the local list, so the list has to live until
    // IsDrillThroughMenuEnabled has been called at the end.
    inputs.pTargets = &targets;
    inputs.bDrillUnavailable = state.bUnavailable;
    inputs.bCanEditDrillTargets = host.CanEditDrillTargets() != FALSE;
    inputs.bValueIsDrillColumn =
        IsSelectedValueDrillColumn(*target, inputs.bCanEditDrillTargets, host.IsTemplate() != FALSE, state.bSeveralColumns);
    for (const DrillMenuItem& item : BuildDrillThroughMenuItems(*target, inputs)) {
        if (item.separator) {
            menu.AppendSeparator();
            continue;
        }
        menu.Append(ViewQueryMenuId(item.command), wxString::FromUTF8(item.text.GetString()));
        // Enable finds the item by its id, so it has to follow Append.
        menu.Enable(ViewQueryMenuId(item.command), item.enabled);
    }
    return IsDrillThroughMenuEnabled(*target, inputs);
}

std::unique_ptr<wxMenu> BuildFilterButtonDropDown(ChildFrame& window) {
    FilterMenuOptions options;
    // Zero columns stands for no usable selection; it stays so when the view gives no target, and
    // the menu is built all the same.
    options.columnCount = 0;
    if (std::optional<ViewCommandTarget> target = window.View().CommandTarget()) {
        const viewcmd::FilterDropDownSource source = viewcmd::GatherFilterDropDown(*target);
        options.columnCount = source.nColumns;
        options.dataType = source.nDataType;
        options.valueCount = source.nValues;
        options.hideSelectedValues = source.bFirstIsTitle;
        // The pick list only for a column whose values the class may see.
        CZelApp* pApp = GetZelApplication();
        // Each step may give null: no application or open catalog, no administration object, no
        // active profile. The pick list is then not allowed, and neither is it for a selection
        // without an expression.
        AtCatalogAdmin* pAdmin =
            pApp != nullptr && pApp->Session().IsCatalogOpen() ? pApp->Session().Catalog().GetCatalogAdmin() : nullptr;
        AtUserProfile* pProfile = pAdmin != nullptr && pAdmin->HasActiveProfile() ? pAdmin->GetActiveProfile() : nullptr;
        options.pickListAllowed =
            pProfile != nullptr && source.pExpression != nullptr && pProfile->CanSelectValuesInChain(source.pExpression);
    }
    // The specification works with command numbers; the function passed along turns them into the
    // menu ids that IsViewQueryCommand understands.
    return BuildFilterButtonMenu(BuildFilterMenuSpec(options), [](UINT nCommand) { return ViewQueryMenuId(nCommand); });
}

std::unique_ptr<wxMenu> BuildDrillButtonDropDown(ChildFrame& window) {
    auto pMenu = std::make_unique<wxMenu>();
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    // The caller gets a menu in any case, an empty one when there is no target, and need not test
    // for null.
    if (!target) return pMenu;
    DesktopViewQueryHost host(window, &window, nullptr);
    const viewcmd::DrillViewState state = DrillStateOf(window, *target, host);
    // The targets that fit the selected cell, the button's own commands.
    const bool bTargets = !state.targets.empty() && !state.bUnavailable;
    // The ids reserved for targets set the limit, both ends included: if they ran from 100 to 109,
    // n could go up to 9 and ten targets would be listed, the rest left out. The id carries only
    // the index, so the order must match the targets RunViewQueryCommand works out later.
    for (size_t n = 0; bTargets && n < state.targets.size() && n <= viewcmd::kDrillButtonTargetLast - viewcmd::kDrillButtonTargetFirst; ++n) {
        const std::string path = state.targets[n].GetString();
        // Only the last part of the path is shown, with either kind of slash:
        // "sales/2nd/north.rpt" gives "north.rpt". A path without a slash is shown whole.
        const std::size_t slash = path.find_last_of("/\\");
        pMenu->Append(ViewQueryMenuId(viewcmd::kDrillButtonTargetFirst + static_cast<UINT>(n)),
                      wxString::FromUTF8(slash == std::string::npos ? path : path.substr(slash + 1)));
    }
    // The separator is added only below targets, so the menu never starts with one.
    if (pMenu->GetMenuItemCount() > 0) pMenu->AppendSeparator();
    pMenu->Append(ViewQueryMenuId(viewcmd::kDrillFilterInfoButton), wxString::FromUTF8(ZelGetString(IDS_DRILL_MENU_SHOW_FILTER)));
    pMenu->Enable(ViewQueryMenuId(viewcmd::kDrillFilterInfoButton), viewcmd::HasDrillFilterConditions(*target));
    if (host.CanEditDrillTargets())
        pMenu->Append(ViewQueryMenuId(viewcmd::kCustomizeDrillButton),
                      wxString::FromUTF8(ZelGetString(IDS_DRILL_MENU_CUSTOMIZE)));
    return pMenu;
}

BOOL DefinePlacedFrameQuery(ChildFrame& window, IWxModalRunner& runner, AtFrame& frame) {
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    if (!target) return FALSE;
    DesktopViewQueryHost host(window, &window, &runner);
    // Must be set before DefineFrameQuery, which may reach EditQuery through the host, where the
    // flag is copied into the request.
    host.SetRecordUndo(false);
    return viewcmd::DefineFrameQuery(*target, host, &frame);
}
