// Whether a dialog shows its controls whole at the font it runs with, for the
// window test programs: every shown control lies within its parent's client
// area, no two cover each other in part, and a control that shows a caption
// (a text, a check box, a radio button, a button of any kind) is at least as
// large as the toolkit says its caption needs. Scrolled windows hold
// content larger than themselves on purpose, and a composite control's own
// parts are the control's business: neither is looked into. A list box
// opens with its first row whole: scrolled by less than that row, its top
// is cut.
//
//     ExpectFitsItsControls(dialog);   // after the dialog's page is shown
#pragma once

#include <gtest/gtest.h>

#include <wx/anybutton.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace windowfits {

// "control 1203 "Caption" (wxCheckBox) at 4,200 120x18"
inline std::string Describe(const wxWindow& window) {
    std::ostringstream text;
    const wxRect rect = window.GetRect();
    text << "control " << window.GetId() << " \"" << window.GetLabel().utf8_string() << "\" ("
         << wxString(window.GetClassInfo()->GetClassName()).utf8_string() << ") at " << rect.x << "," << rect.y << " " << rect.width << "x"
         << rect.height;
    return text.str();
}

// A caption cut short: the control is narrower or lower than its caption.
// Every kind of button counts (a toggle button is no plain button).
inline bool ShowsCaption(const wxWindow& window) {
    return dynamic_cast<const wxStaticText*>(&window) != nullptr || dynamic_cast<const wxCheckBox*>(&window) != nullptr ||
           dynamic_cast<const wxRadioButton*>(&window) != nullptr || dynamic_cast<const wxAnyButton*>(&window) != nullptr;
}

// What the caption needs. A button's best size is at least the toolkit's
// standard button, which a dialog may choose not to use: its text, with the
// button's own edges, is what must show.
inline wxSize CaptionSize(const wxWindow& window) {
    if (dynamic_cast<const wxAnyButton*>(&window) == nullptr) return window.GetBestSize();
    const wxString text = wxControl::RemoveMnemonics(window.GetLabel());
    if (text.empty()) return wxSize(0, 0);
    const wxSize extent = window.GetTextExtent(text);
    return wxSize(extent.x + 8, extent.y + 4);
}

// How far a list box's first row lies above the list's top, in pixels: 0
// when it shows whole, its height or more when the list was scrolled past
// it on purpose. (The toolkit's list is a tree view in a scrolled window.)
inline int FirstRowHiddenBy(const wxListBox& list, int& nRowHeight) {
    nRowHeight = 0;
#ifdef __WXGTK__
    if (list.GetCount() == 0) return 0;
    GtkWidget* pScrolled = list.GetHandle();
    if (pScrolled == nullptr || !GTK_IS_BIN(pScrolled)) return 0;
    GtkWidget* pTree = gtk_bin_get_child(GTK_BIN(pScrolled));
    if (pTree == nullptr || !GTK_IS_TREE_VIEW(pTree) || !gtk_widget_get_realized(pTree)) return 0;
    GtkTreePath* pFirst = gtk_tree_path_new_first();
    GdkRectangle row{};
    gtk_tree_view_get_background_area(GTK_TREE_VIEW(pTree), pFirst, nullptr, &row);
    gtk_tree_path_free(pFirst);
    nRowHeight = row.height;
    return row.y < 0 ? -row.y : 0;
#else
    (void)list;
    return 0;
#endif
}

// How much wider a choice must be to show each of its entries whole when
// chosen (the toolkit ends a longer one with an ellipsis): its best width
// holds its longest entry with the button's arrow and edges.
inline int LongestEntryCutBy(const wxChoice& choice) {
    if (choice.GetCount() == 0) return 0;
    return std::max(0, choice.GetBestSize().x - choice.GetSize().x);
}

// The windows whose children are the dialog's own controls laid out in them.
inline bool HoldsControls(const wxWindow& window) {
    if (dynamic_cast<const wxScrollHelperBase*>(&window) != nullptr) return false;
    return dynamic_cast<const wxTopLevelWindow*>(&window) != nullptr || dynamic_cast<const wxPanel*>(&window) != nullptr ||
           dynamic_cast<const wxBookCtrlBase*>(&window) != nullptr || dynamic_cast<const wxStaticBox*>(&window) != nullptr;
}

// Two shown controls side by side in one parent that cover each other in
// part: the one laid over hides what the other shows (a caption run under a
// button, a group box's edge through a check box). One wholly within the
// other is a frame or group box and what it encloses.
inline void CollectOverlaps(const wxWindow& parent, std::vector<std::string>& misfits) {
    std::vector<const wxWindow*> shown;
    for (const wxWindow* pChild : parent.GetChildren())
        if (pChild->IsShown() && !pChild->IsTopLevel()) shown.push_back(pChild);
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const wxRect a = shown[i]->GetRect();
            const wxRect b = shown[j]->GetRect();
            if (!a.Intersects(b)) continue;
            if (a.Contains(b) || b.Contains(a)) continue;
            misfits.push_back(Describe(*shown[i]) + " and " + Describe(*shown[j]) + " cover each other");
        }
    }
}

inline void CollectMisfits(const wxWindow& parent, std::vector<std::string>& misfits) {
    if (dynamic_cast<const wxBookCtrlBase*>(&parent) == nullptr) CollectOverlaps(parent, misfits);
    const wxRect room(wxPoint(0, 0), parent.GetClientSize());
    const bool isBook = dynamic_cast<const wxBookCtrlBase*>(&parent) != nullptr;
    for (const wxWindow* pChild : parent.GetChildren()) {
        if (!pChild->IsShown() || pChild->IsTopLevel()) continue;
        const wxRect rect = pChild->GetRect();
        // A book places its pages itself (the toolkit tells their places
        // in the book's parent's terms): only what they hold is looked at.
        if (!isBook && !room.Contains(rect))
            misfits.push_back(Describe(*pChild) + " outside its parent's " + std::to_string(room.width) + "x" +
                              std::to_string(room.height) + " (" + Describe(parent) + ")");
        if (ShowsCaption(*pChild)) {
            const wxSize best = CaptionSize(*pChild);
            if (rect.width < best.x || rect.height < best.y)
                misfits.push_back(Describe(*pChild) + " smaller than its caption's " + std::to_string(best.x) + "x" +
                                  std::to_string(best.y));
        }
        if (const auto* pList = dynamic_cast<const wxListBox*>(pChild)) {
            int nRowHeight = 0;
            const int nHidden = FirstRowHiddenBy(*pList, nRowHeight);
            if (nHidden > 0 && nHidden < nRowHeight)
                misfits.push_back(Describe(*pChild) + " shows its first row cut by " + std::to_string(nHidden) + " of its " +
                                  std::to_string(nRowHeight) + " pixels");
        }
        if (const auto* pChoice = dynamic_cast<const wxChoice*>(pChild)) {
            const int nCut = LongestEntryCutBy(*pChoice);
            if (nCut > 0)
                misfits.push_back(Describe(*pChild) + " cuts its longest entry by " + std::to_string(nCut) + " pixels");
        }
        if (HoldsControls(*pChild)) CollectMisfits(*pChild, misfits);
    }
}

}  // namespace windowfits

// Every shown control of the window, at any depth, lies within its parent and
// shows its caption whole.
inline void ExpectFitsItsControls(const wxWindow& window, const std::string& what = std::string()) {
    std::vector<std::string> misfits;
    windowfits::CollectMisfits(window, misfits);
    std::ostringstream all;
    for (const std::string& misfit : misfits) all << "\n  " << misfit;
    EXPECT_TRUE(misfits.empty()) << (what.empty() ? std::string("the window") : what) << " cuts controls:" << all.str();
}
