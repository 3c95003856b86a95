// What a query's run shows the user: the modeless window over a query's
// errors, the box that asks whether to go on after warnings, the row count
// in the status bar and the sound when a run is done. The query dialogs and
// the main frame install the windowed forms (SetQueryRunPresenter); the
// built-in presenter shows errors and warnings through the message
// presenter of the support library and has no status bar or sound.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtQuery;
class CObList;
class IQueryErrorWindow;

class IQueryRunPresenter {
public:
    virtual ~IQueryRunPresenter() = default;
    // Shows the errors of the list (the text is theirs, one block each) in
    // a window over the query; the window stays open until the user closes
    // it, and then clears the query's error window. Null when no window
    // stays open.
    virtual IQueryErrorWindow* OpenErrorWindow(AtQuery& query, CObList& errors, const CString& text, HWND hParent);
    // Shows the warnings' text and asks whether to go on; TRUE for yes.
    virtual BOOL AskGoOnAfterWarnings(const CString& text);
    // The rows fetched so far; bMore when more may follow.
    virtual void ShowRowCount(DWORD dwRows, BOOL bMore) {
        (void)dwRows;
        (void)bMore;
    }
    virtual void PlayCompletionSound() {}
};

// The installed presenter; the built-in one when none is installed.
IQueryRunPresenter& GetQueryRunPresenter();
// Installs pPresenter (not owned; null restores the built-in one); answers
// the previous one (null for the built-in one).
IQueryRunPresenter* SetQueryRunPresenter(IQueryRunPresenter* pPresenter);
