// Text instances: growing to their text (the thirtieth and 2 units added
// to a grown width, one line of a fixed line height, an empty text), the
// fill characters of a number that does not fit its cell, the texts they
// show for their row (row numbers, prompt answers, the sign-on without its
// password), the stored form, the factory that text and title frames make
// them through, and the lines a recorded picture gets.
#include "output/instances/InTextFr.h"
#include "output/instances/InTextFrLines.h"
#include "output/instances/InstanceServices.h"

#include "InTextFrTestSupport.h"

#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/ReportInstanceFactory.h"

#include "AtFilePickListPrompt.h"
#include "AtPromptHolder.h"
#include "GdiObjects.h"
#include "ZelArchiveTestSupport.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using insttest::DrawingTextServices;
using insttest::FixedValueSegment;
using insttest::TextFrame;

// The instance layer installed, and a plain frame instance to hold text
// instances.
class TextInstances : public insttest::DrawingTest {
protected:
    TextInstances() {
        m_pPreviousPlain = SetPlainInstanceFactory(nullptr);
        m_pPreviousText = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
    }
    ~TextInstances() override {
        SetPlainInstanceFactory(m_pPreviousPlain);
        SetTextInstanceFactory(m_pPreviousText);
    }

    // The frame's instance for the row under the holder.
    std::unique_ptr<InTextFr> Make(AtTextFr& frame, DWORD dwRow = 0, CDC* pDC = nullptr) {
        InRepObj* p = frame.CreateInstance(pDC != nullptr ? pDC : dc.get(), SIZE{0, 0}, &dwRow, &holder, 0, 0);
        auto* pText = dynamic_cast<InTextFr*>(p);
        EXPECT_NE(pText, nullptr);
        return std::unique_ptr<InTextFr>(pText);
    }

    DrawingTextServices services;
    std::unique_ptr<CDC> dc = CDC::CreateImage(400, 200);  // one unit a pixel
    std::unique_ptr<AtRect> holderObject = insttest::Rect(400, 200, 0, 0);
    InFrame holder{dc.get(), holderObject.get(), POINT{0, 0}, 0, nullptr};

private:
    PlainInstanceFactory m_pPreviousPlain = nullptr;
    TextInstanceFactory* m_pPreviousText = nullptr;
};

int TextWidth(CDC& dc, const CFont* pFont, const char* lpszText) {
    const CFont* pOld = dc.SelectObject(pFont);
    SIZE extent{0, 0};
    dc.GetTextExtentPoint(lpszText, static_cast<int>(std::strlen(lpszText)), &extent);
    dc.SelectObject(pOld);
    return extent.cx;
}

// Arial at 12 points is 16 pixels high on the screen: a digit is 9 pixels
// wide, so ten digits are 90.
TEST_F(TextInstances, GrowToTheirText) {
    struct Case {
        const char* name;
        const char* text;
        SIZE size;
        BOOL wrap;
        int horizontalMode, verticalMode;
        int borderStyle;
        SIZE extent;  // the text rectangle; a height of -1 is one line
    };
    const Case cases[] = {
        // 90 + 90 / 30 + 2
        {"grown width", "1234567890", {100, 40}, FALSE, 2, 0, 0, {95, 34}},
        {"grown width inside a border", "1234567890", {100, 40}, FALSE, 2, 0, 3, {95, -2}},
        {"shrunk width", "12", {100, 40}, FALSE, 2, 0, 0, {18 + 0 + 2, 34}},
        {"an empty text grown in height", "", {100, 40}, TRUE, 0, 2, 0, {94, 0}},
        // 27-pixel words in 54 pixels: one a line, plus a pixel each way
        {"wrapped and grown in height", "123 456 789", {60, 40}, TRUE, 0, 2, 0, {54, -3}},
        {"one line of a fixed line height", "1234567890", {100, 90}, FALSE, 0, 2, 0, {94, -1}},
        {"kept", "1234567890", {100, 40}, FALSE, 0, 0, 0, {94, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.border.SetAll(c.borderStyle, 0);
        auto frame = TextFrame(c.size, c.text, c.wrap, services.font);
        frame->SetHorizontalMode(c.horizontalMode);
        frame->SetVerticalMode(c.verticalMode);
        frame->SetWidthOnly(c.size.cx);
        frame->SetHeightOnly(c.size.cy);
        auto pInstance = Make(*frame);
        const RECT& insets = pInstance->GetInsets();
        const int lineHeight = frame->GetLineHeight();
        ASSERT_GT(lineHeight, 0);
        SIZE extent = c.extent;
        if (extent.cy == -1) extent.cy = lineHeight;
        if (extent.cy == -3) extent.cy = 3 * lineHeight + 1;
        if (extent.cy == -2) extent.cy = c.size.cy - insets.top - insets.bottom - 6;
        EXPECT_EQ(pInstance->GetTextExtent().cx, extent.cx);
        EXPECT_EQ(pInstance->GetTextExtent().cy, extent.cy);
        EXPECT_EQ(pInstance->GetTextOffset().cx, insets.left + 3);
        EXPECT_EQ(pInstance->GetWidth(), extent.cx + 6 + insets.left + insets.right);
        EXPECT_EQ(pInstance->GetHeight(), extent.cy + 6 + insets.top + insets.bottom);
        if (c.borderStyle != 0) {
            EXPECT_GT(insets.left, 0);
        }
    }
    services.border.SetAll(0, 0);

    // Without a DC nothing is measured: the size stays, the text rectangle
    // is the client rectangle less the margins.
    auto frame = TextFrame(SIZE{100, 40}, "1234567890", FALSE, services.font);
    frame->SetHorizontalMode(2);
    frame->SetWidthOnly(100);
    frame->SetHeightOnly(40);
    DWORD row = 0;
    std::unique_ptr<InRepObj> pBare(frame->CreateInstance(nullptr, SIZE{0, 0}, &row, nullptr, 0, 0));
    auto& bare = static_cast<InTextFr&>(*pBare);
    EXPECT_EQ(bare.GetWidth(), 100);
    EXPECT_EQ(bare.GetTextExtent().cx, 94);
    EXPECT_EQ(bare.GetTextRect().left, 3);
}

// Arial at 10 points: digits 7 pixels wide, a minus and a point 4. The text
// rectangle is 100 units wide, so a text may be 105 wide.
TEST_F(TextInstances, ANumberThatDoesNotFitIsFilled) {
    AtQCol number(8, "AMOUNT", 8);
    AtQCol name(1, "NAME", 20);
    ASSERT_EQ(ReportQColMediator(&number).GetDataType(), 2);
    const AtFont small = DrawingTextServices::MakeFont("Arial", 10);
    struct Case {
        const char* name;
        const char* text;
        AtQCol* column;
        int horizontalMode;
        bool twoSegments;
        int width;
        bool overflows;
    };
    const Case cases[] = {
        {"105 units", "123456789012345", &number, 0, false, 105, false},
        {"106 units", "-1234567890123.4", &number, 0, false, 106, true},
        {"a text value", "abcdefghijklmnopqrs", &name, 0, false, 0, false},
        {"a frame that grows", "-1234567890123.4", &number, 2, false, 106, false},
        {"two segments", "-1234567890123.4", &number, 0, true, 106, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtTextFr frame;
        frame.SetSize(SIZE{106, 30});
        frame.SetFont(small);
        frame.AddSegment(new FixedValueSegment(ReportQColMediator(c.column), c.text));
        if (c.twoSegments) frame.AddSegment(new AtTextTxt(""));
        frame.SetHorizontalMode(c.horizontalMode);
        frame.SetWidthOnly(106);
        auto pInstance = Make(frame);
        const CFont* pFont = pInstance->GetRowFont(dc.get());
        ASSERT_NE(pFont, nullptr);
        if (c.width != 0) {
            EXPECT_EQ(TextWidth(*dc, pFont, c.text), c.width);
        } else {
            EXPECT_GT(TextWidth(*dc, pFont, c.text), 106);
        }
        if (c.horizontalMode == 0) {
            EXPECT_EQ(pInstance->GetTextExtent().cx, 100);
        }
        const CFont* pOld = dc->SelectObject(pFont);
        EXPECT_EQ(pInstance->GetDisplayText(*dc), CString(c.text));
        dc->SelectObject(pOld);
        EXPECT_EQ(pInstance->IsOverflowing() != FALSE, c.overflows);
        EXPECT_TRUE(pInstance->IsTextFixed());
    }

    // The verdict is the row font's whatever font the caller's DC holds.
    {
        AtTextFr fits;
        fits.SetSize(SIZE{106, 30});
        fits.SetFont(small);
        fits.AddSegment(new FixedValueSegment(ReportQColMediator(&number), "123456789012345"));
        auto pFits = Make(fits);
        const CFont large(gditest::Font("Arial", -40));
        const CFont* pOld = dc->SelectObject(&large);
        EXPECT_EQ(pFits->GetDisplayText(*dc), CString("123456789012345"));
        EXPECT_FALSE(pFits->IsOverflowing());
        dc->SelectObject(pOld);
    }

    // Drawn as one fill character for every character of the text.
    AtTextFr frame;
    frame.SetSize(SIZE{106, 30});
    frame.SetFont(small);
    frame.AddSegment(new FixedValueSegment(ReportQColMediator(&number), "-1234567890123.4"));
    auto pInstance = Make(frame);
    auto drawn = CDC::CreateImage(120, 40);
    pInstance->Draw(drawn.get());
    auto expected = CDC::CreateImage(120, 40);
    expected->SetBkMode(TRANSPARENT);
    const CFont* pOld = expected->SelectObject(pInstance->GetRowFont(expected.get()));
    const std::string fill(16, InTextFr::GetOverflowChar()[0]);
    EXPECT_EQ(InTextFr::GetOverflowChar(), CString(ZelGetString(IDS_NUMBER_FILL_TEXT)).Left(1));
    RECT rect = pInstance->GetTextRect();
    expected->DrawText(fill, &rect, DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
    expected->SelectObject(pOld);
    const gditest::PixelDifference diff = gditest::ComparePixels(drawn->GetSurface(), expected->GetSurface(), 0);
    EXPECT_EQ(diff.differing, 0);
    auto blank = CDC::CreateImage(120, 40);
    EXPECT_GT(gditest::ComparePixels(drawn->GetSurface(), blank->GetSurface(), 0).differing, 0);
}

// A pick list whose values and their pairing the test sets.
class TestPickList : public AtFilePickListPrompt {
public:
    using AtPickListPrompt::SetUseValuesApart;
};

TEST_F(TextInstances, ShowTheirRowsValues) {
    // The row number of row 41.
    AtTextFr rowNumber(SIZE{100, 30}, IDS_SYS_ROW_NUMBER);
    EXPECT_EQ(Make(rowNumber, 41)->GetText(), CString("42"));
    EXPECT_EQ(Make(rowNumber, 0)->GetText(), CString("1"));

    // A prompt's answer of several values.
    auto* pPick = new TestPickList;
    pPick->SetName("Region");
    AtPromptHolder prompt(pPick);
    CStringArray values;
    for (const char* p : {"North East", "Mid West", "Pacific"}) values.Add(p);
    pPick->SetPickValues(values, values);
    pPick->SetUseValuesApart(FALSE);
    pPick->SetMultiSelect(TRUE);
    CStringArray selected;
    selected.Add("Pacific");
    selected.Add("North East");
    pPick->SetSelectedValues(selected);
    CUIntArray indexes;
    indexes.Add(2);
    indexes.Add(0);
    pPick->SetSelectedIndexes(indexes);
    AtTextFr answer(prompt);
    EXPECT_EQ(Make(answer)->GetText(), CString("Region: Pacific, North East"));

    // The sign-on's user, never its password: not drawn, not stored.
    AtTextFr signOn(SIZE{200, 30}, IDS_SYS_DATABASE_USER);
    auto pSignOn = Make(signOn);
    auto image = CDC::CreateImage(200, 40);
    pSignOn->Draw(image.get());
    EXPECT_EQ(pSignOn->GetText(), CString("User: scott"));
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&signOn);
        ar.WriteObject(pSignOn.get());
    });
    const std::string stored(bytes.begin(), bytes.end());
    EXPECT_NE(stored.find("scott"), std::string::npos);
    EXPECT_EQ(stored.find("tiger"), std::string::npos);

    // Another row: the text is built again.
    auto pRow = Make(rowNumber, 4);
    EXPECT_EQ(pRow->GetDisplayText(*dc), CString("5"));
    pRow->ResetText(9);
    EXPECT_EQ(pRow->GetText(), CString("10"));
    CString copied = "untouched";
    EXPECT_TRUE(pRow->CopyText(copied));
    EXPECT_EQ(copied, CString("10"));
}

TEST_F(TextInstances, RoundTripAfterTheirLayout) {
    AtTitleFr title;
    title.SetSize(SIZE{150, 40});
    title.AddSegment(new AtTextTxt("Region"));
    auto pInstance = Make(title);
    ASSERT_NE(dynamic_cast<InTitleFr*>(pInstance.get()), nullptr);
    pInstance->SetPosition(POINT{70000, 5});
    EXPECT_EQ(pInstance->GetDisplayText(*dc), CString("Region"));

    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&title);
        ar.WriteObject(pInstance.get());
    });
    AtTitleFr* pLayout = nullptr;
    InTextFr* pRead = nullptr;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) {
        pLayout = ReadTypedObject<AtTitleFr>(ar);
        pRead = ReadTypedObject<InTextFr>(ar);
    });
    std::unique_ptr<AtTitleFr> layout(pLayout);
    std::unique_ptr<InTextFr> read(pRead);
    ASSERT_NE(dynamic_cast<InTitleFr*>(read.get()), nullptr);
    EXPECT_EQ(read->GetLayoutObject(), layout.get());
    EXPECT_EQ(read->GetPosition().x, 70000);
    EXPECT_EQ(read->GetText(), CString("Region"));
    EXPECT_TRUE(read->IsTextFixed());
    EXPECT_EQ(read->GetTextExtent().cx, pInstance->GetTextExtent().cx);
    EXPECT_EQ(read->GetTextOffset().cy, pInstance->GetTextOffset().cy);
    EXPECT_FALSE(read->IsOverflowing());

    // A stream cut anywhere in the instance is refused.
    const size_t layoutSize = zeltest::StoreObject(&title).size();
    for (size_t cut = layoutSize; cut < bytes.size(); cut += 3) {
        const zeltest::Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        AtTitleFr* pPartLayout = nullptr;
        InTextFr* pPart = nullptr;
        EXPECT_THROW(zeltest::LoadBytes(part,
                                        [&](MFCArchive& ar) {
                                            pPartLayout = ReadTypedObject<AtTitleFr>(ar);
                                            pPart = ReadTypedObject<InTextFr>(ar);
                                        }),
                     CArchiveException)
            << cut;
        EXPECT_EQ(pPart, nullptr);
        delete pPartLayout;
    }
}

// A list column whose title the test sets.
class TitleEntry : public AtTitledEntry {
public:
    CString GetTitleText() const override { return title; }
    void SetTitleText(const CString& text, BOOL bUserSet) override {
        title = text;
        bTitleUserSet = bUserSet;
        ++nSets;
    }
    AtRepObj* GetEntryObject() const override { return nullptr; }
    CString title;
    BOOL bTitleUserSet = TRUE;
    int nSets = 0;
};

TEST_F(TextInstances, FramesMakeThemThroughTheInstalledFactory) {
    AtTextFr frame(SIZE{100, 30}, CString("x"));
    SetTextInstanceFactory(nullptr);
    DWORD row = 0;
    EXPECT_ANY_THROW(frame.CreateInstance(dc.get(), SIZE{0, 0}, &row, nullptr, 0, 0));
    InstallInstanceServices();

    // An empty title is as high as a title showing "A"; its entry is left
    // as it was.
    TitleEntry entry;
    AtTitleFr title(&entry);
    title.SetWidthOnly(150);
    title.SetHeightOnly(10);
    entry.title = "A";
    const int letterHeight = Make(title)->GetHeight();
    entry.title.Empty();
    entry.nSets = 0;
    auto pEmpty = Make(title);
    EXPECT_EQ(pEmpty->GetHeight(), letterHeight);
    EXPECT_GT(letterHeight, 6);
    EXPECT_EQ(entry.nSets, 0);
    EXPECT_TRUE(entry.bTitleUserSet);
    EXPECT_TRUE(pEmpty->GetText().IsEmpty());

    // The extent of a passing instance, and the height of one line of a
    // text as the frame measures it (one line and the margins).
    auto line = TextFrame(SIZE{100, 10}, "1234567890", FALSE, services.font);
    SIZE extent{0, 0};
    line->GetExtent(dc.get(), 0, TRUE, FALSE, extent);
    EXPECT_EQ(extent.cx, 101);
    EXPECT_EQ(extent.cy, 10);
    EXPECT_EQ(services.TextFrameServices::MeasureTextHeight(dc.get(), *line, "Text"),
              line->GetLineHeight() + 6);
}

// ---- the lines of a recorded picture ----

std::vector<std::string> LinesOf(CDC& dc, const std::string& text, const RECT& rect, DWORD dwFlags = 0) {
    std::vector<std::string> out;
    for (const BrokenTextLine& line : BreakTextLines(dc, text, rect, dwFlags))
        out.push_back(text.substr(line.start, line.length));
    return out;
}

using Lines = std::vector<std::string>;

TEST_F(TextInstances, RecordedPicturesBreakTheirOwnLines) {
    auto recording = CDC::CreateRecording(400, 400);
    EXPECT_EQ(recording->GetDeviceCaps(TECHNOLOGY), DT_METAFILE);
    CFont font(gditest::Font("Arial", -16));  // digits 9 pixels wide, a space 4
    recording->SelectObject(&font);
    const RECT rect{10, 10, 10 + 100, 400};
    struct Case {
        const char* name;
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"words that fit", "123 456", {"123 456"}},
        {"a blank line is skipped", "123\r\n\r\n456", {"123", "456"}},
        {"a line feed ends a line", "123\n456", {"123", "456"}},
        {"spaces at a line start are skipped", "1234567890 12345", {"1234567890", "12345"}},
        {"a word wider than the line is cut", "123456789012 5", {"12345678901", "5"}},
        {"the last of two words wraps", "12345678 12345", {"12345678", "12345"}},
        {"the last of three words wraps", "123 456 7890123", {"123 456", "7890123"}},
        {"tabs", "12\t34", {"12\t34"}},
        {"an empty text", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf(*recording, c.text, rect), c.lines);
    }
    // A character of several bytes is never cut.
    const std::string accented = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    const Lines cut = LinesOf(*recording, accented, RECT{0, 0, 40, 400});
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].size() % 2, 0u);
    EXPECT_LT(cut[0].size(), accented.size());

    // Lines stop at the rectangle's bottom; each line starts where its
    // alignment puts it.
    const auto lines = BreakTextLines(*recording, "1 2 3 4 5 6 7", RECT{0, 0, 12, 45}, DT_RIGHT);
    TEXTMETRIC metrics{};
    recording->GetTextMetrics(&metrics);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].y - lines[0].y, metrics.tmHeight);
    EXPECT_EQ(lines[0].x, 12 - 9);
    recording->SelectObject(static_cast<const CFont*>(nullptr));
}

// On paper right-aligned text is drawn without DrawText's own clip, inside
// a clip widened to the right; the DC's clip is as it was afterwards.
TEST_F(TextInstances, OnPaperRightAlignedTextLeavesTheClipAsItWas) {
    insttest::PrinterImage paper(200, 60);
    CFont font(gditest::Font("Arial", -16));
    paper.DC().SelectObject(&font);
    paper.DC().SetBkMode(TRANSPARENT);
    DrawTextInRect(paper.DC(), "IIII", RECT{20, 10, 100, 40}, DT_RIGHT | DT_SINGLELINE);
    paper.DC().SelectObject(static_cast<const CFont*>(nullptr));
    int nInk = 0;
    int nLeftOfText = 0;
    for (int y = 10; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (gditest::PixelAt(paper.DC(), x, y) == 0xFFFFFFu) continue;
            ++nInk;
            if (x < 60) ++nLeftOfText;
        }
    }
    EXPECT_GT(nInk, 0);
    EXPECT_EQ(nLeftOfText, 0);  // at the right edge
    CBrush black(RGB(0, 0, 0));
    paper.DC().FillRect(RECT{150, 45, 160, 55}, black);
    EXPECT_EQ(gditest::PixelAt(paper.DC(), 155, 50), 0u);
}

// A recorded picture played back looks as the same text drawn by the
// screen's DrawText: the same breaks at the same places.
TEST_F(TextInstances, RecordedLinesBreakAsTheScreenDoes) {
    // The last paragraph is two words that do not fit one line together.
    const std::string text =
        "The quick brown fox jumps over the lazy dog\r\nand runs far away into the woods\r\nAbcdefghijklm Nopqrstuvwxyz";
    CFont font(gditest::Font("Arial", -16));
    const RECT rect{10, 10, 190, 290};
    for (DWORD dwFlags : {DWORD{DT_WORDBREAK}, DWORD{DT_WORDBREAK | DT_RIGHT}}) {
        SCOPED_TRACE(dwFlags);
        auto screen = CDC::CreateImage(200, 300);
        screen->SetBkMode(TRANSPARENT);
        screen->SelectObject(&font);
        DrawTextInRect(*screen, text, rect, dwFlags);
        screen->SelectObject(static_cast<const CFont*>(nullptr));

        auto recording = CDC::CreateRecording(200, 300);
        recording->SetBkMode(TRANSPARENT);
        recording->SelectObject(&font);
        DrawTextInRect(*recording, text, rect, dwFlags);
        EXPECT_EQ(BreakTextLines(*recording, text, rect, dwFlags).size(), 6u);
        recording->SelectObject(static_cast<const CFont*>(nullptr));
        const GdiMetafile picture = recording->CloseRecording();
        auto played = CDC::CreateImage(200, 300);
        played->PlayMetaFile(picture, RECT{0, 0, 200, 300});

        const gditest::PixelDifference diff =
            gditest::ComparePixels(played->GetSurface(), screen->GetSurface(), gditest::kPixelTolerance);
        EXPECT_TRUE(diff.sameSize);
        EXPECT_LE(diff.differing, gditest::kDifferingPixels) << "largest " << diff.largest;
        std::printf("[recorded lines] differing pixels %d, largest channel difference %d\n", diff.differing,
                    diff.largest);
    }
}

}  // namespace
