/*
 * Turns a menu id back into its command number, looks that up among the insert commands, then the
 * sub-object commands, and compares it with the fixed clipboard and selection ids last; the
 * enabled check and the run follow this same order. Both need the view's input, so with no active
 * window, or before the view has its input, commands are disabled and do nothing. The small host
 * classes live on the stack for one command and lend it the window's document, dialogs and message
 * box. No state is kept between calls.
 */
#include "ClipInsertCommands.h"

#include "ChildFrame.h"
#include "FormatViewMenu.h"
#include "NotBuilt.h"
#include "PasteSpecialDialog.h"
#include "ReportPageView.h"
#include "ZelClipboard.h"
#include "ZelMessageBox.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/PagePictures.h"
#include "app/ReportFileUri.h"
#include "app/ReportDocClipboard.h"
#include "app/ReportDocument.h"
#include "layout/model/AtRepObj.h"
#include "query/mediators/ReportQueryMediator.h"
#include "services/monitor/UsageMonitor.h"
#include "view/ClipboardCommands.h"
#include "view/InsertCommands.h"
#include "view/InsertKindCommands.h"
#include "view/ReportViewInput.h"

#include <wx/menu.h>

#include <optional>
#include <vector>

namespace {

// The usage feature of the clipboard commands.
constexpr int kFeatureSelectionClipboard = 78;

struct MenuItem {
    unsigned nCommand;
    UINT nTextId;
};

// The menu shows the items in this order. nCommand is the full command number, and BuildInsertMenu
// has to pass it through ClipInsertMenuId, since 41052 as it stands exceeds the highest menu id,
// 32767.
const MenuItem kInsertItems[] = {
    {41013, IDS_MENU_INSERT_FORM},      {41018, IDS_MENU_INSERT_LIST},
    {41015, IDS_MENU_INSERT_TEXT},      {41052, IDS_MENU_INSERT_RECTANGLE},
    {41051, IDS_MENU_INSERT_COLUMN_SPACER}, {41017, IDS_MENU_INSERT_PICTURE},
    {41019, IDS_MENU_INSERT_GRAPH},     {41020, IDS_MENU_INSERT_OLE},
    {40027, IDS_MENU_INSERT_CALCULATION},
};
const MenuItem kSubObjectItems[] = {
    {40620, IDS_MENU_INSERT_SUB_FORM}, {40621, IDS_MENU_INSERT_SUB_GRAPH}, {40622, IDS_MENU_INSERT_SUB_LIST},
    {40623, IDS_MENU_INSERT_SUB_CROSSTAB}, {40624, IDS_MENU_INSERT_SUB_TEXT},
};

// Undoes ClipInsertMenuId: menu id 8284 gives 8284 + 32768 = 41052, Rectangle. The command tables
// are searched by this number, while the ID_EDIT_ constants are compared with the menu id itself.
unsigned CommandOf(int nMenuId) { return static_cast<unsigned>(nMenuId) + 0x8000; }

// These act on the view's input directly and need no command target. The last else of their branch
// in RunClipInsertCommand takes any id not named before it as edit in place, so an id added here
// needs its own branch there and its own line in the enabled check.
bool IsSelectionMenuId(int nMenuId) {
    return nMenuId == ID_EDIT_SELECT_PARENT || nMenuId == ID_EDIT_SELECT_REPORT || nMenuId == ID_EDIT_ESCAPE ||
           nMenuId == ID_EDIT_IN_PLACE;
}

// Includes the selection ids, so a caller that must tell the two groups apart has to ask
// IsSelectionMenuId first, as RunClipInsertCommand does.
bool IsClipboardMenuId(int nMenuId) {
    return IsSelectionMenuId(nMenuId) || nMenuId == ID_EDIT_CLEAR_SELECTION || nMenuId == ID_EDIT_COPY_SELECTION ||
           nMenuId == ID_EDIT_CUT_SELECTION || nMenuId == ID_EDIT_PASTE_OBJECTS ||
           nMenuId == ID_EDIT_PASTE_SPECIAL_OBJECTS;
}

// A copy renders the report document's clipboard data: the objects in the
// program's own format (the report's query mediators as prompt partners)
// and the selected text frames as text.
class WindowClipboardHost : public IViewClipboardHost {
public:
    explicit WindowClipboardHost(ChildFrame& window) : m_window(window) {}
    // Puts several forms of one selection into the same data, one after another. FALSE means that
    // the data is empty after all the steps, not that a single step had nothing to add.
    BOOL RenderSelection(const std::vector<AtRepObj*>& selected, ClipboardData& data) override {
        CObList objects;
        for (AtRepObj* pObject : selected) objects.AddTail(pObject);
        std::vector<const ReportQueryMediator*> queries;
        // With no report, or a report without a query mediator, the list stays empty and the
        // objects are put without prompt partners.
        if (AtRepObj* pReport = m_window.Document().GetReport())
            if (const ReportQueryMediator* pQuery = pReport->GetQueryMediator()) queries.push_back(pQuery);
        PutReportObjects(data, objects, queries);
        std::string text;
        // Text is set only when WriteAsText answers true, so a selection it cannot write as text
        // adds no text form.
        if (ReportViewInput* pInput = m_window.View().Input(); pInput != nullptr && pInput->Selection().WriteAsText(text))
            data.SetText(text);
        if (ReportViewInput* pInput = m_window.View().Input()) PutSelectionPictures(data, *pInput);
        // The whole report goes to other programs as its saved file too.
        if (IsWholeReportSelection(selected)) PutReportFileUri(data, m_window.Document().GetPathName().GetString());
        return data.IsEmpty() ? FALSE : TRUE;
    }
    void ShowMessage(UINT nMessageId) override { ZelMessageBoxById(nMessageId, MB_ICONEXCLAMATION); }

private:
    ChildFrame& m_window;
};

// An insert command with Ctrl held opens the Insert Other dialog, as the
// Format menu's Insert > Other does.
class WindowInsertOther : public IInsertOtherDialog {
public:
    WindowInsertOther(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner)
        : m_window(window), m_pParent(pParent), m_runner(runner) {}
    // The command number less the menu offset is the id RunFormatViewCommand takes. The view input
    // passed in is not used; the command gets the whole window instead.
    void Run(ReportViewInput&) override {
        RunFormatViewCommand(static_cast<int>(kCmdInsertOther) - kFormatViewMenuOffset, &m_window, m_pParent,
                             m_runner);
    }

private:
    ChildFrame& m_window;
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
};

// Built anew for each enabled check and each run of a sub-object command, so the answer follows
// the document's present state.
InsertDocumentState DocumentState(ChildFrame& window) {
    InsertDocumentState state;
    state.bSnapshot = window.Document().IsSnapshot() != FALSE;
    state.bTemplate = window.Document().IsTemplate() != FALSE;
    return state;
}

}  // namespace

// Says whether an id belongs here, not whether it can run now. Ask it before the functions below:
// the enabled check would treat a foreign id like Cut, and a run would open the clipboard feature
// for it.
bool IsClipInsertCommand(int nMenuId) {
    const unsigned nCommand = CommandOf(nMenuId);
    return IsClipboardMenuId(nMenuId) || FindInsertCommand(nCommand) != nullptr ||
           FindSubObjectCommand(nCommand) != nullptr;
}

// The command tables are asked before the fixed ids, and the command target is fetched only for
// the clipboard commands, which are disabled without one.
bool IsClipInsertCommandEnabled(int nMenuId, ChildFrame* pActive) {
    if (pActive == nullptr || pActive->View().Input() == nullptr) return false;
    ReportViewInput& input = *pActive->View().Input();
    const unsigned nCommand = CommandOf(nMenuId);
    if (const InsertCommand* pInsert = FindInsertCommand(nCommand)) return IsInsertCommandEnabled(input, *pInsert);
    if (const SubObjectCommand* pSub = FindSubObjectCommand(nCommand))
        return IsSubObjectCommandEnabled(input, *pSub, DocumentState(*pActive));
    if (nMenuId == ID_EDIT_SELECT_PARENT) return input.CanSelectParent();
    if (nMenuId == ID_EDIT_SELECT_REPORT) return input.CanSelectReport();
    if (nMenuId == ID_EDIT_IN_PLACE) return input.IsSingleTextInstanceSelected();
    // Escape needs nothing beyond the view's input, whatever is selected.
    if (nMenuId == ID_EDIT_ESCAPE) return true;
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget();
    if (!target) return false;
    IZelClipboard& clipboard = ZelService<IZelClipboard>::Get();
    if (nMenuId == ID_EDIT_PASTE_OBJECTS) return CanPaste(*target, clipboard);
    if (nMenuId == ID_EDIT_PASTE_SPECIAL_OBJECTS) return CanPasteSpecial(*target, clipboard);
    // Cut, Copy and Clear are what remains here, and they share one condition.
    return CanCutCopyClear(*target);
}

// A sub-object item is looked up through its inner insert command, so it is checked whenever that
// command is, together with the plain item of the same command. An id found in neither table is
// unchecked.
bool IsClipInsertCommandChecked(int nMenuId, ChildFrame* pActive) {
    if (pActive == nullptr || pActive->View().Input() == nullptr) return false;
    const unsigned nCommand = CommandOf(nMenuId);
    const SubObjectCommand* pSub = FindSubObjectCommand(nCommand);
    const InsertCommand* pInsert = FindInsertCommand(pSub != nullptr ? pSub->nInnerCommand : nCommand);
    return pInsert != nullptr && IsInsertCommandChecked(*pActive->View().Input(), *pInsert);
}

// Runs at most one command. The insert and sub-object branches return without refreshing the view
// here, while the selection and clipboard commands that reach their end refresh it.
void RunClipInsertCommand(int nMenuId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner,
                          bool bCtrlDown) {
    if (pActive == nullptr || pActive->View().Input() == nullptr) return;
    ReportViewInput& input = *pActive->View().Input();
    const unsigned nCommand = CommandOf(nMenuId);
    WindowInsertOther insertOther(*pActive, pParent, runner);
    if (const InsertCommand* pInsert = FindInsertCommand(nCommand)) {
        // The form frame's direct insert records no feature.
        const int nFeature = bCtrlDown ? pInsert->nCtrlFeature : pInsert->nDirectFeature;
        // The optional lives to the end of this block, so the feature spans the insert. A
        // FeatureScope declared inside the if would already have ended before RunInsertCommand.
        std::optional<FeatureScope> feature;
        if (nFeature != 0) feature.emplace(nFeature);
        RunInsertCommand(input, *pInsert, bCtrlDown, insertOther);
        return;
    }
    if (const SubObjectCommand* pSub = FindSubObjectCommand(nCommand)) {
        FeatureScope feature(pSub->nFeature);
        RunSubObjectCommand(input, *pSub, bCtrlDown, insertOther, DocumentState(*pActive));
        return;
    }
    // Opened before the target is asked for, so a clipboard command that finds no target still
    // passes through this feature.
    FeatureScope feature(kFeatureSelectionClipboard);
    if (IsSelectionMenuId(nMenuId)) {
        if (nMenuId == ID_EDIT_SELECT_PARENT) input.OnSelectParent();
        else if (nMenuId == ID_EDIT_SELECT_REPORT) input.OnSelectReport();
        else if (nMenuId == ID_EDIT_ESCAPE) input.OnEscape();
        else input.OnEditInPlace();
        pActive->View().Refresh();
        return;
    }
    // The Ctrl state goes into the target here, whereas the enabled check asks for the target
    // without it.
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget(bCtrlDown);
    if (!target) return;
    IZelClipboard& clipboard = ZelService<IZelClipboard>::Get();
    WindowClipboardHost host(*pActive);
    if (nMenuId == ID_EDIT_CLEAR_SELECTION) OnEditClear(*target);
    else if (nMenuId == ID_EDIT_CUT_SELECTION) OnEditCut(*target, clipboard, host);
    else if (nMenuId == ID_EDIT_COPY_SELECTION) OnEditCopy(*target, clipboard, host);
    else if (nMenuId == ID_EDIT_PASTE_OBJECTS) OnEditPaste(*target, input, clipboard, host);
    else if (nMenuId == ID_EDIT_PASTE_SPECIAL_OBJECTS) {
        WindowPasteSpecialDialog dialog(pParent, runner);
        OnEditPasteSpecial(*target, input, clipboard, host, dialog);
    }
    pActive->View().Refresh();
}

void AppendClipboardMenuItems(wxMenu* pEditMenu) {
    // The strings are UTF-8, so they are converted explicitly; a plain wxString from char data
    // would use the current locale's encoding.
    auto text = [](UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); };
    pEditMenu->AppendSeparator();
    pEditMenu->Append(ID_EDIT_CUT_SELECTION, text(IDS_MENU_EDIT_CUT));
    pEditMenu->Append(ID_EDIT_COPY_SELECTION, text(IDS_MENU_EDIT_COPY));
    pEditMenu->Append(ID_EDIT_PASTE_OBJECTS, text(IDS_MENU_EDIT_PASTE));
    pEditMenu->Append(ID_EDIT_PASTE_SPECIAL_OBJECTS, text(IDS_MENU_EDIT_PASTE_SPECIAL));
    pEditMenu->Append(ID_EDIT_CLEAR_SELECTION, text(IDS_MENU_EDIT_CLEAR));
    pEditMenu->AppendSeparator();
    pEditMenu->Append(ID_EDIT_SELECT_REPORT, text(IDS_MENU_EDIT_SELECT_REPORT));
    pEditMenu->Append(ID_EDIT_SELECT_PARENT, text(IDS_MENU_EDIT_SELECT_PARENT));
    pEditMenu->Append(ID_EDIT_IN_PLACE, text(IDS_MENU_EDIT_IN_PLACE));
}

// The caller owns the returned menu until it attaches it to a menu bar. The items are check items
// because wxWidgets can show the state from IsClipInsertCommandChecked only on checkable ones.
wxMenu* BuildInsertMenu() {
    auto text = [](UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); };
    auto* pMenu = new wxMenu;
    // The selection tool first: it ends any placing tool.
    pMenu->AppendCheckItem(ID_SELECT_TOOL, text(IDS_MENU_INSERT_SELECT));
    pMenu->AppendSeparator();
    for (const MenuItem& item : kInsertItems)
        pMenu->AppendCheckItem(ClipInsertMenuId(item.nCommand), text(item.nTextId));
    // Once appended, the popup belongs to pMenu and is deleted with it.
    auto* pSub = new wxMenu;
    for (const MenuItem& item : kSubObjectItems)
        pSub->AppendCheckItem(ClipInsertMenuId(item.nCommand), text(item.nTextId));
    pMenu->AppendSubMenu(pSub, text(IDS_MENU_INSERT_SUB_OBJECTS));
    return pMenu;
}

// Goes through the same rendering as the Copy command but opens no usage feature and does not
// refresh the view. Without a command target it answers false before the clipboard is touched.
bool CopyWindowSelection(ChildFrame& window) {
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    if (!target) return false;
    // The copy's own failure message waits: the caller tells once.
    class QuietHost : public WindowClipboardHost {
    public:
        using WindowClipboardHost::WindowClipboardHost;
        // Only the message is overridden; the rendering is inherited, so both ways of copying
        // offer the same forms.
        void ShowMessage(UINT) override {}
    } host(window);
    return CopySelectionToClipboard(*target, ZelService<IZelClipboard>::Get(), host) != FALSE;
}
