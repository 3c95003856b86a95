// Long work on the user-interface thread, watched and cancelled as a user
// does: 300 ms in, what the main window's status bar shows is recorded and
// a view is asked to repaint; 400 ms later the bar's Cancel button is
// clicked with the mouse. On a loaded machine the work may reach its long
// part later: while the activity state is not shown yet, the bar is looked
// at again every 100 ms, for up to 3 s.
#pragma once

#include <wx/button.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

#include "app/frames/ViewStatusBarWindow.h"

struct LongWorkObservation {
    bool activityShown = false;  // the activity state, 300 ms in
    bool buttonShown = false;    // its Cancel button on screen
    std::string activityText;    // the activity text then
    int paintsDuring = 0;        // the view's paints between repaint and click
    bool clicked = false;
};

// paints: the view's count of paints, which its paint handler raises.
inline LongWorkObservation RunAndCancelLongWork(ViewStatusBarWindow& statusWindow, wxWindow& view, const int& paints,
                                                const std::function<void()>& work) {
    LongWorkObservation seen;
    CZelStatusBar& bar = statusWindow.ZelBar();
    int nPaintsBefore = 0;
    int nLookedAgain = 0;
    wxTimer repaint, click;
    repaint.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        seen.activityShown = bar.GetShownState() == CZelStatusBar::kActivityState;
        if (!seen.activityShown && nLookedAgain < 30) {
            ++nLookedAgain;
            repaint.StartOnce(100);
            return;
        }
        seen.buttonShown = statusWindow.GetCancelButton() != nullptr && statusWindow.GetCancelButton()->IsShownOnScreen();
        seen.activityText = statusWindow.Bar().GetPaneText(CZelStatusBar::kActivityState, 2);
        nPaintsBefore = paints;
        view.Refresh();
        click.StartOnce(400);
    });
    click.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        seen.paintsDuring = paints - nPaintsBefore;
        wxButton* pCancel = statusWindow.GetCancelButton();
        if (pCancel == nullptr) return;
        wxUIActionSimulator user;
        user.MouseMove(pCancel->GetScreenPosition() + wxPoint(pCancel->GetSize().GetWidth() / 2, pCancel->GetSize().GetHeight() / 2));
        user.MouseClick();
        seen.clicked = true;
    });
    repaint.StartOnce(300);
    // Whether Cancel stopped the work the caller reads off the work's own
    // count, never off the clock, which a loaded machine stretches.
    work();
    return seen;
}
