// The drill spots of a report window: while the left button is held on the
// drill-through tool button, the report objects that show a drill column
// are selected once 200 ms have passed (view/commands/DrillSpots.h), and
// letting the button go clears that selection again. The main window's
// tool bar tells the active report window of the press and the release.
//
// The click that ends a hold that showed the spots drills nowhere: the
// spots stay shown until the toolkit has handled the release, so the drill
// command sees them shown and does nothing.
//
// User-interface thread only.
#pragma once

#include <wx/timer.h>

#include "view/commands/DrillSpots.h"

class ReportPageView;

class ViewDrillSpots : private IDrillSpotTimer {
public:
    explicit ViewDrillSpots(ReportPageView& view);
    ~ViewDrillSpots() override;
    ViewDrillSpots(const ViewDrillSpots&) = delete;
    ViewDrillSpots& operator=(const ViewDrillSpots&) = delete;

    // The left button went down on the drill button (the timer starts).
    void Press();
    // It came up: the spots go once the release is handled.
    void Release();
    bool AreShown() const { return m_spots.AreShown(); }

private:
    // IDrillSpotTimer
    void StartDrillSpotTimer(UINT nMilliseconds) override;
    void KillDrillSpotTimer() override { m_timer.Stop(); }
    void RepaintSelection() override;

    void OnTick();
    void End();

    // A timer that calls back its owner (the view has timers of its own).
    class Timer : public wxTimer {
    public:
        explicit Timer(ViewDrillSpots& owner) : m_owner(owner) {}
        void Notify() override { m_owner.OnTick(); }

    private:
        ViewDrillSpots& m_owner;
    };

    ReportPageView& m_view;
    DrillSpots m_spots;
    Timer m_timer{*this};
};
