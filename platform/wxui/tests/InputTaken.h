// Input a window test gives through the X server, each step waited for
// until a window of the program has been handed it: on a loaded machine the
// X server and the program fall behind the test, and a step sent before the
// last was taken (a release before the moves of a drag were seen, a drag's
// end before its target was shown) is a different gesture. Every mouse
// event the toolkit hands the program passes this filter before any handler
// of a window, which may take the event from the others.
//
//     realinput::InputTaken input;
//     input.MoveTo(start);
//     input.Press();
//     input.MoveTo(end);
//     input.Release();
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <iostream>

#include "WxToolkit.h"

namespace realinput {

class InputTaken : public wxEventFilter {
public:
    // Long enough for any load: a step that is taken ends the wait at once.
    static constexpr int kWaitMs = 30000;
    // How long a move may go unheard before it is made again.
    static constexpr int kNudgeMs = 1000;

    InputTaken() { wxEvtHandler::AddFilter(this); }
    ~InputTaken() override { wxEvtHandler::RemoveFilter(this); }
    InputTaken(const InputTaken&) = delete;
    InputTaken& operator=(const InputTaken&) = delete;

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MOTION) {
            // A window that holds the pointer's capture is told of moves
            // outside it too, in its own coordinates.
            if (auto* pWindow = dynamic_cast<wxWindow*>(event.GetEventObject()))
                m_lastMove = pWindow->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
        } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
                   type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DCLICK) {
            ++m_nPresses;
        } else if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_UP) {
            ++m_nReleases;
        }
        return Event_Skip;
    }

    // The pointer to a point of the screen; true once a window was told of
    // the move there (at once when the pointer stood there: the X server
    // reports no move then). Under load the toolkit now and then never hands
    // on a move that the X server made: the pointer stands at the point and
    // no window hears of it until the pointer moves again. A hand never
    // stops dead at its target, so a move not heard of within a second is
    // made once more, by way of the pixel beside it.
    bool MoveTo(const wxPoint& screen) {
        if (wxGetMousePosition() == screen) return true;
        // A window's coordinates may round a pixel off the screen's.
        auto heard = [&] { return std::abs(m_lastMove.x - screen.x) <= 1 && std::abs(m_lastMove.y - screen.y) <= 1; };
        m_user.MouseMove(screen);
        bool bTaken = ZelWxPumpUntil(heard, kNudgeMs);
        for (int nWaited = kNudgeMs; !bTaken && nWaited < kWaitMs; nWaited += kNudgeMs) {
            m_user.MouseMove(screen + wxPoint(1, 0));
            ZelWxPumpUntil([] { return false; }, 20);
            m_user.MouseMove(screen);
            bTaken = ZelWxPumpUntil(heard, kNudgeMs);
        }
        if (!bTaken) {
            const wxPoint pointer = wxGetMousePosition();
            std::cerr << "input not taken: a move to (" << screen.x << ", " << screen.y << "); the last move a window saw was at ("
                      << m_lastMove.x << ", " << m_lastMove.y << "), the pointer is at (" << pointer.x << ", " << pointer.y
                      << ")\n";
        }
        return bTaken;
    }
    // A button pressed, or let go, where the pointer is; true once a window
    // took it.
    bool Press(int nButton = wxMOUSE_BTN_LEFT) {
        const int nWas = m_nPresses;
        m_user.MouseDown(nButton);
        return Taken(ZelWxPumpUntil([&] { return m_nPresses > nWas; }, kWaitMs), "a press");
    }
    bool Release(int nButton = wxMOUSE_BTN_LEFT) {
        const int nWas = m_nReleases;
        m_user.MouseUp(nButton);
        return Taken(ZelWxPumpUntil([&] { return m_nReleases > nWas; }, kWaitMs), "a release");
    }
    // A left click in the middle of a window (a button), true once the
    // window took its release: a button's command has run by then. A
    // button is told of no moves, only of its presses: the press lands
    // where the X server has the pointer, which it has once the move is
    // sent.
    bool Click(wxWindow& window) {
        const wxSize size = window.GetClientSize();
        m_user.MouseMove(window.ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
        return Press() && Release();
    }
    // The presses (a double click's second counts) and releases taken
    // since this began.
    int Presses() const { return m_nPresses; }
    int Releases() const { return m_nReleases; }
    wxUIActionSimulator& User() { return m_user; }

private:
    // A step no window took is said where the test's failure is read.
    static bool Taken(bool bTaken, const char* lpszStep) {
        if (!bTaken) {
            const wxPoint pointer = wxGetMousePosition();
            std::cerr << "input not taken: " << lpszStep << " at (" << pointer.x << ", " << pointer.y << ")\n";
        }
        return bTaken;
    }

    wxUIActionSimulator m_user;
    wxPoint m_lastMove{-1, -1};
    int m_nPresses = 0;
    int m_nReleases = 0;
};

}  // namespace realinput
