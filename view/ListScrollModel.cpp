/*
 * Keeps a run of adjoining bands that fills the body and changes it at its ends for each vertical
 * scroll code. OnVScroll picks the step; the step gets neighbours from the source, drops the bands
 * that left the window, and then Rebase or BringHeadToTop puts the first band at the body's top.
 * UpdateVScrollBar comes last, because it reads the final window and offset and tells the source
 * which bands remain. Scrolling across leaves the bands alone and moves a first-column index and
 * the horizontal offset. ScrollBy records pixel moves, while Rebase only counts itself.
 */
#include "ListScrollModel.h"

#include "ProcessController.h"

#include <algorithm>
#include <climits>

namespace {

constexpr uint64_t kLargestRange = 2147483647;  // the largest signed 32-bit value

// The controller of a jump that may fetch many rows: messages pumped and
// cancel allowed, unless the caller runs under one of that kind already.
class JumpController {
public:
    // When a controller of this kind is already set, nothing is installed and the destructor
    // resets nothing, so the caller's controller stays in place.
    JumpController() : m_installed(!IsProcessControllerKind(Info(1))) {
        if (m_installed) {
            SetProcessController(Info(1));
        }
    }
    ~JumpController() {
        if (m_installed) {
            SetProcessController(Info(0));
        }
    }
    JumpController(const JumpController&) = delete;
    JumpController& operator=(const JumpController&) = delete;

private:
    static ProcessControllerInfo Info(int kind) { return ProcessControllerInfo(kind, TRUE, TRUE, FALSE, nullptr, 0); }
    bool m_installed;
};

}  // namespace

// The source is kept by reference and must outlive the model.
ListScrollModel::ListScrollModel(IListBandSource& source, const CRect& body, uint64_t listKey, int columnCount,
                                 std::vector<int> visibleWidths)
    : m_source(source), m_body(body), m_listKey(listKey), m_columnCount(columnCount),
      m_visibleWidths(std::move(visibleWidths)) {}

// Keys are divided by the same scale as the range: at scale 3 the keys 9, 10 and 11 share position
// 3. The cap keeps the cast to int in range.
int ListScrollModel::KeyPosition(const ListBand& band) const {
    return static_cast<int>(std::min<uint64_t>(band.key / m_scale, kLargestRange));
}

// The source answers a height but no place, so the new band is set with its bottom on the given
// band's top. After does the same at the other edge, which keeps the window free of gaps and
// overlaps.
std::optional<ListBand> ListScrollModel::Before(const ListBand& band) {
    const auto row = m_source.PreviousBand(band);
    if (!row) {
        return std::nullopt;
    }
    return ListBand{row->key, row->height, band.top - row->height, row->id};
}

std::optional<ListBand> ListScrollModel::After(const ListBand& band) {
    const auto row = m_source.NextBand(band);
    if (!row) {
        return std::nullopt;
    }
    return ListBand{row->key, row->height, band.Bottom(), row->id};
}

bool ListScrollModel::HasBefore(const ListBand& band) {
    return m_source.PreviousBand(band).has_value();
}

bool ListScrollModel::HasAfter(const ListBand& band) {
    return m_source.NextBand(band).has_value();
}

void ListScrollModel::Fill() {
    m_bands.clear();
    const auto first = m_source.FirstBand();
    if (first) {
        m_bands.push_back(ListBand{first->key, first->height, m_body.top, first->id});
        int total = first->height;
        // With a body height of 100 and bands of 30 this ends at four bands, 120 in all, the last
        // one cut at the bottom.
        while (total < H()) {
            const auto next = After(m_bands.back());
            if (!next) {
                break;
            }
            m_bands.push_back(*next);
            total += next->height;
        }
    }
    m_offset.y = 0;
    UpdateVScrollBar();
}

// Shifts the tops by one common amount, so the distances between bands stay. Only the vertical
// offset is cleared; the columns remain where they were scrolled.
void ListScrollModel::Rebase() {
    if (!m_bands.empty()) {
        const int by = m_body.top - m_bands.front().top;
        for (ListBand& band : m_bands) {
            band.top += by;
        }
    }
    m_offset.y = 0;
    ++m_rebases;  // the window repaints the whole list
}

// Changes the offset and not the band tops: with the body at 0 and the head at -30 the offset
// becomes 30, so the head is shown at 0. Needs a window that is not empty.
void ListScrollModel::BringHeadToTop() {
    ScrollBy(-m_offset.x, m_bands.front().top - m_body.top);
}

// The arguments are an absolute position, not a step; what is recorded is the difference from the
// old offset. From offset 0, ScrollBy(0, 30) records a dy of -30, and the same call again records
// 0.
void ListScrollModel::ScrollBy(int dx, int dy) {
    const CPoint next(-dx, -dy);
    m_scrolls.push_back(ListPixelScroll{next.x - m_offset.x, next.y - m_offset.y, next.y == m_offset.y});
    m_offset = next;
}

void ListScrollModel::UpdateVScrollBar() {
    uint64_t n = m_source.AvailableRowCount();
    m_scale = 1;
    if (!m_source.IsFetchComplete()) {
        // 100 rows so far give 121. With no row yet n is still 1, so max does not become 0, which
        // stands for a range not yet set.
        n = n + n / 5 + 1;  // room for rows still to come
    }
    if (n > kLargestRange) {
        // For n = 5,000,000,000 the division gives 2 and the scale is 3, which brings n down to
        // about 1,666,666,667. Scale 2 would leave 2,500,000,000, still too large.
        m_scale = n / kLargestRange + 1;
        n = kLargestRange;
    }
    int min = m_vbar.min;
    int max = m_vbar.max;
    // Max is 0 before the first range and after a window that held both ends of the data. Only
    // then is min taken from the list key; otherwise it carries over.
    if (max == 0) {
        min = static_cast<int>(std::min<uint64_t>(m_listKey / m_scale, kLargestRange));
    }
    if (m_bands.empty()) {
        m_vbar = ListScrollBar{0, 0, min};
        m_source.KeepBandsOf(m_bands);
        return;
    }
    const ListBand& head = m_bands.front();
    const ListBand& tail = m_bands.back();
    const bool atStart = !HasBefore(head);
    const bool atEnd = !HasAfter(tail);
    if (atStart && atEnd) {
        min = max = 0;
    } else {
        // Once the last band is in the window, its real position replaces the estimate. Until then
        // an earlier max is kept, even if more rows have arrived.
        if (atEnd) {
            max = KeyPosition(tail);
        } else if (max == 0) {
            max = static_cast<int>(n);
        }
    }
    m_vbar.min = min;
    m_vbar.max = max;
    if (atStart) {
        m_vbar.pos = min;
    } else if (atEnd) {
        // Jump ignores a target equal to the present position. Staying at max - 1 while the last
        // band is cut lets a jump to the bottom still go through and show that band whole.
        const bool tailCut = m_bands.size() > 1 && ShownTop(tail) + tail.height > m_body.bottom;
        m_vbar.pos = tailCut ? max - 1 : max;
    } else if (KeyPosition(head) - min > (max - min) / 2) {
        // In the lower half the thumb follows the tail, in the upper half the head. With a range
        // of 0 to 100, a head at 60 and a tail at 70 give 69, while a head at 20 gives 21.
        m_vbar.pos = KeyPosition(tail) - 1;
    } else {
        m_vbar.pos = KeyPosition(head) + 1;
    }
    // Every scroll ends here: the window is what it shows now.
    m_source.KeepBandsOf(m_bands);
}

void ListScrollModel::OnVScroll(int code, int position) {
    // The steps below read the first and last band unchecked, so an empty window has to stop here.
    if (m_bands.empty()) {
        return;
    }
    switch (code) {
    case 0: LineUp(); break;
    case 1: LineDown(); break;
    case 2: WindowUp(); break;
    case 3: WindowDown(); break;
    case 4:
    case 6:
    case 7: Jump(code, position); break;
    default: break;  // thumb tracking and the end of a scroll
    }
}

void ListScrollModel::LineUp() {
    const auto band = Before(m_bands.front());
    if (!band) {
        return;
    }
    m_bands.push_front(*band);
    // Drops tail bands that begin more than a body height below the new head. With a height of 100
    // and tops from -30 to 90 in steps of 30, the band at 90 goes (120 below the head) and the one
    // at 60 stays.
    while (m_bands.size() >= 2 && m_bands.back().top - m_bands.front().top > H()) {
        m_bands.pop_back();
    }
    ++m_markInvalidations;
    // Acts one body height before the limit: with a height of 500, once the head's top is below
    // -32268.
    if (m_bands.front().top < H() + kLowest) {
        Rebase();
    } else {
        BringHeadToTop();
    }
    UpdateVScrollBar();
}

void ListScrollModel::LineDown() {
    int added = 0;
    // Brings in at least as much height as the leaving head gives up: for a head of 50 and bands
    // of 20, three bands.
    while (added < m_bands.front().height) {
        const auto band = After(m_bands.back());
        if (!band) {
            break;
        }
        m_bands.push_back(*band);
        added += band->height;
    }
    // At the end of the data nothing can be added, yet a tail reaching below the body still lets
    // the head go. The size test keeps the last remaining band from being removed.
    const bool reachesBelow = m_bands.size() > 1 && m_bands.back().Bottom() - m_bands.front().top > H();
    if (added > 0 || reachesBelow) {
        m_bands.pop_front();
        ++m_markInvalidations;
        if (kHighest - H() < m_bands.back().Bottom()) {
            Rebase();
        } else {
            BringHeadToTop();
        }
    }
    UpdateVScrollBar();
}

void ListScrollModel::WindowUp() {
    if (!HasBefore(m_bands.front())) {
        return;
    }
    // The old head is counted, so it stays as the new window's last band. With a body height of
    // 100 and bands of 30, three bands come in above it and it begins at 90.
    int total = m_bands.front().height;
    while (total < H()) {
        const auto band = Before(m_bands.front());
        if (!band) {
            break;
        }
        m_bands.push_front(*band);
        total += band->height;
    }
    // Bands that begin below the window go.
    int sum = 0;
    // Here sum is the distance from the new head to where band i begins. If the start of the data
    // came early, old bands further down stay and fill the rest.
    for (size_t i = 0; i < m_bands.size(); ++i) {
        if (sum > H()) {
            m_bands.erase(m_bands.begin() + static_cast<std::ptrdiff_t>(i), m_bands.end());
            break;
        }
        sum += m_bands[i].height;
    }
    Rebase();
    UpdateVScrollBar();
}

void ListScrollModel::WindowDown() {
    const ListBand& tail = m_bands.back();
    // A tail that touches or crosses the body's bottom counts toward the next window, so a cut
    // band is shown again there. One that ends above the bottom has been seen whole and does not
    // count.
    int total = ShownTop(tail) + tail.height < m_body.bottom ? 0 : tail.height;
    if (total == 0 && !HasAfter(tail)) {
        return;
    }
    bool endReached = false;
    while (total < H()) {
        const auto band = After(m_bands.back());
        if (!band) {
            endReached = true;
            break;
        }
        m_bands.push_back(*band);
        total += band->height;
    }
    // From the tail up: at the end of the data only bands that fit whole
    // stay; otherwise the window's last band may be cut at the bottom.
    int sum = 0;
    // With a body height of 100 and bands of 30, three bands (90) stay at the end of the data,
    // otherwise four (120). When endReached is set, total stayed below the body height, so the
    // last band fits and the window is not emptied.
    for (size_t i = m_bands.size(); i-- > 0;) {
        if (endReached) {
            sum += m_bands[i].height;
        }
        if (sum > H()) {
            m_bands.erase(m_bands.begin(), m_bands.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
        if (!endReached) {
            sum += m_bands[i].height;
        }
    }
    Rebase();
    UpdateVScrollBar();
}

std::optional<ListBand> ListScrollModel::BuildJumpBand(int target, bool toMin, bool toMax, bool& foundLast) {
    std::optional<ListBandRow> row;
    if (toMin) {
        row = m_source.FirstBand();
    } else {
        // Covers only the fetch: it is destroyed at the end of this block, before the band is
        // placed.
        JumpController controller;
        if (toMax) {
            row = m_source.LastBand(foundLast);
        } else {
            // Undoes the scaling, so target 100 at scale 3 asks for position 300. A negative
            // target is raised to 0 first, as the unsigned cast would make it huge.
            const uint64_t position = static_cast<uint64_t>(std::max(target, 0)) * m_scale;
            row = m_source.BandAt(m_source.RowKeyAtPosition(position));
        }
    }
    if (!row) {
        return std::nullopt;
    }
    return ListBand{row->key, row->height, m_body.top, row->id};
}

void ListScrollModel::Jump(int code, int position) {
    const int min = m_vbar.min;
    const int max = m_vbar.max;
    const int target = code == 6 ? min : code == 7 ? max : position;
    if (target == m_vbar.pos) {
        return;
    }
    // The target band is built before the window is given up: a builder
    // that finds no band (a cancelled fetch, a key gone) leaves the list
    // as it was instead of empty with a range of 0.
    bool foundLast = false;
    const auto band = BuildJumpBand(target, code == 6, code == 7, foundLast);
    if (!band) {
        return;
    }
    m_bands.clear();
    m_bands.push_back(*band);
    int total = band->height;
    // Both fills answer false when the data ran out before the body was full, the cue to go on
    // from the other side.
    auto fillDown = [&] {
        while (total < H()) {
            const auto next = After(m_bands.back());
            if (!next) {
                return false;
            }
            m_bands.push_back(*next);
            total += next->height;
        }
        return true;
    };
    auto fillUp = [&](bool wholeOnly) {
        while (total < H()) {
            const auto previous = Before(m_bands.front());
            if (!previous) {
                return false;
            }
            // Rebase later puts the head at the body's top, so excess height would fall on the
            // last band. With a height of 100 and bands of 30, the fourth band is refused and the
            // last band of the data ends at 90, whole.
            if (wholeOnly && total + previous->height > H()) {
                return true;  // no band cut at the top
            }
            m_bands.push_front(*previous);
            total += previous->height;
        }
        return true;
    };
    if (KeyPosition(*band) - min > (max - min) / 2) {
        // Lower half: the target ends at the bottom of the window. The band
        // at a row that opens groups is the row's first group header: the
        // row and what follows it at that row join, so the row is shown.
        for (auto next = After(m_bands.back()); next && next->key == band->key && total < H();
             next = After(m_bands.back())) {
            m_bands.push_back(*next);
            total += next->height;
        }
        if (!fillUp(foundLast)) {
            fillDown();
        }
    } else if (!fillDown()) {
        fillUp(false);
    }
    // The bar comes after Rebase because its test for a cut tail uses shown tops, which are wrong
    // until the old offset is cleared.
    Rebase();
    UpdateVScrollBar();
}

// The index must not exceed the number of visible widths; both callers test this first.
int ListScrollModel::ColumnX(int index) const {
    int x = 0;
    for (int i = 0; i < index; ++i) {
        x += m_visibleWidths[static_cast<size_t>(i)];
    }
    return x;
}

void ListScrollModel::OnHScroll(int code, int position) {
    if (m_columnCount <= 0) {
        return;
    }
    const int last = m_columnCount - 1;
    const int visible = static_cast<int>(m_visibleWidths.size());
    const int width = m_body.Width();
    const int i = m_firstColumn;
    int next = i;
    switch (code) {
    case 0: next = i - 1; break;
    case 1: next = i + 1; break;
    case 4: next = position; break;
    case 6: next = 0; break;
    case 7: next = last; break;
    case 2: {
        int sum = 0;
        // A window to the left: from column 5, with columns of 40 and a body width of 100, the
        // sums 40, 80 and 120 stop at column 2.
        for (int k = i - 1; k >= 0; --k) {
            if (k < visible) {
                sum += m_visibleWidths[static_cast<size_t>(k)];
                next = k;
                if (sum >= width) {
                    break;
                }
            }
        }
        break;
    }
    case 3: {
        int sum = 0;
        // The column that reaches the right edge becomes the first: from column 0, with columns of
        // 40 and a width of 100, that is column 2. If the first column alone fills the body, the
        // next one is taken, or the scroll would stall.
        for (int k = i; k <= last; ++k) {
            if (k < visible) {
                sum += m_visibleWidths[static_cast<size_t>(k)];
                if (sum >= width) {
                    next = k == i ? k + 1 : k;
                    break;
                }
                next = k;
            }
        }
        break;
    }
    default: return;
    }
    // Catches i - 1 at the left end, i + 1 or k + 1 past the last column, and a position out of
    // range.
    next = std::clamp(next, 0, last);
    if (next == i) {
        return;
    }
    m_firstColumn = next;
    if (next < visible) {
        // Its left edge comes to the list's left edge.
        ScrollBy(ColumnX(next), -m_offset.y);
    }
    m_hpos = next;
}

void ListScrollModel::SetFirstVisibleColumn(int index) {
    m_firstColumn = m_columnCount > 0 ? std::clamp(index, 0, m_columnCount - 1) : 0;
    if (m_firstColumn == 0) {
        return;
    }
    // Sets the offset directly, so no pixel scroll is recorded, unlike in OnHScroll.
    if (m_firstColumn < static_cast<int>(m_visibleWidths.size())) {
        m_offset.x = -ColumnX(m_firstColumn);
    } else {
        m_firstColumn = 0;
    }
}

std::optional<ListAutoScroll> ListScrollModel::GetAutoScrollDirection(CPoint point, CSize client, CSize s,
                                                                      bool hasHorizontalBar,
                                                                      bool hasVerticalBar) const {
    if (point.x < 0 || point.y < 0 || point.x > client.cx || point.y > client.cy) {
        return std::nullopt;
    }
    if (hasHorizontalBar) {
        const int columns = std::max(m_columnCount - 1, 0);
        // Across is tested first, so in a corner the list scrolls sideways until that end is
        // reached, and only then up or down. With a client width of 200 and s.cx of 16, the side
        // zones are x below 16 and x above 184.
        if (point.x < s.cx && m_hpos > 0) {
            return ListAutoScroll{0, false};
        }
        if (point.x > client.cx - s.cx && m_hpos < columns) {
            return ListAutoScroll{1, false};
        }
    }
    if (!hasVerticalBar) {
        return std::nullopt;
    }
    if (point.y < s.cy && m_vbar.pos > 0) {
        return ListAutoScroll{0, true};
    }
    if (point.y > client.cy - s.cy && m_vbar.pos < m_vbar.max) {
        return ListAutoScroll{1, true};
    }
    return std::nullopt;
}

bool ListScrollModel::AutoScrollTick(CPoint point, CSize client, CSize scrollBarSize, bool hasHorizontalBar,
                                     bool hasVerticalBar) {
    const auto scroll = GetAutoScrollDirection(point, client, scrollBarSize, hasHorizontalBar, hasVerticalBar);
    if (!scroll) {
        m_autoScrollEnded = true;
        return false;
    }
    if (scroll->vertical) {
        // The directions 0 and 1 double as the line codes of both scroll methods, which ignore the
        // position for them.
        OnVScroll(scroll->direction, 0);
    } else {
        OnHScroll(scroll->direction, 0);
    }
    return true;
}
