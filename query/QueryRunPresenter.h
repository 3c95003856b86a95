// What a query's run shows the user: the modeless window over a query's
// errors, the box that asks whether to go on after warnings, the row count
// in the status bar and the sound when a run is done. InstallQueryServices
// installs the message-box presenter (ZelService<IQueryRunPresenter>): it
// shows errors and warnings through the message presenter of the support
// library and has no status bar or sound; a windowed form replaces it
// through the same service.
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

// The presenter that shows errors and warnings in message boxes (the
// interface's own members), which InstallQueryServices installs.
IQueryRunPresenter& MessageBoxRunPresenter();

// The installed presenter; raises the not-built error when none is.
IQueryRunPresenter& GetQueryRunPresenter();
