// Real input for a dialog a window test answers: the dialog is shown
// modally and, once it is on screen, a script clicks its controls with the
// mouse and types into them through the X server (wxUIActionSimulator) and
// waits for each event to be handled before the next.
#pragma once

#include <wx/anybutton.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "WxToolkit.h"
#include "platform/wxui/tests/InputTaken.h"

namespace realinput {

// Waits up to nMs for the condition, handling events meanwhile.
inline bool Pump(const std::function<bool()>& done, int nMs = 2000) { return ZelWxPumpUntil(done, nMs); }

// One key (a WXK_ code or a character) with modifiers, to the focused window.
inline void Key(int nKey, int nModifiers = wxMOD_NONE) {
    wxUIActionSimulator user;
    user.Char(nKey, nModifiers);
    Pump([] { return false; }, 150);
}

// The pointer moved onto a point of the window (client coordinates), from
// the pixel beside it, so that the window sees a move even when the pointer
// stood there already.
inline void MoveTo(wxWindow& window, const wxPoint& point) {
    wxUIActionSimulator user;
    user.MouseMove(window.ClientToScreen(point + wxPoint(1, 0)));
    Pump([] { return false; }, 40);
    user.MouseMove(window.ClientToScreen(point));
    Pump([] { return false; }, 100);
}

// A left click (or double click) at a point of the window (client
// coordinates).
inline void ClickAt(wxWindow& window, const wxPoint& point, bool bDouble = false) {
    wxUIActionSimulator user;
    user.MouseMove(window.ClientToScreen(point));
    Pump([] { return false; }, 60);
    if (bDouble)
        user.MouseDblClick();
    else
        user.MouseClick();
    Pump([] { return false; }, 150);
}

// A click in the middle of a control. A button's click is waited for
// until the button has taken it: its command has run then (a dialog ended
// by OK has ended), however far the program lags behind the test.
inline void Click(wxWindow& control) {
    if (dynamic_cast<wxAnyButton*>(&control) != nullptr) {
        InputTaken().Click(control);
        Pump([] { return false; }, 60);
        return;
    }
    const wxSize size = control.GetClientSize();
    ClickAt(control, wxPoint(size.GetWidth() / 2, size.GetHeight() / 2));
}

// A choice's entry chosen as the user does: a click opens its list, the
// arrow keys move to the entry, Return takes it.
inline bool ChooseEntryByKeys(wxChoice& choice, int nEntry) {
    const int nWas = std::max(choice.GetSelection(), 0);
    Click(choice);
    Pump([] { return false; }, 300);
    for (int n = nWas; n < nEntry; ++n) Key(WXK_DOWN);
    for (int n = nWas; n > nEntry; --n) Key(WXK_UP);
    Key(WXK_RETURN);
    return Pump([&] { return choice.GetSelection() == nEntry; }, InputTaken::kWaitMs);
}

// The rows from nTop to nBottom of the list's client area show the row;
// false when it is not in view.
inline bool RowSpan(wxListBox& list, int nRow, int& nTop, int& nBottom) {
    nTop = nBottom = -1;
    const wxSize size = list.GetClientSize();
    for (int y = 0; y < size.GetHeight(); ++y)
        if (list.HitTest(wxPoint(10, y)) == nRow) {
            if (nTop < 0) nTop = y;
            nBottom = y;
        } else if (nTop >= 0) {
            break;
        }
    return nTop >= 0;
}

// A click (or double click) on the middle of a list box's row, found by the
// list's own hit test; the list scrolls to the row first, as the user
// scrolls to it (the toolkit scrolls when it is idle: the row is looked
// for until it stands still). True when the click selected the row.
inline bool ClickRow(wxListBox& list, int nRow, bool bDouble = false) {
    if (nRow < 0 || nRow >= static_cast<int>(list.GetCount())) return false;
    list.EnsureVisible(nRow);
    int nTop = -1, nBottom = -1, nWasTop = -2;
    for (int nTry = 0; nTry < 20; ++nTry) {
        Pump([] { return false; }, 80);
        RowSpan(list, nRow, nTop, nBottom);
        if (nTop >= 0 && nTop == nWasTop) break;
        nWasTop = nTop;
    }
    if (nTop < 0) return false;
    ClickAt(list, wxPoint(10, (nTop + nBottom) / 2), bDouble);
    // A double click may have changed the rows.
    return nRow < static_cast<int>(list.GetCount()) && list.IsSelected(nRow);
}

// A click (or double click) on an entry of a list the program draws
// itself (a hierarchical list), scrolled into view first, with Ctrl held
// when asked; false when the entry is not there or the list never took
// the click.
inline bool ClickEntry(wxVListBox& list, int nEntry, bool bDouble = false, bool bControl = false) {
    if (nEntry < 0 || static_cast<size_t>(nEntry) >= list.GetItemCount()) return false;
    list.ScrollToRow(static_cast<size_t>(nEntry));
    Pump([] { return false; }, 60);
    const wxRect rect = list.GetItemRect(static_cast<size_t>(nEntry));
    if (rect.IsEmpty()) return false;
    InputTaken input;
    if (bControl) input.User().KeyDown(WXK_CONTROL);
    ClickAt(list, wxPoint(rect.x + std::min(rect.width / 2, 60), rect.y + rect.height / 2), bDouble);
    // What the click does (an entry opened by a double click) is read only
    // once the list has taken it, both clicks of a double click.
    const bool bTaken = Pump([&] { return input.Releases() >= (bDouble ? 2 : 1); }, InputTaken::kWaitMs);
    if (bControl) input.User().KeyUp(WXK_CONTROL);
    Pump([] { return false; }, 60);
    return bTaken;
}

// A single-selection list's row chosen at the keyboard, as a user reaches
// a row out of view: a click on a row in view, then the arrow keys (the
// list scrolls itself). True when the row is selected.
inline bool SelectRowByKeys(wxListBox& list, int nRow) {
    if (nRow < 0 || nRow >= static_cast<int>(list.GetCount())) return false;
    // A row wholly in view: the one in the middle of the list.
    int nShown = -1;
    for (int y = list.GetClientSize().GetHeight() / 2; y >= 0 && nShown < 0; --y) nShown = list.HitTest(wxPoint(10, y));
    if (nShown < 0 || !ClickRow(list, nShown)) return false;
    // Each key moves the selection one row, once the toolkit handled it.
    for (int n = nShown; n != nRow;) {
        n += n < nRow ? 1 : -1;
        Key(n > nShown ? WXK_DOWN : WXK_UP);
        if (!Pump([&] { return list.GetSelection() == n; }, InputTaken::kWaitMs)) return false;
    }
    return Pump([&] { return list.GetSelection() == nRow; }, InputTaken::kWaitMs);
}

// The same on the row that shows the text (its first match).
inline bool ClickRowText(wxListBox& list, const wxString& text, bool bDouble = false) {
    return ClickRow(list, list.FindString(text), bDouble);
}

// A click (or double click) on a tree item's label.
inline bool ClickTreeItem(wxTreeCtrl& tree, const wxTreeItemId& item, bool bDouble = false) {
    if (!item.IsOk()) return false;
    tree.EnsureVisible(item);
    Pump([] { return false; }, 60);
    wxRect rect;
    if (!tree.GetBoundingRect(item, rect, true)) return false;
    InputTaken input;
    ClickAt(tree, wxPoint(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2), bDouble);
    // Read after the tree has taken the click, both clicks of a double one.
    return Pump([&] { return input.Releases() >= (bDouble ? 2 : 1); }, InputTaken::kWaitMs);
}

// The top-level items of a tree with a hidden root (the rows of a flat
// list shown as a tree), top to bottom, and their labels.
inline std::vector<wxTreeItemId> TreeRows(const wxTreeCtrl& tree) {
    std::vector<wxTreeItemId> rows;
    const wxTreeItemId root = tree.GetRootItem();
    if (!root.IsOk()) return rows;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(root, cookie); item.IsOk(); item = tree.GetNextChild(root, cookie))
        rows.push_back(item);
    return rows;
}
inline std::vector<wxString> TreeRowLabels(const wxTreeCtrl& tree) {
    std::vector<wxString> labels;
    for (const wxTreeItemId& item : TreeRows(tree)) labels.push_back(tree.GetItemText(item));
    return labels;
}
// A click on the nth top-level item, or on the first that shows the text.
inline bool ClickTreeRow(wxTreeCtrl& tree, int nRow, bool bDouble = false) {
    const std::vector<wxTreeItemId> rows = TreeRows(tree);
    if (nRow < 0 || static_cast<size_t>(nRow) >= rows.size()) return false;
    return ClickTreeItem(tree, rows[static_cast<size_t>(nRow)], bDouble);
}
inline bool ClickTreeRowText(wxTreeCtrl& tree, const wxString& text, bool bDouble = false) {
    for (const wxTreeItemId& item : TreeRows(tree))
        if (tree.GetItemText(item) == text) return ClickTreeItem(tree, item, bDouble);
    return false;
}

// A drag with the mouse from an item of one tree onto an item of another
// (or the same) tree, in small steps as a hand moves; without a target item
// the drag ends in the empty room near the bottom of the tree. False when an
// item is out of sight or a step was never taken. With bCtrl, Ctrl is held
// when the button goes up (a copy).
inline bool DragTreeItem(wxTreeCtrl& from, const wxTreeItemId& source, wxTreeCtrl& onto, const wxTreeItemId& target,
                         bool bCtrl = false) {
    wxRect a, b;
    if (!from.GetBoundingRect(source, a, true)) return false;
    if (target.IsOk()) {
        if (!onto.GetBoundingRect(target, b, true)) return false;
    } else {
        b = wxRect(wxPoint(20, onto.GetClientSize().GetHeight() - 20), wxSize(1, 1));
    }
    const wxPoint start = from.ClientToScreen(wxPoint(a.GetX() + a.GetWidth() / 2, a.GetY() + a.GetHeight() / 2));
    const wxPoint end =
        onto.ClientToScreen(wxPoint(b.GetX() + std::min(b.GetWidth() / 2, 30), b.GetY() + b.GetHeight() / 2));
    // Each step waits until the tree has it: the press before the moves,
    // every move before the next (the drop target follows the last one the
    // tree was told of), and the release once the pointer is over the target.
    InputTaken input;
    bool bTaken = input.MoveTo(start);
    Pump([] { return false; }, 100);
    bTaken = bTaken && input.Press();
    // A drag begins only a moment after its press.
    Pump([] { return false; }, 150);
    for (int n = 1; n <= 12 && bTaken; ++n) bTaken = input.MoveTo(start + (end - start) * n / 12);
    Pump([] { return false; }, 200);
    if (bCtrl) {
        input.User().KeyDown(WXK_CONTROL);
        Pump([] { return false; }, 100);
    }
    bTaken = input.Release() && bTaken;
    Pump([] { return false; }, 300);
    if (bCtrl) {
        input.User().KeyUp(WXK_CONTROL);
        Pump([] { return false; }, 100);
    }
    return bTaken;
}

// A click on a notebook's tab, found by the notebook's own hit test.
inline bool ClickTab(wxNotebook& book, int nPage) {
    const wxSize size = book.GetSize();
    for (int y = 2; y < 60 && y < size.GetHeight(); y += 3)
        for (int x = 2; x < size.GetWidth(); x += 4) {
            long nFlags = 0;
            if (book.HitTest(wxPoint(x, y), &nFlags) != nPage) continue;
            // The hit test's point is of the whole notebook, whose client
            // area lies below the tabs.
            wxUIActionSimulator user;
            user.MouseMove(book.GetScreenPosition() + wxPoint(x + 6, y + 4));
            Pump([] { return false; }, 60);
            user.MouseClick();
            Pump([&] { return book.GetSelection() == nPage; }, InputTaken::kWaitMs);
            return book.GetSelection() == nPage;
        }
    return false;
}

// Text typed at the keyboard into the focused window.
inline void Type(const char* lpszText) {
    wxUIActionSimulator user;
    user.Text(lpszText);
    Pump([] { return false; }, 150);
}

// A menu item chosen by keyboard: the frame to the front, Alt and the menu's
// mnemonic open the menu, the item's mnemonic chooses it. The item's
// command runs while this waits: until done answers true (a modal dialog it
// opened has ended, say) or nMs passed.
inline bool ChooseMenuByKeys(wxFrame& frame, char cMenu, char cItem, const std::function<bool()>& done,
                             int nMs = 30000) {
    frame.Raise();
    frame.SetFocus();
    Pump([] { return false; }, 300);
    Key(cMenu, wxMOD_ALT);
    Pump([] { return false; }, 300);
    Key(cItem);
    return Pump(done, nMs);
}

// A menu bar's item chosen by keyboard, by its id: the frame to the front,
// Alt and the menu's mnemonic open the menu, Down walks to the item as the
// toolkit highlights it (the frames that show the menu bar are told), Enter
// chooses it. The item's command runs while this waits: until done answers
// true or nMs passed. False when the item was never highlighted (the menu
// is closed with Escape then).
inline bool ChooseMenuItemByKeys(wxFrame& frame, const std::vector<wxWindow*>& frames, char cMenu, int nItemId,
                                 const std::function<bool()>& done = {}, int nMs = 30000) {
    int nHighlighted = wxID_NONE;
    int nHighlights = 0;
    auto note = [&](wxMenuEvent& event) {
        nHighlighted = event.GetMenuId();
        ++nHighlights;
        event.Skip();
    };
    for (wxWindow* pFrame : frames) pFrame->Bind(wxEVT_MENU_HIGHLIGHT, note);
    frame.Raise();
    frame.SetFocus();
    Pump([] { return false; }, 300);
    Key(cMenu, wxMOD_ALT);
    Pump([] { return false; }, 200);
    // The next Down only once the menu has moved: keys sent ahead of a menu
    // that is slow to follow (a loaded machine) walk past the item. Every
    // Down moves the highlight, so a wait that ends unmoved is a fault.
    for (int n = 0; n < 80 && nHighlighted != nItemId; ++n) {
        const int nWas = nHighlights;
        Key(WXK_DOWN);
        // A deselect (of no item) comes before the select.
        if (!Pump([&] { return nHighlights > nWas && nHighlighted != wxID_NONE; }, InputTaken::kWaitMs)) break;
    }
    for (wxWindow* pFrame : frames) pFrame->Unbind(wxEVT_MENU_HIGHLIGHT, note);
    if (nHighlighted != nItemId) {
        Key(WXK_ESCAPE);
        Key(WXK_ESCAPE);
        return false;
    }
    Key(WXK_RETURN);
    if (done) Pump(done, nMs);
    return true;
}

// Shows the dialog modally and runs the script once it is on screen; the
// script ends the dialog (a click on OK or Cancel). A dialog the script
// left open is cancelled two seconds later, so that a failing script never
// hangs the test (pLeftOpen, when given, tells). The dialog's answer.
inline int RunShown(wxDialog& dialog, const std::function<void()>& script, bool* pLeftOpen = nullptr) {
    if (pLeftOpen != nullptr) *pLeftOpen = false;
    dialog.CallAfter([&dialog, script, pLeftOpen] {
        Pump([&dialog] { return dialog.IsShownOnScreen(); }, InputTaken::kWaitMs);
        Pump([] { return false; }, 300);
        script();
        if (!Pump([&dialog] { return !dialog.IsModal(); }, 2000)) {
            if (pLeftOpen != nullptr) *pLeftOpen = true;
            dialog.EndModal(wxID_CANCEL);
        }
    });
    return dialog.ShowModal();
}

}  // namespace realinput
