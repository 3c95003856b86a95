/*
 * Shows the editor's rows as a scrolling column of child windows and passes clicks back to the
 * editor. The constructor makes one RowWindow per editor row, which makes its own check box and
 * buttons. A click goes from the control to ClickCheckBox or ClickButton, on to the editor, and
 * then Sync writes the state of every row back to the windows, as the editor's interlocks may
 * change others than the one clicked. The editor holds the settings; the windows keep just what
 * they last showed. Rows are matched by position, so their number and order must stay as they were
 * at construction.
 */
#include "ListLayoutWindow.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

wxString DialogText(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The name strings of the five buttons.
constexpr UINT kButtonNames[5] = {IDS_LIST_LAYOUT_BUTTON_BREAK_BEFORE, IDS_LIST_LAYOUT_BUTTON_BREAK_AFTER,
                                  IDS_LIST_LAYOUT_BUTTON_REPEAT, IDS_LIST_LAYOUT_BUTTON_KEEP_WITH_HEADER,
                                  IDS_LIST_LAYOUT_BUTTON_KEEP_WITH_FOOTER};
// The text's height of a row.
constexpr int kTextHeight = 12;
const wxColour kStripGrey(192, 192, 192);
// Also the colour of a disabled button's glyph.
const wxColour kPressedGrey(128, 128, 128);

}  // namespace

// One toggle button: its index's glyph, its 3D edges raised or pressed.
class ListLayoutWindow::ButtonWindow : public wxWindow {
public:
    // The index must be 0 to 4: it picks the name in kButtonNames and keeps the id below
    // ID_LIST_LAYOUT_ROW. The ids repeat from row to row, so a button is found by row and index,
    // not by id alone.
    ButtonWindow(wxWindow* pParent, int nIndex, const wxPoint& at)
        : wxWindow(pParent, ID_LIST_LAYOUT_BUTTON_0 + nIndex, at, wxSize(kButtonSize, kButtonSize)), m_nIndex(nIndex) {
        // The toolkit then leaves the background alone, so Paint has to fill it.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    }
    int GetIndex() const { return m_nIndex; }
    void SetState(bool bPressed, bool bEnabled) {
        if (bPressed == m_bPressed && bEnabled == IsEnabled()) return;
        m_bPressed = bPressed;
        Enable(bEnabled);
        // Tip reads the pressed and enabled states, so both are set before it is called.
        SetToolTip(Tip());
        Refresh();
    }
    bool IsPressed() const { return m_bPressed; }
    // The name, then what the state means.
    wxString Tip() const {
        // Pressed comes first: a button both pressed and disabled is described as pressed.
        const UINT nState = m_bPressed ? IDS_LIST_LAYOUT_BUTTON_PRESSED
                                       : (IsEnabled() ? IDS_LIST_LAYOUT_BUTTON_ENABLED : IDS_LIST_LAYOUT_BUTTON_DISABLED);
        return DialogText(kButtonNames[m_nIndex]) + DialogText(nState);
    }

private:
    void Paint() {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetBrush(wxBrush(kStripGrey));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, size.x, size.y);
        // The glyph stands where the bitmap would, one pixel lower and
        // righter while pressed.
        const int nShift = m_bPressed ? 1 : 0;
        dc.SetTextForeground(IsEnabled() ? *wxBLACK : kPressedGrey);
        const wxString glyph = wxString::Format("%d", m_nIndex);
        const wxSize text = dc.GetTextExtent(glyph);
        dc.DrawText(glyph, (size.x - text.x) / 2 + nShift, (size.y - text.y) / 2 + nShift);
        // The top and left edges take the light pen, the bottom and right the dark one; swapping
        // the two makes the button look sunk.
        const wxPen light(m_bPressed ? *wxBLACK : *wxWHITE);
        const wxPen dark(m_bPressed ? *wxWHITE : *wxBLACK);
        dc.SetPen(light);
        // DrawLine leaves out its end point, so on a button of 20 this covers 0 to 18 and the
        // corner at 19 goes to the dark edge.
        dc.DrawLine(0, 0, size.x - 1, 0);
        dc.DrawLine(0, 0, 0, size.y - 1);
        if (m_bPressed) {
            dc.SetPen(wxPen(kPressedGrey));
            dc.DrawLine(1, 1, size.x - 2, 1);
            dc.DrawLine(1, 1, 1, size.y - 2);
        }
        dc.SetPen(dark);
        dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
        dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    }

    int m_nIndex;
    bool m_bPressed = false;
};

// One band's row: check box, name, buttons on the grey strip, top line
// (and the last row's bottom line).
class ListLayoutWindow::RowWindow : public wxWindow {
public:
    RowWindow(ListLayoutWindow& owner, size_t nRow, const ListLayoutRow& row, int nRightArea, int nWidth, int y)
        : wxWindow(&owner, ID_LIST_LAYOUT_ROW, wxPoint(0, y), wxSize(nWidth, kRowHeight)), m_owner(owner),
          m_nRow(nRow), m_name(wxString::FromUTF8(row.Name())), m_nIndent(row.Indent()) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        // The check box at the size the toolkit needs for it (smaller, it
        // is laid out below its minimum), in the middle of the row.
        m_pCheck = new wxCheckBox(this, ID_LIST_LAYOUT_CHECK, wxString());
        const wxSize check = m_pCheck->GetBestSize();
        m_pCheck->SetSize(m_nIndent, std::max(0, (kRowHeight - check.y) / 2), check.x, check.y);
        m_nNameLeft = m_nIndent + check.x + 1;
        m_pCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_owner.ClickCheckBox(m_nRow); });
        // Buttons are placed from the right leftwards, 21 pixels apart. With a width of 300 and a
        // right area of 25 they stand at 275, 254 and 233, and the strip starts 2 pixels left of
        // the last, at 231.
        int x = nWidth - nRightArea;
        for (const ListLayoutRow::Button& button : row.Buttons()) {
            auto* pButton = new ButtonWindow(this, button.nIndex, wxPoint(x, (kRowHeight - kButtonSize) / 2));
            // The index is captured by value, as the loop's reference is gone when the click
            // comes.
            pButton->Bind(wxEVT_LEFT_DOWN, [this, nIndex = button.nIndex](wxMouseEvent&) {
                m_owner.ClickButton(m_nRow, nIndex);
            });
            m_buttons.push_back(pButton);
            m_nStrip = x - 2;
            x -= kButtonSize + 1;
        }
        // Without buttons the strip still takes up the right area, so the grey column goes on
        // through the row.
        if (m_buttons.empty()) m_nStrip = nWidth - nRightArea;
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    }
    wxCheckBox* Check() const { return m_pCheck; }
    ButtonWindow* Button(int nIndex) const {
        for (ButtonWindow* pButton : m_buttons)
            if (pButton->GetIndex() == nIndex) return pButton;
        return nullptr;
    }
    void SyncFrom(const ListLayoutRow& row, bool bTopLine, bool bBottomLine) {
        // SetValue sends no check box event, so this does not lead back into ClickCheckBox.
        m_pCheck->SetValue(row.IsChecked());
        for (const ListLayoutRow::Button& button : row.Buttons())
            if (ButtonWindow* pButton = Button(button.nIndex)) pButton->SetState(button.bPressed, button.bEnabled);
        // Repaints the row only when a line comes or goes; the check box and buttons are windows
        // that repaint themselves.
        if (bTopLine != m_bTopLine || bBottomLine != m_bBottomLine) {
            m_bTopLine = bTopLine;
            m_bBottomLine = bBottomLine;
            Refresh();
        }
    }

private:
    void Paint() {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, m_nStrip, size.y);
        dc.SetBrush(wxBrush(kStripGrey));
        // Starts one pixel down, below the row's top line.
        dc.DrawRectangle(m_nStrip, 1, size.x - m_nStrip, size.y - 1);
        dc.SetFont(m_owner.GetFont());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(m_name, m_nNameLeft, (kRowHeight - kTextHeight) / 2);
        dc.SetPen(*wxBLACK_PEN);
        if (m_bTopLine) dc.DrawLine(0, 0, size.x, 0);
        // Ends at the strip, whereas the top line crosses the full width.
        if (m_bBottomLine) dc.DrawLine(0, size.y - 1, m_nStrip, size.y - 1);
    }

    ListLayoutWindow& m_owner;
    size_t m_nRow;
    wxString m_name;
    int m_nIndent;
    int m_nNameLeft = 0;
    // Where the white part ends and the grey strip begins, in pixels from the left.
    int m_nStrip = 0;
    bool m_bTopLine = true;
    bool m_bBottomLine = false;
    wxCheckBox* m_pCheck = nullptr;
    // Child windows, deleted by the toolkit with the row; ordered from right to left.
    std::vector<ButtonWindow*> m_buttons;
};

ListLayoutWindow::ListLayoutWindow(wxWindow* pParent, const ListLayoutSettings& settings, int nRowWidth,
                                   std::function<void()> refillGroupChoice)
    : wxScrolledWindow(pParent, ID_LIST_LAYOUT_WINDOW, wxDefaultPosition, wxSize(nRowWidth, 6 * kRowHeight),
                       wxBORDER_SIMPLE | wxVSCROLL),
      m_pEditor(std::make_unique<ListLayoutEditor>(settings, std::move(refillGroupChoice))) {
    SetBackgroundColour(*wxWHITE);
    const std::vector<ListLayoutRow>& rows = m_pEditor->Rows();
    // The position n becomes the row's number for good: its clicks come back with it. The windows
    // are children of this one, which deletes them.
    for (size_t n = 0; n < rows.size(); ++n)
        m_rows.push_back(new RowWindow(*this, n, rows[n], m_pEditor->RightAreaWidth(), nRowWidth,
                                       static_cast<int>(n) * kRowHeight));
    // Scrolled by rows; no extent across.
    SetScrollRate(0, kRowHeight);
    // The height of all rows together: ten rows make 240 pixels, of which the initial height of
    // six rows shows about 144.
    SetVirtualSize(nRowWidth, static_cast<int>(rows.size()) * kRowHeight);
    // Needs m_rows filled; it gives the controls their first states.
    Sync();
}

// The members go before the base class deletes the child windows, so a row must not use the editor
// while it is being destroyed.
ListLayoutWindow::~ListLayoutWindow() = default;

// The row number is not checked here or in the functions below; it must be less than
// GetRowCount().
wxCheckBox* ListLayoutWindow::GetCheckBox(size_t nRow) const { return m_rows[nRow]->Check(); }

wxWindow* ListLayoutWindow::GetButton(size_t nRow, int nIndex) const { return m_rows[nRow]->Button(nIndex); }

wxString ListLayoutWindow::GetButtonTip(size_t nRow, int nIndex) const {
    ButtonWindow* pButton = m_rows[nRow]->Button(nIndex);
    return pButton != nullptr ? pButton->Tip() : wxString();
}

void ListLayoutWindow::ClickCheckBox(size_t nRow) {
    // The box has already changed when its event arrives, so its value is the new one. A caller
    // without a real click must set the box first.
    m_pEditor->OnCheckBox(nRow, m_rows[nRow]->Check()->GetValue());
    Sync();
}

void ListLayoutWindow::ClickButton(size_t nRow, int nIndex) {
    ButtonWindow* pButton = m_rows[nRow]->Button(nIndex);
    // Checked here too, as this can be called directly and not just by a mouse press.
    if (pButton == nullptr || !pButton->IsEnabled()) return;
    m_pEditor->OnButton(nRow, nIndex);
    Sync();
}

void ListLayoutWindow::Sync() {
    const std::vector<ListLayoutRow>& rows = m_pEditor->Rows();
    // Of three rows the first gets no top line, the second a top line, and the third a top and a
    // bottom line. A single row gets just the bottom one.
    for (size_t n = 0; n < rows.size(); ++n) m_rows[n]->SyncFrom(rows[n], n != 0, n + 1 == rows.size());
}
