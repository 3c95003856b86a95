/*
 * Shows a run's errors and warnings in modal message boxes, as the default behaviour of the
 * presenter interface.
 */
#include "QueryRunPresenter.h"

#include "ZelMessageBox.h"
#include "ZelService.h"

IQueryErrorWindow* IQueryRunPresenter::OpenErrorWindow(AtQuery&, CObList&, const CString& text, HWND) {
    ZelMessageBoxText(text, MB_OK | MB_ICONSTOP);
    // The box is already closed by now, so no window stays open to be tracked.
    return nullptr;
}

BOOL IQueryRunPresenter::AskGoOnAfterWarnings(const CString& text) {
    return ZelMessageBoxText(text, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

IQueryRunPresenter& MessageBoxRunPresenter() {
    static IQueryRunPresenter s_messageBoxes;
    return s_messageBoxes;
}

IQueryRunPresenter& GetQueryRunPresenter() { return ZelService<IQueryRunPresenter>::Get(); }
