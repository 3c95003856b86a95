// The splash window of an interactive start: the product's name and version
// on a panel centred over the main window, shown for three seconds or until
// a key or a mouse button is pressed in it. When it goes, the start-up
// choice follows unless Ctrl is held or a start-up action is set.
#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

#include "app/SplashAnimation.h"
#include "controls/model/DibPictures.h"

class CDC;

class SplashWindow : public wxFrame {
public:
    // onHidden runs once when the window goes (not when the program ends
    // with it still up).
    SplashWindow(wxWindow* pParent, std::function<void()> onHidden);
    ~SplashWindow() override;

    void Hide();
    static constexpr int kDisplayMilliseconds = 3000;

    // The animation of the splash brought back from the About box: the
    // window then stays until a key or a mouse button; userName joins the
    // credits (none when empty).
    void StartAnimation(const std::string& userName);
    const SplashAnimation* Animation() const { return m_pAnimation.get(); }

private:
    void OnPaint(wxPaintEvent& event);
    void PaintAnimation(CDC& dc);

    wxTimer m_timer;
    wxTimer m_animationTimer;
    std::unique_ptr<SplashAnimation> m_pAnimation;
    // The falling pictures, loaded at the first paint of the animation.
    std::unique_ptr<DibPicture> m_pictures[3];
    std::function<void()> m_onHidden;
    bool m_bHidden = false;
};
