/*
 * Holds the instances of a list: rows and group bands stacked one below the other, above them an
 * optional header band and title band. Bands carry positions in band space, where y 0 is the top
 * of the body; the list converts a point to client space and then to band space before it asks a
 * band about it. On a page too narrow for the columns, NeedsNextPanel finds the cut, SplitBands
 * moves the cells past it into the carry-over, and BuildNextPanel fills another list from copies
 * of that carry-over. The carry-over has one entry per band in the same order, and both sides of
 * the split depend on that. Grid lines are drawn from the column widths and gaps that the split
 * uses.
 */
#include "output/instances/InListFr.h"

#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "output/instances/PropertyDrawing.h"
#include "output/instances/RecycledBlocks.h"

#include "layout/model/AtColTitles.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRect.h"
#include "query/mediators/ReportQueryMediator.h"
#include "layout/model/ReportRoot.h"

#include "ArchiveMode.h"
#include "Cloning.h"
#include "GdiDC.h"
#include "MFCArchive.h"

#include <algorithm>

// ListInst is registered without the ability to be created from an archive, while RowInst and
// HFInst have it. The band lists are read by asking for a ListInst, and the class stored with each
// object decides which of the two is made.
IMPLEMENT_DYNAMIC(ListInst, ZelObject)
IMPLEMENT_SERIAL(RowInst, ListInst, 0)
IMPLEMENT_SERIAL(HFInst, ListInst, 0)
IMPLEMENT_SERIAL(InColumnTitles, InFixedFr, 0)
IMPLEMENT_SERIAL(InListFr, InFrame, 0)

namespace {

// Draws the instance with its coordinates taken as offset from the origin.
void DrawAt(CDC* pDC, InRepObj& instance, const POINT& origin) {
    // Moving the window origin by the negated offset makes the instance's own (0,0) land on the
    // origin. With the window origin at (0,0) and an origin of (100,50), it becomes (-100,-50), so
    // a cell at (5,5) is drawn at (105,55). The old value is put back afterwards so that calls can
    // be nested.
    const CPoint old = pDC->OffsetWindowOrg(-origin.x, -origin.y);
    instance.Draw(pDC);
    pDC->SetWindowOrg(old.x, old.y);
}

// A negative offset moves the instance up. Its x stays as it is.
void MoveDown(InRepObj& instance, int nOffset) {
    POINT at = instance.GetPosition();
    at.y += nOffset;
    instance.SetPosition(at);
}

}  // namespace

// ---- bands -------------------------------------------------------------------------------------

void ListInst::Serialize(MFCArchive& ar) {
    // The order of the fields is the stored form: top, then gap, after the base part. RowInst and
    // HFInst append their own fields, so a change here shifts everything that follows in both.
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDWord(static_cast<LONG>(m_nTop));
        ar.WriteDWord(static_cast<LONG>(m_nGap));
        return;
    }
    LONG nTop = 0;
    LONG nGap = 0;
    ar.ReadDWord(nTop);
    ar.ReadDWord(nGap);
    m_nTop = nTop;
    m_nGap = nGap;
}

// The row owns its cells through raw pointers. Code that takes a cell out of m_cells must hand it
// to another owner, as SplitAt does, or it is lost; a cell left in two rows would be deleted
// twice.
RowInst::~RowInst() {
    for (InRepObj* p : m_cells) delete p;
}

// Stored form after the band part: the cell count, the cells, the cell height, the row key. The
// cells come back without their parent; the list's Serialize sets it through SetParent once its
// own reading is done.
void RowInst::Serialize(MFCArchive& ar) {
    ListInst::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_cells.size()));
        for (InRepObj* pCell : m_cells) ar.WriteObject(pCell);
        ar.WriteDWord(static_cast<LONG>(m_nCellHeight));
        ar.WriteDWord(m_dwKey);
        return;
    }
    // The cells read so far go with a failed read.
    const DWORD_PTR nCount = ar.ReadCount();
    // Cells are held by unique_ptr while the reads go on, because any archive read may throw. The
    // row's old cells are deleted further down, after the last read has succeeded.
    std::vector<std::unique_ptr<InRepObj>> read;
    for (DWORD_PTR i = 0; i < nCount; ++i)
        read.emplace_back(static_cast<InRepObj*>(ar.ReadOwnedObject(RUNTIME_CLASS(InRepObj))));
    LONG nHeight = 0;
    ar.ReadDWord(nHeight);
    DWORD dwKey = 0;
    ar.ReadDWord(dwKey);
    for (InRepObj* p : m_cells) delete p;
    m_cells.clear();
    // A null entry is dropped here, so a row read back can hold fewer cells than the stored count.
    // The other methods call through each cell pointer without testing it.
    for (auto& pCell : read)
        if (pCell != nullptr) m_cells.push_back(pCell.release());
    m_nCellHeight = nHeight;
    m_dwKey = dwKey;
}

// Spacer cells are kept in the row because they take up a column's place, which index-based work
// such as SplitAt counts, but they are not drawn.
void RowInst::Draw(CDC* pDC) {
    for (InRepObj* p : m_cells)
        if (dynamic_cast<InSpacer*>(p) == nullptr) p->Draw(pDC);
}

void RowInst::CollectInstances(std::vector<InRepObj*>& list) {
    for (InRepObj* p : m_cells) p->CollectInstances(list);
}

// Cells are asked from left to right and the first answer wins, so when a column is repeated
// within a row its leftmost match is returned.
InRepObj* RowInst::FindInstance(const AtRepObj* pObject, DWORD dwKey) {
    for (InRepObj* p : m_cells)
        if (InRepObj* pFound = p->FindInstance(pObject, dwKey)) return pFound;
    return nullptr;
}

void RowInst::CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list) {
    for (InRepObj* p : m_cells) p->CollectInstancesOf(pObject, list);
}

InRepObj* RowInst::HitTest(const POINT& point) {
    for (InRepObj* p : m_cells)
        if (InRepObj* pHit = p->HitTest(point)) return pHit;
    return nullptr;
}

BOOL RowInst::OnLButtonDown(IInstanceSelection& selection, const POINT& point) {
    for (InRepObj* p : m_cells)
        if (p->OnLButtonDown(selection, point)) return TRUE;
    return FALSE;
}

// When a text cell is replaced by its list, rClientPoint still holds the cell's coordinates.
// InListFr::LocateAt therefore passes a temporary and discards it when the answer is the list
// itself.
InFrame* RowInst::LocateAt(const POINT& point, POINT& rClientPoint, BOOL nMode) {
    for (InRepObj* p : m_cells) {
        InFrame* pFrame = p->AsFrame();
        InFrame* pFound = pFrame != nullptr ? pFrame->LocateAt(point, rClientPoint, nMode) : nullptr;
        if (pFound == nullptr) continue;
        // A text cell stands for its list when a mode asks for frames.
        if (nMode && dynamic_cast<InTextFr*>(p) != nullptr)
            return p->GetParent() != nullptr ? p->GetParent()->AsFrame() : nullptr;
        return pFound;
    }
    return nullptr;
}

// Needed whenever cells come to another list, by archive or as a copy for the next panel, because
// a cell reaches its list through its parent, as LocateAt does.
void RowInst::SetParent(InRepObj* pList) {
    for (InRepObj* p : m_cells) p->SetParent(pList);
}

// Cell positions are given in band space, not relative to the row, so moving the band's top alone
// would leave the cells behind.
void RowInst::OffsetY(int nOffset) {
    ListInst::OffsetY(nOffset);
    for (InRepObj* p : m_cells) MoveDown(*p, nOffset);
}

// Moves the cells to the right of nIndex. With nIndex -1 the loop starts at 0 and moves the whole
// row; with the last index it does nothing.
void RowInst::OffsetCellsXAfter(int nIndex, int nAmount) {
    for (size_t n = static_cast<size_t>(nIndex + 1); n < m_cells.size(); ++n) {
        POINT at = m_cells[n]->GetPosition();
        at.x += nAmount;
        m_cells[n]->SetPosition(at);
    }
}

using RowBlocks = RecycledBlocks<sizeof(RowInst)>;

// Rows take their memory from a pool of blocks of their own size. The pair works as one: a row
// made with new must end with delete, which the unique_ptr holding a band does.
void* RowInst::operator new(std::size_t nSize) { return RowBlocks::Take(nSize); }

void RowInst::operator delete(void* pBlock, std::size_t nSize) noexcept { RowBlocks::Give(pBlock, nSize); }

// Brings the text of the cells onto one baseline, that of the cell with the greatest ascent. With
// ascents of 12 and 9 the second cell moves down by 3. The shift is added to the present position,
// so the method expects cells that have not been aligned yet.
void RowInst::AlignCells() {
    int nAscent = 0;
    for (InRepObj* p : m_cells) nAscent = std::max(nAscent, p->GetAscent());
    m_nCellHeight = 0;
    for (InRepObj* p : m_cells) {
        const int nAscentOf = p->GetAscent();
        // Cells without text keep their place.
        if (nAscentOf > 0) MoveDown(*p, nAscent - nAscentOf);
        // The height is measured from the row's content top, which lies below the gap. A cell
        // pushed down by the alignment can thus make the row taller than its tallest cell.
        m_nCellHeight = std::max<int>(m_nCellHeight, p->GetPosition().y - (GetTop() + GetGap()) + p->GetHeight());
    }
}

// Finds the last cell that stays left of a cut at x. With right edges at 100, 200 and 300 and x =
// 200, cell 2 is the first to reach past x, so the result is 1. Cell 0 is not tested: it stays
// even when it is too wide. If nothing reaches past x, the result is FALSE with the last index,
// which is -1 for an empty row.
BOOL RowInst::FindSplitCell(int x, int& rnIndex) const {
    rnIndex = static_cast<int>(m_cells.size()) - 1;
    for (size_t n = 1; n < m_cells.size(); ++n) {
        const InRepObj& cell = *m_cells[n];
        if (x < cell.GetPosition().x + cell.GetWidth()) {
            rnIndex = static_cast<int>(n) - 1;
            return TRUE;
        }
    }
    return FALSE;
}

// Keeps cells 0 to nIndex and hands the rest to a new row with the same key, top and gap. For
// nIndex 1 in a row of four cells, two stay and two move. The moved cells keep their x;
// CloneForPanel shifts them later.
void RowInst::SplitAt(std::vector<std::unique_ptr<ListInst>>& carryOver, int nIndex) {
    auto pRest = std::make_unique<RowInst>(m_dwKey, GetTop(), GetGap());
    pRest->m_nCellHeight = m_nCellHeight;
    const size_t nKeep = static_cast<size_t>(std::max(nIndex + 1, 0));
    if (nKeep < m_cells.size()) {
        // The pointers are copied to the new row and then cut off here by the resize, which
        // deletes nothing because they are raw. After both steps each cell has one owner again.
        pRest->m_cells.assign(m_cells.begin() + static_cast<std::ptrdiff_t>(nKeep), m_cells.end());
        m_cells.resize(nKeep);
    }
    // An entry is added even when no cell was moved, since CloneForPanel finds its entry by
    // position in this list.
    carryOver.push_back(std::move(pRest));
}

// Takes the carry-over entry at nPosition and steps past it. This row itself supplies nothing but
// the call: the cells come from the entry. The caller owns the row returned.
ListInst* RowInst::CloneForPanel(CDC*, InListFr& newList, std::vector<std::unique_ptr<ListInst>>& carryOver,
                                 size_t& nPosition) {
    if (nPosition >= carryOver.size()) return nullptr;
    const ListInst& entry = *carryOver[nPosition++];
    // The same carry-over may continue another panel formed again: the
    // panel takes a copy of it.
    std::unique_ptr<RowInst> pCopy(dynamic_cast<RowInst*>(Clone(&entry, ZEL_ARCHIVE_COPY_SHARED_REFS)));
    if (pCopy == nullptr) return nullptr;
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    newList.GetListFrame().GetGridFlags(bFrame, bGroup, bColumn, bRow);
    // The carried cells still have the x they had in the previous panel. If the first one lies at
    // 500 and the frame line is 10 wide, the whole row moves by -490 and starts at 10, just right
    // of the frame line.
    if (!pCopy->m_cells.empty())
        pCopy->OffsetCellsX(-pCopy->m_cells.front()->GetPosition().x + (bFrame ? newList.GetLineGap() : 0));
    pCopy->SetParent(&newList);
    return pCopy.release();
}

// Reorders the cells of one row after columns were moved. With cells A B C D, moving B right to
// target D gives A C B D; moving C left to target A gives C A B D. No cell is created or deleted,
// the pointers are rearranged and x is assigned again for the slots touched.
void RowInst::MoveCells(InListFr& list, const std::vector<AtDetail*>& moved, AtDetail* pTarget, BOOL bRight) {
    if (moved.empty()) return;
    auto isMoved = [&](const InRepObj* pCell) {
        for (const AtDetail* p : moved)
            if (pCell->GetLayoutObject() == p->GetBody()) return true;
        return false;
    };
    const AtRepObj* pFirstBody = moved.front()->GetBody();
    const AtRepObj* pLastBody = moved.back()->GetBody();
    const AtRepObj* pTargetBody = pTarget != nullptr ? pTarget->GetBody() : nullptr;
    size_t s = m_cells.size();
    for (size_t n = 0; n < m_cells.size() && s == m_cells.size(); ++n)
        if (m_cells[n]->GetLayoutObject() == pFirstBody) s = n;
    // A row in which the first moved column has no cell, such as a row of another panel, is left
    // alone.
    if (s == m_cells.size()) return;
    const int nStartX = m_cells[s]->GetPosition().x;
    // The block of moved cells, up to the last moved column's.
    std::vector<InRepObj*> block;
    size_t nLast = s;
    for (size_t n = s; n < m_cells.size(); ++n) {
        if (!isMoved(m_cells[n])) continue;
        block.push_back(m_cells[n]);
        nLast = n;
        if (m_cells[n]->GetLayoutObject() == pLastBody) break;
    }
    auto inBlock = [&](const InRepObj* p) { return std::find(block.begin(), block.end(), p) != block.end(); };
    int x = nStartX;
    size_t nFrom = s;
    size_t nTo = m_cells.size() - 1;
    if (bRight) {
        // The cells between the block and the target close up; the block
        // goes just before the target.
        std::vector<InRepObj*> others;
        // Collects the cells between the block's start and the target. Without a target, or with
        // one that has no cell here, the loop runs to the end of the row and the block goes last.
        size_t n = s + 1;
        for (; n < m_cells.size(); ++n) {
            if (pTargetBody != nullptr && m_cells[n]->GetLayoutObject() == pTargetBody) break;
            if (!inBlock(m_cells[n])) others.push_back(m_cells[n]);
        }
        const size_t nTarget = n;
        // The slots from s up to the target are refilled, first with the other cells and then with
        // the block. The counts agree because, in a move to the right, the block's cells lie
        // before the target.
        size_t w = s;
        for (InRepObj* p : others) m_cells[w++] = p;
        for (InRepObj* p : block) m_cells[w++] = p;
        nTo = nTarget < m_cells.size() ? nTarget : m_cells.size() - 1;
    } else {
        // Moving left: the cells from the target up to the block move
        // right past it; the block takes the target's place.
        size_t nTarget = s;
        for (size_t n = 0; n < s; ++n)
            if (pTargetBody != nullptr && m_cells[n]->GetLayoutObject() == pTargetBody) nTarget = n;
        // For a move to the left, a missing target leaves the row unchanged. This differs from a
        // move to the right, where it means the end of the row.
        if (nTarget == s) return;
        std::vector<InRepObj*> others;
        for (size_t n = nTarget; n <= nLast; ++n)
            if (!inBlock(m_cells[n])) others.push_back(m_cells[n]);
        // The x of the target's cell is read before the slots are overwritten, as it is where the
        // block has to start.
        x = m_cells[nTarget]->GetPosition().x;
        size_t w = nTarget;
        for (InRepObj* p : block) m_cells[w++] = p;
        for (InRepObj* p : others) m_cells[w++] = p;
        nFrom = nTarget;
        nTo = nLast;
    }
    // Cells outside the touched range keep their x. Within it, each cell starts one column gap
    // after the end of the one before, so cells of different widths close up properly.
    const int nGap = list.GetColumnGap();
    for (size_t n = nFrom; n <= nTo && n < m_cells.size(); ++n) {
        POINT at = m_cells[n]->GetPosition();
        at.x = x;
        m_cells[n]->SetPosition(at);
        x += m_cells[n]->GetWidth() + nGap;
    }
}

// The band takes ownership of pBand. Null is allowed and makes a placeholder that has a top, a
// gap, a kind and a level but nothing to draw.
HFInst::HFInst(InRepObj* pBand, int nTop, int nKind, int nLevel, int nGap)
    : ListInst(nTop, nGap), m_pBand(pBand), m_nKind(nKind), m_nLevel(nLevel) {}

HFInst::~HFInst() { delete m_pBand; }

// The kind is stored in 16 bits and the level in 8, so a level above 255 would not survive being
// stored. The old band is deleted after the last read, when nothing can throw any more.
void HFInst::Serialize(MFCArchive& ar) {
    ListInst::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pBand);
        ar.WriteUInt16(static_cast<UINT>(m_nKind));
        ar.WriteByte(static_cast<BYTE>(m_nLevel));
        return;
    }
    std::unique_ptr<InRepObj> pBand(static_cast<InRepObj*>(ar.ReadOwnedObject(RUNTIME_CLASS(InRepObj))));
    const UINT nKind = ar.ReadUInt16();
    const BYTE byLevel = ar.ReadByte();
    delete m_pBand;
    m_pBand = pBand.release();
    m_nKind = static_cast<int>(nKind);
    m_nLevel = byLevel;
}

// The band may be null, since SplitAt and Reform make such placeholders. This and the methods
// below therefore test it before they pass the call on.
void HFInst::Draw(CDC* pDC) {
    if (m_pBand != nullptr) m_pBand->Draw(pDC);
}

void HFInst::CollectInstances(std::vector<InRepObj*>& list) {
    if (m_pBand != nullptr) m_pBand->CollectInstances(list);
}

InRepObj* HFInst::FindInstance(const AtRepObj* pObject, DWORD dwKey) {
    return m_pBand != nullptr ? m_pBand->FindInstance(pObject, dwKey) : nullptr;
}

void HFInst::CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list) {
    if (m_pBand != nullptr) m_pBand->CollectInstancesOf(pObject, list);
}

InRepObj* HFInst::HitTest(const POINT& point) { return m_pBand != nullptr ? m_pBand->HitTest(point) : nullptr; }

BOOL HFInst::OnLButtonDown(IInstanceSelection& selection, const POINT& point) {
    return m_pBand != nullptr && m_pBand->OnLButtonDown(selection, point);
}

// A band that is not a frame gives no answer, so the search in the list goes on to the next band.
InFrame* HFInst::LocateAt(const POINT& point, POINT& rClientPoint, BOOL nMode) {
    InFrame* pFrame = m_pBand != nullptr ? m_pBand->AsFrame() : nullptr;
    return pFrame != nullptr ? pFrame->LocateAt(point, rClientPoint, nMode) : nullptr;
}

void HFInst::SetParent(InRepObj* pList) {
    if (m_pBand != nullptr) m_pBand->SetParent(pList);
}

void HFInst::OffsetY(int nOffset) {
    ListInst::OffsetY(nOffset);
    if (m_pBand != nullptr) MoveDown(*m_pBand, nOffset);
}

// A group band is not cut at a column: it is kept whole here and formed anew for the next panel by
// CloneForPanel. The placeholder's band is null, so no instance is shared between the two lists.
void HFInst::SplitAt(std::vector<std::unique_ptr<ListInst>>& carryOver, int) {
    // Keeps the carry-over list parallel to the band list.
    carryOver.push_back(std::make_unique<HFInst>(nullptr, GetTop(), m_nKind, m_nLevel, GetGap()));
}

ListInst* HFInst::CloneForPanel(CDC* pDC, InListFr& newList, std::vector<std::unique_ptr<ListInst>>&,
                                size_t& nPosition) {
    ++nPosition;  // past the placeholder
    return Reform(pDC, newList, FORM_PAGE_NEXT_ACROSS);
}

// Makes a new band from the same layout object, key and y, and leaves this one unchanged. A band
// without an instance or layout object gives another placeholder. The caller owns the result, and
// the new instance has newList as its parent.
HFInst* HFInst::Reform(CDC* pDC, InListFr& newList, int nPagingMode) const {
    if (m_pBand == nullptr || m_pBand->GetLayoutObject() == nullptr)
        return WithListRowKey(new HFInst(nullptr, GetTop(), m_nKind, m_nLevel, GetGap()));
    // A local copy of the key is needed because CreateInstance takes its address.
    DWORD dwKey = m_pBand->GetKey();
    AtRepObj& frame = *m_pBand->GetLayoutObject();
    // A band with its own query takes its row's values again: the query may
    // have run for a later band since.
    if (m_bListRowKey) {
        if (ReportQueryMediator* pList = newList.GetListFrame().FindQueryMediator())
            pList->PropagateRowToParameters(m_dwListRowKey);
    }
    InRepObj* pNew = nullptr;
    if (auto* pForm = dynamic_cast<AtFormFr*>(&frame))
        pNew = pForm->CreateFormFrameInstance(pDC, POINT{0, m_pBand->GetPosition().y}, dwKey, &newList, nPagingMode,
                                             m_pBand);
    else
        pNew = frame.CreateInstance(pDC, SIZE{0, m_pBand->GetPosition().y}, &dwKey, &newList, nPagingMode, 0);
    // The position is set once more after creation, so the band starts at x 0 and at the old
    // band's y however the layout object placed it.
    if (pNew != nullptr) pNew->SetPosition(POINT{0, m_pBand->GetPosition().y});
    return WithListRowKey(new HFInst(pNew, GetTop(), m_nKind, m_nLevel, GetGap()));
}

// Passes the list row key on to the new band and returns that band. Without it, forming the new
// band once more would skip the step that sets the query parameters from the row.
HFInst* HFInst::WithListRowKey(HFInst* pBand) const {
    if (m_bListRowKey) pBand->SetListRowKey(m_dwListRowKey);
    return pBand;
}

// Gives null for a placeholder and for a band whose layout object is not a form frame.
AtFormFr* HFInst::GetBandFrame() const {
    return m_pBand != nullptr ? dynamic_cast<AtFormFr*>(m_pBand->GetLayoutObject()) : nullptr;
}

// ---- the list instance -------------------------------------------------------------------------

InListFr::InListFr(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) {
    // The qualified call runs this class's Init. An override in a derived class is not reached
    // from this constructor.
    InListFr::Init(pDC, pObject, position, dwKey, pParent);
}

InListFr::~InListFr() = default;

// The cast is not checked. The instance must have been given a list frame as its layout object
// before any method that uses this is called.
AtListFr& InListFr::GetListFrame() const { return *static_cast<AtListFr*>(GetLayoutObject()); }

// Resets the whole list, so it can be run on an instance that already holds bands; those are
// destroyed. The base part runs first because GetListFrame below needs the layout object.
void InListFr::Init(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) {
    InFrame::Init(pDC, pObject, position, dwKey, pParent);
    m_bands.clear();
    m_carryOver.clear();
    m_pHeader.reset();
    m_pTitles.reset();
    m_pFirstColumn = nullptr;
    m_pStopColumn = nullptr;
    m_bAtEnd = FALSE;
    m_barThickness = SIZE{0, 0};
    m_scrollOffset = POINT{0, 0};
    m_deviceScrollOffset = POINT{0, 0};
    m_nFirstVisibleColumn = 0;
    m_dwScrollScale = 1;
    AtListFr& list = GetListFrame();
    // Scroll bars show on the screen only, and never for a list inside a
    // band of another list.
    const BOOL bScreen = list.IsScreenLayout();
    m_bHScroll = bScreen && list.HasHorizontalScrollBar();
    m_bVScroll = bScreen && list.HasVerticalScrollBar();
    AtRepObj* pBand = nullptr;
    BOOL bRepeating = FALSE;
    if (list.GetParent() != nullptr && list.GetParent()->FindBand(pBand, bRepeating, &list) != nullptr)
        m_bHScroll = m_bVScroll = FALSE;
    const CLine& line = list.GetGridLine();
    // The gaps are the thickness of the grid line in logical units, measured apart for y and x
    // because the two scales of a DC can differ. With no line style or no DC both are 0, and rows
    // and columns touch.
    m_nRowGap = line.GetStyle() != 0 && pDC != nullptr ? LineLogicalWidthY(line, *pDC) : 0;
    m_nColumnGap = line.GetStyle() != 0 && pDC != nullptr ? LineLogicalWidthX(line, *pDC) : 0;
    ComputeUsedWidth();
}

// The reading half below must take the fields in exactly the order of the writing half. Both band
// lists are stored, so a list copied after SplitBands can still supply the next panel.
void InListFr::Serialize(MFCArchive& ar) {
    InFrame::Serialize(ar);
    auto writeBands = [&ar](const std::vector<std::unique_ptr<ListInst>>& bands) {
        ar.WriteCount(static_cast<DWORD_PTR>(bands.size()));
        for (const auto& pBand : bands) ar.WriteObject(pBand.get());
    };
    auto readBands = [&ar](std::vector<std::unique_ptr<ListInst>>& bands) {
        const DWORD_PTR nCount = ar.ReadCount();
        for (DWORD_PTR i = 0; i < nCount; ++i) {
            std::unique_ptr<ListInst> pBand(static_cast<ListInst*>(ar.ReadOwnedObject(RUNTIME_CLASS(ListInst))));
            if (pBand != nullptr) bands.push_back(std::move(pBand));
        }
    };
    // In this copy mode the copy refers to the same layout in memory, so the first column travels
    // as a plain pointer. Such data means nothing outside this process or once the layout is gone.
    const BOOL bShared = GetArchiveMode() == ZEL_ARCHIVE_COPY_SHARED_REFS;
    if (ar.IsStoring()) {
        writeBands(m_bands);
        writeBands(m_carryOver);
        ar.WriteUInt16(m_bHScroll ? 1u : 0u);
        ar.WriteUInt16(m_bVScroll ? 1u : 0u);
        // These seven values come back through the values array, so the order here fixes the
        // indexes used below: 0 and 1 for the bars, 2 and 3 for the scroll offset, 4 and 5 for the
        // device offset, 6 for the column.
        for (LONG n : {m_barThickness.cx, m_barThickness.cy, m_scrollOffset.x, m_scrollOffset.y,
                       m_deviceScrollOffset.x, m_deviceScrollOffset.y, m_nFirstVisibleColumn})
            ar.WriteDWord(n);
        ar.WriteDWord(m_dwScrollScale);
        ar.WriteDWord(static_cast<LONG>(m_nRowGap));
        ar.WriteDWord(static_cast<LONG>(m_nColumnGap));
        if (bShared)
            ar.WriteRawPointer(m_pFirstColumn);
        else
            ar.WriteObject(m_pFirstColumn);
        ar.WriteObject(m_pHeader.get());
        ar.WriteObject(m_pTitles.get());
        return;
    }
    // Read into locals: a failed read leaves the instance as it was.
    std::vector<std::unique_ptr<ListInst>> bands;
    std::vector<std::unique_ptr<ListInst>> carryOver;
    readBands(bands);
    readBands(carryOver);
    const UINT nH = ar.ReadUInt16();
    const UINT nV = ar.ReadUInt16();
    LONG values[7] = {};
    for (LONG& n : values) ar.ReadDWord(n);
    DWORD dwScale = 1;
    ar.ReadDWord(dwScale);
    LONG nRowGap = 0;
    LONG nColumnGap = 0;
    ar.ReadDWord(nRowGap);
    ar.ReadDWord(nColumnGap);
    AtDetail* pFirst = nullptr;
    if (bShared) {
        pFirst = static_cast<AtDetail*>(ar.ReadRawPointer());
    } else {
        // The column belongs to the layout, read before from this archive.
        BOOL bCreated = FALSE;
        pFirst = static_cast<AtDetail*>(ar.ReadSharedObject(RUNTIME_CLASS(AtDetail), bCreated));
        // A column created by this read has no layout that owns it. It is taken out of the
        // archive's record before it is deleted, so the archive keeps no pointer to it, and the
        // read then fails.
        if (bCreated) {
            ar.ForgetObject(pFirst);
            delete pFirst;
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
    }
    std::unique_ptr<InRepObj> pHeader(static_cast<InRepObj*>(ar.ReadOwnedObject(RUNTIME_CLASS(InRepObj))));
    std::unique_ptr<InRepObj> pTitles(static_cast<InRepObj*>(ar.ReadOwnedObject(RUNTIME_CLASS(InRepObj))));
    m_bands = std::move(bands);
    m_carryOver = std::move(carryOver);
    m_bHScroll = nH != 0;
    m_bVScroll = nV != 0;
    m_barThickness = SIZE{values[0], values[1]};
    m_scrollOffset = POINT{values[2], values[3]};
    m_deviceScrollOffset = POINT{values[4], values[5]};
    m_nFirstVisibleColumn = values[6];
    m_dwScrollScale = dwScale;
    m_nRowGap = nRowGap;
    m_nColumnGap = nColumnGap;
    m_pFirstColumn = pFirst;
    m_pHeader = std::move(pHeader);
    m_pTitles = std::move(pTitles);
    // Parents are not part of the stored form and are set here. In the carry-over just the rows
    // need it, as the other entries are placeholders without an instance.
    for (auto& pBand : m_bands) pBand->SetParent(this);
    for (auto& pBand : m_carryOver)
        if (pBand->IsRow()) pBand->SetParent(this);
    if (m_pHeader != nullptr) m_pHeader->SetParent(this);
    if (m_pTitles != nullptr) m_pTitles->SetParent(this);
    // The used width is not stored. It stays 0 until ComputeUsedWidth runs, for example through
    // SetFirstColumn.
    m_nUsedWidth = 0;
    m_bAtEnd = FALSE;
}

// Without a view, hidden objects count as hidden.
BOOL InListFr::IsShowingHidden() const {
    IReportViewState* pView = GetReportView();
    return pView != nullptr && pView->IsShowingHiddenObjects();
}

// On a page the used width is counted from the first column on, so it has to follow each change of
// that column.
void InListFr::SetFirstColumn(AtDetail* pColumn) {
    m_pFirstColumn = pColumn;
    ComputeUsedWidth();
}

// m_nColumnGap holds the line's thickness even when column lines are switched off. Between columns
// it counts just when they are on, so code that adds up columns must ask here and not use the
// field.
int InListFr::GetColumnGap() const {
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    GetListFrame().GetGridFlags(bFrame, bGroup, bColumn, bRow);
    return bColumn ? m_nColumnGap : 0;
}

// The width includes the gap that follows the column. A column 100 wide with a gap of 2 takes 102,
// while a column of width 0 takes 0 and leaves no double gap.
int InListFr::GetColumnWidth(AtDetail& column) const {
    const int nWidth = GetListFrame().GetColumnWidth(column, GetReportView());
    return nWidth > 0 ? nWidth + GetColumnGap() : nWidth;
}

// On the screen the columns are summed up whole; on a page the sum begins at the first column and
// stops before the one that no longer fits. Without a first column a page uses no width.
void InListFr::ComputeUsedWidth() {
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    int nUsed = bFrame ? m_nColumnGap : 0;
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
            if (nUsed + nWidth > GetSize().cx) break;
            nUsed += nWidth;
        }
    }
    // Each column brought its trailing gap along, so the last one is replaced by the right frame
    // line. For two columns of 100, a gap of 2 and both flags on: 2 + 102 + 102 = 206, then + 2 -
    // 2 = 206. Without the frame it is 204 - 2 = 202.
    if (nUsed > 0) nUsed += (bFrame ? m_nColumnGap : 0) - (bColumn ? m_nColumnGap : 0);
    m_nUsedWidth = nUsed;
}

// Tells whether columns are left for another panel, with the index of the last cell that stays and
// the column the next panel starts at. With a width of 250, no gaps and three columns of 100, the
// third brings the total to 300: the last cell is 1 and the stop is the third column.
BOOL InListFr::NeedsNextPanel(int& rnLastCell, AtDetail** ppStop) const {
    AtListFr& list = GetListFrame();
    rnLastCell = 0;
    if (ppStop != nullptr) *ppStop = nullptr;
    if (list.IsScreenLayout() || m_pFirstColumn == nullptr) return FALSE;
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    const BOOL bShowHidden = IsShowingHidden();
    const CObList& columns = list.GetColumns();
    POSITION pos = columns.Find(m_pFirstColumn);
    // The first column of positive width starts the total; shown columns
    // of no width before it are cells of this panel.
    int nCount = -1;
    // nCount is an index into a row's cells, so hidden columns do not raise it. SplitAt uses it as
    // it is.
    int nTotal = 0;
    BOOL bStarted = FALSE;
    BOOL bOrdinaryKept = FALSE;
    while (pos != nullptr && !bStarted) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        if (pColumn->GetBody()->IsHidden() && !bShowHidden) continue;
        ++nCount;
        const int nWidth = GetColumnWidth(*pColumn);
        if (nWidth <= 0) continue;
        // The first column with a width is not checked against the page. Each panel therefore
        // takes at least that one, and a column wider than the page cannot be put off again and
        // again.
        bStarted = TRUE;
        nTotal = nWidth + (bFrame ? m_nColumnGap : 0);
        bOrdinaryKept = !pColumn->IsRepeatCopy();
    }
    // When no column has a width there is nothing that could go on in another panel.
    if (!bStarted) return FALSE;
    while (pos != nullptr) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        const BOOL bHidden = pColumn->GetBody()->IsHidden() && !bShowHidden;
        nTotal += bHidden ? 0 : GetColumnWidth(*pColumn);
        // A repeat copy that follows an ordinary column also ends the panel, even with room left:
        // such copies stand at the start of a panel, before the columns that go on there.
        if (nTotal > GetSize().cx || (pColumn->IsRepeatCopy() && bOrdinaryKept)) {
            rnLastCell = std::max(nCount, 0);
            if (ppStop != nullptr) *ppStop = pColumn;
            return TRUE;
        }
        if (!bHidden) {
            ++nCount;
            if (!pColumn->IsRepeatCopy()) bOrdinaryKept = TRUE;
        }
    }
    rnLastCell = std::max(nCount, 0);
    return FALSE;
}

// nLastCell is the index NeedsNextPanel gave. The carry-over is emptied first so that its entries
// match the bands one for one. The second call to NeedsNextPanel records the stop column for
// BuildNextPanel; its other result goes to the local copy and is dropped.
void InListFr::SplitBands(int nLastCell) {
    m_carryOver.clear();
    for (auto& pBand : m_bands) pBand->SplitAt(m_carryOver, nLastCell);
    NeedsNextPanel(nLastCell, &m_pStopColumn);
}

// Fills this empty list as the continuation of the previous panel, to the right of it. The
// previous list is left as it is, so the step can be repeated. The bands come last because they
// read the gaps and flags of this list.
void InListFr::BuildNextPanel(InListFr& previous, CDC* pDC) {
    AtListFr& list = GetListFrame();
    if (const InRepObj* pOld = previous.GetHeaderBand()) {
        DWORD dwKey = pOld->GetKey();
        if (AtFormFr* pHeader = list.GetHeaderObject()) {
            InRepObj* pNew =
                pHeader->CreateFormFrameInstance(pDC, POINT{0, pOld->GetPosition().y}, dwKey, this, 0, nullptr);
            SetHeaderBand(pNew);
        }
    }
    // The first column is set before the titles lay out at it.
    AtDetail* pStop = nullptr;
    // The stop column noted by SplitBands is preferred. If there is none, it is worked out from
    // the previous panel; when that one held the last column, this list gets no first column.
    int nLast = 0;
    if (previous.m_pStopColumn != nullptr)
        pStop = previous.m_pStopColumn;
    else if (previous.NeedsNextPanel(nLast, &pStop) == FALSE)
        pStop = nullptr;
    SetFirstColumn(pStop);
    if (const InRepObj* pOld = previous.GetTitleBand()) {
        DWORD dwKey = pOld->GetKey();
        if (AtRepObj* pTitles = pOld->GetLayoutObject()) {
            InRepObj* pNew = pTitles->CreateInstance(pDC, SIZE{0, pOld->GetPosition().y}, &dwKey, this,
                                                     FORM_PAGE_NEXT_ACROSS, 0);
            SetTitleBand(pNew);
        }
    }
    // Without a carry-over there are no bands to continue. The header, the titles and the first
    // column are in place by then.
    if (previous.m_carryOver.empty()) return;
    // One position is shared by the whole loop: each band's CloneForPanel moves it on by one,
    // which keeps bands and carry-over in step. A new kind of band must do the same.
    size_t nPosition = 0;
    for (const auto& pBand : previous.m_bands) {
        ListInst* pNew = pBand->CloneForPanel(pDC, *this, previous.m_carryOver, nPosition);
        if (pNew != nullptr) AddBand(pNew);
    }
}

// Changes an already formed list after a column move, without formatting it again. The first
// column changes just when this list began with the old first one; panels that begin elsewhere
// keep theirs.
void InListFr::ApplyColumnMove(const std::vector<AtDetail*>& moved, AtDetail* pTarget, BOOL bRight,
                               AtDetail* pOldFirst, AtDetail* pNewFirst) {
    for (auto& pBand : m_bands) pBand->MoveCells(*this, moved, pTarget, bRight);
    if (auto* pTitles = dynamic_cast<InColumnTitles*>(m_pTitles.get())) pTitles->ApplyColumnMove(moved, pTarget);
    if (m_pFirstColumn == pOldFirst && pOldFirst != nullptr) SetFirstColumn(pNewFirst);
}

// Moves the bands from nIndex to the end, together with their cells. An index past the last band
// does nothing.
void InListFr::OffsetBandsFrom(size_t nIndex, int nOffset) {
    for (size_t n = nIndex; n < m_bands.size(); ++n) m_bands[n]->OffsetY(nOffset);
}

// The point is in band space and its x is not looked at. A band covers its top but not its bottom
// edge, so of two bands that touch just one can match. A group band at that height gives null.
RowInst* InListFr::RowAt(const POINT& bandPoint) const {
    for (const auto& pBand : m_bands) {
        if (bandPoint.y < pBand->GetTop() || bandPoint.y >= pBand->GetTop() + pBand->GetHeight()) continue;
        return pBand->IsRow() ? static_cast<RowInst*>(pBand.get()) : nullptr;
    }
    return nullptr;
}

// A repeat copy stands for its source, so the place returned is that of whichever comes first in
// this panel. Columns before the panel's first one are not looked at. The scroll offset is
// included, in contrast to GetColumnExtent.
int InListFr::GetColumnX(const AtDetail& column) const {
    AtListFr& list = GetListFrame();
    const CObList& columns = list.GetColumns();
    int x = m_scrollOffset.x;
    for (POSITION pos = m_pFirstColumn != nullptr ? columns.Find(m_pFirstColumn) : columns.GetHeadPosition();
         pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        if (pColumn == &column || (pColumn->IsRepeatCopy() && pColumn->GetRepeatSource() == &column)) return x;
        x += GetColumnWidth(*pColumn);
    }
    return -1;
}

// The left edge is summed with the gaps, while the width returned leaves the gap out. For two
// columns of 100, a gap of 2 and a frame line, the second one has left 104 and width 100.
BOOL InListFr::GetColumnExtent(const AtRepObj* pObject, int& rnLeft, int& rnWidth) const {
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    const BOOL bPage = !list.IsScreenLayout();
    const CObList& columns = list.GetColumns();
    int nLeft = bFrame ? m_nColumnGap : 0;
    BOOL bFirst = TRUE;
    for (POSITION pos = m_pFirstColumn != nullptr ? columns.Find(m_pFirstColumn) : columns.GetHeadPosition();
         pos != nullptr; bFirst = FALSE) {
        if (bPage && nLeft > GetSize().cx) return FALSE;
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        const BOOL bMatch = pColumn->GetBody() == pObject ||
                            (pColumn->IsRepeatCopy() && pColumn->GetRepeatSource() != nullptr &&
                             pColumn->GetRepeatSource()->GetBody() == pObject);
        if (!bMatch) {
            nLeft += GetColumnWidth(*pColumn);
            continue;
        }
        rnLeft = nLeft;
        rnWidth = list.GetColumnWidth(*pColumn, GetReportView());
        // The first column counts as shown even if it is wider than the page, which agrees with
        // NeedsNextPanel. Another column on a page must fit whole.
        return bFirst || !bPage || nLeft + rnWidth <= GetSize().cx;
    }
    return FALSE;
}

// The vector must come in empty: it is not cleared, and the test for an empty vector is what lets
// the first shown column in whatever its width.
void InListFr::CollectFittingColumns(std::vector<AtDetail*>& fitting) const {
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    const BOOL bShowHidden = IsShowingHidden();
    const CObList& columns = list.GetColumns();
    int nTotal = bFrame ? m_nColumnGap : 0;
    for (POSITION pos = m_pFirstColumn != nullptr ? columns.Find(m_pFirstColumn) : columns.GetHeadPosition();
         pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        if (pColumn->GetBody()->IsHidden() && !bShowHidden) continue;
        nTotal += GetColumnWidth(*pColumn);
        if (!fitting.empty() && nTotal > GetSize().cx) break;
        fitting.push_back(pColumn);
    }
}

// A negative key stands for no row. It must be caught before the cast, which would turn it into a
// large valid-looking key.
InRepObj* InListFr::FindCellByColumnIndex(LONG nKey, int nIndex) {
    if (nKey < 0) return nullptr;
    AtDetail* pColumn = GetListFrame().GetColumnAt(nIndex);
    return pColumn != nullptr ? FindInstance(pColumn->GetBody(), static_cast<DWORD>(nKey)) : nullptr;
}

InRepObj* InListFr::FindInstanceByName(LONG nKey, const CString& name) {
    if (nKey < 0 || name.IsEmpty()) return nullptr;
    IReportRoot* pRoot = GetListFrame().GetReportRoot();
    AtRepObj* pObject = pRoot != nullptr ? pRoot->FindNamedObject(name) : nullptr;
    return pObject != nullptr ? FindInstance(pObject, static_cast<DWORD>(nKey)) : nullptr;
}

// The base search comes first, then the fixed bands, then the bands from top to bottom. The
// carry-over is not searched, because its cells are not part of this panel.
InRepObj* InListFr::FindInstance(const AtRepObj* pObject, DWORD dwKey) {
    if (InRepObj* pFound = InRepObj::FindInstance(pObject, dwKey)) return pFound;
    for (InRepObj* pFixed : {m_pHeader.get(), m_pTitles.get()})
        if (pFixed != nullptr)
            if (InRepObj* pFound = pFixed->FindInstance(pObject, dwKey)) return pFound;
    for (const auto& pBand : m_bands)
        if (InRepObj* pFound = pBand->FindInstance(pObject, dwKey)) return pFound;
    return nullptr;
}

// When the list itself is an instance of the object, it is the one entry added and its bands are
// not searched.
void InListFr::CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list) {
    if (IsInstanceOf(pObject)) {
        list.push_back(this);
        return;
    }
    for (InRepObj* pFixed : {m_pHeader.get(), m_pTitles.get()})
        if (pFixed != nullptr) pFixed->CollectInstancesOf(pObject, list);
    for (const auto& pBand : m_bands) pBand->CollectInstancesOf(pObject, list);
}

// Gives the point in client and in band space. With the body at y 40 and a scroll offset of -30,
// client y 60 becomes 60 - 40 + 30 = 50 in band space. rBand is filled in outside the body as
// well, so callers must look at rbBody before using it.
BOOL InListFr::LocatePress(const POINT& point, POINT& rClient, POINT& rBand, BOOL& rbBody) const {
    const RECT bounds = GetBounds();
    if (point.x < bounds.left || point.x >= bounds.right || point.y < bounds.top || point.y >= bounds.bottom)
        return FALSE;
    rClient = point;
    ToClientPoint(rClient);
    const RECT body = GetBodyRect();
    rbBody = rClient.y >= body.top && rClient.y < body.bottom && rClient.x >= body.left && rClient.x < body.right;
    rBand = POINT{rClient.x - m_scrollOffset.x, rClient.y - body.top - m_scrollOffset.y};
    return TRUE;
}

// Inside the list's bounds the answer is not null: where no cell is hit, the list itself is
// returned.
InRepObj* InListFr::HitTest(const POINT& point) {
    POINT client{}, band{};
    BOOL bBody = FALSE;
    if (!LocatePress(point, client, band, bBody)) return nullptr;
    if (bBody) {
        for (const auto& pBand : m_bands)
            if (InRepObj* pHit = pBand->HitTest(band)) return pHit;
    } else {
        // The header and the titles move sideways with the columns but stay in place when the rows
        // scroll, so just the x offset is taken off.
        const POINT fixed{client.x - m_scrollOffset.x, client.y};
        for (InRepObj* pFixed : {m_pHeader.get(), m_pTitles.get()})
            if (pFixed != nullptr)
                if (InRepObj* pHit = pFixed->HitTest(fixed)) return pHit;
    }
    return this;
}

// Handles a press in a zone that selects a column or a row. FALSE means that nothing was selected,
// and OnLButtonDown goes on with its other cases.
BOOL InListFr::SelectInZone(IInstanceSelection& selection, const POINT& client) {
    int nZone = -1;
    if (!HitSelectionZone(client, m_zoneBar, nZone)) return FALSE;
    if (nZone == LIST_ZONE_COLUMN) {
        AtDetail* pColumn = nullptr;
        ColumnAt(client, pColumn, FALSE, FALSE, nullptr, TRUE, FALSE);
        // Past the last column there is none: the zone selects nothing.
        if (pColumn == nullptr || pColumn->GetBody() == nullptr) return FALSE;
        selection.AddObject(pColumn->GetBody());
        return TRUE;
    }
    if (m_pTitles != nullptr && client.y >= m_pTitles->GetPosition().y &&
        client.y < m_pTitles->GetPosition().y + m_pTitles->GetHeight()) {
        // Beside the titles: every title of the band.
        std::vector<InRepObj*> titles;
        m_pTitles->GetChildArray(titles);
        for (InRepObj* pTitle : titles)
            if (pTitle->GetLayoutObject() != nullptr) selection.AddObject(pTitle->GetLayoutObject());
        return TRUE;
    }
    const RECT body = GetBodyRect();
    RowInst* pRow = RowAt(POINT{client.x - m_scrollOffset.x, client.y - body.top - m_scrollOffset.y});
    if (pRow == nullptr) return FALSE;
    // Has to be read before the cells are added, since afterwards the selection would no longer be
    // empty.
    const bool bWasEmpty = selection.IsEmpty();
    for (InRepObj* pCell : pRow->GetCells())
        if (pCell->GetLayoutObject() != nullptr) selection.AddInstance(pCell->GetLayoutObject(), pRow->GetKey());
    // A row taken with others already selected keeps their kind.
    if (bWasEmpty) selection.MarkRowSelection();
    return TRUE;
}

// TRUE says that the point lies in the list, not that a cursor was chosen: outside the zones
// rnCursor keeps the caller's value.
BOOL InListFr::GetPointCursor(const POINT& point, UINT& rnCursor) {
    POINT client{}, band{};
    BOOL bBody = FALSE;
    if (!LocatePress(point, client, band, bBody)) return FALSE;
    int nZone = -1;
    if (HitSelectionZone(client, m_zoneBar, nZone))
        rnCursor = nZone == LIST_ZONE_COLUMN ? kListColumnZoneCursor : kListRowZoneCursor;
    return TRUE;
}

// The order decides who gets the press. Zones come first because they overlap cells and titles;
// then the bands or fixed bands; what is left goes to the column below the point or to the list. A
// press inside the bounds is always taken.
BOOL InListFr::OnLButtonDown(IInstanceSelection& selection, const POINT& point) {
    POINT client{}, band{};
    BOOL bBody = FALSE;
    if (!LocatePress(point, client, band, bBody)) return FALSE;
    if (SelectInZone(selection, client)) return TRUE;
    if (bBody) {
        for (const auto& pBand : m_bands)
            if (pBand->OnLButtonDown(selection, band)) return TRUE;
    } else if (m_bVScroll && client.x >= GetClientSize().cx - m_barThickness.cx) {
        // The scroll bar's strip takes the list.
        selection.AddInstance(GetLayoutObject(), GetKey());
        return TRUE;
    } else {
        const POINT fixed{client.x - m_scrollOffset.x, client.y};
        for (InRepObj* pFixed : {m_pHeader.get(), m_pTitles.get()})
            if (pFixed != nullptr && pFixed->OnLButtonDown(selection, fixed)) return TRUE;
    }
    // Between the cells (a blank value, a column's gap): the column's value
    // object for every row, or the list when no column lies there.
    if (bBody) {
        AtDetail* pColumn = nullptr;
        ColumnAt(client, pColumn, FALSE, FALSE, nullptr, TRUE, FALSE);
        if (pColumn != nullptr && pColumn->GetBody() != nullptr) {
            selection.AddObject(pColumn->GetBody());
            return TRUE;
        }
    }
    selection.AddInstance(GetLayoutObject(), GetKey());
    return TRUE;
}

// nMode carries the values 0, 1 and 2 despite its type. rClientPoint is set to the list's own
// client point first and is replaced just when a deeper frame is found.
InFrame* InListFr::LocateAt(const POINT& point, POINT& rClientPoint, BOOL nMode) {
    POINT client{};
    if (InFrame::LocateAt(point, client, nMode) == nullptr) return nullptr;
    rClientPoint = client;
    // The top 20 units answer for the list and not for what lies there: in mode 2 in any case, in
    // mode 1 once the list has been scrolled vertically.
    if (client.y < 20 && (nMode == 2 || (nMode == 1 && m_scrollOffset.y != 0))) return this;
    const RECT body = GetBodyRect();
    if (client.y >= body.top && client.y < body.bottom && client.x >= body.left && client.x < body.right) {
        const POINT band{client.x - m_scrollOffset.x, client.y - body.top - m_scrollOffset.y};
        for (const auto& pBand : m_bands) {
            POINT out{};
            InFrame* pFound = pBand->LocateAt(band, out, nMode);
            // A row answers with the list for a text cell. The point in out then belongs to that
            // cell, so the list's client point set above is kept.
            if (pFound == this) return this;
            if (pFound != nullptr) {
                rClientPoint = out;
                return pFound;
            }
        }
        return this;
    }
    const POINT fixed{client.x - m_scrollOffset.x, client.y};
    for (InRepObj* pFixed : {m_pHeader.get(), m_pTitles.get()}) {
        InFrame* pFrame = pFixed != nullptr ? pFixed->AsFrame() : nullptr;
        POINT out{};
        if (InFrame* pFound = pFrame != nullptr ? pFrame->LocateAt(fixed, out, nMode) : nullptr) {
            rClientPoint = out;
            return pFound;
        }
    }
    return this;
}

// Tells which selection zone a client point lies in; bar gives the size the zones are measured by.
// Past the client area less the bar's thickness there is none. The tests are ordered: the top
// edge, then the titles if there are any, then the strip below the header and the left edge.
BOOL InListFr::HitSelectionZone(const POINT& point, const SIZE& bar, int& rnZone) const {
    if (point.x > GetClientSize().cx - m_barThickness.cx) return FALSE;
    AtListFr& list = GetListFrame();
    // h is the height of the header plus that of the first group header in the layout; further
    // group headers are not counted.
    int h = m_pHeader != nullptr ? m_pHeader->GetHeight() : 0;
    if (!list.GetGroupHeaders().IsEmpty()) h += static_cast<AtRepObj*>(list.GetGroupHeaders().GetHead())->GetHeight();
    const RECT body = GetBodyRect();
    auto overRow = [&]() {
        // A point above the body must be turned away first. Taking off the scroll offset could
        // otherwise map it onto a row that has scrolled out of view.
        if (point.y < body.top) return false;
        return RowAt(POINT{point.x - m_scrollOffset.x, point.y - body.top - m_scrollOffset.y}) != nullptr;
    };
    const BOOL bNearLeft = point.x >= 0 && point.x < bar.cx / 2;
    // With nothing above the columns, the top third of the bar's height selects a column: for a
    // bar 18 high these are y 0 to 5.
    if (h == 0 && point.y >= 0 && point.y < bar.cy / 3) {
        rnZone = LIST_ZONE_COLUMN;
        return TRUE;
    }
    if (auto* pTitles = dynamic_cast<InColumnTitles*>(m_pTitles.get())) {
        const RECT r{0, pTitles->GetPosition().y, GetClientSize().cx,
                     pTitles->GetPosition().y + pTitles->GetHeight()};
        const BOOL bInside = point.y >= r.top && point.y < r.bottom;
        if (bInside && IsInTitlesColumnZone(*pTitles, point)) {
            rnZone = LIST_ZONE_COLUMN;
            return TRUE;
        }
        if (bNearLeft && (overRow() || bInside)) {
            rnZone = LIST_ZONE_ROW;
            return TRUE;
        }
        return FALSE;
    }
    // Without titles the column zone is a strip half a bar high that ends at h. With h = 40 and a
    // bar of 18 it runs from y 31 to 39.
    if (point.y < h && point.y >= h - bar.cy / 2) {
        rnZone = LIST_ZONE_COLUMN;
        return TRUE;
    }
    if (bNearLeft && overRow()) {
        rnZone = LIST_ZONE_ROW;
        return TRUE;
    }
    return FALSE;
}

// The upper half of the title that reaches lowest sets the limit. With the band at y 10 and a
// title height of 30, points above y 25 are in the zone.
BOOL InListFr::IsInTitlesColumnZone(const InColumnTitles& titles, const POINT& client) const {
    return client.y < titles.GetPosition().y + titles.GetMinTitleHeight() / 2;
}

// The bands dropped are destroyed with their instances. A count above the number of bands empties
// the list.
void InListFr::DropLastBands(size_t n) {
    n = std::min(n, m_bands.size());
    m_bands.resize(m_bands.size() - n);
}

namespace {

// The band kinds of the keep-together rule.
constexpr int kHeaderKind = 0;
constexpr int kRowKind = 1;
constexpr int kFooterKind = 2;

// The cast relies on a band that is not a row being an HFInst. A third class of band would need a
// case of its own here.
int KindOf(const ListInst& band) {
    if (band.IsRow()) return kRowKind;
    return static_cast<const HFInst&>(band).IsHeader() ? kHeaderKind : kFooterKind;
}

}  // namespace

// Takes away group headers at the end that no row follows: header, row, header, header loses the
// last two. A list made of headers alone is left as it is, so it does not become empty.
void InListFr::DropTrailingHeaders() {
    size_t n = 0;
    for (size_t i = m_bands.size(); i > 0 && KindOf(*m_bands[i - 1]) == kHeaderKind; --i) ++n;
    if (n < m_bands.size()) DropLastBands(n);
}

// Takes the last band off together with those that must not stay without it. The case is chosen by
// the band before the last one, and a result that would empty the list is not carried out.
void InListFr::DropOrphanBands() {
    const size_t nCount = m_bands.size();
    if (nCount == 0) return;
    auto kindFromEnd = [&](size_t n) { return KindOf(*m_bands[nCount - 1 - n]); };
    // The bands from the end before the first one at index 2 or more
    // (0 = the last) that is not of the kind.
    auto runOf = [&](int nKind) {
        // The last two bands count whatever their kind, as the caller has already looked at them.
        // For row, header, header, row and the header kind the count runs over 3 bands, so the
        // final row goes with both of its headers.
        size_t n = 0;
        while (n < nCount && (n < 2 || kindFromEnd(n) == nKind)) ++n;
        return n;
    };
    // Further cases: row, row, footer drops 2, the footer with its row. Row, row, footer, footer
    // drops 1 + 2 = 3, both footers and the row they close. A row after a row or a footer goes
    // alone.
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

// The list takes ownership and deletes the band it had. Null removes the band. The parent is not
// set here.
void InListFr::SetHeaderBand(InRepObj* pBand) { m_pHeader.reset(pBand); }
void InListFr::SetTitleBand(InRepObj* pBand) { m_pTitles.reset(pBand); }

// This sum is also where the body begins, so a change in the height of either fixed band moves the
// body.
int InListFr::GetHeaderHeight() const {
    return (m_pHeader != nullptr ? m_pHeader->GetHeight() : 0) + (m_pTitles != nullptr ? m_pTitles->GetHeight() : 0);
}

void InListFr::GetRect(RECT& rect) const {
    InFrame::GetRect(rect);
    rect.right -= m_barThickness.cx;
    rect.bottom -= m_barThickness.cy;
}

// In client coordinates, without the scroll offset. If the fixed bands are taller than the client
// area, the bottom lies above the top and the tests against this rectangle fail for each point.
RECT InListFr::GetBodyRect() const {
    const SIZE client = GetClientSize();
    return RECT{0, GetHeaderHeight(), client.cx - m_barThickness.cx, client.cy - m_barThickness.cy};
}

void InListFr::DrawInterior(CDC* pDC) {
    InRepObj::DrawInterior(pDC);
    const POINT client = GetClientOrigin();
    // A list scrolled in screen layout keeps what it draws inside its
    // client area, off the room of its bars.
    const bool bClipped = m_bHScroll || m_bVScroll;
    // The saved state is popped by the RestoreDC(-1) at the end, under the same condition. The two
    // must stay paired, or the clip region would remain on the DC for whatever is drawn next.
    if (bClipped) {
        pDC->SaveDC();
        const SIZE size = GetClientSize();
        pDC->IntersectClipRect(client.x, client.y, client.x + size.cx - m_barThickness.cx,
                               client.y + size.cy - m_barThickness.cy);
    }
    const POINT origin{client.x + m_scrollOffset.x, client.y};
    if (m_pHeader != nullptr) DrawAt(pDC, *m_pHeader, origin);
    if (m_pTitles != nullptr) DrawAt(pDC, *m_pTitles, origin);
    // Bands lie in band space, below the fixed bands.
    const POINT body{origin.x, origin.y + GetHeaderHeight()};
    const CPoint old = pDC->OffsetWindowOrg(-body.x, -body.y);
    // Rows, the grid, then the group bands over it.
    for (const auto& pBand : m_bands)
        if (pBand->IsRow()) pBand->Draw(pDC);
    // The grid lines are given in band space, so this call has to stay between the shift of the
    // window origin and its return.
    DrawGridLines(pDC);
    for (const auto& pBand : m_bands)
        if (!pBand->IsRow()) pBand->Draw(pDC);
    pDC->SetWindowOrg(old.x, old.y);
    if (bClipped) pDC->RestoreDC(-1);
}

// The caller becomes the owner. The released bands go on naming this list as their parent until
// SetParent is called on them.
std::vector<std::unique_ptr<ListInst>> InListFr::ReleaseBands() {
    std::vector<std::unique_ptr<ListInst>> bands = std::move(m_bands);
    m_bands.clear();
    return bands;
}

// The order is the list, the header, the titles and then the bands. Cells in the carry-over are
// left out.
void InListFr::CollectInstances(std::vector<InRepObj*>& list) {
    list.push_back(this);
    if (m_pHeader != nullptr) m_pHeader->CollectInstances(list);
    if (m_pTitles != nullptr) m_pTitles->CollectInstances(list);
    for (const auto& pBand : m_bands) pBand->CollectInstances(list);
}

// The array holds borrowed pointers that are valid as long as the bands are. The cells of the rows
// are listed directly, as the bands are not instances themselves, and placeholders add nothing.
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
    // The functions called below rely on these tests: they look up the first column and read the
    // last band without checking again.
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

// Walks the columns with x at the left edge of the one at hand. With a gap of 2, a frame and two
// columns of 100, the lines fall at 0, 102 and 204, which fits the used width of 206.
void InListFr::DrawColumnLines(CDC* pDC, const RECT& clip) {
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    if (!bFrame && !bColumn) return;
    const CLine& line = list.GetGridLine();
    const BOOL bPage = !list.IsScreenLayout();
    // The lines run up through the column titles.
    const int nTop = clip.top - m_scrollOffset.y -
                     (m_pTitles != nullptr && ColumnLinesCrossTitles() ? m_pTitles->GetHeight() : 0);
    // The lines end near the last band or at the body's bottom, whichever is higher, so a short
    // list has no lines in the empty room below it.
    const ListInst& last = *m_bands.back();
    const int nBottom = std::min<int>(clip.bottom - m_scrollOffset.y, last.GetTop() + last.GetHeight() - 3 +
                                                       (bFrame && last.IsRow() ? m_nRowGap : 0));
    auto vertical = [&](int x) { DrawLineSegment(*pDC, line, POINT{x, nTop}, POINT{x, nBottom}, FALSE, FALSE, FALSE); };
    int x = 0;
    if (bFrame) {
        vertical(x);
        x = m_nColumnGap;
    }
    const CObList& columns = list.GetColumns();
    POSITION pos = columns.Find(m_pFirstColumn);
    // Columns without width at the start are stepped over, since a line beside them would fall on
    // the frame line.
    int w = 0;
    while (pos != nullptr && w <= 0) w = list.GetColumnWidth(*static_cast<AtDetail*>(columns.GetNext(pos)), GetReportView());
    if (w <= 0) return;
    BOOL bFitting = FALSE;
    while (pos != nullptr) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        // x moves past the previous column before w is replaced by the width of the current one. A
        // column without width then goes on to the next pass without adding a gap.
        x += w;
        w = list.GetColumnWidth(*pColumn, GetReportView());
        if (w <= 0) continue;
        // Lines more than 10 units left of the visible area are not drawn.
        if (x >= -m_scrollOffset.x - 10) {
            const int nEdge = bPage ? x + w : x;
            if (!pColumn->IsRepeatCopy() && nEdge <= clip.right - m_scrollOffset.x) {
                bFitting = TRUE;
            } else if (bFitting) {
                // On the screen the rest lies out of view, so the right line is left out as well.
                // On a page w is set to 0, which makes the right line fall at the end of the last
                // column that fits.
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

// A group band gets an unbroken line at its top. A row gets one when it has a gap, the room the
// line lies in, or when it is the first band on a page, where the line is unbroken too.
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

// Draws one horizontal line as one or more segments. Unless it is forced, it is interrupted at
// columns whose group value just repeats the row above, so that such a value reads as one tall
// cell. Spacer columns interrupt it in either case.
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
    // Keeps the left edge of the last column that begins within the width. It starts at the gap,
    // and the end of the method takes that value to mean that no second column began inside.
    int nLastInside = m_nColumnGap;
    auto segment = [&](int nEnd) {
        if (nEnd > nStart) DrawLineSegment(*pDC, line, POINT{nStart, y}, POINT{nEnd, y}, FALSE, FALSE, FALSE);
    };
    const CObList& columns = list.GetColumns();
    BOOL bOrdinarySeen = FALSE;
    for (POSITION pos = columns.Find(m_pFirstColumn); pos != nullptr;) {
        if (bPage && x - m_nColumnGap >= nRight) break;
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        // A repeat copy after an ordinary column belongs to the next panel, by the same rule as in
        // NeedsNextPanel.
        if (pColumn->IsRepeatCopy() && bOrdinarySeen) break;
        if (!pColumn->IsRepeatCopy()) bOrdinarySeen = TRUE;
        AtRepObj& body = *pColumn->GetBody();
        const BOOL bSpacer = body.IsKindOf(AtColumnSpacer::GetThisClass());
        const int nLevel = body.GetGroupLevel();
        const BOOL bRepeated =
            pQuery != nullptr && list.RepeatsGroupValue(*pQuery, body, nLevel, dwKey, nBreak);
        // A segment opens at a column without a group level, at one whose value is new when lines
        // run across the groups, and at any but a spacer when forced.
        if (!bOpen && !bSpacer && (bForced || (bAcross && !bRepeated) || nLevel == 0)) {
            bOpen = TRUE;
            nStart = x;
        } else if (bOpen && (bSpacer || (!bForced && bAcross && bRepeated))) {
            // x is the left edge of the column that interrupts the line, so taking off the gap
            // ends the segment at the right edge of the column before.
            segment(x - m_nColumnGap);
            bOpen = FALSE;
        }
        if (x <= nRight) nLastInside = x;
        x += GetColumnWidth(*pColumn);
    }
    if (!bOpen) return;
    // When the last column sticks out of the page, the line ends before it. With a width of 250, a
    // gap of 2, a frame and columns of 100, the edges are 2, 104 and 206 and x ends at 308, so the
    // line stops at 206 - 2 = 204.
    if (bPage && x > nRight && nLastInside != m_nColumnGap)
        segment(nLastInside - m_nColumnGap);
    else
        segment(x - m_nColumnGap);
}

// ---- column titles ---------------------------------------------------------------------------------

void InColumnTitles::GetRect(RECT& rect) const {
    // Just the top and bottom insets are taken off. The full width stays, so that the titles can
    // line up with the columns below.
    const POINT& at = GetPosition();
    const SIZE& size = GetSize();
    rect = RECT{at.x, at.y + GetInsets().top, at.x + size.cx, at.y + size.cy - GetInsets().bottom};
}

// The titles may lie in the list directly or one level deeper, so the parent and then its parent
// are tried.
InListFr* InColumnTitles::FindOwningList() const {
    if (auto* pList = dynamic_cast<InListFr*>(GetParent())) return pList;
    return GetParent() != nullptr ? dynamic_cast<InListFr*>(GetParent()->GetParent()) : nullptr;
}

// Columns are counted from 1 here; 0 or less gives null. The title is matched through its layout
// object and not by child index, so the order of the children does not matter.
InRepObj* InColumnTitles::GetTitleForColumn(int nColumn) const {
    auto* pBand = dynamic_cast<AtColumnTitles*>(GetLayoutObject());
    AtTitleFr* pTitle = pBand != nullptr && nColumn > 0 ? pBand->GetTitleAt(nColumn - 1) : nullptr;
    if (pTitle == nullptr) return nullptr;
    for (int n = 0; n < GetChildCount(); ++n)
        if (GetChild(n)->GetLayoutObject() == pTitle) return GetChild(n);
    return nullptr;
}

// Gives the height of the title that reaches furthest down, limited to the client height. For
// titles at y 0 with height 40 and y 20 with height 30 the bottoms are 40 and 50, so the result is
// 30. Of equal bottoms the first counts; without titles it is 0.
int InColumnTitles::GetMinTitleHeight() const {
    int nLowest = 0;
    int nBottom = -1;
    for (int n = 0; n < GetChildCount(); ++n) {
        const InRepObj& title = *GetChild(n);
        if (title.GetPosition().y + title.GetHeight() > nBottom) {
            nBottom = title.GetPosition().y + title.GetHeight();
            nLowest = title.GetHeight();
        }
    }
    return std::min(static_cast<int>(GetClientSize().cy), nLowest);
}

// Does for the titles what RowInst::MoveCells does for the cells, so both must lead to the same
// order of columns. It needs no direction: the block is taken out and put in before the target.
void InColumnTitles::ApplyColumnMove(const std::vector<AtDetail*>& moved, AtDetail* pTarget) {
    std::vector<InRepObj*>& titles = ChildList();
    if (moved.empty() || titles.empty()) return;
    auto columnOf = [](const InRepObj* pTitle) -> AtTitledEntry* {
        auto* pFrame = dynamic_cast<AtTitleFr*>(pTitle->GetLayoutObject());
        return pFrame != nullptr ? pFrame->GetTitledEntry() : nullptr;
    };
    auto isMoved = [&](const InRepObj* pTitle) {
        return std::find(moved.begin(), moved.end(), columnOf(pTitle)) != moved.end();
    };
    auto first = std::find_if(titles.begin(), titles.end(),
                              [&](const InRepObj* p) { return columnOf(p) == moved.front(); });
    // Nothing happens when the first moved column has no title here or is itself the target.
    if (first == titles.end() || (pTarget != nullptr && columnOf(*first) == pTarget)) return;
    // Must be read before the order changes: the leftmost title's x is where the new order starts.
    const int nStartX = titles.front()->GetPosition().x;
    // The titles of the moved columns, from the first one's on.
    std::vector<InRepObj*> block;
    std::vector<InRepObj*> rest(titles.begin(), first);
    for (auto it = first; it != titles.end(); ++it) {
        const bool bTake = isMoved(*it) && (block.empty() || columnOf(block.back()) != moved.back());
        (bTake ? block : rest).push_back(*it);
    }
    auto target = std::find_if(rest.begin(), rest.end(),
                               [&](const InRepObj* p) { return pTarget != nullptr && columnOf(p) == pTarget; });
    // Without a target, or with one that has no title here, the search gives the end and the block
    // goes last.
    rest.insert(target, block.begin(), block.end());
    // titles refers to the band's own child list, so this assignment changes the order of the
    // children. The pointers are the same ones, and no title is created or deleted.
    titles = rest;
    InListFr* pList = FindOwningList();
    const int nGap = pList != nullptr ? pList->GetColumnGap() : 0;
    int x = nStartX;
    for (InRepObj* pTitle : titles) {
        pTitle->SetPosition(POINT{x, pTitle->GetPosition().y});
        x += pTitle->GetWidth() + nGap;
    }
}
