/*
 * Moves bands between two owners: the source that builds them and the list instance that shows
 * them. Construction measures the columns and the body, creates source and model, and hands out
 * the first window. Later scrolls go through Scroll, which takes the bands back, lets the model
 * step, and hands out the new window at its shown tops. While bands are out, m_lent pairs their
 * ids with their addresses so that they can be matched on return.
 */
#include "view/ListScroller.h"
#include "view/ViewScrollModel.h"

#include "output/instances/InListFr.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"

#include <algorithm>

namespace {

// The widths of the columns the instance shows, from its first column.
std::vector<int> ShownColumnWidths(const InListFr& instance) {
    // Stays empty when there is no first column or the frame does not list it. Repeat copies and
    // columns without width are left out, so an index into the result counts shown columns, not
    // the frame's columns.
    std::vector<int> widths;
    const CObList& columns = instance.GetListFrame().GetColumns();
    POSITION pos = instance.GetFirstColumn() != nullptr ? columns.Find(instance.GetFirstColumn()) : nullptr;
    while (pos != nullptr) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        if (pColumn->IsRepeatCopy()) continue;
        const int nWidth = instance.GetColumnWidth(*pColumn);
        if (nWidth > 0) widths.push_back(nWidth);
    }
    return widths;
}

}  // namespace

ListScroller::ListScroller(InListFr& instance, CDC* pDC, SIZE barRoom) : m_instance(instance), m_pDC(pDC) {
    // The page's own bands go; the window's take their place.
    m_instance.ReleaseBands();
    const std::vector<int> widths = ShownColumnWidths(instance);
    m_nColumns = static_cast<int>(widths.size());
    for (int nWidth : widths) m_nColumnsWidth += nWidth;
    SIZE room{0, 0};
    const RECT whole = instance.GetBodyRect();
    // A bar shows only where the list's option asks for one; the horizontal
    // one only when the columns are wider than the list.
    if (instance.HasVerticalScrollBar()) room.cx = barRoom.cx;
    // The vertical bar is settled first because it narrows the list: with a width of 300, a bar of
    // 16 and columns of 290 in all, 290 exceeds 284 and the horizontal bar gets its room.
    if (instance.HasHorizontalScrollBar() && m_nColumnsWidth > whole.right - whole.left - room.cx) room.cy = barRoom.cy;
    instance.SetScrollBarRoom(room);
    // Asked again now that the room is set, so that the model works with the body left beside the
    // bars.
    const RECT body = instance.GetBodyRect();
    m_nBodyWidth = body.right - body.left;
    // Created before the model, which keeps a reference to it. The members are declared in the
    // same order, so the model is also destroyed first.
    m_pSource = std::make_unique<ListInstanceBandSource>(instance.GetListFrame(), pDC, instance);
    // In band space the body starts at 0.
    m_pModel = std::make_unique<ListScrollModel>(*m_pSource, CRect(0, 0, m_nBodyWidth, body.bottom - body.top),
                                                 instance.GetKey(), m_nColumns, widths);
    m_pModel->Fill();
    HandOut();
}

// Bands still lent out are not taken back; the instance owns them and m_lent holds plain pointers.
ListScroller::~ListScroller() = default;

bool ListScroller::ShowsVerticalBar() const {
    const ListScrollBar& bar = m_pModel->VerticalBar();
    return m_instance.HasVerticalScrollBar() && bar.max > bar.min;
}

bool ListScroller::ShowsHorizontalBar() const {
    // The model scrolls across by whole columns, so a single column, however wide, has no other
    // position to go to.
    return m_instance.HasHorizontalScrollBar() && m_nColumnsWidth > m_nBodyWidth && m_nColumns > 1;
}

std::vector<uint64_t> ListScroller::ShownIds() const {
    std::vector<uint64_t> ids;
    for (const ListBand& band : m_pModel->Bands()) ids.push_back(band.id);
    return ids;
}

void ListScroller::TakeBack() {
    std::vector<std::unique_ptr<ListInst>> shown = m_instance.ReleaseBands();
    for (std::unique_ptr<ListInst>& pBand : shown) {
        // The instance returns bands without their ids, so they are matched by address. A band not
        // found in m_lent is destroyed with the local vector.
        const auto lent = std::find_if(m_lent.begin(), m_lent.end(),
                                       [&](const std::pair<uint64_t, ListInst*>& e) { return e.second == pBand.get(); });
        if (lent != m_lent.end()) m_pSource->TakeBack(lent->first, std::move(pBand));
    }
    m_lent.clear();
}

void ListScroller::HandOut() {
    for (const ListBand& band : m_pModel->Bands()) {
        std::unique_ptr<ListInst> pBand = m_pSource->Lend(band.id);
        if (pBand == nullptr) continue;
        // The move is relative: a band standing at 90 that is to be shown at 60 is offset by -30.
        pBand->OffsetY(m_pModel->ShownTop(band) - pBand->GetTop());
        // Noted before release() below, after which pBand no longer holds the address.
        m_lent.emplace_back(band.id, pBand.get());
        m_instance.AddBand(pBand.release());
    }
    m_instance.SetHorizontalScrollOffset(m_pModel->ScrollOffset().x);
}

template <class Step>
bool ListScroller::Scroll(Step step) {
    const std::vector<uint64_t> before = ShownIds();
    const int nTopBefore = m_pModel->Bands().empty() ? 0 : m_pModel->ShownTop(m_pModel->Bands().front());
    const int nXBefore = m_pModel->ScrollOffset().x;
    // The source needs its bands back before the step, which asks it for neighbours and ends by
    // naming the bands to keep.
    TakeBack();
    try {
        step();
    } catch (...) {
        // Without this, a step that throws would leave the instance with no bands. The window is
        // handed out as the step left it.
        HandOut();
        throw;
    }
    HandOut();
    const int nTop = m_pModel->Bands().empty() ? 0 : m_pModel->ShownTop(m_pModel->Bands().front());
    // The ids alone would miss a scroll across, where the same bands stay and only the horizontal
    // offset changes.
    return ShownIds() != before || nTop != nTopBefore || m_pModel->ScrollOffset().x != nXBefore;
}

bool ListScroller::OnVScroll(int nCode, int nPosition) {
    // Thumb tracking and the end of a scroll move nothing.
    if (nCode == 5 || nCode == 8) return false;
    return Scroll([&] { m_pModel->OnVScroll(nCode, nPosition); });
}

bool ListScroller::OnHScroll(int nCode, int nPosition) {
    if (nCode == 5 || nCode == 8) return false;
    return Scroll([&] { m_pModel->OnHScroll(nCode, nPosition); });
}

bool ListScroller::ShowRow(uint64_t rowKey) {
    auto rowBand = [&]() -> const ListInst* {
        for (size_t n = 0; n < m_instance.GetBandCount(); ++n) {
            const ListInst* pBand = m_instance.GetBand(n);
            if (pBand->IsRow() && pBand->GetKey() == rowKey) return pBand;
        }
        return nullptr;
    };
    bool bMoved = false;
    if (rowBand() == nullptr) {
        if (!ShowsVerticalBar()) return false;
        // The bar's positions are row keys scaled down.
        const uint64_t position = rowKey / std::max<uint64_t>(m_pModel->Scale(), 1);
        // Key 900 at scale 3 becomes position 300, which the model multiplies back. The cap keeps
        // the cast to int from overflowing.
        bMoved = OnVScroll(SB_THUMBPOSITION, static_cast<int>(std::min<uint64_t>(position, 0x7fffffff)));
    }
    if (!ShowsVerticalBar() || !ShowsHorizontalBar()) return bMoved;
    // Looked up again because a jump takes the bands back and hands out a new set.
    const ListInst* pFound = rowBand();
    if (pFound == nullptr) return bMoved;
    const RECT body = m_instance.GetBodyRect();
    // The band's bottom in band space, the body starting at 0.
    const int nBottom = pFound->GetTop() + pFound->GetHeight();
    // In a body of 100, a band of 30 at 50 ends at 80, and 80 + 30 reaches past 100, so the list
    // moves one line. The call stands before || so that it also runs when the jump has already
    // moved the list.
    if (nBottom + pFound->GetHeight() >= body.bottom - body.top) bMoved = OnVScroll(SB_LINEDOWN, 0) || bMoved;
    return bMoved;
}

std::optional<ListAutoScroll> ListScroller::AutoScrollDirection(CPoint point, CSize client, CSize systemBar) const {
    return m_pModel->GetAutoScrollDirection(point, client, systemBar, ShowsHorizontalBar(), ShowsVerticalBar());
}

bool ListScroller::AutoScrollTick(CPoint point, CSize client, CSize systemBar) {
    bool bInZone = false;
    Scroll([&] {
        bInZone = m_pModel->AutoScrollTick(point, client, systemBar, ShowsHorizontalBar(), ShowsVerticalBar());
    });
    // Tells whether the point asked for a scroll, not whether the bands changed; the result of
    // Scroll is dropped.
    return bInZone;
}

std::optional<uint64_t> ListScroller::FirstShownRowKey() const {
    const RECT body = m_instance.GetBodyRect();
    const int nHeight = body.bottom - body.top;
    for (size_t n = 0; n < m_instance.GetBandCount(); ++n) {
        const ListInst* pBand = m_instance.GetBand(n);
        // Group headers and footers are passed over. A band that ends exactly at 0 or begins
        // exactly at the body's height does not count as shown; LineUp can leave one at that lower
        // edge.
        if (pBand->IsRow() && pBand->GetTop() + pBand->GetHeight() > 0 && pBand->GetTop() < nHeight)
            return pBand->GetKey();
    }
    return std::nullopt;
}

std::optional<uint64_t> ListScroller::LastShownRowKey() const {
    const RECT body = m_instance.GetBodyRect();
    const int nHeight = body.bottom - body.top;
    // Testing before the decrement lets the unsigned counter visit index 0 and end there, and
    // skips the loop when there are no bands.
    for (size_t n = m_instance.GetBandCount(); n-- > 0;) {
        const ListInst* pBand = m_instance.GetBand(n);
        if (pBand->IsRow() && pBand->GetTop() + pBand->GetHeight() > 0 && pBand->GetTop() < nHeight)
            return pBand->GetKey();
    }
    return std::nullopt;
}
