/*
 * Links the drill button to the view's selection: Press starts the wait, the timer's tick selects
 * the spots, and Release cancels the wait or queues End.
 */
#include "ViewDrillSpots.h"

#include <optional>

#include "ReportPageView.h"
#include "view/ViewCommandTarget.h"

ViewDrillSpots::ViewDrillSpots(ReportPageView& view) : m_view(view) {}

ViewDrillSpots::~ViewDrillSpots() { m_timer.Stop(); }

void ViewDrillSpots::Press() { m_spots.Start(*this); }

void ViewDrillSpots::Release() {
    // Nothing is selected yet, so stopping the timer is enough: letting go after 150 of the 200 ms
    // shows no spots.
    if (!m_spots.AreShown()) {
        m_timer.Stop();
        return;
    }
    // The release's click is handled first, with the spots still shown.
    m_view.CallAfter([this] { End(); });
}

void ViewDrillSpots::End() {
    std::optional<ViewCommandTarget> target = m_view.CommandTarget();
    if (target) m_spots.End(*target, *this);
    else m_timer.Stop();
}

void ViewDrillSpots::StartDrillSpotTimer(UINT nMilliseconds) { m_timer.StartOnce(static_cast<int>(nMilliseconds)); }

void ViewDrillSpots::OnTick() {
    std::optional<ViewCommandTarget> target = m_view.CommandTarget();
    if (target) m_spots.Select(*target, *this);
}

void ViewDrillSpots::RepaintSelection() {
    m_view.Refresh();
    m_view.Update();
}
