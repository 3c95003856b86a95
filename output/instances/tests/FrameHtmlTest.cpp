// The HTML of frame and list instances through a recording writer: the
// rows of a frame (aligned rows in percent cells, form rows at the
// children's x, only the last of children at one x, spacer rows, the
// border's wrap, children aligned to a list column left out), the list's
// grid table (frame= and rules= from the four grid flags), the header band
// across the fitting columns, the title row, data rows, and group bands
// whose children sit in the cells of their columns.
#include "output/instances/InFixedFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"

#include "InstanceHtmlTestSupport.h"
#include "InstanceTestSupport.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRect.h"
#include "layout/props/AtAlign.h"
#include "layout/props/CLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using insttest::RecordingWriter;

// A child that writes its name as its table and "(name)" as its cell.
class NamedInstance : public InRepObj {
public:
    NamedInstance(AtRepObj* pObject, const POINT& at, std::string name)
        : InRepObj(nullptr, pObject, at, 0, nullptr), m_name(std::move(name)) {}
    void WriteHtml(IHtmlOutput& writer) override { writer.GetStream() << '{' << m_name << '}'; }
    void WriteHtmlCell(IHtmlOutput& writer) override { writer.GetStream() << '(' << m_name << ')'; }

private:
    std::string m_name;
};

class FrameHtml : public ::testing::Test {
protected:
    // A child object of the size with an alignment (code, reference,
    // object aligned to).
    AtRect* Object(int cx, int cy, int nCode = 0, int nReference = ALIGN_REF_NONE, ZelObject* pTo = nullptr) {
        m_objects.push_back(insttest::Rect(cx, cy, 0, 0));
        AtAlign align;
        align.Set(nCode, nReference, pTo, 0, 0);
        m_objects.back()->SetAlign(align);
        return m_objects.back().get();
    }
    NamedInstance* Child(InFrame& frame, const char* pName, POINT at, int nCode = 0, int nReference = ALIGN_REF_NONE,
                         ZelObject* pTo = nullptr) {
        auto* p = new NamedInstance(Object(240, 48, nCode, nReference, pTo), at, pName);
        frame.AddChild(p);
        return p;
    }
    std::unique_ptr<InFixedFr> Frame(int nLineStyle = 0) {
        m_objects.push_back(insttest::Rect(2400, 480, nLineStyle, 0));
        return std::make_unique<InFixedFr>(nullptr, m_objects.back().get(), POINT{0, 0}, 0, nullptr);
    }
    static std::string Html(InRepObj& instance) {
        RecordingWriter writer;
        instance.WriteHtml(writer);
        return writer.out.str();
    }
    std::vector<std::unique_ptr<AtRect>> m_objects;
};

TEST_F(FrameHtml, AlignedRowsKeepTheCentreInTheMiddle) {
    struct Case {
        std::vector<int> codes;  // of the children left to right
        const char* row;         // the inside of the row's <tr>
    };
    const Case cases[] = {
        {{ALIGN_HORZ_CENTRE}, "<td width=\"100%\" align=center>{0}</td>"},
        {{ALIGN_HORZ_LEFT, ALIGN_HORZ_RIGHT},
         "<td width=\"100%\"><table width=\"100%\"><tr valign=\"top\"><td width=\"50%\">{0}</td>"
         "<td width=\"50%\" align=right>{1}</td></tr></table></td>"},
        {{ALIGN_HORZ_CENTRE, ALIGN_HORZ_RIGHT},
         "<td width=\"100%\"><table width=\"100%\"><tr valign=\"top\"><td width=\"34%\">&nbsp;</td>"
         "<td width=\"33%\" align=center>{0}</td><td width=\"33%\" align=right>{1}</td></tr></table></td>"},
        {{ALIGN_HORZ_LEFT, ALIGN_HORZ_CENTRE},
         "<td width=\"100%\"><table width=\"100%\"><tr valign=\"top\"><td width=\"34%\">{0}</td>"
         "<td width=\"33%\" align=center>{1}</td><td width=\"33%\">&nbsp;</td></tr></table></td>"},
        {{ALIGN_HORZ_LEFT, ALIGN_HORZ_CENTRE, ALIGN_HORZ_RIGHT},
         "<td width=\"100%\"><table width=\"100%\"><tr valign=\"top\"><td width=\"34%\">{0}</td>"
         "<td width=\"33%\" align=center>{1}</td><td width=\"33%\" align=right>{2}</td></tr></table></td>"},
    };
    for (const Case& c : cases) {
        auto pFrame = Frame();
        for (size_t i = 0; i < c.codes.size(); ++i)
            Child(*pFrame, std::to_string(i).c_str(), POINT{static_cast<int>(i) * 600 + 24, 0}, c.codes[i],
                  ALIGN_REF_FRAME);
        const std::string html = Html(*pFrame);
        EXPECT_NE(html.find(std::string("<tr>") + c.row + "</tr>\n"), std::string::npos) << html;
    }
}

TEST_F(FrameHtml, OtherRowsPlaceTheirChildrenAtTheirX) {
    // Two children at x 0 (both left: no aligned row), one at 200 pixels:
    // the second of the two and the third are written.
    auto pFrame = Frame();
    Child(*pFrame, "a", POINT{0, 0});
    Child(*pFrame, "b", POINT{0, 0});
    Child(*pFrame, "c", POINT{480, 0});
    EXPECT_NE(Html(*pFrame).find("<tr><td><table width=\"100%\"><tr valign=\"top\"><td width=200>{b}</td>"
                                 "<td>{c}</td></tr></table></td></tr>\n"),
              std::string::npos);
    // A first child away from the left edge gets an empty spacer cell; a
    // child aligned to a list column is not part of the frame's rows.
    auto pSecond = Frame();
    Child(*pSecond, "x", POINT{240, 0});
    Child(*pSecond, "y", POINT{720, 0}, ALIGN_HORZ_LEFT, ALIGN_REF_FRAME);
    Child(*pSecond, "z", POINT{0, 0}, ALIGN_HORZ_LEFT, ALIGN_REF_OBJECT, m_objects.front().get());
    const std::string html = Html(*pSecond);
    EXPECT_NE(html.find("<td width=100></td><td width=200>{x}</td><td>{y}</td>"), std::string::npos) << html;
    EXPECT_EQ(html.find("{z}"), std::string::npos);
}

TEST_F(FrameHtml, RowsAreSeparatedBySpacerRowsAndWrappedInsideABorder) {
    // Rows at 0 (20 pixels high, with a taller child below its top in the
    // same row) and at 240 (100 pixels): an 80-pixel spacer between them
    // (from the taller child's end), the rest of the frame's 200 pixels
    // after them. A border wraps the rows in a table of their own.
    auto pFrame = Frame(1);
    Child(*pFrame, "a", POINT{0, 0});
    auto* pTall = Child(*pFrame, "t", POINT{1200, 0});
    pTall->SetSize(SIZE{240, 96});
    Child(*pFrame, "b", POINT{0, 240});
    const std::string html = Html(*pFrame);
    EXPECT_EQ(html.substr(0, html.find('\n') + 1),
              "[beg]<table cellspacing=0 cellpadding=0 border=1 bordercolor=\"#000000\" width=1000>\n");
    const size_t first = html.find("{a}");
    const size_t spacer = html.find("<tr><td height=60>&nbsp;</td></tr>\n");
    const size_t second = html.find("{b}");
    const size_t rest = html.find("<tr><td height=80>&nbsp;</td></tr>\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, spacer);
    EXPECT_LT(spacer, second);
    EXPECT_LT(second, rest);
    EXPECT_NE(html.find(">\n<tr><td><table cellspacing=0 cellpadding=0 border=0 width=\"100%\"><tr>"),
              std::string::npos);
    EXPECT_NE(html.find("</table></td></tr></table>\n[end]"), std::string::npos);
    // A frame without children is one spacer row of its height; a frame of
    // no height writes nothing; the cell form wraps the table in <td>.
    auto pEmpty = Frame();
    EXPECT_EQ(Html(*pEmpty), "[beg]<table cellspacing=0 cellpadding=0 border=0 width=1000>\n"
                             "<tr><td height=200>&nbsp;</td></tr>\n</table>\n[end]");
    RecordingWriter cell;
    pEmpty->WriteHtmlCell(cell);
    EXPECT_EQ(cell.out.str().substr(0, 10), "<td>\n[beg]");
    pEmpty->SetSize(SIZE{2400, 0});
    EXPECT_EQ(Html(*pEmpty), "");
}

// ---- lists ----

class ListHtml : public FrameHtml {
protected:
    ListHtml() {
        m_pA = m_list.AddColumn(new AtRect, nullptr);
        m_pB = m_list.AddColumn(new AtRect, nullptr);
        m_pA->GetBody()->SetSize(SIZE{480, 48});
        m_pB->GetBody()->SetSize(SIZE{480, 48});
        m_pDC = CDC::CreateScreenInformation();
    }
    std::unique_ptr<InListFr> Instance() {
        return std::make_unique<InListFr>(m_pDC.get(), &m_list, POINT{0, 0}, 0, nullptr);
    }
    std::unique_ptr<CDC> m_pDC;
    AtListFr m_list{SIZE{1200, 800}};
    AtDetail* m_pA = nullptr;
    AtDetail* m_pB = nullptr;
    AtFormFr m_bandFrame{SIZE{1200, 48}};
};

TEST_F(ListHtml, TheGridFlagsGiveTheFrameAndRulesOfTheInnerTable) {
    struct Case {
        BOOL bFrame, bGroup, bColumn, bRow;
        const char* attributes;
    };
    const char* line = " border=1 bordercolor=\"#000000\"";
    const Case cases[] = {
        {FALSE, FALSE, FALSE, FALSE, ""},
        {TRUE, FALSE, FALSE, FALSE, " rules=none"},
        {FALSE, FALSE, TRUE, FALSE, " frame=void rules=cols"},
        {TRUE, FALSE, TRUE, FALSE, " rules=cols"},
        {TRUE, TRUE, TRUE, FALSE, ""},
        {FALSE, FALSE, FALSE, TRUE, " frame=void rules=rows"},
        {TRUE, TRUE, TRUE, TRUE, ""},
        {FALSE, TRUE, FALSE, FALSE, " frame=void rules=none"},
    };
    CLine grid;
    grid.SetStyleAndColour(1, 0);
    m_list.CopyGridLine(grid);
    for (const Case& c : cases) {
        m_list.SetGridFlags(c.bFrame, c.bGroup, c.bColumn, c.bRow);
        auto pList = Instance();
        const bool bAny = c.bFrame || c.bGroup || c.bColumn || c.bRow;
        const std::string inner =
            std::string("<tr><td><table cellspacing=0 cellpadding=0") + (bAny ? line : "") + c.attributes + ">\n";
        const std::string html = Html(*pList);
        EXPECT_NE(html.find(inner), std::string::npos) << inner << " in " << html;
        EXPECT_NE(html.find("</table></td></tr>\n</table>\n[end]"), std::string::npos);
    }
}

TEST_F(ListHtml, HeaderTitlesAndRowsAreRowsOfTheTable) {
    m_list.SetGridFlags(FALSE, FALSE, FALSE, FALSE);
    auto pList = Instance();
    auto* pHeader = new InFixedFr(nullptr, &m_bandFrame, POINT{0, 0}, 0, pList.get());
    pList->SetHeaderBand(pHeader);
    auto* pTitles = new InColumnTitles(nullptr, Object(1200, 48), POINT{0, 0}, 0, pList.get());
    pTitles->AddChild(new NamedInstance(Object(480, 48), POINT{0, 0}, "A"));
    pTitles->AddChild(new NamedInstance(Object(480, 48), POINT{480, 0}, "B"));
    pList->SetTitleBand(pTitles);
    auto* pRow = new RowInst(3, 0, 0);
    pRow->AddCell(new NamedInstance(Object(480, 48), POINT{0, 0}, "a3"));
    pRow->AddCell(new InSpacer(m_pB->GetBody(), POINT{480, 0}, 480, 3, pList.get()));
    pList->AddBand(pRow);
    const std::string html = Html(*pList);
    const size_t header = html.find("<tr><td colspan=2>\n[beg]");
    const size_t titles = html.find("<tr>\n(A)(B)</tr>\n");
    const size_t row = html.find("<tr valign=\"top\">\n(a3)<td width=200>&nbsp;</td>\n</tr>\n");
    ASSERT_NE(header, std::string::npos) << html;
    EXPECT_LT(header, titles);
    EXPECT_LT(titles, row);
    // A list too narrow for the second column spans the first; with no
    // column at all the header takes the whole width.
    m_list.SetSize(SIZE{600, 800});
    pList->SetSize(SIZE{600, 800});
    EXPECT_NE(Html(*pList).find("<tr><td colspan=1>\n"), std::string::npos);
    AtListFr bare{SIZE{1200, 800}};
    InListFr bareList(m_pDC.get(), &bare, POINT{0, 0}, 0, nullptr);
    bareList.SetHeaderBand(new InFixedFr(nullptr, &m_bandFrame, POINT{0, 0}, 0, &bareList));
    EXPECT_NE(Html(bareList).find("<tr><td width=\"100%\">\n"), std::string::npos);
}

TEST_F(ListHtml, GroupBandChildrenSitInTheCellsOfTheirColumns) {
    auto pList = Instance();
    auto* pBand = new InFixedFr(nullptr, &m_bandFrame, POINT{0, 0}, 0, pList.get());
    // Two children anchored to column B (the leftmost first, the other in
    // a second row), one right-aligned on column A, one not anchored.
    Child(*pBand, "b2", POINT{700, 0}, ALIGN_HORZ_LEFT, ALIGN_REF_OBJECT, m_pB->GetBody());
    Child(*pBand, "b1", POINT{500, 0}, ALIGN_HORZ_CENTRE, ALIGN_REF_OBJECT, m_pB->GetBody());
    Child(*pBand, "a", POINT{0, 0}, ALIGN_HORZ_RIGHT, ALIGN_REF_OBJECT, m_pA->GetBody());
    Child(*pBand, "free", POINT{0, 0});
    pList->AddBand(new HFInst(pBand, 0, 1, 1, 0));
    RecordingWriter writer;
    pList->WriteHtml(writer);
    const std::string html = writer.out.str();
    EXPECT_NE(html.find("<tr valign=\"top\">\n<td align=right>\n{a}</td>\n<td align=center>\n{b1}</td>\n</tr>\n"
                        "<tr valign=\"top\">\n<td colspan=1>&nbsp;</td>\n<td>\n{b2}</td>\n</tr>\n"
                        "<tr><td colspan=2>\n[beg]"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("{free}"), std::string::npos);
    const std::vector<std::string> comments{
        "List Frame Header/Footer Aligned Objects", "List Frame Header/Footer Aligned Objects",
        "List Frame Header/Footer Non-Aligned Objects"};
    std::vector<std::string> bandComments;
    for (const std::string& c : writer.comments)
        if (c.rfind("List Frame", 0) == 0) bandComments.push_back(c);
    EXPECT_EQ(bandComments, comments);
}

TEST_F(ListHtml, ABandWhoseColumnsDoNotFitWritesOneEmptyRowAndStops) {
    m_list.SetSize(SIZE{600, 800});
    auto pList = Instance();
    auto* pBand = new InFixedFr(nullptr, &m_bandFrame, POINT{0, 0}, 0, pList.get());
    Child(*pBand, "b", POINT{500, 0}, ALIGN_HORZ_LEFT, ALIGN_REF_OBJECT, m_pB->GetBody());
    pList->AddBand(new HFInst(pBand, 0, 0, 1, 0));
    pList->AddBand(new HFInst(nullptr, 48, 0, 1, 0));  // a placeholder writes nothing
    const std::string html = Html(*pList);
    EXPECT_NE(html.find("<tr valign=\"top\">\n<td colspan=1>&nbsp;</td>\n</tr>\n</table>"), std::string::npos)
        << html;
    EXPECT_EQ(html.find("{b}"), std::string::npos);
}

}  // namespace
