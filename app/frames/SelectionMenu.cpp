/*
 * Maps the selection menu's ids to view commands and builds, enables, checks and runs them. Two
 * tables hold the entries, and an id is simply a position counted through both, so building and
 * looking up must agree on that order. Enabling and running both start from the active window's
 * command target and then branch by command: zoom, find and text editing have their own paths, and
 * the rest go to the selection commands through WindowSelectionHost. That host is made without a
 * dialog runner for state questions and with one for running.
 */
#include "SelectionMenu.h"

#include "ChildFrame.h"
#include "FindCommandDialog.h"
#include "MainFrame.h"
#include "ReportPageView.h"
#include "ReportPropertiesCommand.h"
#include "SummaryChoice.h"

#include "NotBuilt.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "CDatabaseFunctionDefinitionTable.h"
#include "FunctionTables.h"
#include "app/ReportDocument.h"
#include "dialogs/query/DataDefinitionDialog.h"
#include "dialogs/report/SmallReportDialogs.h"
#include "query/mediators/ReportQueryMediator.h"
#include "dialogs/report/model/ReportProperties.h"
#include "view/ReportViewInput.h"
#include "view/ViewStatusBar.h"
#include "view/ZoomCommands.h"
#include "view/commands/DataDefinitionCommand.h"
#include "view/commands/FindCommands.h"
#include "view/commands/SelectionCommands.h"

#include <wx/menu.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace {

// One menu line: the command it sends to the view and the string id of its label.
struct MenuEntry {
    unsigned nViewCommand;
    UINT nTextId;
};

// In menu order; the menu id is ID_SELECTION_FIRST plus the index.
constexpr std::array<MenuEntry, 23> kEntries = {{
    {41009, IDS_UNDO_FUNCTION_ABS},
    {41055, IDS_UNDO_FUNCTION_UPPER},
    {41056, IDS_UNDO_FUNCTION_LOWER},
    {41066, IDS_UNDO_FUNCTION_LENGTH},
    {41065, IDS_UNDO_FUNCTION_TRIM},
    {41059, IDS_UNDO_FUNCTION_LTRIM},
    {41067, IDS_UNDO_FUNCTION_RTRIM},
    {kCommandSummarySum, IDS_SELECTION_MENU_SUM},
    {kCommandSummaryMin, IDS_SELECTION_MENU_MIN},
    {kCommandSummaryMax, IDS_SELECTION_MENU_MAX},
    {kCommandSummaryAvg, IDS_SELECTION_MENU_AVG},
    {kCommandSummaryCount, IDS_SELECTION_MENU_COUNT},
    {kCommandSummaryPercentage, IDS_SELECTION_MENU_PERCENTAGE},
    {kCommandSummaryPercentile, IDS_SELECTION_MENU_PERCENTILE},
    {kCommandSummaryRank, IDS_SELECTION_MENU_RANK},
    {kCommandDataDefinition, IDS_SELECTION_MENU_DATA_DEFINITION},
    {kCommandDataSourceSnapshot, IDS_SELECTION_MENU_SNAPSHOT},
    {kCommandRetrievalSwitch, IDS_SELECTION_MENU_RETRIEVAL},
    {kCommandFind, IDS_SELECTION_MENU_FIND},
    {kCommandFindRepeat, IDS_SELECTION_MENU_REPEAT},
    {kCommandEditTextInPlace, IDS_SELECTION_MENU_EDIT_TEXT},
    {kCommandZoomFitWidth, IDS_SELECTION_MENU_FIT_WIDTH},
    {kCommandZoomFitPage, IDS_SELECTION_MENU_FIT_PAGE},
}};
// These ids carry on where the first table ends, at offsets 23 to 25. BuildSelectionMenu appends
// them last, so they follow the two fit entries.
constexpr std::array<MenuEntry, 3> kMoreZoom = {{
    {kCommandZoomActualSize, IDS_SELECTION_MENU_ACTUAL_SIZE},
    {kCommandZoomIn, IDS_SELECTION_MENU_ZOOM_IN},
    {kCommandZoomOut, IDS_SELECTION_MENU_ZOOM_OUT},
}};

// Offset 24 lies past the 23 first entries, so m is 1 and the result is the zoom-in entry. An id
// below the first one makes both n and m negative and gives null, as does one past the second
// table.
const MenuEntry* EntryOf(int nId) {
    const int n = nId - ID_SELECTION_FIRST;
    if (n >= 0 && n < static_cast<int>(kEntries.size())) return &kEntries[static_cast<size_t>(n)];
    const int m = n - static_cast<int>(kEntries.size());
    if (m >= 0 && m < static_cast<int>(kMoreZoom.size())) return &kMoreZoom[static_cast<size_t>(m)];
    return nullptr;
}

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The switches of the menu, shown with their check marks.
bool IsCheckCommand(unsigned nCommand) {
    // Decides two things that must agree: which entries are built as check items and which may be
    // asked for a check mark.
    return nCommand == kCommandDataSourceSnapshot || nCommand == kCommandRetrievalSwitch;
}

// What the selection commands ask of the windows.
class WindowSelectionHost : public ISelectionCommandHost {
public:
    // pRunner: the dialogs' runner (null while only enabling is asked).
    explicit WindowSelectionHost(CZelDoc& document, wxWindow* pParent = nullptr, IWxModalRunner* pRunner = nullptr)
        : m_document(document), m_pParent(pParent), m_pRunner(pRunner) {}
    // Null both when there is no function table and when the table does not know the name.
    CFunctionDefinitionHolder* LookupDatabaseFunction(const CString& name) override {
        CDatabaseFunctionDefinitionTable* pTable = GetCurrentFunctionTable();
        CFunctionDefinitionHolder* pDefinition = nullptr;
        return pTable != nullptr && pTable->LookupFunction(name, pDefinition) ? pDefinition : nullptr;
    }
    // Only the command run (not its enable rule) opens dialogs.
    BOOL EditColumnDefinition(AtQCol& column, ReportQueryMediator& query) override {
        // A null runner means the host was made only to ask about state. Reaching a dialog from
        // there is a programming error, so it throws rather than opening a window during a menu
        // update.
        if (m_pRunner == nullptr) throw std::logic_error("the data definition runs only from the command");
        return RunDataDefinitionDialog(m_pParent, *m_pRunner, column, query.GetQuery(), TRUE) ? TRUE : FALSE;
    }
    AtExprToken* ChooseSummary(const std::vector<AtQRef*>& columns) override {
        if (m_pRunner == nullptr) throw std::logic_error("a dialog asked for while enabling a command");
        return ChooseSummaryAggregate(m_pParent, *m_pRunner, columns);
    }
    BOOL EditPlaceholder(AtQCol& column, AtQuery& query) override {
        if (m_pRunner == nullptr) throw std::logic_error("a dialog asked for while enabling a command");
        D_TemplateEdit dialog(m_pParent, column, query);
        return m_pRunner->Run(dialog, "template-placeholder") == wxID_OK ? TRUE : FALSE;
    }
    void ShowStopMessage(UINT nTextId) override { ZelMessageBoxById(nTextId, MB_OK | MB_ICONSTOP); }
    void ShowInformation(UINT nTextId, const CString& insert) override {
        ZelMessageBoxById(nTextId, MB_OK | MB_ICONINFORMATION, insert.GetString());
    }
    BOOL IsDetachedFromCatalog() override { return m_document.IsDetachedFromCatalog(); }
    void SetQueryStateIcon(int nKind, BOOL bRemote) override {
        // Without a status bar the icon is left out silently.
        if (CZelStatusBar* pBar = StatusBarHandle().Get()) pBar->SetQueryStateIcon(&nKind, bRemote);
    }

private:
    CZelDoc& m_document;
    wxWindow* m_pParent;
    IWxModalRunner* m_pRunner;
};

// The zoom commands' undo step goes onto the window's stack.
class TargetUndo : public IReportViewUndo {
public:
    // Keeps a reference, so the target must live longer than this object; RunSelectionMenuCommand
    // declares the target first for that reason.
    explicit TargetUndo(const ViewCommandTarget& target) : m_target(target) {}
    void PushUndo(UINT nTextId, BOOL bClearRedo) override { m_target.PushUndo(nTextId, bClearRedo); }

private:
    const ViewCommandTarget& m_target;
};

}  // namespace

unsigned SelectionViewCommand(int nId) {
    const MenuEntry* pEntry = EntryOf(nId);
    // 0 stands for an id outside the menu, and the callers test for it before doing anything else.
    return pEntry != nullptr ? pEntry->nViewCommand : 0;
}

// Searches the id range through SelectionViewCommand, so the tables remain the only place where
// ids and commands are paired. A command not in the menu gives 0.
int SelectionMenuId(unsigned nViewCommand) {
    for (int nId = ID_SELECTION_FIRST; nId <= ID_SELECTION_LAST; ++nId)
        if (SelectionViewCommand(nId) == nViewCommand) return nId;
    return 0;
}

wxMenu* BuildSelectionMenu() {
    auto* pMenu = new wxMenu;
    auto* pFunctions = new wxMenu;
    auto* pSummaries = new wxMenu;
    for (size_t n = 0; n < kEntries.size(); ++n) {
        // The id comes from the table position even for entries that land in a submenu, so ids do
        // not follow the visible order. Moving a table entry changes its id.
        const int nId = ID_SELECTION_FIRST + static_cast<int>(n);
        const MenuEntry& entry = kEntries[n];
        if (IsSelectionFunctionCommand(entry.nViewCommand))
            pFunctions->Append(nId, Text(entry.nTextId));
        else if (IsSummaryCommand(entry.nViewCommand))
            pSummaries->Append(nId, Text(entry.nTextId));
        else if (IsCheckCommand(entry.nViewCommand))
            pMenu->AppendCheckItem(nId, Text(entry.nTextId));
        else
            pMenu->Append(nId, Text(entry.nTextId));
        // The separators hang on particular commands: one closes the group after the retrieval
        // switch, the other sets the zoom entries apart from text editing.
        if (entry.nViewCommand == kCommandRetrievalSwitch) pMenu->AppendSeparator();
        if (entry.nViewCommand == kCommandEditTextInPlace) pMenu->AppendSeparator();
    }
    for (size_t n = 0; n < kMoreZoom.size(); ++n)
        pMenu->Append(ID_SELECTION_FIRST + static_cast<int>(kEntries.size() + n), Text(kMoreZoom[n].nTextId));
    // Inserted once the rest is in place, functions at 0 and then summaries at 1, so both stand
    // above the plain entries. The main menu takes ownership of the submenus; the caller receives
    // the main menu.
    pMenu->Insert(0, ID_SELECTION_FUNCTIONS_MENU, Text(IDS_SELECTION_MENU_FUNCTIONS), pFunctions);
    pMenu->Insert(1, ID_SELECTION_SUMMARIES_MENU, Text(IDS_SELECTION_MENU_SUMMARIES), pSummaries);
    return pMenu;
}

bool IsSelectionMenuCommand(int nId) { return EntryOf(nId) != nullptr; }

bool IsSelectionMenuCommandEnabled(int nId, ChildFrame* pActive) {
    const unsigned nCommand = SelectionViewCommand(nId);
    if (nCommand == 0 || pActive == nullptr) return false;
    // Empty when the view has no target for commands, which leaves the entry disabled.
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget();
    if (!target) return false;
    if (IsZoomCommand(nCommand)) return IsZoomCommandEnabled(target->View(), nCommand);
    if (nCommand == kCommandFind) return CanFind(*target, pActive->View().FindSettings());
    // Repeating needs an allowed earlier search as well as everything Find itself needs.
    if (nCommand == kCommandFindRepeat)
        return pActive->View().FindSettings().bRepeatAllowed && CanFind(*target, pActive->View().FindSettings());
    if (nCommand == kCommandEditTextInPlace)
        return CZelDoc::IsLayoutEditAllowed() && pActive->View().Input()->IsSingleTextInstanceSelected();
    // Made without parent and runner, since only the state is read here.
    WindowSelectionHost host(pActive->Document());
    return GetSelectionCommandState(*target, host, nCommand).bEnabled;
}

bool IsSelectionMenuCheckItem(int nId) { return IsCheckCommand(SelectionViewCommand(nId)); }

bool IsSelectionMenuCommandChecked(int nId, ChildFrame* pActive) {
    // Plain entries are answered before the window is looked at; only the two switches reach the
    // command state.
    if (!IsSelectionMenuCheckItem(nId) || pActive == nullptr) return false;
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget();
    if (!target) return false;
    WindowSelectionHost host(pActive->Document());
    return GetSelectionCommandState(*target, host, SelectionViewCommand(nId)).bChecked;
}

// Runs the data definition outside the menu's id lookup, with a runner because the dialog does
// open here. The view is repainted whatever the dialog's result.
void RunDataDefinitionCommand(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner) {
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    if (!target) return;
    WindowSelectionHost host(window.Document(), pParent, &runner);
    EditSelectedColumnDefinition(*target, host);
    window.View().Refresh();
}

void RunSelectionMenuCommand(int nId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner, bool bCtrlDown) {
    const unsigned nCommand = SelectionViewCommand(nId);
    // The enable rule is not asked again here as a whole; an unknown id, no active window or no
    // target simply does nothing.
    if (nCommand == 0 || pActive == nullptr) return;
    ReportPageView& view = pActive->View();
    // The Ctrl state goes into the target too, not only into the zoom branches below.
    std::optional<ViewCommandTarget> target = view.CommandTarget(bCtrlDown);
    if (!target) return;
    if (IsZoomCommand(nCommand) && bCtrlDown) {
        // With Ctrl the report's properties open on their zoom page.
        RunReportPropertiesCommand(pActive, pParent, runner, REPORT_PAGE_ZOOM);
    } else if (IsZoomCommand(nCommand)) {
        // Gives the zoom command a way to record its undo step; it lives on the stack just for
        // this call.
        TargetUndo undo(*target);
        RunZoomCommand(target->View(), target->Document(), &undo, nCommand, bCtrlDown);
    } else if (nCommand == kCommandFind) {
        // The dialog stays up beside the report; Find Next searches.
        if (!CanFind(*target, view.FindSettings())) return;
        // If the parent is not the program's main frame the cast gives null and no dialog appears.
        if (auto* pMain = dynamic_cast<CMainFrame*>(pActive->GetMDIParent()))
            pMain->FindDialogFor(*pActive).ShowFor(view.FindSettings());
    } else if (nCommand == kCommandFindRepeat) {
        FindAgain(view, *target, view.FindSettings());
    } else if (nCommand == kCommandEditTextInPlace) {
        view.Input()->OnEditInPlace();
    } else {
        // The remaining commands may open dialogs, so this host gets both parent and runner.
        WindowSelectionHost host(pActive->Document(), pParent, &runner);
        RunSelectionCommand(*target, host, nCommand);
    }
    // Reached after each branch except a refused Find, so the page shows the command's effect.
    view.Refresh();
}
