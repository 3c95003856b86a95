/*
 * Drives a status bar of four pane states through an abstract window and keeps just the little
 * state the window does not hold. A menu prompt parks the shown state in m_nSavedState and the
 * idle prompt brings it back, so the activity and progress code tests both the shown and the saved
 * state to learn whether it is running. Begin resets the indicator and may add a Cancel button,
 * steps redraw it, and End returns to the report state and removes the button. Timed texts of the
 * report and prompt states share one timer. Create has to run first, since it sets up the states
 * and panes the other operations write to.
 */
#include "ViewStatusBar.h"

#include "PrefAccessors.h"
#include "ZelMessagePump.h"
#include "StringUtils.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kMinimumTitleWidth = 150;
constexpr int kActivityStep = 2;

std::string TextOf(UINT nStringId) { return nStringId == 0 ? std::string() : std::string(ZelGetString(nStringId)); }

}  // namespace

std::string StatusRowCountText(DWORD dwCount, BOOL bMore) {
    if (dwCount == 0) return " ";
    // From here on bMore no longer matters: 999999 with more rows gives "999999+", while 1000000
    // gives "1M++" either way.
    if (dwCount >= 1000000) return "1M++";
    return std::to_string(dwCount) + (bMore ? "+" : " ");
}

UINT StatusQueryStateImage(const int* pState, BOOL bRemoteSnapshot) {
    if (pState == nullptr) return CZelStatusBar::kImageNotConnected;
    switch (*pState) {
        case 0: return CZelStatusBar::kImageConnected;
        // The one data state where the snapshot flag changes the image.
        case 1: return bRemoteSnapshot ? 133 : 132;
        case 2:
        case 4: return 131;
        case 3: return 138;
        default: return CZelStatusBar::kImageNotConnected;
    }
}

std::string StatusSelectionMessage(const StatusSelectionInfo& info, bool bMetric) {
    // Sizes come in tenths of a millimetre, so a width of 508 prints as 5.08 centimetres or 2.00
    // inches if the format shows two decimals.
    const double divisor = bMetric ? 100.0 : 254.0;
    const std::string unit = TextOf(bMetric ? IDS_STATUS_UNIT_CENTIMETRES : IDS_STATUS_UNIT_INCHES);
    const char* nameParts[2] = {info.isDataFrame ? ZelGetString(IDS_DATA_FRAME_LABEL) : "", info.name.c_str()};
    CString first;
    AfxFormatStrings(first, ZelGetString(IDS_STATUS_SELECTION_NAME), nameParts, 2);
    CString second;
    AppendFormatted(second, ZelGetString(IDS_STATUS_SELECTION_SIZE), info.width / divisor, info.height / divisor,
                    info.left / divisor, info.top / divisor, unit.c_str());
    // Only the size part is localised, before the two are joined, so a point inside the object's
    // name stays as it is.
    LocalizeDecimalPoints(second);
    const char* parts[2] = {first.GetString(), second.GetString()};
    CString message;
    AfxFormatStrings(message, ZelGetString(IDS_STATUS_SELECTION), parts, 2);
    return message.GetString();
}

int AppendFormatted(CString& target, const char* lpszFormat, ...) {
    char buffer[1034];
    va_list args;
    va_start(args, lpszFormat);
    const int n = std::vsnprintf(buffer, sizeof buffer, lpszFormat, args);
    va_end(args);
    if (n < 0) return 0;
    target += buffer;
    // vsnprintf answers the length the full text would have had, not what fitted. A text of 2000
    // characters is cut to 1033, and 1033 is answered. A formatting error leaves the target
    // unchanged and answers 0.
    return std::min(n, static_cast<int>(sizeof buffer) - 1);
}

// The cast gives null both when no bar is installed and when the installed one is another kind of
// IZelStatusBar. The bar is looked up once, here, so a handle kept for long does not notice a
// later change of bar.
StatusBarHandle::StatusBarHandle() : m_pBar(dynamic_cast<CZelStatusBar*>(ZelGetStatusBar())) {}

// ---- CZelStatusBar ----

CZelStatusBar::CZelStatusBar(IViewStatusBarWindow& window)
    : m_window(window), m_idleText(ZelGetString(IDS_STATUS_READY)) {}

// The button is removed through m_window, so the window object must outlive the bar.
CZelStatusBar::~CZelStatusBar() { DestroyCancelButton(); }

BOOL CZelStatusBar::Create() {
    if (!m_window.SetStateCount(4)) return FALSE;
    SetupReportPanes();
    return m_window.SetState(kReportState);
}

void CZelStatusBar::SetupReportPanes() {
    m_window.SetPaneCount(kReportState, 6);
    m_window.SetPaneCount(kActivityState, 4);
    m_window.SetPaneCount(kProgressState, 4);
    for (int nState : {kActivityState, kProgressState}) {
        m_window.SetPaneStyle(nState, 0, kTextPane, 14);
        m_window.SetPaneStyle(nState, 1, kTextPane, 200);
        m_window.SetPaneStyle(nState, 2, kTextPane, nState == kActivityState ? 250 : 200);
    }
    m_window.SetPaneText(kActivityState, 2, "", 0);
    m_window.SetPaneStyle(kActivityState, 3, kActivityPane | kStretch, 100);
    m_nActivityPosition = 0;
    m_bActivityUp = true;
    m_window.SetPaneMarker(kActivityState, 3, 0, 1);
    m_window.SetPaneStyle(kProgressState, 3, kValuePane | kStretch, 100);
    m_window.SetPanePercent(kProgressState, 3, 0);

    m_window.SetPaneStyle(kReportState, kTitlePane, kTextPane, kMinimumTitleWidth);
    m_window.SetPaneText(kReportState, kTitlePane, " ", 0);
    m_window.SetPaneStyle(kReportState, kConnectionPane, kImagePane, 24);
    m_window.SetPaneStyle(kReportState, kMessagePane, kTextPane | kStretch, 10);
    // Sized for a sample wider in characters than the longest count, "999999+", so the pane never
    // needs resizing as the SetReportTitle pane does.
    m_window.SetPaneStyle(kReportState, kRowCountPane, kTextPane, m_window.MeasureText("000,000+") + 2);
    m_window.SetPaneStyle(kReportState, kQueryStatePane, kImagePane, 24);
    m_window.SetPaneStyle(kReportState, kCatalogPane, kTextPane, 200);
    m_nConnectionImage = kImageNotConnected;
    m_window.SetPaneImage(kReportState, kConnectionPane, m_nConnectionImage);
    // The field and the pane are set together because SetQueryStateIcon skips the window call when
    // the field already matches.
    m_nQueryStateImage = kImageNotConnected;
    m_window.SetPaneImage(kReportState, kQueryStatePane, m_nQueryStateImage);
}

// ---- report state ----

void CZelStatusBar::SetReportTitle(const std::string& title) {
    m_window.SetState(kReportState);
    // A title measuring 90 pixels keeps the pane at 150, one of 320 widens it to 320, and a later
    // short title shrinks it back.
    m_window.SetPaneStyle(kReportState, kTitlePane, kTextPane, std::max(kMinimumTitleWidth, m_window.MeasureText(title)));
    m_window.SetPaneText(kReportState, kTitlePane, title, 0);
}

void CZelStatusBar::SetRetrievedImage(BOOL bConnected) {
    m_nConnectionImage = bConnected ? kImageConnected : kImageNotConnected;
    m_window.SetPaneImage(kReportState, kConnectionPane, m_nConnectionImage);
}

void CZelStatusBar::SetCatalogName(const std::string& name) { m_window.SetPaneText(kReportState, kCatalogPane, name, 0); }

void CZelStatusBar::SetMessageTimer(UINT nSeconds) {
    // The old timer goes first, so a new text is not wiped by the delay of the one before. With 0
    // seconds none is set again and the text stays until replaced; 65536 wraps to 0 in the 16-bit
    // count and does the same.
    m_window.KillTimer(kMessageTimer);
    // The seconds are a 16-bit count; the delay is computed in 32 bits, so
    // that a message of more than 65 seconds stays its time.
    const UINT nDelay = static_cast<UINT>(static_cast<WORD>(nSeconds)) * 1000u;
    if (nDelay != 0) m_window.SetTimer(kMessageTimer, nDelay);
}

void CZelStatusBar::ShowMessageText(const std::string& text, UINT nSeconds) {
    m_window.SetPaneText(kReportState, kMessagePane, text, 0);
    SetMessageTimer(nSeconds);
}

void CZelStatusBar::ShowMessageById(UINT nStringId, UINT nSeconds) {
    ShowMessageText(TextOf(nStringId), nStringId == 0 ? 0 : nSeconds);
}

void CZelStatusBar::SetRowCount(DWORD dwCount, BOOL bMore) {
    std::string text = StatusRowCountText(dwCount, bMore);
    // The cached text starts empty and StatusRowCountText never answers an empty string, so the
    // first call always reaches the pane.
    if (text == m_rowCountText) return;
    m_rowCountText = std::move(text);
    m_window.SetPaneText(kReportState, kRowCountPane, m_rowCountText, kAlignRight);
}

void CZelStatusBar::SetQueryStateIcon(const int* pState, BOOL bRemoteSnapshot) {
    const UINT nImage = StatusQueryStateImage(pState, bRemoteSnapshot);
    if (nImage == m_nQueryStateImage) return;
    m_nQueryStateImage = nImage;
    m_window.SetPaneImage(kReportState, kQueryStatePane, nImage);
}

BOOL CZelStatusBar::ShowSelectionInfo(const StatusSelectionInfo* pInfo, bool bHasView, UINT nSeconds) {
    if (!bHasView) {
        ClearMessage();
        return FALSE;
    }
    if (pInfo == nullptr) {
        ClearMessage();
        return TRUE;
    }
    ShowMessageText(StatusSelectionMessage(*pInfo, PrefGetMetricUnits() != 0), nSeconds);
    return TRUE;
}

// ---- prompt state ----

BOOL CZelStatusBar::OnSetText(const char* lpszText) {
    const std::string text = lpszText != nullptr ? lpszText : m_idleText;
    // Idle is recognised by comparing texts, so a prompt worded like the idle text also counts as
    // idle. During in-place activation this branch is skipped and the text is just written to the
    // prompt pane.
    if (text == m_idleText && !m_bInPlaceActive) {
        if (m_window.GetState() == kPromptState) {
            m_window.SetState(m_nSavedState);
            m_nSavedState = kReportState;
        }
        return TRUE;
    }
    m_window.SetPaneText(kPromptState, 0, text, 0);
    // The state is saved only on entering the prompt state. Saving again on a second prompt in a
    // row would store the prompt state itself, and the idle prompt could then never return to the
    // interrupted one.
    if (m_window.GetState() != kPromptState && !m_bInPlaceActive) {
        m_nSavedState = m_window.GetState();
        m_window.SetState(kPromptState);
    }
    return TRUE;
}

// Fills the prompt pane without switching to it, and leaves m_idleText, which OnSetText compares
// with, unchanged.
void CZelStatusBar::SetIdleText(const std::string& text, UINT nSeconds) {
    m_window.SetPaneText(kPromptState, 0, text, 0);
    SetMessageTimer(nSeconds);
}

void CZelStatusBar::SetIdleTextId(UINT nStringId, UINT nSeconds) {
    SetIdleText(TextOf(nStringId), nStringId == 0 ? 0 : nSeconds);
}

void CZelStatusBar::OnTimer(UINT nId) {
    // Stopped at once so that it fires a single time; the state shown at that moment decides which
    // pane is emptied.
    m_window.KillTimer(nId);
    if (m_window.GetState() != kPromptState)
        ClearMessage();
    else
        SetIdleTextId(0, 0);
}

// ---- activity and progress states ----

void CZelStatusBar::CreateCancelButton(int nState) {
    DestroyCancelButton();  // at most one
    // The flag is cleared here and not in DestroyCancelButton, so IsCancelPressed still reports a
    // press after the button is gone.
    m_bCancel = FALSE;
    m_hCancelButton = m_window.CreateCancelButton(nState, 0, kCancelButtonId);
    m_window.SetPaneText(nState, 1, TextOf(IDS_ACTIVITY_CANCEL), 0);
}

void CZelStatusBar::DestroyCancelButton() {
    if (m_hCancelButton == nullptr) return;
    m_window.DestroyCancelButton(m_hCancelButton);
    m_hCancelButton = nullptr;
}

void CZelStatusBar::BeginActivity(BOOL bCancel) {
    // A nested Begin, even under a menu prompt, changes nothing: the indicator keeps its place and
    // the existing button stays.
    if (m_window.GetState() == kActivityState || m_nSavedState == kActivityState) return;
    m_nActivityPosition = 0;
    m_bActivityUp = true;
    m_window.SetPaneMarker(kActivityState, 3, 0, 1);
    m_window.SetState(kActivityState);
    if (bCancel) CreateCancelButton(kActivityState);
}

void CZelStatusBar::SetActivityCaption(const std::string& text) { m_window.SetPaneText(kActivityState, 1, text, 0); }

void CZelStatusBar::SetActivityText(const char* lpszText) {
    m_window.SetPaneText(kActivityState, 2, lpszText != nullptr ? lpszText : "", 0);
}

BOOL CZelStatusBar::StepActivityIndicator() {
    if (m_window.GetState() != kActivityState && m_nSavedState != kActivityState) return FALSE;
    m_nActivityPosition += m_bActivityUp ? kActivityStep : -kActivityStep;
    // From 98 going up, the next step reaches 100 and turns the direction, so the marker is drawn
    // at 100 with kind 0 and the step after gives 98. A full sweep takes 50 calls each way.
    if (m_nActivityPosition >= 100 || m_nActivityPosition <= 0) {
        m_nActivityPosition = std::clamp(m_nActivityPosition, 0, 100);
        m_bActivityUp = !m_bActivityUp;
    }
    m_window.SetPaneMarker(kActivityState, 3, m_nActivityPosition, m_bActivityUp ? 1 : 0);
    return TRUE;
}

BOOL CZelStatusBar::EndBusyState(int nState) {
    BOOL bWas = FALSE;
    if (m_window.GetState() == nState) {
        m_window.SetState(kReportState);
        bWas = TRUE;
    } else if (m_nSavedState == nState) {
        // A prompt covers the busy state, so the display is left alone and only the return target
        // changes; the next idle prompt then leads to the report state.
        m_nSavedState = kReportState;
        bWas = TRUE;
    }
    DestroyCancelButton();
    return bWas;
}

BOOL CZelStatusBar::EndActivityState() {
    const BOOL bWas = EndBusyState(kActivityState);
    // Blanked after leaving, so the next activity does not open with this one's text.
    m_window.SetPaneText(kActivityState, 2, " ", 0);
    return bWas;
}

void CZelStatusBar::BeginProgress(BOOL bCancel) {
    if (m_window.GetState() == kProgressState || m_nSavedState == kProgressState) return;
    m_nProgress = 0;
    m_window.SetPanePercent(kProgressState, 3, 0);
    m_window.SetState(kProgressState);
    if (bCancel) CreateCancelButton(kProgressState);
}

void CZelStatusBar::SetProgressText(const char* lpszText) {
    m_window.SetPaneText(kProgressState, 2, lpszText != nullptr ? lpszText : "", 0);
}

void CZelStatusBar::SetProgressCaption(const std::string& text) { m_window.SetPaneText(kProgressState, 1, text, 0); }

void CZelStatusBar::SetProgressPosition(int nPosition) {
    m_nProgress = nPosition;
    ShowProgress();
}

BOOL CZelStatusBar::ShowProgress() {
    if (m_window.GetState() != kProgressState && m_nSavedState != kProgressState) return FALSE;
    // Only the drawn value is clamped: a position of 130 shows as 100, but GetProgressValue still
    // answers 130.
    m_window.SetPanePercent(kProgressState, 3, std::clamp(m_nProgress, 0, 100));
    return TRUE;
}

BOOL CZelStatusBar::EndProgressState() { return EndBusyState(kProgressState); }

void CZelStatusBar::OnParentNotify(UINT nMessage, HWND hChild) {
    // The press itself counts, without waiting for the release. IsCancelButton rejects a null
    // handle, so nothing matches while no button exists.
    if (nMessage == WM_LBUTTONDOWN && IsCancelButton(hChild)) m_bCancel = TRUE;
}
