/*
 * Builds the Format menu with its Arrange and Insert submenus, and answers whether a menu item is
 * enabled and what it does. A menu id is shifted into a view command, the command's family is
 * found, and that family's functions work on a target taken from the active view. When a command
 * needs the user, it asks through one dialogs object that ties the window, the parent, the modal
 * runner and the undo stack together. The recent inserts live in the preferences and are copied
 * into the menu, which is rebuilt when a command changes them. Double clicks and keys in the view
 * are wired separately, once its input exists.
 */
#include "FormatViewMenu.h"

#include "AppDialogs.h"
#include "app/ApplicationStyles.h"
#include "ChildFrame.h"
#include "FileNewSheet.h"
#include "DrillThroughWindows.h"
#include "FindCommandDialog.h"
#include "FormatCommand.h"
#include "PrefStore.h"
#include "QueryCommand.h"
#include "ReportPageView.h"
#include "ReportPropertiesCommand.h"
#include "ViewQueryCommands.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "app/TemplateLayout.h"
#include "app/ZelApp.h"
#include "layout/props/DefaultObjectFormats.h"
#include "dialogs/format/ConditionalFormatDialog.h"
#include "dialogs/format/FormatSheet.h"
#include "dialogs/format/StylesDialog.h"
#include "dialogs/format/ObjectKindSheets.h"
#include "dialogs/format/model/ObjectSheetModel.h"
#include "dialogs/format/model/ReportViewSheetHost.h"
#include "dialogs/report/SmallReportDialogs.h"
#include "charts/ChartLibrary.h"
#include "dialogs/report/model/InsertOther.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/ArrangeCommands.h"
#include "view/DrillDoubleClick.h"
#include "view/TemplateCommands.h"
#include "view/FormatCommands.h"
#include "view/FormatViewDialogs.h"
#include "view/GroupCommands.h"
#include "view/InsertKindCommands.h"
#include "view/ReportViewInput.h"
#include "view/UndoStack.h"
#include "view/commands/ReportPageCommands.h"

#include <wx/menu.h>

#include <optional>

namespace {

// A menu id is the view command less a fixed offset. The two functions undo each other, so an item
// made with MenuIdOf comes back as the same command through CommandOf; changing the shift in one
// alone would send menu picks to other commands.
UINT CommandOf(int nMenuId) { return static_cast<UINT>(nMenuId + kFormatViewMenuOffset); }
int MenuIdOf(UINT nCommand) { return static_cast<int>(nCommand) - kFormatViewMenuOffset; }

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The open catalog's folders, which the conditions dialog offers items from.
AtCatList* CatalogFolders() {
    // Without an application a null session is passed on, and the lookup decides what that yields.
    CZelApp* pApp = GetZelApplication();
    return SessionCatalogRoot(pApp != nullptr ? &pApp->Session() : nullptr);
}

// The recent-insert list in the preferences (37400).
class PrefRecentInserts : public IRecentInsertStore {
public:
    RecentInserts Load() override {
        // The list starts as zeros and the loop stops at the shorter of the two lengths, so with
        // fewer stored entries than kRecentInsertCount the remaining kinds stay 0.
        RecentInserts kinds{};
        const auto& stored = PrefCreate().GetRecentCommands();
        for (int i = 0; i < kRecentInsertCount && i < static_cast<int>(stored.size()); ++i)
            kinds[i] = static_cast<UINT>(stored[static_cast<size_t>(i)]);
        return kinds;
    }
    void Save(const RecentInserts& kinds) override {
        // The whole stored array is replaced, not merged: a slot past the last copied kind is
        // written as 0, whatever the preferences held there before.
        std::array<DWORD, APref::kRecentCommandCount> stored{};
        for (int i = 0; i < kRecentInsertCount && i < static_cast<int>(stored.size()); ++i)
            stored[static_cast<size_t>(i)] = kinds[i];
        PrefCreate().SetRecentCommands(stored, TRUE);
    }
};

// Insert Other's questions answered by the view's insert commands.
class InsertOtherAdapter : public IInsertOtherView {
public:
    // Holds a reference to the commands and a plain pointer to the mediator, so it may live no
    // longer than the dialog call it is made for. A null mediator means a report without a query,
    // which counts as not typed in.
    InsertOtherAdapter(InsertKindCommands& commands, ReportQueryMediator* pMediator)
        : m_commands(commands), m_pMediator(pMediator) {}
    BOOL IsLayoutEditAllowed() override { return m_commands.IsLayoutEditAllowed(); }
    BOOL IsTypedInSqlQuery() override { return m_pMediator != nullptr && m_pMediator->IsTypeInQuery(); }
    BOOL IsChartLibraryGone() override { return HasChartLibraryFailed(); }
    // The objects stay with the commands, which place them.
    BOOL CreateInsertObjects(UINT kind, CObList&) override { return m_commands.CreateObjectsForInsertKind(kind); }
    void AddRecentInsertKind(UINT kind) override { m_commands.RememberInsertKind(kind); }

private:
    InsertKindCommands& m_commands;
    ReportQueryMediator* m_pMediator;
};

// Answers the view commands' requests for dialogs in one report window. It is made for a single
// command and keeps references to the window and the runner, so both must outlive it. Requests
// whose answer is a choice fill their output argument only when the user confirms; on cancel the
// caller's value is untouched.
class WindowDialogs : public IFormatViewDialogs {
public:
    WindowDialogs(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner)
        : m_window(window), m_pParent(pParent), m_runner(runner), m_undo(window.View().UndoStack()) {}

    // The result of the sheet goes straight back, and unlike ObjectProperties the view is not
    // updated here: that is left to the command that asked.
    bool FormatObjects(ViewCommandTarget&, const std::vector<AtRepObj*>& objects, int nPage) override {
        fmtdlg::FormatSheetModel sheet(objects);
        return RunFormatSheet(m_pParent, sheet, nPage, &m_undo, m_runner);
    }
    // False is returned even after OK, so it does not mean that the user cancelled. It tells the
    // calling command that no update is left for it to do. Undo steps of the object sheet come
    // from the recorder that RunObjectPropertySheet makes on the same stack, not from m_undo.
    bool ObjectProperties(ViewCommandTarget&, ObjectSheetKind kind, const std::vector<AtRepObj*>& objects,
                          int nPage) override {
        if (kind == ObjectSheetKind::Report) {
            RunReportPropertiesCommand(&m_window, m_pParent, m_runner, static_cast<UINT>(nPage));
            return false;  // the report dialog refreshes the view itself
        }
        // The sheet updates the view as its changes need (a list's new
        // bands format the pages from the first).
        RunObjectPropertySheet(m_window, m_pParent, m_runner, objects, nPage);
        return false;
    }
    bool ConditionalFormats(ViewCommandTarget& target, ReportQueryMediator* pMediator, CObList& working,
                            bool& rbRequery) override {
        // Objects outside every query take the report's query's conditions.
        if (pMediator == nullptr) pMediator = target.Report().GetQueryMediator();
        // Tested a second time because the report's own query, tried just above, may be missing as
        // well. On this way out rbRequery is not written.
        if (pMediator == nullptr) {
            // A report without a query has no conditions to format by.
            ZelMessageBeep(0);
            return false;
        }
        return RunConditionalFormatDialog(m_pParent, m_runner, *pMediator, ApplicationStyleList(), working, &m_undo,
                                          &target.Report(), CatalogFolders(), PrefGetDefaultFont(), &rbRequery);
    }
    void QueryGroupPage(ViewCommandTarget&) override {
        // The query dialog on the report's query, opened at its Group page;
        // it records its own undo step and the report follows its OK.
        RunReportQueryDialog(m_window, m_pParent, m_runner, CatalogFolders(), static_cast<int>(querydlg::QueryPage::Group));
    }
    void CellDetail(const CString& text) override {
        ShowCellDetail(m_pParent, m_runner, text.GetString(), nullptr);
    }
    bool ChooseTemplate(CString& rPath) override {
        // The template sheet in its apply form.
        FileNewSheetRequest request;
        request.title = ZelGetString(IDS_APPLY_TEMPLATE_TITLE);
        request.nMode = 1;
        const FileNewSheetAnswer answer = RunFileNewSheet(m_pParent, m_runner, request);
        if (answer.nResult != IDOK) return false;
        rPath = answer.templatePath.c_str();
        return true;
    }
    // The document call runs inside ReplaceReport so that the view can deal with the change of
    // report around it. Calling ApplyTemplateFile directly would leave the view out of the
    // replacement. When the template is not applied the undo stack keeps its steps, since the
    // report they belong to is still there.
    bool ApplyTemplate(ViewCommandTarget&, const CString& path) override {
        // The document's report is replaced: the window's view follows it.
        if (m_window.View().ReplaceReport([&] { return m_window.Document().ApplyTemplateFile(path); }) ==
            TEMPLATE_NOT_APPLIED)
            return false;
        // The undo steps are snapshots that name the replaced report's
        // picture library, which went with it: none of them can be
        // restored any more.
        m_window.View().UndoStack().Clear();
        return true;
    }
    // Without a selection the dialog gets an empty list and works on the styles alone. The
    // callback holds the view by reference and rebuilds its pages before redrawing them.
    bool FormatStyles(ViewCommandTarget& target, bool bHasSelection) override {
        // With a selection the dialog's Apply formats it (and shows its sample).
        const std::vector<AtRepObj*> selection = bHasSelection ? target.SelectedObjects() : std::vector<AtRepObj*>{};
        ReportPageView& view = m_window.View();
        return RunStylesDialog(m_pParent, m_runner, ApplicationStyleList(), selection, &m_undo, PrefGetDefaultFont(),
                               [&view] {
                                   view.UpdateView(kHintRebuild);
                                   view.Refresh();
                               });
    }
    bool InsertOther(InsertKindCommands& commands, UINT& rnKind) override {
        InsertOtherAdapter adapter(commands, m_window.View().Core()->Report().GetQueryMediator());
        // Only the dialog's constructor needs this list; the adapter ignores the one it is handed
        // and leaves the objects with the commands.
        CObList unused;
        // The dialog refers to the adapter, which is declared first and so is destroyed after it.
        D_Insert dialog(m_pParent, adapter, unused);
        if (m_runner.Run(dialog, "insert-other") != wxID_OK) return false;
        rnKind = dialog.GetKind();
        return true;
    }
    // Only the menu item is disabled here; the stored list keeps the kind. The item becomes
    // available again when RefreshRecentInsertItems replaces it with a new one.
    void RefuseInsertLast(UINT nCommand) override {
        ZelMessageBeep(0);
        if (wxMenuBar* pBar = m_window.GetMenuBar()) pBar->Enable(MenuIdOf(nCommand), false);
    }

private:
    ChildFrame& m_window;
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
    UndoRecorder m_undo;  // the sheets' steps go onto the window's stack
};

// A double click's target opens as the drill commands open theirs.
class DrillTargetOpener : public IDrillTargetOpener {
public:
    explicit DrillTargetOpener(ChildFrame& window) : m_window(window) {}
    void OpenDrillTarget(const CString& path, const DrillSourceColumns& linked, DWORD dwKey) override {
        OpenDrillThroughReport(m_window.Windows(), path, linked, dwKey);
    }
    void OpenQueryDefinitionTarget(const CString& path, DWORD dwKey, const CString& columnName) override {
        SendQueryDefinitionDrill(m_window, path, dwKey, columnName);
    }

private:
    ChildFrame& m_window;
};

// The five families listed here are the ones RunFormatViewCommand tells apart. A new family has to
// be added here, in the enabled test and in the run function, or its items are not recognised or
// do nothing.
bool IsViewCommand(UINT nCommand) {
    return IsFormatSelectionCommand(nCommand) || IsArrangeCommand(nCommand) || IsTemplateCommand(nCommand) ||
           IsGroupCommand(nCommand) || InsertKindCommands::IsInsertKindCommand(nCommand);
}

void Append(wxMenu& menu, UINT nCommand, UINT nText) { menu.Append(MenuIdOf(nCommand), Text(nText)); }

// The numbered recent-insert items at the end of the Insert menu, as the
// preferences hold them now (a placeholder item while the list is empty).
void AppendRecentInsertItems(wxMenu& menu) {
    PrefRecentInserts store;
    const std::vector<RecentInsertItem> items = RecentInsertMenuItems(store.Load());
    // The placeholder borrows the id of the first numbered item, so the removal loop in
    // RefreshRecentInsertItems finds it too and it needs no case of its own.
    if (items.empty()) Append(menu, kCmdInsertLastFirst, IDS_MENU_INSERT_NO_RECENT);
    for (const RecentInsertItem& item : items)
        menu.Append(MenuIdOf(item.nCommand), wxString::FromUTF8(item.label.GetString()));
}

// After an insert the list may have changed: its items are built again.
void RefreshRecentInsertItems(ChildFrame& window) {
    wxMenuBar* pBar = window.GetMenuBar();
    wxMenu* pMenu = nullptr;
    // The Insert menu is found through its Insert Other item, not by title or position, so a
    // translated or rearranged menu bar still works. A window without a menu bar, or without that
    // item, has nothing to rebuild.
    if (pBar == nullptr || pBar->FindItem(MenuIdOf(kCmdInsertOther), &pMenu) == nullptr || pMenu == nullptr) return;
    // The old items go first, over the whole range of ids, because the new list may be shorter or
    // longer than the old one. With three items before and two now, appending without removal
    // would leave five, with ids used twice. The items stand last in the menu, so appending puts
    // the new ones back in the same place.
    for (UINT nCommand = kCmdInsertLastFirst; nCommand <= kCmdInsertLastLast; ++nCommand)
        if (pMenu->FindItem(MenuIdOf(nCommand)) != nullptr) pMenu->Destroy(MenuIdOf(nCommand));
    AppendRecentInsertItems(*pMenu);
}

}  // namespace

// The caller gets a menu it has to attach or delete. The submenus belong to this menu once they
// are appended.
wxMenu* BuildFormatViewMenu() {
    auto* pMenu = new wxMenu;
    Append(*pMenu, kCmdFormatFont, IDS_MENU_FORMAT_FONT);
    Append(*pMenu, kCmdFormatDataFormat, IDS_MENU_FORMAT_DATA_FORMAT);
    Append(*pMenu, kCmdFormatBorder, IDS_MENU_FORMAT_BORDER);
    Append(*pMenu, kCmdFormatPattern, IDS_MENU_FORMAT_PATTERN);
    Append(*pMenu, kCmdConditionalFormats, IDS_MENU_FORMAT_CONDITIONAL);
    pMenu->AppendSeparator();
    Append(*pMenu, kCmdFontBold, IDS_MENU_FORMAT_BOLD);
    Append(*pMenu, kCmdFontItalic, IDS_MENU_FORMAT_ITALIC);
    Append(*pMenu, kCmdFontUnderline, IDS_MENU_FORMAT_UNDERLINE);
    Append(*pMenu, kCmdAlignTextLeft, IDS_MENU_FORMAT_TEXT_LEFT);
    Append(*pMenu, kCmdAlignTextCenter, IDS_MENU_FORMAT_TEXT_CENTER);
    Append(*pMenu, kCmdAlignTextRight, IDS_MENU_FORMAT_TEXT_RIGHT);
    Append(*pMenu, kCmdToggleBorder, IDS_MENU_FORMAT_TOGGLE_BORDER);
    Append(*pMenu, kCmdTogglePattern, IDS_MENU_FORMAT_TOGGLE_PATTERN);
    Append(*pMenu, kCmdCurrencyFormat, IDS_MENU_FORMAT_CURRENCY);
    Append(*pMenu, kCmdAutoSize, IDS_MENU_FORMAT_AUTO_SIZE);
    pMenu->AppendSeparator();
    auto* pArrange = new wxMenu;
    Append(*pArrange, kCmdObjectAlignmentPage, IDS_MENU_ARRANGE_ALIGNMENT);
    Append(*pArrange, kCmdObjectSizePage, IDS_MENU_ARRANGE_SIZE);
    Append(*pArrange, kCmdAlignLeft, IDS_MENU_ARRANGE_LEFT);
    Append(*pArrange, kCmdAlignCenter, IDS_MENU_ARRANGE_CENTER);
    Append(*pArrange, kCmdAlignRight, IDS_MENU_ARRANGE_RIGHT);
    Append(*pArrange, kCmdAlignTop, IDS_MENU_ARRANGE_TOP);
    Append(*pArrange, kCmdAlignMiddle, IDS_MENU_ARRANGE_MIDDLE);
    Append(*pArrange, kCmdAlignBottom, IDS_MENU_ARRANGE_BOTTOM);
    pArrange->AppendSeparator();
    Append(*pArrange, kCmdMoveToEnd, IDS_MENU_ARRANGE_TO_END);
    Append(*pArrange, kCmdMoveToStart, IDS_MENU_ARRANGE_TO_START);
    Append(*pArrange, kCmdMoveLater, IDS_MENU_ARRANGE_LATER);
    Append(*pArrange, kCmdMoveEarlier, IDS_MENU_ARRANGE_EARLIER);
    pArrange->AppendSeparator();
    Append(*pArrange, kCmdGridSwitch1, IDS_MENU_ARRANGE_GRID_1);
    Append(*pArrange, kCmdGridSwitch2, IDS_MENU_ARRANGE_GRID_2);
    Append(*pArrange, kCmdGridSwitch3, IDS_MENU_ARRANGE_GRID_3);
    Append(*pArrange, kCmdGridSwitch4, IDS_MENU_ARRANGE_GRID_4);
    pArrange->AppendSeparator();
    Append(*pArrange, kCmdShowCellText, IDS_MENU_ARRANGE_CELL_TEXT);
    Append(*pArrange, kCmdGroupObjects, IDS_MENU_GROUP_OBJECTS);
    pMenu->Append(ID_FORMAT_ARRANGE_MENU, Text(IDS_MENU_ARRANGE), pArrange);
    Append(*pMenu, kCmdGroupColumns, IDS_MENU_GROUP_COLUMNS);
    Append(*pMenu, kCmdGroupHeader, IDS_MENU_GROUP_HEADER);
    Append(*pMenu, kCmdGroupFooter, IDS_MENU_GROUP_FOOTER);
    // The sheet of the report's data frame at its page.
    pMenu->AppendSeparator();
    // These four items take their ids from ViewQueryMenuId instead of the offset that Append
    // applies, so they must not be added through Append.
    pMenu->Append(ViewQueryMenuId(viewcmd::kListHeadersFooters), Text(IDS_MENU_LIST_HEADERS_FOOTERS));
    pMenu->Append(ViewQueryMenuId(viewcmd::kListPageBreaks), Text(IDS_MENU_LIST_PAGE_BREAKS));
    pMenu->Append(ViewQueryMenuId(viewcmd::kFormProperties), Text(IDS_MENU_FORM_PROPERTIES));
    pMenu->Append(ViewQueryMenuId(viewcmd::kTextProperties), Text(IDS_MENU_TEXT_PROPERTIES));
    pMenu->AppendSeparator();
    Append(*pMenu, kCmdApplyTemplate, IDS_MENU_FORMAT_TEMPLATE);
    Append(*pMenu, kCmdFormatStyles, IDS_MENU_FORMAT_STYLES);
    auto* pInsert = new wxMenu;
    Append(*pInsert, kCmdInsertOther, IDS_MENU_INSERT_OTHER);
    Append(*pInsert, kCmdInsertData, IDS_MENU_INSERT_DATA);
    pInsert->AppendSeparator();
    // Must stay the last entries of the submenu: a later rebuild appends the numbered items at the
    // end, and anything placed after them would move in front.
    AppendRecentInsertItems(*pInsert);
    pMenu->Append(ID_FORMAT_INSERT_MENU, Text(IDS_MENU_INSERT), pInsert);
    return pMenu;
}

bool IsFormatViewCommand(int nMenuId) { return IsViewCommand(CommandOf(nMenuId)); }

// Asks the family of the command for its state. Layout editing must be allowed and the view must
// have a command target, otherwise the item is disabled without asking. The last return takes
// whatever is left as an insert command and does not check it, so the id should have passed
// IsFormatViewCommand first.
bool IsFormatViewCommandEnabled(int nMenuId, ChildFrame* pActive) {
    if (pActive == nullptr || !CZelDoc::IsLayoutEditAllowed()) return false;
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget();
    if (!target) return false;
    const UINT nCommand = CommandOf(nMenuId);
    if (IsFormatSelectionCommand(nCommand)) return GetFormatSelectionCommandState(*target, nCommand).bEnabled;
    if (IsArrangeCommand(nCommand)) return GetArrangeCommandState(*target, nCommand).bEnabled;
    if (IsTemplateCommand(nCommand)) return GetTemplateCommandState(*target, nCommand).bEnabled;
    if (IsGroupCommand(nCommand)) return GetGroupCommandState(*target, nCommand).bEnabled;
    PrefRecentInserts store;
    WxModalRunner runner;
    // The insert commands cannot be built without a dialogs object and a store, so temporary ones
    // are made just to ask for the state.
    WindowDialogs dialogs(*pActive, pActive, runner);
    return InsertKindCommands(*target, *pActive->View().Input(), dialogs, store).GetState(nCommand).bEnabled;
}

void RunFormatViewCommand(int nMenuId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner) {
    if (pActive == nullptr || !CZelDoc::IsLayoutEditAllowed()) return;
    // Whether Ctrl is down is read once, here, before a dialog can open and the user lets go of
    // the key.
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget(ZelWxIsCtrlDown());
    if (!target) return;
    const UINT nCommand = CommandOf(nMenuId);
    // Lives for the whole command, so the dialogs it opens share one undo recorder on the window's
    // stack.
    WindowDialogs dialogs(*pActive, pParent, runner);
    if (IsFormatSelectionCommand(nCommand)) RunFormatSelectionCommand(*target, dialogs, nCommand);
    else if (IsArrangeCommand(nCommand)) RunArrangeCommand(*target, dialogs, nCommand);
    else if (IsTemplateCommand(nCommand)) RunTemplateCommand(*target, dialogs, nCommand);
    else if (IsGroupCommand(nCommand)) RunGroupCommand(*target, dialogs, nCommand);
    else if (InsertKindCommands::IsInsertKindCommand(nCommand)) {
        PrefRecentInserts store;
        // A copy of the list from before the run. If the stored kinds go from 4, 9 to 7, 4 the two
        // differ and the menu items are rebuilt; if they are still 4, 9 the menu is left as it is.
        const RecentInserts before = store.Load();
        InsertKindCommands(*target, *pActive->View().Input(), dialogs, store).Run(nCommand);
        // A refused item stays grayed until the list changes.
        if (store.Load() != before) RefreshRecentInsertItems(*pActive);
    }
    // Done for every command that got a target, also after a cancelled dialog; a repaint already
    // asked for by a sheet is merely asked for again.
    pActive->View().Refresh();
}

// Gives the view's input its double click, F3 and font key handlers. It needs the input to exist
// already and does nothing without one. The handlers hold the view by reference, so they must not
// be called once the view is gone.
void InstallFormatViewShortcuts(ReportPageView& view) {
    ReportViewInput* pInput = view.Input();
    if (pInput == nullptr) return;
    pInput->SetDoubleClickDrill([&view] {
        // The target is made at each double click, not once at installation, so it reflects the
        // view as it is then.
        std::optional<ViewCommandTarget> target = view.CommandTarget();
        auto* pWindow = dynamic_cast<ChildFrame*>(wxGetTopLevelParent(&view));
        // False reports that no drill took place, as when the view is not inside a report window.
        if (!target || pWindow == nullptr) return false;
        DrillTargetOpener opener(*pWindow);
        return DrillOnDoubleClick(*target, opener);
    });
    // The view's own F3 finds as the window's key does.
    pInput->SetFindNextKey([&view] { FindAgainFromKey(view); });
    pInput->SetFontShortcut([&view](int nWhich) {
        // The argument is the one that carries the Ctrl state in RunFormatViewCommand; a font
        // shortcut passes true without looking at the keyboard. Without a target the key changes
        // nothing and no repaint is asked for.
        if (std::optional<ViewCommandTarget> target = view.CommandTarget(true)) {
            ApplyFontShortcut(*target, nWhich);
            view.Refresh();
        }
    });
}
