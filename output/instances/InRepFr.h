// InRepFr: one formatted page (or across-panel of a page): the root of every
// instance tree. It knows its page-down and panel-across numbers (both from
// 0) and whether the report showed the screen layout when it was made.
//
// Page text: the page-down number plus 1, then for a panel n above 0 a
// letter for n mod 26 ('a' for 0) with the letters of n / 26 in front while
// n is above 26: panels 1, 25, 26, 27 of page 1 are "1b", "1z", "1a",
// "1bb". Page-number texts, the HTML publisher and the page list show it.
//
// Stored form: the form instance's form, then the two page numbers (2
// bytes each) and the screen-layout flag (16 bits).
//
// InSpacer: the zero-height placeholder a list row holds for a column whose
// value it does not show. It has no border, pattern or insets and can be
// neither found nor selected.
//
// User-interface thread only.
#pragma once

#include "output/instances/InFormFr.h"

#include <cstddef>

class AtRepFr;

class InRepFr : public InFormFr {
    DECLARE_SERIAL(InRepFr)
public:
    InRepFr() = default;
    // A page of the report frame (no parent); the screen-layout flag from
    // the report.
    InRepFr(CDC* pDC, AtFormFr* pReportFrame, const POINT& position, DWORD dwKey);

    void Serialize(MFCArchive& ar) override;

    void SetPageNumbers(WORD wPageDown, WORD wPanelAcross) {
        m_wPageDown = wPageDown;
        m_wPanelAcross = wPanelAcross;
    }
    void GetPageNumbers(WORD& rwPageDown, WORD& rwPanelAcross) const {
        rwPageDown = m_wPageDown;
        rwPanelAcross = m_wPanelAcross;
    }
    BOOL IsScreenLayoutPage() const { return m_bScreenLayout; }
    void GetPageText(CString& text) const { FormatPageNumber(text, m_wPageDown, m_wPanelAcross); }
    static void FormatPageNumber(CString& text, WORD wPageDown, WORD wPanelAcross);
    // The highest key among all instances of the page; whether one is
    // above 0.
    BOOL GetHighestKey(DWORD& rdwKey);
    // The report frame's zoom (percent limited to 20..200 when stepping).
    void ZoomTo(IReportViewState* pView, int nMode, int nPercent);
    void ZoomBy(IReportViewState* pView, int nStep);

private:
    // The report frame the page belongs to.
    AtRepFr& ReportFrame() const;

    WORD m_wPageDown = 0;
    WORD m_wPanelAcross = 0;
    BOOL m_bScreenLayout = FALSE;
};

class InSpacer : public InRepObj {
    DECLARE_SERIAL(InSpacer)
public:
    InSpacer() = default;
    InSpacer(AtRepObj* pObject, const POINT& position, int nWidth, DWORD dwKey, InRepObj* pParent);

    // A spreadsheet's value cells are spacers, made and freed by the
    // thousand on every page: their memory is recycled (RecycledBlocks.h).
    static void* operator new(std::size_t nSize);
    static void operator delete(void* pBlock, std::size_t nSize) noexcept;

    InRepObj* FindInstance(const AtRepObj*, DWORD) override { return nullptr; }
    void CollectInstancesOf(const AtRepObj*, std::vector<InRepObj*>&) override {}
    InRepObj* HitTest(const POINT&) override { return nullptr; }
    void CollectInstances(std::vector<InRepObj*>&) override {}
    BOOL OnLButtonDown(IInstanceSelection&, const POINT&) override { return FALSE; }
    BOOL OnSelect(IInstanceSelection&, const RECT&) override { return FALSE; }
};
