#include "QueryRunPresenter.h"

#include "ZelMessageBox.h"

namespace {

IQueryRunPresenter g_builtIn;
IQueryRunPresenter* g_pPresenter = nullptr;

}  // namespace

IQueryErrorWindow* IQueryRunPresenter::OpenErrorWindow(AtQuery&, CObList&, const CString& text, HWND) {
    ZelMessageBoxText(text, MB_OK | MB_ICONSTOP);
    return nullptr;
}

BOOL IQueryRunPresenter::AskGoOnAfterWarnings(const CString& text) {
    return ZelMessageBoxText(text, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

IQueryRunPresenter& GetQueryRunPresenter() { return g_pPresenter != nullptr ? *g_pPresenter : g_builtIn; }

IQueryRunPresenter* SetQueryRunPresenter(IQueryRunPresenter* pPresenter) {
    IQueryRunPresenter* pPrevious = g_pPresenter;
    g_pPresenter = pPresenter;
    return pPrevious;
}
