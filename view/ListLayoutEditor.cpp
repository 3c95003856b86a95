/*
 * Builds the rows from the settings, then lets each click change one row and recomputes the states
 * that depend on it. Checks and buttons are stored in the rows alone, and the update methods
 * derive the detail row's and end rows' states from them. EnableButtons enables broadly and the
 * update methods then restrict, so they have to run after it. UpdateDetailRow comes last in the
 * constructor and in the check box, break and repeat handlers, because it settles the detail row's
 * final state. ApplySettings copies the result back by row kind and position.
 */
#include "view/ListLayoutEditor.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <utility>

namespace {

constexpr int kFirstIndent = 5;
constexpr int kIndentStep = 12;

std::string Text(UINT nId) { return ZelGetString(nId); }

std::string GroupRowName(const std::string& column, UINT nBand) {
    return column + Text(IDS_LIST_LAYOUT_GROUP_SEPARATOR) + Text(nBand);
}

}  // namespace

// Buttons start released and disabled; the editor sets both states after the row is added.
ListLayoutRow::ListLayoutRow(Kind kind, std::string name, std::vector<int> indices, int nIndent)
    : m_kind(kind), m_name(std::move(name)), m_nIndent(nIndent) {
    for (int nIndex : indices) m_buttons.push_back(Button{nIndex});
}

const ListLayoutRow::Button* ListLayoutRow::Find(int nIndex) const {
    for (const Button& button : m_buttons)
        if (button.nIndex == nIndex) return &button;
    return nullptr;
}

ListLayoutRow::Button* ListLayoutRow::Find(int nIndex) {
    // Casting const away is allowed here because this overload is called on a non-const row.
    return const_cast<Button*>(static_cast<const ListLayoutRow*>(this)->Find(nIndex));
}

bool ListLayoutRow::IsButtonPressed(int nIndex) const {
    const Button* pButton = Find(nIndex);
    return pButton != nullptr && pButton->bPressed;
}

bool ListLayoutRow::IsButtonEnabled(int nIndex) const {
    const Button* pButton = Find(nIndex);
    return pButton != nullptr && pButton->bEnabled;
}

void ListLayoutRow::SetButtonPressed(int nIndex, bool bPressed) {
    if (Button* pButton = Find(nIndex)) pButton->bPressed = bPressed;
}

void ListLayoutRow::SetButtonEnabled(int nIndex, bool bEnabled) {
    if (Button* pButton = Find(nIndex)) pButton->bEnabled = bEnabled;
}

void ListLayoutRow::EnableButtons(bool bOn) {
    for (Button& button : m_buttons) {
        // Only button 2 reacts to an unchecked row here. The first, detail and last rows get their
        // other buttons disabled later, by UpdateEndRows and UpdateDetailRow.
        if (!bOn && button.nIndex == 2) {
            button.bPressed = false;
            button.bEnabled = false;
        } else {
            button.bEnabled = true;
        }
    }
}

ListLayoutEditor::ListLayoutEditor(const ListLayoutSettings& settings, std::function<void()> refillGroupChoice)
    : m_refillGroupChoice(std::move(refillGroupChoice)) {
    using Kind = ListLayoutRow::Kind;
    // More than three headers widen the area from 25 to 43.
    if (settings.headers.size() > 3) m_nRightArea += 18;
    int nIndent = kFirstIndent;
    // Captures nIndent by reference, so each row gets the indent current at the time of the call.
    auto add = [&](Kind kind, std::string name, std::vector<int> indices, bool bChecked,
                   std::vector<std::pair<int, bool>> pressed) {
        m_rows.emplace_back(kind, std::move(name), std::move(indices), nIndent);
        m_rows.back().SetChecked(bChecked);
        for (const auto& [nIndex, bPressed] : pressed) m_rows.back().SetButtonPressed(nIndex, bPressed);
    };
    add(Kind::First, Text(IDS_LIST_HEADER_NAME), {1, 2}, settings.bFirstShown, {{1, settings.bFirstButton1}, {2, settings.bFirstButton2}});
    add(Kind::Second, Text(IDS_LIST_LAYOUT_TITLES_ROW), {}, settings.bSecondShown, {});
    // The indent grows by a step per header and shrinks by a step per footer. With two of each,
    // the headers stand at 17 and 29, the detail row at 41, the footers at 29 and 17, and the last
    // row is back at 5. The footers are therefore listed innermost first, and the outline closes
    // evenly only with as many footers as headers.
    nIndent += kIndentStep;
    for (const auto& entry : settings.headers) {
        add(Kind::GroupHeader, GroupRowName(entry.name, IDS_LIST_LAYOUT_GROUP_HEADER), {0, 2}, entry.bShown, {{0, entry.bButton0}, {2, entry.bButton2}});
        nIndent += kIndentStep;
    }
    // Taken before the detail row is added, so it is that row's index: 4 with two headers.
    // DetailRow() depends on it, and so do the update methods called below.
    m_nDetail = m_rows.size();
    add(Kind::Detail, Text(IDS_LIST_LAYOUT_DETAIL_ROW), {0, 1, 3, 4}, settings.bDetailShown,
        {{0, settings.bDetailButton0}, {1, settings.bDetailButton1}, {3, settings.bDetailButton3},
         {4, settings.bDetailButton4}});
    for (const auto& entry : settings.footers) {
        nIndent -= kIndentStep;
        // A footer's only button has index 1, but its state is kept in the entry's bButton0;
        // ApplySettings maps it back the same way.
        add(Kind::GroupFooter, GroupRowName(entry.name, IDS_LIST_LAYOUT_GROUP_FOOTER), {1}, entry.bShown, {{1, entry.bButton0}});
    }
    nIndent -= kIndentStep;
    add(Kind::Last, Text(IDS_LIST_FOOTER_NAME), {0}, settings.bLastShown, {{0, settings.bLastButton0}});
    // Each row shown once: its buttons follow its check box.
    for (ListLayoutRow& row : m_rows) row.EnableButtons(row.IsChecked());
    UpdateDetailButtons();
    UpdateEndRows();
    UpdateDetailRow();
}

// A negative nPressedButton asks only for a checked row of the kind. Buttons of unchecked rows
// never count.
bool ListLayoutEditor::AnyChecked(ListLayoutRow::Kind kind, int nPressedButton) const {
    for (const ListLayoutRow& row : m_rows)
        if (row.GetKind() == kind && row.IsChecked() && (nPressedButton < 0 || row.IsButtonPressed(nPressedButton)))
            return true;
    return false;
}

// Releases detail button 3 when no group header is shown and button 4 when no group footer is,
// then enables each only while its counterpart (0 or 1) is up. The result is true when a shown
// header has button 2 pressed and a footer is shown too; callers use it to press button 4.
bool ListLayoutEditor::UpdateDetailButtons() {
    using Kind = ListLayoutRow::Kind;
    const bool bAnyHeader = AnyChecked(Kind::GroupHeader, -1);
    const bool bRepeatHeader = AnyChecked(Kind::GroupHeader, 2);
    const bool bAnyFooter = AnyChecked(Kind::GroupFooter, -1);
    ListLayoutRow& detail = DetailRow();
    if (!bAnyHeader) detail.SetButtonPressed(3, false);
    if (!bAnyFooter) detail.SetButtonPressed(4, false);
    detail.SetButtonEnabled(3, bAnyHeader && !detail.IsButtonPressed(0));
    detail.SetButtonEnabled(4, bAnyFooter && !detail.IsButtonPressed(1));
    return bRepeatHeader && bAnyFooter;
}

// Relies on the first and last rows standing at the ends of m_rows. Their buttons must be
// restricted here because EnableButtons leaves them enabled even on an unchecked row.
void ListLayoutEditor::UpdateEndRows() {
    ListLayoutRow& first = m_rows.front();
    if (!first.IsChecked()) first.SetButtonPressed(1, false);
    first.SetButtonEnabled(1, first.IsChecked());
    ListLayoutRow& last = m_rows.back();
    if (!last.IsChecked()) last.SetButtonPressed(0, false);
    last.SetButtonEnabled(0, last.IsChecked());
}

void ListLayoutEditor::UpdateDetailRow() {
    ListLayoutRow& detail = DetailRow();
    if (detail.IsChecked()) {
        // Buttons 0 and 3 exclude each other: whichever is pressed disables the other. Buttons 1
        // and 4 are paired in the same way.
        detail.SetButtonEnabled(0, !detail.IsButtonPressed(3));
        if (detail.IsButtonPressed(0))
            detail.SetButtonEnabled(3, false);
        else if (UpdateDetailButtons())
            detail.SetButtonPressed(4, true);
        detail.SetButtonEnabled(1, !detail.IsButtonPressed(4));
        if (!detail.IsButtonPressed(1)) {
            if (UpdateDetailButtons()) detail.SetButtonPressed(4, true);
            // Returns early so that button 4 keeps the state UpdateDetailButtons gave it. The last
            // line of the method is reached only with button 1 pressed or the row unchecked.
            return;
        }
    } else {
        for (int nIndex : {0, 1, 3, 4}) detail.SetButtonPressed(nIndex, false);
        for (int nIndex : {0, 1, 3}) detail.SetButtonEnabled(nIndex, false);
    }
    detail.SetButtonEnabled(4, false);
}

// Button 4 is pressed before UpdateDetailRow, which reads it to decide on button 1. If the detail
// row is unchecked, that last call releases it again.
void ListLayoutEditor::OnRowChecked() {
    if (UpdateDetailButtons()) DetailRow().SetButtonPressed(4, true);
    UpdateEndRows();
    UpdateDetailRow();
}

void ListLayoutEditor::OnBreakButton() {
    // The row already holds its new button state when the callback runs, while the detail row's
    // interlocks are not yet updated. The callback is optional.
    if (m_refillGroupChoice) m_refillGroupChoice();
    UpdateDetailRow();
}

// Button 2 on a shown group header presses detail button 3, and button 4 as well if a footer is
// shown, unless button 0 or 1 respectively is pressed. It only presses: releasing the last button
// 2 leaves 3 and 4 as they were.
void ListLayoutEditor::OnRepeatButton() {
    using Kind = ListLayoutRow::Kind;
    const bool bRepeatHeader = AnyChecked(Kind::GroupHeader, 2);
    const bool bRepeatFooter = bRepeatHeader && AnyChecked(Kind::GroupFooter, -1);
    ListLayoutRow& detail = DetailRow();
    if (bRepeatHeader && !detail.IsButtonPressed(0)) detail.SetButtonPressed(3, true);
    if (bRepeatFooter && !detail.IsButtonPressed(1)) detail.SetButtonPressed(4, true);
    UpdateDetailRow();
}

void ListLayoutEditor::OnCheckBox(size_t nRow, bool bChecked) {
    if (nRow >= m_rows.size()) return;
    m_rows[nRow].SetChecked(bChecked);
    // Must precede OnRowChecked: unchecking a header releases its button 2 here, and the
    // interlocks then no longer count it.
    m_rows[nRow].EnableButtons(bChecked);
    OnRowChecked();
}

// Toggles without looking at the enabled state, so the caller has to hold back clicks on disabled
// buttons. A row index out of range or a button the row lacks is ignored.
void ListLayoutEditor::OnButton(size_t nRow, int nIndex) {
    if (nRow >= m_rows.size() || !m_rows[nRow].HasButton(nIndex)) return;
    ListLayoutRow& row = m_rows[nRow];
    const bool bWasPressed = row.IsButtonPressed(nIndex);
    row.SetButtonPressed(nIndex, !bWasPressed);
    switch (nIndex) {
        case 0:
        case 1: OnBreakButton(); break;
        case 2: OnRepeatButton(); break;
        // Button 3 pressed disables button 0 of the row, button 4 button 1.
        case 3: row.SetButtonEnabled(0, bWasPressed); break;
        // bWasPressed is the state before the toggle, so true means button 4 has just been
        // released and button 1 becomes available again.
        case 4: row.SetButtonEnabled(1, bWasPressed); break;
        default: break;
    }
}

void ListLayoutEditor::ApplySettings(ListLayoutSettings& settings) const {
    using Kind = ListLayoutRow::Kind;
    // The nth header or footer row belongs to the nth entry of its list. The counters advance even
    // past the end, so settings with fewer entries than rows are filled as far as they go. Names
    // are not written.
    size_t nHeader = 0, nFooter = 0;
    for (const ListLayoutRow& row : m_rows) {
        switch (row.GetKind()) {
            case Kind::First:
                settings.bFirstShown = row.IsChecked();
                settings.bFirstButton1 = row.IsButtonPressed(1);
                settings.bFirstButton2 = row.IsButtonPressed(2);
                break;
            case Kind::Second: settings.bSecondShown = row.IsChecked(); break;
            case Kind::GroupHeader:
                if (nHeader < settings.headers.size()) {
                    settings.headers[nHeader].bShown = row.IsChecked();
                    settings.headers[nHeader].bButton0 = row.IsButtonPressed(0);
                    settings.headers[nHeader].bButton2 = row.IsButtonPressed(2);
                }
                ++nHeader;
                break;
            case Kind::Detail:
                settings.bDetailShown = row.IsChecked();
                settings.bDetailButton0 = row.IsButtonPressed(0);
                settings.bDetailButton1 = row.IsButtonPressed(1);
                settings.bDetailButton3 = row.IsButtonPressed(3);
                settings.bDetailButton4 = row.IsButtonPressed(4);
                break;
            case Kind::GroupFooter:
                if (nFooter < settings.footers.size()) {
                    settings.footers[nFooter].bShown = row.IsChecked();
                    settings.footers[nFooter].bButton0 = row.IsButtonPressed(1);
                }
                ++nFooter;
                break;
            case Kind::Last:
                settings.bLastShown = row.IsChecked();
                settings.bLastButton0 = row.IsButtonPressed(0);
                break;
        }
    }
}
