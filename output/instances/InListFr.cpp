#include "output/instances/InListFr.h"

#include "output/instances/InRepFr.h"
#include "output/instances/PropertyDrawing.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRect.h"
#include "query/mediators/ReportQueryMediator.h"
#include "layout/model/ReportRoot.h"

#include "GdiDC.h"

#include <algorithm>

IMPLEMENT_SERIAL(InColumnTitles, InFrame, 0)
IMPLEMENT_SERIAL(InListFr, InFrame, 0)

namespace {

// Draws the instance with its coordinates taken as offset from the origin.
void DrawAt(CDC* pDC, InRepObj& instance, const POINT& origin) {
    const CPoint old = pDC->OffsetWindowOrg(-origin.x, -origin.y);
    instance.Draw(pDC);
    pDC->SetWindowOrg(old.x, old.y);
}

void MoveDown(InRepObj& instance, int nOffset) {
    POINT at = instance.GetPosition();
    at.y += nOffset;
    instance.SetPosition(at);
}

}  // namespace

// ---- bands -------------------------------------------------------------------------------------

RowInst::~RowInst() {
    for (InRepObj* p : m_cells) delete p;
}

void RowInst::Draw(CDC* pDC) {
    for (InRepObj* p : m_cells)
        if (dynamic_cast<InSpacer*>(p) == nullptr) p->Draw(pDC);
}

void RowInst::CollectInstances(std::vector<InRepObj*>& list) {
    for (InRepObj* p : m_cells) p->CollectInstances(list);
}

void RowInst::OffsetY(int nOffset) {
    ListInst::OffsetY(nOffset);
    for (InRepObj* p : m_cells) MoveDown(*p, nOffset);
}

void RowInst::AlignCells() {
    int nAscent = 0;
    for (InRepObj* p : m_cells) nAscent = std::max(nAscent, p->GetAscent());
    m_nCellHeight = 0;
    for (InRepObj* p : m_cells) {
        const int nAscentOf = p->GetAscent();
        // Cells without text keep their place.
        if (nAscentOf > 0) MoveDown(*p, nAscent - nAscentOf);
        m_nCellHeight = std::max<int>(m_nCellHeight, p->GetPosition().y - (GetTop() + GetGap()) + p->GetHeight());
    }
}

HFInst::HFInst(InRepObj* pBand, int nTop, int nKind, int nLevel, int nGap)
    : ListInst(nTop, nGap), m_pBand(pBand), m_nKind(nKind), m_nLevel(nLevel) {}

HFInst::~HFInst() { delete m_pBand; }

void HFInst::Draw(CDC* pDC) {
    if (m_pBand != nullptr) m_pBand->Draw(pDC);
}

void HFInst::CollectInstances(std::vector<InRepObj*>& list) {
    if (m_pBand != nullptr) m_pBand->CollectInstances(list);
}

void HFInst::OffsetY(int nOffset) {
    ListInst::OffsetY(nOffset);
    if (m_pBand != nullptr) MoveDown(*m_pBand, nOffset);
}

AtFormFr* HFInst::GetBandFrame() const {
    return m_pBand != nullptr ? dynamic_cast<AtFormFr*>(m_pBand->GetLayoutObject()) : nullptr;
}

// ---- the list instance -------------------------------------------------------------------------

InListFr::InListFr(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) {
    InListFr::Init(pDC, pObject, position, dwKey, pParent);
}

InListFr::~InListFr() = default;

AtListFr& InListFr::GetListFrame() const { return *static_cast<AtListFr*>(GetLayoutObject()); }

void InListFr::Init(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) {
    InFrame::Init(pDC, pObject, position, dwKey, pParent);
    m_bands.clear();
    m_pHeader.reset();
    m_pTitles.reset();
    m_pFirstColumn = nullptr;
    m_bAtEnd = FALSE;
    const CLine& line = GetListFrame().GetGridLine();
    m_nRowGap = line.GetStyle() != 0 && pDC != nullptr ? LineLogicalWidthY(line, *pDC) : 0;
    m_nColumnGap = line.GetStyle() != 0 && pDC != nullptr ? LineLogicalWidthX(line, *pDC) : 0;
    ComputeUsedWidth();
}

void InListFr::SetFirstColumn(AtDetail* pColumn) {
    m_pFirstColumn = pColumn;
    ComputeUsedWidth();
}

int InListFr::GetColumnWidth(AtDetail& column) const {
    AtListFr& list = GetListFrame();
    const int nWidth = list.GetColumnWidth(column, GetReportView());
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    return nWidth + (bColumn ? m_nColumnGap : 0);
}

void InListFr::ComputeUsedWidth() {
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    int nUsed = bFrame ? m_nColumnGap : 0;
    m_bStoppedShort = FALSE;
    const CObList& columns = list.GetColumns();
    if (list.IsScreenLayout()) {
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            nUsed += GetColumnWidth(*static_cast<AtDetail*>(columns.GetNext(pos)));
    } else if (m_pFirstColumn == nullptr) {
        nUsed = 0;
    } else {
        POSITION pos = columns.Find(m_pFirstColumn);
        while (pos != nullptr) {
            const int nWidth = GetColumnWidth(*static_cast<AtDetail*>(columns.GetNext(pos)));
            if (nUsed + nWidth > GetSize().cx) {
                m_bStoppedShort = TRUE;
                break;
            }
            nUsed += nWidth;
        }
    }
    if (nUsed > 0) nUsed += (bFrame ? m_nColumnGap : 0) - (bColumn ? m_nColumnGap : 0);
    m_nUsedWidth = nUsed;
}

BOOL InListFr::NeedsNextPanel() const { return !GetListFrame().IsScreenLayout() && m_bStoppedShort; }

void InListFr::DropLastBands(size_t n) {
    n = std::min(n, m_bands.size());
    m_bands.resize(m_bands.size() - n);
}

namespace {

// The band kinds of the keep-together rule.
constexpr int kHeaderKind = 0;
constexpr int kRowKind = 1;
constexpr int kFooterKind = 2;

int KindOf(const ListInst& band) {
    if (band.IsRow()) return kRowKind;
    return static_cast<const HFInst&>(band).IsHeader() ? kHeaderKind : kFooterKind;
}

}  // namespace

void InListFr::DropTrailingHeaders() {
    size_t n = 0;
    for (size_t i = m_bands.size(); i > 0 && KindOf(*m_bands[i - 1]) == kHeaderKind; --i) ++n;
    if (n < m_bands.size()) DropLastBands(n);
}

void InListFr::DropOrphanBands() {
    const size_t nCount = m_bands.size();
    if (nCount == 0) return;
    auto kindFromEnd = [&](size_t n) { return KindOf(*m_bands[nCount - 1 - n]); };
    // The bands from the end before the first one at index 2 or more
    // (0 = the last) that is not of the kind.
    auto runOf = [&](int nKind) {
        size_t n = 0;
        while (n < nCount && (n < 2 || kindFromEnd(n) == nKind)) ++n;
        return n;
    };
    const int nLast = kindFromEnd(0);
    size_t nDrop = 0;
    if (nCount < 2 || kindFromEnd(1) == kHeaderKind)
        nDrop = runOf(kHeaderKind);
    else if (kindFromEnd(1) == kRowKind)
        nDrop = nLast == kFooterKind ? 2 : 1;
    else
        nDrop = nLast == kFooterKind ? 1 + runOf(kFooterKind) : 1;
    if (nDrop < nCount) DropLastBands(nDrop);
}

void InListFr::SetHeaderBand(InRepObj* pBand) { m_pHeader.reset(pBand); }
void InListFr::SetTitleBand(InRepObj* pBand) { m_pTitles.reset(pBand); }

int InListFr::GetHeaderHeight() const {
    return (m_pHeader != nullptr ? m_pHeader->GetHeight() : 0) + (m_pTitles != nullptr ? m_pTitles->GetHeight() : 0);
}

RECT InListFr::GetBodyRect() const {
    const SIZE client = GetClientSize();
    return RECT{0, GetHeaderHeight(), client.cx, client.cy};
}

void InListFr::DrawInterior(CDC* pDC) {
    InRepObj::DrawInterior(pDC);
    const POINT origin = GetClientOrigin();
    if (m_pHeader != nullptr) DrawAt(pDC, *m_pHeader, origin);
    if (m_pTitles != nullptr) DrawAt(pDC, *m_pTitles, origin);
    // Bands lie in band space, below the fixed bands.
    const POINT body{origin.x, origin.y + GetHeaderHeight()};
    const CPoint old = pDC->OffsetWindowOrg(-body.x, -body.y);
    // Rows, the grid, then the group bands over it.
    for (const auto& pBand : m_bands)
        if (pBand->IsRow()) pBand->Draw(pDC);
    DrawGridLines(pDC);
    for (const auto& pBand : m_bands)
        if (!pBand->IsRow()) pBand->Draw(pDC);
    pDC->SetWindowOrg(old.x, old.y);
}

void InListFr::CollectInstances(std::vector<InRepObj*>& list) {
    list.push_back(this);
    if (m_pHeader != nullptr) m_pHeader->CollectInstances(list);
    if (m_pTitles != nullptr) m_pTitles->CollectInstances(list);
    for (const auto& pBand : m_bands) pBand->CollectInstances(list);
}

void InListFr::GetChildArray(std::vector<InRepObj*>& children) {
    children.clear();
    if (m_pHeader != nullptr) children.push_back(m_pHeader.get());
    if (m_pTitles != nullptr) children.push_back(m_pTitles.get());
    for (const auto& pBand : m_bands) {
        if (auto* pRow = dynamic_cast<RowInst*>(pBand.get()))
            children.insert(children.end(), pRow->GetCells().begin(), pRow->GetCells().end());
        else if (InRepObj* p = static_cast<HFInst*>(pBand.get())->GetBand())
            children.push_back(p);
    }
}

// ---- grid lines ----------------------------------------------------------------------------------

void InListFr::DrawGridLines(CDC* pDC) {
    AtListFr& list = GetListFrame();
    if (list.GetGridLine().GetStyle() == 0 || !list.HasColumnEntries() || !list.ShowsDetailRows() ||
        m_pFirstColumn == nullptr || m_bands.empty())
        return;
    RECT clip = GetBodyRect();
    // In band space the body starts at 0.
    clip.bottom -= clip.top;
    clip.top = 0;
    DrawColumnLines(pDC, clip);
    DrawRowLines(pDC);
}

void InListFr::DrawColumnLines(CDC* pDC, const RECT& clip) {
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    if (!bFrame && !bColumn) return;
    const CLine& line = list.GetGridLine();
    const BOOL bPage = !list.IsScreenLayout();
    // The lines run up through the column titles.
    const int nTop = clip.top - (m_pTitles != nullptr && ColumnLinesCrossTitles() ? m_pTitles->GetHeight() : 0);
    const ListInst& last = *m_bands.back();
    const int nBottom = std::min<int>(clip.bottom, last.GetTop() + last.GetHeight() - 3 +
                                                       (bFrame && last.IsRow() ? m_nRowGap : 0));
    auto vertical = [&](int x) { DrawLineSegment(*pDC, line, POINT{x, nTop}, POINT{x, nBottom}, FALSE, FALSE, FALSE); };
    int x = 0;
    if (bFrame) {
        vertical(x);
        x = m_nColumnGap;
    }
    const CObList& columns = list.GetColumns();
    POSITION pos = columns.Find(m_pFirstColumn);
    int w = 0;
    while (pos != nullptr && w <= 0) w = list.GetColumnWidth(*static_cast<AtDetail*>(columns.GetNext(pos)), GetReportView());
    if (w <= 0) return;
    BOOL bFitting = FALSE;
    while (pos != nullptr) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        x += w;
        w = list.GetColumnWidth(*pColumn, GetReportView());
        if (w <= 0) continue;
        if (x >= -10) {
            const int nEdge = bPage ? x + w : x;
            if (!pColumn->IsRepeatCopy() && nEdge <= clip.right) {
                bFitting = TRUE;
            } else if (bFitting) {
                if (!bPage) return;  // no right line
                w = 0;
                break;
            }
            if (bColumn) vertical(x);
        }
        if (bColumn) x += m_nColumnGap;
    }
    x += w;
    if (bFrame) vertical(x);
}

void InListFr::DrawRowLines(CDC* pDC) {
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    if ((!bRow && !bGroup && !bFrame) || m_bands.empty()) return;
    const BOOL bPage = !list.IsScreenLayout();
    for (size_t n = 0; n < m_bands.size(); ++n) {
        const ListInst& band = *m_bands[n];
        if (!band.IsRow()) DrawRowLine(pDC, band.GetTop(), band.GetKey(), TRUE);
        if (band.GetGap() > 0 || (bPage && n == 0)) DrawRowLine(pDC, band.GetTop(), band.GetKey(), bPage && n == 0);
    }
    if (bFrame) {
        const ListInst& last = *m_bands.back();
        DrawRowLine(pDC, last.IsRow() ? last.GetTop() + last.GetHeight() : last.GetTop(), last.GetKey(), TRUE);
    }
}

void InListFr::DrawRowLine(CDC* pDC, int y, DWORD dwKey, BOOL bForced) {
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    const CLine& line = list.GetGridLine();
    const BOOL bAcross = bGroup || bFrame;
    const BOOL bPage = !list.IsScreenLayout();
    int x = bFrame ? m_nColumnGap : 0;
    ReportQueryMediator* pQuery = list.FindQueryMediator();
    const int nBreak = pQuery != nullptr ? pQuery->GetGroupBreakLevel(dwKey) : 0;
    const int nRight = GetSize().cx;
    BOOL bOpen = FALSE;
    int nStart = 0;
    int nLastInside = m_nColumnGap;
    auto segment = [&](int nEnd) {
        if (nEnd > nStart) DrawLineSegment(*pDC, line, POINT{nStart, y}, POINT{nEnd, y}, FALSE, FALSE, FALSE);
    };
    const CObList& columns = list.GetColumns();
    BOOL bOrdinarySeen = FALSE;
    for (POSITION pos = columns.Find(m_pFirstColumn); pos != nullptr;) {
        if (bPage && x - m_nColumnGap >= nRight) break;
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        if (pColumn->IsRepeatCopy() && bOrdinarySeen) break;
        if (!pColumn->IsRepeatCopy()) bOrdinarySeen = TRUE;
        AtRepObj& body = *pColumn->GetBody();
        const BOOL bSpacer = body.IsKindOf(AtColumnSpacer::GetThisClass());
        const int nLevel = body.GetGroupLevel();
        const BOOL bRepeated =
            pQuery != nullptr && list.RepeatsGroupValue(*pQuery, body, nLevel, dwKey, nBreak);
        if (!bOpen && !bSpacer && (bForced || (bAcross && !bRepeated) || nLevel == 0)) {
            bOpen = TRUE;
            nStart = x;
        } else if (bOpen && (bSpacer || (!bForced && bAcross && bRepeated))) {
            segment(x - m_nColumnGap);
            bOpen = FALSE;
        }
        if (x <= nRight) nLastInside = x;
        x += GetColumnWidth(*pColumn);
    }
    if (!bOpen) return;
    if (bPage && x > nRight && nLastInside != m_nColumnGap)
        segment(nLastInside - m_nColumnGap);
    else
        segment(x - m_nColumnGap);
}
