/*
 * Puts up a borderless panel that paints itself and goes away through one exit, Hide. Two timers
 * feed a single tick handler, and m_pAnimation decides what a tick means: without it a tick closes
 * the window, with it the tick moves the animation on and asks for a repaint. StartAnimation
 * switches from the first state to the second, and nothing switches back. OnPaint draws the panel
 * and its two texts first, then lets PaintAnimation draw over them.
 */
#include "SplashWindow.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "GdiDC.h"
#include "ProgramPictures.h"
#include "GdiDefs.h"
#include "GdiObjects.h"
#include "WindowFonts.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "WxPaintBridge.h"


namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 220;
constexpr int kAnimationTimerId = 500;

}  // namespace

SplashWindow::SplashWindow(wxWindow* pParent, std::function<void()> onHidden)
    : wxFrame(pParent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kWidth, kHeight),
              wxFRAME_NO_TASKBAR | wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT),
      m_timer(this),
      m_animationTimer(this, kAnimationTimerId),
      m_onHidden(std::move(onHidden)) {
    // OnPaint fills the whole client area, so the toolkit is told not to erase it first; an erase
    // before each animation frame would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SplashWindow::OnPaint, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
        // With an animation the animation takes every tick, and the splash
        // stays until a key or a button.
        if (!m_pAnimation) return Hide();
        // Both timers arrive here because the handler is bound without an id; a late tick of the
        // display timer is dropped, so it does not speed the animation up.
        if (event.GetId() != kAnimationTimerId) return;
        m_pAnimation->Tick();
        Refresh();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent&) { Hide(); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Hide(); });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { Hide(); });
    Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent&) { Hide(); });
    CentreOnParent();
    m_timer.StartOnce(kDisplayMilliseconds);
}

SplashWindow::~SplashWindow() {
    m_timer.Stop();
    m_animationTimer.Stop();
}

void SplashWindow::StartAnimation(const std::string& userName) {
    const wxSize size = GetClientSize();
    const std::string extra = userName.empty() ? std::string() : userName + ZelGetString(IDS_SPLASH_THANKS_SUFFIX);
    // The generator is shared because a std::function may be copied: every copy then draws from
    // the same sequence instead of repeating it. The remainder keeps the numbers in 0 to 32767.
    auto pRandom = std::make_shared<std::minstd_rand>(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    m_pAnimation = std::make_unique<SplashAnimation>(
        size.GetWidth(), size.GetHeight(), ReadSplashScript([](UINT nId) { return std::string(ZelGetString(nId)); }, extra),
        [pRandom] { return static_cast<int>((*pRandom)() % 32768); });
    m_timer.Stop();
    m_animationTimer.Start(SplashAnimation::kTimerMilliseconds);
    Refresh();
}

void SplashWindow::PaintAnimation(CDC& dc) {
    const int nHalf = SplashAnimation::kPictureSize / 2;
    // The first picture stands for all three: they are loaded together, so a later paint finds
    // them in place.
    if (!m_pictures[0]) {
        InstallProgramPictures();
        for (int n = 0; n < 3; ++n) {
            m_pictures[n] = std::make_unique<DibPicture>();
            m_pictures[n]->Load(kPictureSplashFirst + static_cast<unsigned>(n));
        }
    }
    for (const SplashFallingObject& object : m_pAnimation->Falling()) {
        const DibPicture& picture = *m_pictures[std::clamp(object.nPicture, 0, 2)];
        if (picture.IsFailed()) continue;
        const DibImage& image = picture.Image();
        const std::vector<bool> transparent = DibTransparentPixels(image);
        const int x0 = m_pAnimation->ColumnCentre(object.nColumn) - nHalf;
        const int y0 = object.nBottom - SplashAnimation::kPictureSize;
        // Runs of one colour, the magenta left out.
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width;) {
                const size_t n = static_cast<size_t>(y) * image.width + x;
                int nRun = 1;
                // A row of colours A A B gives a run of 2 at x 0 and a run of 1 at x 2, so two
                // rectangles instead of three. A transparent pixel ends a run and is itself
                // stepped over one at a time.
                while (x + nRun < image.width && !transparent[n] && !transparent[n + nRun] &&
                       image.pixels[n + nRun] == image.pixels[n])
                    ++nRun;
                if (!transparent[n]) {
                    const DibColour c = image.pixels[n];
                    const CBrush run(RGB(c.red, c.green, c.blue));
                    dc.FillRect(RECT{x0 + x, y0 + y, x0 + x + nRun, y0 + y + 1}, run);
                }
                x += nRun;
            }
        }
    }
    const CFont font(WindowFont(13, FW_BOLD));
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    for (int c = 0; c < SplashAnimation::kColumns; ++c) {
        const SplashColumnText& text = m_pAnimation->Text(c);
        if (text.text.empty()) continue;
        const RECT box = m_pAnimation->ColumnBox(c);
        // Black one pixel around, then the colour in the middle.
        dc.SetTextColor(RGB(0, 0, 0));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                RECT shifted{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
                dc.DrawText(text.text, &shifted, DT_CENTER | DT_WORDBREAK);
            }
        dc.SetTextColor(text.colour);
        RECT middle = box;
        dc.DrawText(text.text, &middle, DT_CENTER | DT_WORDBREAK);
    }
}

// The flag makes a second key, click or tick do nothing, so m_onHidden runs at most once. Destroy
// on a frame normally leaves the deletion to the event loop, which is why the member can still be
// called after it.
void SplashWindow::Hide() {
    if (m_bHidden) return;
    m_bHidden = true;
    m_timer.Stop();
    Destroy();
    if (m_onHidden) m_onHidden();
}

void SplashWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC paint(this);
    const CBrush background(RGB(24, 48, 96));
    const CFont title(WindowFont(36, FW_BOLD));
    const CFont version(WindowFont(14, FW_NORMAL));
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(paint);
    if (!pDC) return;
    const wxSize size = GetClientSize();
    pDC->FillRect(RECT{0, 0, size.GetWidth(), size.GetHeight()}, background);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    // At a client height of 220 the title box runs from 53 to 103 and the version box from 130 to
    // 154, so the two do not meet.
    RECT titleRect{0, size.GetHeight() / 3 - 20, size.GetWidth(), size.GetHeight() / 3 + 30};
    pDC->SelectObject(&title);
    pDC->DrawText(ZelGetProductName(), &titleRect, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    RECT versionRect{0, size.GetHeight() / 2 + 20, size.GetWidth(), size.GetHeight() / 2 + 44};
    pDC->SelectObject(&version);
    pDC->DrawText(ZelGetVersionText(), &versionRect, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    if (m_pAnimation) PaintAnimation(*pDC);
}
