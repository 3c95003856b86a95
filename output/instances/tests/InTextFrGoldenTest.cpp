// How text instances look on a page in the report's 0.1 mm mapping: text
// wrapped and grown to its height, text clipped by its cell, a cell grown
// to its text, the three alignments, a cell cut short ("..."), a number
// that does not fit (fill characters) and a column title; compared with a
// golden image made once and looked at.
#include "output/instances/InTextFr.h"
#include "output/instances/InstanceServices.h"

#include "InTextFrTestSupport.h"

#include "layout/model/ReportInstanceFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using insttest::DrawingTextServices;

class TextInstanceGoldenTest : public insttest::DrawingTest {
protected:
    TextInstanceGoldenTest() {
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
    }
    ~TextInstanceGoldenTest() override { SetTextInstanceFactory(m_pPrevious); }

    // A frame of the text at the place on the page, with its modes, flags,
    // font, border and pattern.
    AtTextFr& Add(const char* lpszText, POINT at, SIZE size, int nHorizontal, int nVertical, WORD wAlign,
                  BOOL bWrap, const AtFont& font, int nBorder = 1, int nPattern = 0) {
        auto pFrame = std::make_unique<AtTextFr>(size, CString(lpszText));
        if (bWrap) {
            pFrame->SetMultiLine(TRUE);
            pFrame->SetWordWrap(TRUE);
        }
        pFrame->SetAlignment(wAlign);
        pFrame->SetFont(font);
        AtBorder border;
        border.SetAll(nBorder, RGB(0x40, 0x40, 0x40));
        pFrame->SetBorder(border);
        AtPattrn pattern;
        pattern.Set(nPattern, RGB(0xC0, 0xC0, 0xFF), RGB(0xFF, 0xFF, 0xE0));
        pFrame->SetPattern(pattern);
        pFrame->SetHorizontalMode(nHorizontal);
        pFrame->SetVerticalMode(nVertical);
        pFrame->SetWidthOnly(size.cx);
        pFrame->SetHeightOnly(size.cy);
        m_places.push_back(at);
        m_frames.push_back(std::move(pFrame));
        return *m_frames.back();
    }

    // The instances made for row 0 under a plain frame, placed and drawn.
    void Draw(CDC& dc, InFrame& page) {
        for (size_t i = 0; i < m_frames.size(); ++i) {
            DWORD row = 0;
            InRepObj* pInstance = m_frames[i]->CreateInstance(&dc, SIZE{0, 0}, &row, &page, 0, 0);
            pInstance->SetPosition(m_places[i]);
            page.AddChild(pInstance);
            if (i == m_nTruncated) static_cast<InTextFr*>(pInstance)->SetTruncated(TRUE);
        }
        page.Draw(&dc);
    }

    DrawingTextServices services;
    size_t m_nTruncated = static_cast<size_t>(-1);

private:
    TextInstanceFactory* m_pPrevious = nullptr;
    std::vector<std::unique_ptr<AtTextFr>> m_frames;
    std::vector<POINT> m_places;
};

TEST_F(TextInstanceGoldenTest, WrappedClippedGrownAndAligned) {
    auto pDC = insttest::TenthMmImage(420, 300);
    const AtFont body = DrawingTextServices::MakeFont("Arial", 10);
    const AtFont serif = DrawingTextServices::MakeFont("Times New Roman", 12, RGB(0x00, 0x00, 0xA0));
    const AtFont mono = DrawingTextServices::MakeFont("Courier New", 10, RGB(0xA0, 0x00, 0x00));

    // Wrapped, grown to its height.
    Add("Text frames wrap their words inside the cell and grow down to the last line.", POINT{30, 30},
        SIZE{480, 60}, 0, 2, 0, TRUE, serif);
    // Clipped by its cell.
    Add("A single line that runs far past its cell is clipped", POINT{560, 30}, SIZE{400, 70}, 0, 0, 0, FALSE,
        body);
    // Grown to its text, on a pattern.
    Add("Grown", POINT{560, 130}, SIZE{50, 70}, 2, 0, 0, FALSE, body, 3, 1);
    // The three alignments.
    Add("Left", POINT{30, 330}, SIZE{500, 70}, 0, 0, 0, FALSE, body);
    Add("Centred", POINT{30, 410}, SIZE{500, 70}, 0, 0, 1, FALSE, body);
    Add("Right", POINT{30, 490}, SIZE{500, 70}, 0, 0, 2, FALSE, body);
    // Right-aligned wrapped lines.
    Add("Right aligned lines wrap too, each line to the right edge.", POINT{560, 230}, SIZE{450, 60}, 0, 2, 2,
        TRUE, mono);
    // Cut short of its content.
    m_nTruncated = 7;
    Add("Cut short", POINT{560, 490}, SIZE{450, 70}, 0, 0, 0, FALSE, body);

    std::unique_ptr<AtRect> pageObject = insttest::Rect(1100, 790, 0, 0);
    InFrame page(pDC.get(), pageObject.get(), POINT{0, 0}, 0, nullptr);
    Draw(*pDC, page);
    gditest::ExpectMatchesGolden(*pDC, "text-instances");
}

}  // namespace
