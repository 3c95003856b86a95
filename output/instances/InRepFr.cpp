/*
 * Gives a page its number text, lets the views change the report's zoom, and makes the empty
 * placeholder cells of list rows. A page adds its two numbers and a layout flag to what a form
 * instance stores, read back in the order written. The zoom is kept in the report frame, which
 * each zoom call looks up first, so a page needs such a frame as its layout object.
 */
#include "output/instances/InRepFr.h"

#include "output/instances/RecycledBlocks.h"

#include "layout/model/AtRepFr.h"

#include "MFCArchive.h"
#include "NotBuilt.h"

#include <algorithm>
#include <string>

IMPLEMENT_SERIAL(InRepFr, InFormFr, 0)
IMPLEMENT_SERIAL(InSpacer, InRepObj, 0)

namespace {

// The letters of a panel number: the last for n mod 26, those of n / 26 in
// front while n is above 26.
std::string PanelLetters(unsigned n) {
    // Panel 53 gives 53 % 26 = 1, a 'b', and in front of it the letters of 53 / 26 = 2, a 'c', so
    // the result is "cb".
    std::string letters(1, static_cast<char>('a' + n % 26));
    if (n > 26) letters.insert(0, PanelLetters(n / 26));
    return letters;
}

}  // namespace

InRepFr::InRepFr(CDC* pDC, AtFormFr* pReportFrame, const POINT& position, DWORD dwKey)
    : InFormFr(pDC, pReportFrame, position, dwKey, nullptr), m_bScreenLayout(pReportFrame->IsScreenLayout()) {}

void InRepFr::Serialize(MFCArchive& ar) {
    InFormFr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(m_wPageDown);
        ar.WriteWord(m_wPanelAcross);
        ar.WriteUInt16(m_bScreenLayout ? 1u : 0u);
        return;
    }
    const WORD wDown = ar.ReadWord();
    const WORD wAcross = ar.ReadWord();
    const UINT nScreen = ar.ReadUInt16();
    m_wPageDown = wDown;
    m_wPanelAcross = wAcross;
    m_bScreenLayout = nScreen != 0;
}

void InRepFr::FormatPageNumber(CString& text, WORD wPageDown, WORD wPanelAcross) {
    std::string page = std::to_string(static_cast<unsigned>(wPageDown) + 1);
    if (wPanelAcross > 0) page += PanelLetters(wPanelAcross);
    text = page.c_str();
}

BOOL InRepFr::GetHighestKey(DWORD& rdwKey) {
    std::vector<InRepObj*> all;
    CollectInstances(all);
    DWORD dwHighest = 0;
    // The page collects itself too and is left out; spacers collect nothing, so their keys do not
    // count.
    for (InRepObj* p : all)
        if (p != this) dwHighest = std::max(dwHighest, p->GetKey());
    rdwKey = dwHighest;
    return dwHighest > 0;
}

AtRepFr& InRepFr::ReportFrame() const {
    auto* pReport = dynamic_cast<AtRepFr*>(GetLayoutObject());
    if (pReport == nullptr) ZEL_NOT_BUILT();
    return *pReport;
}

// The zoom belongs to the report frame; the views show it again.
void InRepFr::ZoomTo(IReportViewState* pView, int nMode, int nPercent) {
    AtRepFr& report = ReportFrame();
    report.SetZoom(nMode, nPercent);
    if (pView == nullptr) return;
    if (report.IsScreenLayout())
        pView->UpdateAllViewsRelayout();
    else
        pView->ScrollToTopAndInvalidate();
}

void InRepFr::ZoomBy(IReportViewState* pView, int nStep) {
    // A step of 20 from 190 percent stops at 200; ZoomTo itself sets no limit.
    ZoomTo(pView, ZOOM_PERCENT, std::clamp(ReportFrame().GetZoomPercent() + nStep, 20, 200));
}

using SpacerBlocks = RecycledBlocks<sizeof(InSpacer)>;

void* InSpacer::operator new(std::size_t nSize) { return SpacerBlocks::Take(nSize); }

void InSpacer::operator delete(void* pBlock, std::size_t nSize) noexcept { SpacerBlocks::Give(pBlock, nSize); }

// Uses the setters and not Init, so no border, pattern or hidden state is looked up for the row.
InSpacer::InSpacer(AtRepObj* pObject, const POINT& position, int nWidth, DWORD dwKey, InRepObj* pParent) {
    SetLayoutObject(pObject);
    SetPosition(position);
    SetSize(SIZE{nWidth, 0});
    SetKey(dwKey);
    SetParent(pParent);
}
