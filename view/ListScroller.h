// The scrolling of one list instance on the page the view shows in screen
// layout: the list's window of bands (view/ListScrollModel.h) over its band
// builders (view/ListInstanceBandSource.h), with the bands of that window
// handed to the instance after each step at the places the window gives
// them, so that the instance draws, hits and selects them as its own; the
// bars' ranges and positions for the window's scroll-bar controls.
//
// The instance keeps the bands it was last given: dropping the scroller
// (the page formatted again, another page shown) leaves the instance whole.
//
//     ListScroller scroller(instance, viewDC, barRoom);
//     if (scroller.OnVScroll(SB_LINEDOWN, 0)) invalidate the list;
//
// User-interface thread only.
#pragma once

#include "view/ListInstanceBandSource.h"
#include "view/ListScrollModel.h"

#include "wintypes.h"

#include <memory>
#include <optional>
#include <vector>

class CDC;
class InListFr;
class InRepFr;

// How often a drag resting along a list's edge scrolls it (milliseconds).
constexpr UINT kListAutoScrollPeriod = 200;

class ListScroller {
public:
    // pDC: the view's measuring context, prepared as the page was formatted
    // on it and alive while the scroller is; barRoom: the width of a
    // vertical bar and the height of a horizontal one, logical units. The
    // window starts at the list's first band.
    ListScroller(InListFr& instance, CDC* pDC, SIZE barRoom);
    ~ListScroller();
    ListScroller(const ListScroller&) = delete;
    ListScroller& operator=(const ListScroller&) = delete;

    InListFr& Instance() const { return m_instance; }
    // The bars that show: the list's option is on and its rows (columns)
    // do not fit.
    bool ShowsVerticalBar() const;
    bool ShowsHorizontalBar() const;

    // Scroll codes 0 to 7 (SB_LINEUP ... SB_BOTTOM, 5 and 8 ignored); the
    // thumb position in the bar's own range. True when the bands shown
    // changed.
    bool OnVScroll(int nCode, int nPosition);
    bool OnHScroll(int nCode, int nPosition);

    // A row found in the list (by its key) brought into the window: a row
    // no band shows is jumped to; with both bars, a row whose band ends
    // within one band's height of the body's bottom scrolls up one band
    // (the horizontal bar would hide it). True when the bands shown changed.
    bool ShowRow(uint64_t rowKey);

    // Drag auto-scroll, the point in the list's client coordinates (logical
    // units), client the list's client size and systemBar the system's
    // scroll-bar width and height in the same units: the way a drag resting
    // there scrolls the list (none outside its edge zones, or toward an end
    // it has reached), and one tick of it, which scrolls one line and
    // answers false once the point left the zones.
    std::optional<ListAutoScroll> AutoScrollDirection(CPoint point, CSize client, CSize systemBar) const;
    bool AutoScrollTick(CPoint point, CSize client, CSize systemBar);

    const ListScrollBar& VerticalBar() const { return m_pModel->VerticalBar(); }
    int HorizontalPos() const { return m_pModel->HorizontalPos(); }
    int ColumnCount() const { return m_nColumns; }
    // The row keys of the first and the last row band the window shows
    // wholly or in part (none without a row band).
    std::optional<uint64_t> FirstShownRowKey() const;
    std::optional<uint64_t> LastShownRowKey() const;

private:
    // The window's bands out of the instance and back into the source, the
    // step, then the window's bands into the instance at their places.
    template <class Step>
    bool Scroll(Step step);
    void TakeBack();
    void HandOut();
    std::vector<uint64_t> ShownIds() const;

    InListFr& m_instance;
    CDC* m_pDC;
    std::unique_ptr<ListInstanceBandSource> m_pSource;
    std::unique_ptr<ListScrollModel> m_pModel;
    // The bands lent to the instance, by id, while they are out.
    std::vector<std::pair<uint64_t, ListInst*>> m_lent;
    int m_nColumns = 0;
    int m_nBodyWidth = 0;
    int m_nColumnsWidth = 0;
};
