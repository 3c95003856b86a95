/*
 * Keeps one current controller and runs a long operation's pumping, ticking and cancelling through
 * it. ContinueProcess calls Continue, which handles the waiting messages, steps the display when
 * enough time has passed and answers from m_bContinuing. Dispatched messages can re-enter these
 * functions and replace the controller at work, so g_nContinueDepth and the Replaced list keep it
 * alive until the outermost call returns. SetProcessController discards the controller before it,
 * while ProcessControllerScope holds on to it and puts it back. In both cases one status display
 * is ended before the next begins.
 */
#include "ProcessController.h"

#include "ZelAppContext.h"
#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr DWORD kTickIntervalMs = 200;

ZelTickSource g_pfnTickSource = nullptr;

DWORD SystemTickCount() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    const unsigned long long ms =
        static_cast<unsigned long long>(ts.tv_sec) * 1000ULL + static_cast<unsigned long long>(ts.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(ms);
}

std::unique_ptr<ProcessController>& Current() {
    static std::unique_ptr<ProcessController> current;
    return current;
}

const ProcessControllerInfo kDefaultInfo(0, TRUE, TRUE, TRUE, nullptr, 0);

// ContinueProcess calls under way, and the controllers replaced meanwhile:
// those are deleted once the outermost call returns.
int g_nContinueDepth = 0;

std::vector<std::unique_ptr<ProcessController>>& Replaced() {
    static std::vector<std::unique_ptr<ProcessController>> replaced;
    return replaced;
}

// Ends the display at once even when deletion has to wait, because the next controller draws on
// the same status bar. The second EndDisplay, made by the controller's destructor, finds
// m_bShowing already false and does nothing.
void Retire(std::unique_ptr<ProcessController> pController) {
    if (!pController) return;
    pController->EndDisplay();
    // At depth 0 the pointer is not moved on, so the controller is deleted as this function
    // returns.
    if (g_nContinueDepth > 0) Replaced().push_back(std::move(pController));
}

std::unique_ptr<ProcessController> MakeController(const ProcessControllerInfo& info) {
    switch (info.kind) {
        case 1: return std::make_unique<ActivityProcessController>(info);
        case 2: return std::make_unique<ProgressProcessController>(info);
        default: return std::make_unique<DefaultProcessController>(info);
    }
}

// Creates the default controller on first need, so callers need no null check. With it,
// ContinueProcess pumps nothing and answers TRUE.
ProcessController& CurrentOrDefault() {
    std::unique_ptr<ProcessController>& current = Current();
    if (!current) current = std::make_unique<DefaultProcessController>(kDefaultInfo);
    return *current;
}

}  // namespace

DWORD ZelGetTickCount() { return g_pfnTickSource != nullptr ? g_pfnTickSource() : SystemTickCount(); }

ZelTickSource ZelSetTickSource(ZelTickSource pfnSource) {
    ZelTickSource previous = g_pfnTickSource;
    g_pfnTickSource = pfnSource;
    return previous;
}

// ---- ProcessController ---------------------------------------------------

ProcessController::ProcessController(const ProcessControllerInfo& info)
    : m_kind(info.kind),
      m_bPumpMessages(info.pumpMessages),
      m_bCancelAllowed(info.allowCancel && GetZelApp()->IsInteractive()),
      m_lastTick(ZelGetTickCount()),
      m_hCancelWindow(info.cancelWindow),
      m_nCancelMessage(info.cancelMessage) {}

// Pumping comes first so that an Escape waiting in the queue already counts in this call's answer.
// Once m_bContinuing is FALSE nothing here sets it back, and later calls still pump and tick.
BOOL ProcessController::Continue() {
    if (m_bPumpMessages) PumpPendingMessages();
    const DWORD now = ZelGetTickCount();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x100 it is
    // 0x110, or 272 ms, and a tick is due. Exactly 200 ms is not yet enough.
    if (static_cast<DWORD>(now - m_lastTick) > kTickIntervalMs) {
        // Restarting from now means missed ticks are not made up: after a gap of 1000 ms there is
        // one tick, not five.
        m_lastTick = now;
        OnTick();
    }
    if (m_bContinuing && m_bCancelAllowed && IsCancelRequested()) m_bContinuing = FALSE;
    return m_bContinuing;
}

// The flag makes repeated calls harmless, so begin and end hooks stay paired however often a
// scope, Retire and a destructor call them.
void ProcessController::BeginDisplay() {
    if (m_bShowing) return;
    m_bShowing = true;
    OnBeginDisplay();
}

void ProcessController::EndDisplay() {
    if (!m_bShowing) return;
    m_bShowing = false;
    OnEndDisplay();
}

// Empties the queue even after a message has cancelled the operation. Each message is taken by the
// cancel window's filter, refused with a beep, dropped silently, or dispatched.
void ProcessController::PumpPendingMessages() {
    IZelMessagePump* pPump = ZelGetMessagePump();
    void* hCursor = pPump->GetCursor();
    ZelMsg msg;
    while (pPump->PeekMessage(msg)) {
        // This has to come before the switch, which would otherwise swallow the clicks and keys
        // meant for the cancel window.
        if (FilterCancelWindow(msg)) continue;
        switch (msg.message) {
            case WM_NCLBUTTONDOWN:
            case WM_NCRBUTTONDOWN:
            case WM_NCMBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_CHAR:
            case WM_SYSCHAR:
                pPump->Beep();
                break;
            case WM_SETTINGCHANGE:
            case WM_NCMOUSEMOVE:
            case WM_NCLBUTTONUP:
            case WM_NCLBUTTONDBLCLK:
            case WM_NCRBUTTONUP:
            case WM_NCRBUTTONDBLCLK:
            case WM_NCMBUTTONUP:
            case WM_NCMBUTTONDBLCLK:
            case WM_KEYUP:
            case WM_SYSDEADCHAR:
            case WM_COMMAND:
            case WM_SYSCOMMAND:
            case WM_MENUSELECT:
            case WM_MENUCHAR:
            case WM_MOUSEMOVE:
            case WM_LBUTTONUP:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONUP:
            case WM_RBUTTONDBLCLK:
            case WM_MBUTTONUP:
            case WM_MBUTTONDBLCLK:
            case WM_DROPFILES:
                break;
            case WM_KEYDOWN:
                if (msg.wParam == VK_ESCAPE && m_bCancelAllowed) m_bContinuing = FALSE;
                break;
            // Alt+Tab, and below it the release of Escape with Alt held, are let through; other
            // Alt key presses are dropped.
            case WM_SYSKEYDOWN:
                if (msg.wParam == VK_TAB) DispatchMessageOnce(msg);
                break;
            case WM_SYSKEYUP:
                if (msg.wParam == VK_ESCAPE) DispatchMessageOnce(msg);
                break;
            case WM_LBUTTONDOWN: {
                IZelStatusBar* pBar = ZelGetStatusBar();
                // Pressing the button does not change m_bContinuing here. Continue asks
                // IsCancelRequested once the pumping is over.
                if (m_bCancelAllowed && pBar->IsCancelButton(pPump->WindowFromPoint(msg.pt)))
                    pBar->OnCancelButtonPressed();
                else
                    pPump->Beep();
                break;
            }
            // Messages not listed above, such as WM_PAINT and WM_TIMER, run their handlers here. A
            // handler may install another controller, so this object must outlive the loop;
            // ContinueProcess sees to that.
            default:
                DispatchMessageOnce(msg);
                break;
        }
    }
    // Dispatched handlers may have changed the cursor, so the one found at the start is put back.
    if (pPump->GetCursor() != hCursor) pPump->SetCursor(hCursor);
}

BOOL ProcessController::FilterCancelWindow(const ZelMsg& msg) {
    if (m_nCancelMessage == 0 || m_hCancelWindow == nullptr) return FALSE;
    IZelMessagePump* pPump = ZelGetMessagePump();
    BOOL bTaken = FALSE;
    // The cancel message also counts when it arrives at the main window. It is then reported as
    // taken, so the switch does not see it.
    if (msg.message == m_nCancelMessage && msg.hwnd != nullptr && msg.hwnd == pPump->GetMainWindow()) {
        m_bContinuing = FALSE;
        bTaken = TRUE;
    }
    // The window may be destroyed while the operation runs; its handle then no longer exempts
    // messages from the ordinary filter.
    if (!pPump->IsWindow(m_hCancelWindow)) return bTaken;
    // Only the window itself and its direct children qualify. A control nested one level deeper
    // goes through the ordinary filter.
    if (msg.hwnd != m_hCancelWindow && (msg.hwnd == nullptr || pPump->GetParent(msg.hwnd) != m_hCancelWindow))
        return bTaken;
    if (msg.message == m_nCancelMessage) m_bContinuing = FALSE;
    DispatchMessageOnce(msg);
    return TRUE;
}

void ProcessController::DispatchMessageOnce(const ZelMsg& msg) { ZelGetMessagePump()->DispatchMessage(msg); }

// ---- the three kinds -----------------------------------------------------

DefaultProcessController::DefaultProcessController(const ProcessControllerInfo& info)
    : ProcessController(ProcessControllerInfo(info.kind, FALSE, FALSE, FALSE, nullptr, 0)) {}

ActivityProcessController::ActivityProcessController(const ProcessControllerInfo& info)
    : ProcessController(info),
      m_bCancelButton(info.allowCancel && info.showCancelButton),
      m_bTitled(info.allowCancel && info.cancelWindow == nullptr) {
    // Called here and not in the base constructor, where the virtual call would reach the empty
    // base hook. The two flags above must be set first, since OnBeginDisplay reads them. The
    // destructor calls EndDisplay for the same reason.
    BeginDisplay();
}

ActivityProcessController::~ActivityProcessController() { EndDisplay(); }

void ActivityProcessController::OnBeginDisplay() {
    IZelStatusBar* pBar = ZelGetStatusBar();
    pBar->BeginActivity(m_bCancelButton);
    pBar->SetActivityTitle(m_bTitled ? ZelGetString(IDS_ACTIVITY_TITLE) : "");
}

void ActivityProcessController::OnEndDisplay() { ZelGetStatusBar()->EndActivity(); }

void ActivityProcessController::ShowStatus(const char* lpszText) {
    ZelGetStatusBar()->SetActivityText(lpszText != nullptr ? lpszText : "");
}

BOOL ActivityProcessController::IsCancelRequested() { return ZelGetStatusBar()->IsCancelPressed(); }

void ActivityProcessController::OnTick() { ZelGetStatusBar()->StepActivity(); }

ProgressProcessController::ProgressProcessController(const ProcessControllerInfo& info)
    : ProcessController(info), m_bCancelButton(info.allowCancel && info.showCancelButton) {
    BeginDisplay();
}

ProgressProcessController::~ProgressProcessController() { EndDisplay(); }

void ProgressProcessController::OnBeginDisplay() { ZelGetStatusBar()->BeginProgress(m_bCancelButton); }

void ProgressProcessController::OnEndDisplay() { ZelGetStatusBar()->EndProgress(); }

void ProgressProcessController::ShowStatus(const char* lpszText) {
    ZelGetStatusBar()->SetProgressText(lpszText != nullptr ? lpszText : "");
}

void ProgressProcessController::SetProgress(int nValue) { ZelGetStatusBar()->SetProgressPosition(nValue); }

BOOL ProgressProcessController::IsCancelRequested() { return ZelGetStatusBar()->IsCancelPressed(); }

// ---- the current controller ----------------------------------------------

void SetProcessController(const ProcessControllerInfo& info) {
    std::unique_ptr<ProcessController>& current = Current();
    Retire(std::move(current));  // ends the old status display before the new one begins
    current = MakeController(info);
}

BOOL ContinueProcess() {
    // The reference is taken before pumping, so the answer comes from the controller that did the
    // work, even if a handler has replaced it meanwhile.
    ProcessController& controller = CurrentOrDefault();
    ++g_nContinueDepth;
    const BOOL bContinue = controller.Continue();
    // A nested call brings the depth from 2 to 1 and deletes nothing, because the outer Continue
    // may still be running on a replaced controller.
    if (--g_nContinueDepth == 0) Replaced().clear();
    return bContinue;
}

void ShowProcessStatus(const char* lpszText) { CurrentOrDefault().ShowStatus(lpszText); }

void ShowProcessStatusId(UINT nStringId) { CurrentOrDefault().ShowStatus(ZelGetString(nStringId)); }

void SetProcessProgress(int nValue) { CurrentOrDefault().SetProgress(nValue); }

BOOL IsProcessControllerKind(const ProcessControllerInfo& info) { return CurrentOrDefault().GetKind() == info.kind; }

BOOL IsProcessBusy() { return CurrentOrDefault().IsBusy(); }

// The kind check creates the default controller when there is none, so an installing scope has an
// outer controller to give back.
ProcessControllerScope::ProcessControllerScope(const ProcessControllerInfo& info)
    : m_bInstalled(!IsProcessControllerKind(info)) {
    if (!m_bInstalled) return;
    std::unique_ptr<ProcessController>& current = Current();
    m_pOuter = std::move(current);
    // Only the display ends. The outer object keeps its state, so an operation already cancelled
    // is still cancelled when it is put back.
    if (m_pOuter) m_pOuter->EndDisplay();
    current = MakeController(info);
}

ProcessControllerScope::~ProcessControllerScope() {
    if (!m_bInstalled) return;
    std::unique_ptr<ProcessController>& current = Current();
    // Retires whatever is current by now, which need not be the controller this scope made. It
    // must precede BeginDisplay, or the inner display would be ended after the outer one had
    // begun. Status text and progress set earlier on the outer controller are not sent again.
    Retire(std::move(current));
    current = std::move(m_pOuter);
    if (current) current->BeginDisplay();
}
