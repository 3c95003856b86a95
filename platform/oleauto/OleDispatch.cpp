#include "OleDispatch.h"

#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace {

// Automation members under way on this thread: the application's automation
// state, kept per thread because a member runs on the thread of its call.
thread_local int t_nCallsUnderWay = 0;

}  // namespace

COleDispatchException::COleDispatchException(WORD wCode, const char* lpszDescription, UINT nHelpContext,
                                             SCODE scError)
    : m_wCode(wCode),
      m_strDescription(lpszDescription != nullptr ? lpszDescription : ""),
      m_dwHelpContext(nHelpContext),
      m_scError(scError) {}

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = m_dwHelpContext;
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    const size_t n = std::min<size_t>(static_cast<size_t>(m_strDescription.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, static_cast<const char*>(m_strDescription), n);
    lpszError[n] = '\0';
    return TRUE;
}

void ThrowAutomationError(UINT nError, const char* lpszText) {
    const char* lpszDescription = lpszText != nullptr ? lpszText : ZelGetString(nError);
    throw COleDispatchException(static_cast<WORD>(nError), lpszDescription, nError);
}

void ThrowAutomationDatabaseError(UINT nError, const char* lpszLayerText, int nLayerStatus) {
    // A failure the layer does not explain has the number's own text.
    const char* lpszDescription =
        lpszLayerText != nullptr && *lpszLayerText != '\0' ? lpszLayerText : ZelGetString(nError);
    throw COleDispatchException(static_cast<WORD>(nError), lpszDescription, nError, nLayerStatus);
}

AutomationCallScope::AutomationCallScope() {
    CheckNotBusy();
    ++t_nCallsUnderWay;
}

AutomationCallScope::~AutomationCallScope() { --t_nCallsUnderWay; }

void AutomationCallScope::CheckNotBusy() {
    if (t_nCallsUnderWay > 0) ThrowAutomationError(IDS_AUTOMATION_BUSY);
}
