// Scrolling of a list instance in screen layout, without its windows: the
// window of bands that fills the list's body, built from the list frame's
// band builders as the user scrolls by bands, windows and jumps; columns
// scrolled across; the vertical bar's range and thumb estimated from the
// rows available (scaled down past 2^31 rows); and the coordinate window
// that is moved back near zero before a band coordinate could leave the
// 16-bit range the window system draws with.
//
// Coordinates are logical units of the view's DC. A band is shown at its
// top plus the vertical scroll offset. The model keeps device offsets equal
// to the logical ones; the window converts when it scrolls its pixels.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// One band of the window: a row, or a group header or footer.
struct ListBand {
    uint64_t key = 0;  // the row key
    int height = 0;
    int top = 0;
    uint64_t id = 0;  // the source's name for the band (several bands share a row key)
    int Bottom() const { return top + height; }
};

// A band as a builder answers it; the model places it.
struct ListBandRow {
    uint64_t key = 0;
    int height = 0;
    uint64_t id = 0;  // handed back in the band's ListBand
};

// The list frame's band builders and the query's row counts, as the list
// instance reaches them.
class IListBandSource {
public:
    virtual ~IListBandSource() = default;
    virtual std::optional<ListBandRow> PreviousBand(const ListBand& band) = 0;
    virtual std::optional<ListBandRow> NextBand(const ListBand& band) = 0;
    virtual std::optional<ListBandRow> FirstBand() = 0;
    // foundLast: the answer is the last band of the data.
    virtual std::optional<ListBandRow> LastBand(bool& foundLast) = 0;
    virtual std::optional<ListBandRow> BandAt(uint64_t rowKey) = 0;
    virtual uint64_t AvailableRowCount() const = 0;
    virtual bool IsFetchComplete() const = 0;
    // The key of the row at a position (0-based, unscaled).
    virtual uint64_t RowKeyAtPosition(uint64_t position) = 0;
    // The bands the window holds after a scroll: a source that keeps the
    // bands it built may let go of the others.
    virtual void KeepBandsOf(const std::deque<ListBand>& window) { (void)window; }
};

struct ListScrollBar {
    int min = 0;
    int max = 0;
    int pos = 0;
};

// What the window does after a scroll: move the pixels of the rectangle by
// (dx, dy); fromListTop: the rectangle starts at the list's top (a scroll
// across moves the header and column titles too), else at the body's top.
struct ListPixelScroll {
    int dx = 0;
    int dy = 0;
    bool fromListTop = false;
};

// Where a dragged point asks the list to scroll.
struct ListAutoScroll {
    int direction = 0;  // 0 up or left, 1 down or right
    bool vertical = false;
};

class ListScrollModel {
public:
    // body: the list's body rectangle; listKey: the list's own key (the
    // range's start before the first range is known); visibleWidths: the
    // widths of the columns whose body objects are shown, in order, of
    // columnCount columns.
    ListScrollModel(IListBandSource& source, const CRect& body, uint64_t listKey, int columnCount,
                    std::vector<int> visibleWidths);

    // The first window: bands from the first band down while the body has
    // room, then the bar.
    void Fill();

    void OnVScroll(int code, int position);
    void OnHScroll(int code, int position);
    void UpdateVScrollBar();
    void SetFirstVisibleColumn(int index);
    // Makes (-dx, -dy) the scroll offset.
    void ScrollBy(int dx, int dy);

    std::optional<ListAutoScroll> GetAutoScrollDirection(CPoint point, CSize client, CSize scrollBarSize,
                                                         bool hasHorizontalBar, bool hasVerticalBar) const;

    // One tick of the drag auto-scroll timer: scrolls one line toward the
    // edge the point is in and answers true; away from the edges it ends
    // the auto-scroll (the timer is killed) and answers false.
    bool AutoScrollTick(CPoint point, CSize client, CSize scrollBarSize, bool hasHorizontalBar, bool hasVerticalBar);
    bool AutoScrollEnded() const { return m_autoScrollEnded; }

    const std::deque<ListBand>& Bands() const { return m_bands; }
    const ListScrollBar& VerticalBar() const { return m_vbar; }
    int HorizontalPos() const { return m_hpos; }
    int FirstVisibleColumn() const { return m_firstColumn; }
    uint64_t Scale() const { return m_scale; }
    CPoint ScrollOffset() const { return m_offset; }
    // Where the band is shown.
    int ShownTop(const ListBand& band) const { return band.top + m_offset.y; }
    int Rebases() const { return m_rebases; }
    int SelectionMarkInvalidations() const { return m_markInvalidations; }
    const std::vector<ListPixelScroll>& PixelScrolls() const { return m_scrolls; }

    // The coordinate window's limits.
    static constexpr int kLowest = -32768;
    static constexpr int kHighest = 32767;

private:
    int H() const { return m_body.Height(); }
    int KeyPosition(const ListBand& band) const;
    std::optional<ListBand> Before(const ListBand& band);
    std::optional<ListBand> After(const ListBand& band);
    bool HasBefore(const ListBand& band);
    bool HasAfter(const ListBand& band);
    void Rebase();
    void BringHeadToTop();

    void LineUp();
    void LineDown();
    void WindowUp();
    void WindowDown();
    void Jump(int code, int position);
    std::optional<ListBand> BuildJumpBand(int target, bool toMin, bool toMax, bool& foundLast);
    int ColumnX(int index) const;

    IListBandSource& m_source;
    CRect m_body;
    uint64_t m_listKey;
    int m_columnCount;
    std::vector<int> m_visibleWidths;
    std::deque<ListBand> m_bands;
    ListScrollBar m_vbar;
    int m_hpos = 0;
    int m_firstColumn = 0;
    uint64_t m_scale = 1;
    CPoint m_offset;
    int m_rebases = 0;
    bool m_autoScrollEnded = false;
    int m_markInvalidations = 0;
    std::vector<ListPixelScroll> m_scrolls;
};
