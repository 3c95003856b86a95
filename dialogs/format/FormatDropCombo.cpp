#include "FormatDropCombo.h"

#include <wx/textctrl.h>

#include <algorithm>

#include "controls/BitmapButtons.h"
#include "controls/DialogPictures.h"
#include "controls/Edits.h"

namespace {

// The drop button's cell is 17 pixels wide.
constexpr int kDropButtonWidth = 17;
constexpr int kMostShownEntries = 8;

}  // namespace

FormatDropCombo::FormatDropCombo(wxWindow& page, int editId, int buttonId, int listId, const wxPoint& at,
                                 int editWidth)
    : m_page(page), m_nListId(listId) {
    m_pEdit = new wxTextCtrl(&page, editId, wxEmptyString, at, wxSize(editWidth, -1), wxTE_READONLY);
    MakeButton(buttonId, at, editWidth);
}

FormatDropCombo::FormatDropCombo(wxWindow& page, CNumEdit* pEdit, int buttonId, int listId, const wxPoint& at,
                                 int editWidth)
    : m_page(page), m_nListId(listId), m_pEdit(pEdit), m_pNumEdit(pEdit) {
    pEdit->SetSize(at.x, at.y, editWidth, -1);
    MakeButton(buttonId, at, editWidth);
}

FormatDropCombo::~FormatDropCombo() = default;

void FormatDropCombo::MakeButton(int buttonId, const wxPoint& at, int editWidth) {
    const int height = m_pEdit->GetSize().y;
    m_pButton = new TavBitmapButton(&m_page, buttonId);
    m_pButton->LoadBitmaps(ZelButtonStrip(ButtonGlyph::DropArrow, kDropButtonWidth, height), kDropButtonWidth,
                           ButtonCells::WithDefaults(0));
    m_pButton->SetSize(at.x + editWidth, at.y, kDropButtonWidth, height);
    // A press on the button takes the focus from an open list, which then
    // stays open for the button's click to close it. The second press of a
    // quick pair comes as a double click.
    const auto press = [this](wxMouseEvent& event) {
        m_pButton->SetFocus();
        event.Skip();
    };
    m_pButton->Bind(wxEVT_LEFT_DOWN, press);
    m_pButton->Bind(wxEVT_LEFT_DCLICK, press);
    m_pButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (IsOpen()) {
            m_pEdit->SetFocus();
            Close();
        } else {
            Open();
        }
    });
}

void FormatDropCombo::MakeList() {
    auto* pList = new ZelComboListBox(&m_page, m_nListId);
    if (m_pNumEdit != nullptr)
        m_pCombo = std::make_unique<ZelComboBox>(m_pNumEdit, m_pButton, pList);
    else
        m_pCombo = std::make_unique<ZelComboBox>(m_pEdit, m_pButton, pList);
    // The toolkit names the window that takes the focus only once it has
    // it: the list looks after the focus has moved.
    pList->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        List().CallAfter([this] {
            if (IsOpen() && wxWindow::FindFocus() != &List() && wxWindow::FindFocus() != m_pButton) Close();
        });
    });
    pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
        if (m_onSelect && event.GetInt() >= 0) m_onSelect(event.GetInt());
    });
}

void FormatDropCombo::FitList() {
    const int count = std::clamp(m_pCombo->GetCount(), 1, kMostShownEntries);
    ZelComboListBox& list = List();
    // The entries' height as the toolkit draws them, and the frame around.
    const int entry = list.GetCount() > 0 ? std::max(list.GetCharHeight() + 8, 20) : 20;
    const wxRect editRect = Edit().GetRect();
    list.SetSize(editRect.x, editRect.GetBottom() + 1, editRect.width + kDropButtonWidth, count * entry + 6);
}

void FormatDropCombo::Open() {
    if (IsOpen()) return;
    m_pCombo->ShowList(true);
    if (m_onOpenClose) m_onOpenClose(true);
}

void FormatDropCombo::Close() {
    if (!IsOpen()) return;
    m_pCombo->ShowList(false);
    if (m_onOpenClose) m_onOpenClose(false);
}

void FormatDropCombo::Show(bool show, bool withButton) {
    const bool wasOpen = IsOpen();
    m_pCombo->ShowWindow(show);
    if (show && !withButton) m_pButton->Hide();
    if (wasOpen && !IsOpen() && m_onOpenClose) m_onOpenClose(false);
}

void FormatDropCombo::Enable(bool enable, bool withButton) {
    m_pCombo->EnableWindow(enable);
    if (enable && !withButton) m_pButton->Disable();
}
