/*
 * Runs a modeless window in which bars are shown, hidden, made, reset and deleted, and buttons are
 * dragged from a list onto a bar. Choices about bars go to m_model first; then m_bars makes the
 * real windows follow, by ApplyVisibility when only what is shown changes and by Rebuild
 * otherwise, and the dialog's controls are brought up to date from the model. The customising
 * switch is on from the end of the constructor to the destructor. s_pOpen lets
 * OpenToolBarCustomizer keep to one such dialog at a time.
 */
#include "app/frames/ToolBarCustomizeDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/frames/MainToolBars.h"
#include "app/frames/ToolButtonImages.h"
#include "controls/BitmapLists.h"
#include "controls/Lists.h"

using namespace toolbars;

namespace {

constexpr UINT kCustomizeTemplateId = 510;
constexpr UINT kNewBarTemplateId = 511;

enum : int {
    IDC_TBCUST_BUTTONS = 10956,
    IDC_TBCUST_CATEGORIES = 10957,
    IDC_TBCUST_SHOW = 10958,
    IDC_TBCUST_PROMPT = 10959,
    IDC_TBCUST_NEW = 10960,
    IDC_TBCUST_RESET = 10961,
    IDC_TBCUST_TOOL_TIPS = 10962,
    IDC_TBCUST_DELETE = 10963,
    IDC_TBCUST_BARS = 10964,
    IDC_TBNEW_NAME = 10966,
    IDC_TBNEW_FIRST_DOCK = 10967,
};

// The one open dialog, or null. It does not own the window: the constructor sets it, and the
// destructor clears it, whichever way the dialog ends.
ToolBarCustomizeDialog* s_pOpen = nullptr;

wxString Text(UINT nId) {
    wxString text = wxString::FromUTF8(ZelGetString(nId));
    return text;
}

// The pictures of the button list: the strip of every image, and the boxes,
// menu buttons and separator by their list codes.
wxBitmap ButtonStrip(int nWidth, int nHeight) {
    const auto images = ImageTable();
    wxBitmap strip(nWidth * static_cast<int>(images.size()), nHeight);
    wxMemoryDC dc(strip);
    for (size_t i = 0; i < images.size(); ++i)
        dc.DrawBitmap(ToolButtonImage(images[i], nWidth, nHeight), static_cast<int>(i) * nWidth, 0);
    dc.SelectObject(wxNullBitmap);
    return strip;
}

std::map<int, wxBitmap> SpecialPictures(int nWidth, int nHeight) {
    std::map<int, wxBitmap> pictures;
    // Each code is turned into its command first, because ToolButtonImage is asked by command,
    // while the map stays keyed by the list code.
    for (int code : {500, 501, 502, 503, 504, 33995})
        pictures[code] = ToolButtonImage(CommandOfListData(code), nWidth, nHeight);
    return pictures;
}

// The new-bar dialog: a name and where the bar goes.
class CToolBarNew : public CZelDialog {
public:
    explicit CToolBarNew(wxWindow* pParent) : CZelDialog(pParent, kNewBarTemplateId, Text(IDS_TBCUST_NEW_TITLE)) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(this, wxID_ANY, Text(IDS_TBCUST_NEW_NAME)), 0, wxALL, 6);
        m_pName = new wxTextCtrl(this, IDC_TBNEW_NAME, wxEmptyString, wxDefaultPosition, wxSize(240, -1));
        pSizer->Add(m_pName, 0, wxLEFT | wxRIGHT | wxEXPAND, 6);
        const UINT docks[] = {IDS_TBCUST_DOCK_LEFT, IDS_TBCUST_DOCK_TOP, IDS_TBCUST_DOCK_FLOAT, IDS_TBCUST_DOCK_RIGHT,
                              IDS_TBCUST_DOCK_BOTTOM};
        // Only the first radio button opens the group, so the five exclude one another. Their ids
        // follow on from IDC_TBNEW_FIRST_DOCK, 10967 to 10971, which lets DockChoice find them
        // again by position.
        for (int i = 0; i < 5; ++i) {
            auto* pRadio = new wxRadioButton(this, IDC_TBNEW_FIRST_DOCK + i, Text(docks[i]), wxDefaultPosition,
                                             wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            pSizer->Add(pRadio, 0, wxLEFT | wxTOP, 6);
        }
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 6);
        SetSizerAndFit(pSizer);
    }
    std::string Name() const { return std::string(m_pName->GetValue().utf8_str().data()); }
    // The answer is the position in docks: 0 left, 1 top, 2 floating, 3 right, 4 bottom. A new
    // order there changes what AddBar is given.
    int DockChoice() const {
        for (int i = 0; i < 5; ++i)
            if (static_cast<wxRadioButton*>(FindWindow(IDC_TBNEW_FIRST_DOCK + i))->GetValue()) return i;
        return 0;
    }

private:
    wxTextCtrl* m_pName;
};

}  // namespace

ToolBarCustomizeDialog::ToolBarCustomizeDialog(wxWindow* pParent, MainToolBars& bars, IWxModalRunner& runner)
    : CZelDialog(pParent, kCustomizeTemplateId, Text(IDS_TBCUST_TITLE)), m_bars(bars), m_runner(runner), m_model(bars.Set()) {
    auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* pLeft = new wxBoxSizer(wxVERTICAL);
    pLeft->Add(new wxStaticText(this, wxID_ANY, Text(IDS_TBCUST_BARS)), 0, wxALL, 4);
    // The clicked row is selected in the model before its state is set, so that ShowSelectedBar
    // then labels the buttons for this bar and not the one selected before.
    m_pBarList = new CCheckList(this, IDC_TBCUST_BARS, [this](int nIndex, bool bChecked) {
        m_model.Select(nIndex);
        m_model.SetShown(nIndex, bChecked);
        m_bars.ApplyVisibility();
        ShowSelectedBar();
    });
    m_pBarList->SetMinSize(wxSize(200, 180));
    pLeft->Add(m_pBarList, 1, wxALL | wxEXPAND, 4);
    m_pToolTips = new wxCheckBox(this, IDC_TBCUST_TOOL_TIPS, Text(IDS_TBCUST_TOOL_TIPS));
    m_pToolTips->SetValue(bars.Set().ShowToolTips());
    pLeft->Add(m_pToolTips, 0, wxALL, 4);
    auto* pBarButtons = new wxBoxSizer(wxHORIZONTAL);
    m_pShow = new wxButton(this, IDC_TBCUST_SHOW, Text(IDS_TBCUST_HIDE));
    auto* pNew = new wxButton(this, IDC_TBCUST_NEW, Text(IDS_TBCUST_NEW));
    m_pReset = new wxButton(this, IDC_TBCUST_RESET, Text(IDS_TBCUST_RESET));
    m_pDelete = new wxButton(this, IDC_TBCUST_DELETE, Text(IDS_TBCUST_DELETE));
    for (wxButton* pButton : {m_pShow, pNew, m_pReset, m_pDelete}) pBarButtons->Add(pButton, 0, wxRIGHT, 4);
    pLeft->Add(pBarButtons, 0, wxALL, 4);
    pSizer->Add(pLeft, 0, wxEXPAND);

    auto* pRight = new wxBoxSizer(wxVERTICAL);
    pRight->Add(new wxStaticText(this, wxID_ANY, Text(IDS_TBCUST_CATEGORIES)), 0, wxALL, 4);
    m_pCategories = new wxChoice(this, IDC_TBCUST_CATEGORIES);
    for (const ButtonCategory& category : ButtonCategories()) m_pCategories->Append(Text(category.nNameId));
    pRight->Add(m_pCategories, 0, wxALL | wxEXPAND, 4);
    pRight->Add(new wxStaticText(this, wxID_ANY, Text(IDS_TBCUST_BUTTONS)), 0, wxALL, 4);
    const ButtonSize& size = bars.Set().CurrentSize();
    m_pButtonList = new CBitmapList(this, IDC_TBCUST_BUTTONS, ButtonStrip(size.nImageWidth, size.nImageHeight),
                                    size.nImageWidth, size.nImageHeight,
                                    SpecialPictures(size.nImageWidth, size.nImageHeight));
    m_pButtonList->SetMinSize(wxSize(260, 220));
    pRight->Add(m_pButtonList, 1, wxALL | wxEXPAND, 4);
    m_pPrompt = new wxStaticText(this, IDC_TBCUST_PROMPT, wxEmptyString, wxDefaultPosition, wxSize(260, 36),
                                 wxST_NO_AUTORESIZE);
    pRight->Add(m_pPrompt, 0, wxALL | wxEXPAND, 4);
    pRight->Add(new wxButton(this, wxID_OK, Text(IDS_TBCUST_CLOSE)), 0, wxALL | wxALIGN_RIGHT, 4);
    pSizer->Add(pRight, 1, wxEXPAND);
    SetSizerAndFit(pSizer);

    m_pCategories->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        FillButtonList(m_pCategories->GetSelection());
        m_pPrompt->SetLabel(wxEmptyString);
    });
    m_pButtonList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        const int nItem = m_pButtonList->GetSelection();
        m_pPrompt->SetLabel(nItem >= 0 && static_cast<size_t>(nItem) < m_buttons.size()
                                ? wxString::FromUTF8(ButtonPromptOf(m_buttons[static_cast<size_t>(nItem)].nData).GetString())
                                : wxString());
    });
    // A press on a button of the list starts a drag; the release over a
    // bar drops it there.
    m_pButtonList->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // Skip lets the list still select the pressed row, which brings up its prompt.
        event.Skip();
        m_nDragItem = ButtonItemAt(event.GetPosition());
        // With the mouse captured, the list keeps getting moves and the release when the pointer
        // is over a bar outside it. Capturing twice is an error in the toolkit, hence the check.
        if (m_nDragItem >= 0 && !m_pButtonList->HasCapture()) m_pButtonList->CaptureMouse();
    });
    m_pButtonList->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        event.Skip();
        if (m_nDragItem < 0) return;
        const wxPoint screen = m_pButtonList->ClientToScreen(event.GetPosition());
        m_pButtonList->SetCursor(m_bars.DropTargetAt(screen) != nullptr ? wxCursor(wxCURSOR_HAND) : wxCursor(wxCURSOR_NO_ENTRY));
    });
    m_pButtonList->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        if (m_pButtonList->HasCapture()) m_pButtonList->ReleaseMouse();
        m_pButtonList->SetCursor(wxNullCursor);
        // The item is copied and cleared before the drop, so the drag is over by the time
        // DropButton changes the bars.
        const int nItem = m_nDragItem;
        m_nDragItem = -1;
        if (nItem >= 0) DropButton(nItem, m_pButtonList->ClientToScreen(event.GetPosition()));
    });
    // The toolkit wants lost captures handled; forgetting the item means that a later release
    // drops nothing.
    m_pButtonList->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_nDragItem = -1; });
    m_pShow->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.ToggleSelected();
        m_bars.ApplyVisibility();
        FillBarList();
        // A bar shown comes up under the dialog: the dialog goes on top.
        Raise();
    });
    pNew->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewBar(); });
    m_pReset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_model.ResetSelected()) ShowBarChange();
    });
    m_pDelete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_model.DeleteSelected()) ShowBarChange();
    });
    m_pToolTips->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_bars.Set().SetShowToolTips(m_pToolTips->GetValue());
        m_bars.Rebuild();
    });
    // OK, Cancel and closing the window all end it; it goes with its window.
    for (int nId : {static_cast<int>(wxID_OK), static_cast<int>(wxID_CANCEL)})
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, nId);
    // The dialog is not run modally, so closing has to destroy it; the toolkit's own handling
    // would only hide it, and the destructor would not end customising.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    // Escape closes it as its Close button does.
    SetEscapeId(wxID_OK);

    // Setting the selection from code sends no choice event, so the button list is filled by hand.
    m_pCategories->SetSelection(0);
    FillButtonList(0);
    FillBarList();
    SetCustomizingToolBars(true);
    // The handler holds this dialog, so the destructor has to take it away again, else a bar
    // closed later would call into a deleted window.
    m_bars.SetBarClosedHandler([this] { FillBarList(); });
    s_pOpen = this;
}

ToolBarCustomizeDialog::~ToolBarCustomizeDialog() {
    m_bars.SetBarClosedHandler(nullptr);
    SetCustomizingToolBars(false);
    if (s_pOpen == this) s_pOpen = nullptr;
}

// m_buttons and the list rows are filled together and in the same order, so a row number is an
// index into both. A negative category, as with no selection, gives an empty list.
void ToolBarCustomizeDialog::FillButtonList(int nCategory) {
    m_buttons = nCategory >= 0 ? ButtonListOf(static_cast<size_t>(nCategory)) : std::vector<ButtonListItem>{};
    m_pButtonList->Clear();
    for (const ButtonListItem& item : m_buttons) m_pButtonList->Append(wxString::FromUTF8(item.tip.GetString()), item.nData);
}

// The toolkit's hit test gives a negative number below the last row, which becomes -1 here; a
// press there starts no drag.
int ToolBarCustomizeDialog::ButtonItemAt(const wxPoint& listPoint) const {
    const int nItem = m_pButtonList->VirtualHitTest(listPoint.y);
    return nItem >= 0 && static_cast<size_t>(nItem) < m_buttons.size() ? nItem : -1;
}

bool ToolBarCustomizeDialog::DropButton(int nItem, const wxPoint& screenPoint) {
    if (nItem < 0 || static_cast<size_t>(nItem) >= m_buttons.size()) return false;
    UINT nCommand = m_buttons[static_cast<size_t>(nItem)].nCommand;
    if (nCommand == kCategorySeparator) nCommand = kSeparatorId;
    return m_bars.DropCommandAt(nCommand, screenPoint);
}

void ToolBarCustomizeDialog::FillBarList() {
    m_pBarList->Clear();
    // Rows are appended in the model's order, because the check callback passes a row number
    // straight to the model as the bar's index.
    for (const ToolBarCustomizer::BarItem& item : m_model.BarList()) {
        const int nIndex = m_pBarList->Append(wxString::FromUTF8(item.name));
        m_pBarList->Check(static_cast<unsigned>(nIndex), item.bChecked);
    }
    if (m_model.Selected() >= 0) m_pBarList->SetSelection(m_model.Selected());
    ShowSelectedBar();
}

// Reset is offered for a built-in bar and Delete for any other, never both; with no bar selected
// neither shows. Showing a button or changing a label does not move the others, so Layout places
// them anew.
void ToolBarCustomizeDialog::ShowSelectedBar() {
    const bool bAny = m_model.Selected() >= 0;
    m_pShow->SetLabel(Text(m_model.ShowButtonTextId()));
    m_pShow->Enable(bAny);
    m_pReset->Show(bAny && m_model.IsSelectedBuiltIn());
    m_pDelete->Show(bAny && !m_model.IsSelectedBuiltIn());
    Layout();
}

void ToolBarCustomizeDialog::ShowBarChange() {
    m_bars.Rebuild();
    FillBarList();
}

void ToolBarCustomizeDialog::NewBar() {
    CToolBarNew dialog(this);
    if (m_runner.Run(dialog, "toolbar-new") != wxID_OK) return;
    if (m_model.AddBar(dialog.Name(), dialog.DockChoice()) == ToolBarCustomizer::NewBar::Made) ShowBarChange();
}

// Deletes at once instead of through Destroy, so the destructor has run before this returns. That
// destructor calls m_bars, so this has to be called while the bars still exist. A dialog over
// other bars is left open.
void CloseToolBarCustomizerOf(const MainToolBars& bars) {
    if (s_pOpen != nullptr && &s_pOpen->Bars() == &bars) delete s_pOpen;
}

// A second call brings the open dialog to the front and returns it, whatever parent, bars and
// runner it is given. The pointer is not the caller's to delete: the dialog destroys itself when
// closed.
ToolBarCustomizeDialog* OpenToolBarCustomizer(wxWindow* pParent, MainToolBars& bars, IWxModalRunner& runner) {
    if (s_pOpen != nullptr) {
        s_pOpen->Raise();
        return s_pOpen;
    }
    auto* pDialog = new ToolBarCustomizeDialog(pParent, bars, runner);
    pDialog->CentreOnParent();
    pDialog->Show();
    return pDialog;
}
