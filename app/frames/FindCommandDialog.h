// Find in list columns from the report window: the find dialog, which stays
// open beside the reports (the find text, whole word, match case and the
// direction), whose Find Next searches once from the selected cell of the
// active report window, and the Repeat command and F3, which search again
// with the settings as they stand. No match tells the user.
//
// A search walks every row of the list and may take long: while it runs,
// Find Next reads Stop, the windows keep repainting, and a press on the
// dialog (Stop, Cancel) or Escape ends it, the selection staying where it
// was. The main frame keeps one dialog for the program's life; Cancel only
// hides it.
#pragma once

#include <wx/dialog.h>

#include <functional>

#include "CString.h"
#include "app/FindDialogState.h"

class ChildFrame;
class ReportPageView;
class ViewCommandTarget;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;
struct ViewFindSettings;

// Window ids of the find dialog's controls.
constexpr int ID_FIND_TEXT = 20440;
constexpr int ID_FIND_WHOLE_WORD = 20441;
constexpr int ID_FIND_MATCH_CASE = 20442;
constexpr int ID_FIND_UP = 20443;
constexpr int ID_FIND_DOWN = 20444;
constexpr int ID_FIND_NEXT = 20445;

class FindCommandDialog : public wxDialog {
public:
    // activeWindow: the report window a search runs in (null: none).
    FindCommandDialog(wxWindow* pParent, std::function<ChildFrame*()> activeWindow,
                      const ViewFindSettings& settings);

    // The Find command: the dialog comes up with the view's find text, Find
    // Next offered and the failed search forgotten.
    void ShowFor(ViewFindSettings& settings);

    // Find Next offered or not; a failed search stays remembered only while
    // the direction is the one it was made in.
    void EnableFindNext(bool bEnable);
    // After a search that found nothing.
    void RememberFailure() { m_state.RememberNotFound(); }
    bool IsSearchRunning() const { return m_bSearching; }
    const FindDialogState& State() const { return m_state; }

private:
    void OnFindNext();
    void OnCancel();
    void OnDirection(bool bDown);
    void OnActivate(wxActivateEvent& event);
    // The active view's find text and Find Next, or Find Next withdrawn when
    // no view can be searched.
    void RefreshFromView();
    void SetFindText(const CString& text);
    // One search in the window's view with the dialog's settings.
    void Search(ChildFrame& window);

    std::function<ChildFrame*()> m_activeWindow;
    FindDialogState m_state;
    wxTextCtrl* m_pText = nullptr;
    wxCheckBox* m_pWhole = nullptr;
    wxCheckBox* m_pCase = nullptr;
    wxRadioButton* m_pUp = nullptr;
    wxRadioButton* m_pDown = nullptr;
    wxButton* m_pFindNext = nullptr;
    bool m_bSearching = false;
};

// Repeat: the search again with the view's settings; the find dialog (when
// the program has one) offers Find Next again after a failed search.
bool FindAgain(ReportPageView& view, const ViewCommandTarget& target, ViewFindSettings& settings);
// F3 in the view: the search again when the selection can be searched and
// Repeat is offered (selecting a cell made its text the find text).
bool FindAgainFromKey(ReportPageView& view);
