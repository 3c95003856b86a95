// Drill spots: while the left button is held down on the drill button of
// the tool bar, every report object that shows a drill column (one column,
// the drill column of one of the report's drill-through paths) is selected
// after 200 ms, so that the user sees where drilling is possible; releasing
// the button clears the whole selection again. Releasing before the time
// only stops the timer; while the spots are shown a press starts none.
//
// The state lives as long as the view; the window layer keeps one per
// report window. User-interface thread only.
#pragma once

#include "wintypes.h"

class ViewCommandTarget;

// The view's one-shot timer of the drill spots.
class IDrillSpotTimer {
public:
    virtual ~IDrillSpotTimer() = default;
    virtual void StartDrillSpotTimer(UINT nMilliseconds) = 0;
    virtual void KillDrillSpotTimer() = 0;
    // The selection's highlight is painted again.
    virtual void RepaintSelection() = 0;
};

constexpr UINT kDrillSpotDelay = 200;

class DrillSpots {
public:
    bool AreShown() const { return m_bShown; }
    // The left button went down on the drill button.
    void Start(IDrillSpotTimer& timer) const;
    // The timer's tick: the drill spots selected (the mark is set even when
    // the report has none, so that the release clears the selection).
    void Select(const ViewCommandTarget& target, IDrillSpotTimer& timer);
    // The left button came up on the drill button.
    void End(const ViewCommandTarget& target, IDrillSpotTimer& timer);

private:
    bool m_bShown = false;
};
