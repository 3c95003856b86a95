// The HTML of instances through a recording writer: a plain instance's
// table and cell (nothing without a width), the width modes, and a text
// instance's cell: alignment, the font's size steps, style tags and their
// closing order, line breaks, an empty text, the anchors and links of the
// column table of contents (titles make no anchors) and the sanitised meta
// comment of a value's column.
#include "output/instances/HtmlOutput.h"
#include "output/instances/InRepObj.h"
#include "output/instances/InTextFr.h"

#include "InTextFrTestSupport.h"
#include "InstanceHtmlTestSupport.h"

#include "layout/model/AtRect.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using insttest::DrawingTextServices;
using insttest::RecordingWriter;


// Renders instances without a drawing context and compares the written HTML as text. A test sets
// up a layout frame, Make binds an instance to it under holder, and Cell writes its table cell
// into a RecordingWriter. The writer's bracketed markers, such as [anchor], show where the
// instance called back into the writer.
class InstanceHtml : public ::testing::Test {
protected:
    // The text instance of the frame (no drawing context: its size is the
    // frame's).
    std::unique_ptr<InTextFr> Make(AtTextFr& frame) {
        DWORD key = 0;
        // The title check must pick the instance class here, because the table of contents test
        // relies on titles behaving differently from other text frames. Both branches convert to a
        // pointer to InTextFr.
        auto p = frame.IsKindOf(AtTitleFr::GetThisClass()) ? std::make_unique<InTitleFr>(nullptr, &frame, POINT{0, 0}, &key, &holder)
                                                            : std::make_unique<InTextFr>(nullptr, &frame, POINT{0, 0}, &key, &holder);
        p->InitInstance(nullptr, FALSE, FALSE, nullptr);
        return p;
    }
    // Returns everything the writer holds, not just this cell, so a writer used twice would give
    // both cells. The instance is a temporary and is gone when this returns.
    std::string Cell(AtTextFr& frame, RecordingWriter& writer) {
        Make(frame)->WriteHtmlCell(writer);
        return writer.out.str();
    }

    DrawingTextServices services;
    // Declared before holder, which is constructed from its pointer; swapping the two would hand
    // holder an object that does not exist yet.
    std::unique_ptr<AtRect> holderObject = insttest::Rect(2000, 2000, 0, 0);
    InFrame holder{nullptr, holderObject.get(), POINT{0, 0}, 0, nullptr};
};

TEST_F(InstanceHtml, PlainInstancesAreATableOfOneCell) {
    // A width of 240 units is written as 100, and the 480 of the text cells below as 200, so 2.4
    // units make one HTML pixel. The colours check byte order too: a COLORREF keeps red in its low
    // byte, while HTML puts red first.
    auto pRect = insttest::Rect(240, 48, 2, RGB(0xFF, 0, 0), 2, 0, RGB(0, 0, 0xFF));
    InRepObj plain(nullptr, pRect.get(), POINT{0, 0}, 0, &holder);
    RecordingWriter writer;
    plain.WriteHtml(writer);
    EXPECT_EQ(writer.out.str(),
              "[beg]<table cellspacing=0 cellpadding=0 border=2 bordercolor=\"#FF0000\"><tr>\n"
              "<td width=100 bgcolor=\"#0000FF\">&nbsp;</td>\n</tr></table>\n[end]");

    // With this mode the percentage must appear on the table as well as on the cell, in place of
    // the fixed 100.
    pRect->SetHorizontalMode(1);
    InRepObj wide(nullptr, pRect.get(), POINT{0, 0}, 0, &holder);
    RecordingWriter wideWriter;
    wide.WriteHtml(wideWriter);
    EXPECT_NE(wideWriter.out.str().find("border=2 bordercolor=\"#FF0000\" width=\"100%\"><tr>"), std::string::npos);
    EXPECT_NE(wideWriter.out.str().find("<td width=\"100%\" bgcolor"), std::string::npos);

    // Without a width even the begin and end comments are left out, so the stream stays completely
    // empty.
    auto pEmpty = insttest::Rect(0, 48, 1, 0);
    InRepObj empty(nullptr, pEmpty.get(), POINT{0, 0}, 0, &holder);
    RecordingWriter emptyWriter;
    empty.WriteHtml(emptyWriter);
    EXPECT_EQ(emptyWriter.out.str(), "");
}

TEST_F(InstanceHtml, TextCellsCarryAlignmentFontAndStyles) {
    // The pairs sit on the edges of the steps: 8 and 9, 20 and 21, 26 and 27 points fall into
    // different sizes, while 21 and 26 share size 6.
    struct SizeCase {
        int points;
        char size;
    } sizes[] = {{8, '1'}, {9, '2'}, {10, '2'}, {12, '3'}, {16, '4'}, {20, '5'}, {21, '6'}, {26, '6'}, {27, '7'}};
    for (const SizeCase& c : sizes) {
        auto pFrame = insttest::TextFrame(SIZE{480, 60}, "x", FALSE, DrawingTextServices::MakeFont("Arial", c.points));
        RecordingWriter writer;
        EXPECT_NE(Cell(*pFrame, writer).find(std::string(" size=") + c.size + " "), std::string::npos) << c.points;
    }

    // The carriage return and line feed together must give one break, and the special characters
    // must be escaped. Italic opens outside bold, so bold has to close first.
    auto pFrame = insttest::TextFrame(SIZE{480, 60}, "a\r\nb & <c>", TRUE,
                                      DrawingTextServices::MakeFont("Times New Roman", 12, RGB(0, 0, 0xA0)));
    pFrame->SetAlignment(1);
    pFrame->SetBold();
    pFrame->SetItalic();
    RecordingWriter writer;
    const std::string cell = Cell(*pFrame, writer);
    EXPECT_EQ(cell,
              "<td width=200 align=center><font face=\"Times New Roman\" size=3 color=\"#0000A0\"><I><B>"
              "a<br>b &amp; &lt;c&gt;</B></I></font></td>\n");

    // An empty text is written as a non-breaking space, still inside the font and style tags.
    auto pEmpty = insttest::TextFrame(SIZE{480, 60}, "", FALSE, DrawingTextServices::MakeFont("Arial", 12));
    pEmpty->SetAlignment(2);
    pEmpty->SetBold();
    pEmpty->SetItalic();
    RecordingWriter emptyWriter;
    const std::string empty = Cell(*pEmpty, emptyWriter);
    EXPECT_NE(empty.find(" align=right>"), std::string::npos);
    EXPECT_NE(empty.find("><I><B>&nbsp;</B></I></font>"), std::string::npos) << empty;
}

TEST_F(InstanceHtml, TableOfContentsAnchorsLinksAndMetaComments) {
    // The name ends in the characters that close an HTML comment. The space, both dashes and the
    // bracket each become an underscore, giving Region_Name___, so the name cannot end the meta
    // comment early.
    AtQCol column(1, "Region Name-->", 20);
    AtTextFr value(SIZE{480, 60});
    value.SetSize(SIZE{480, 60});
    value.AddSegment(new insttest::FixedValueSegment(ReportQColMediator(&column), "Pacific"));
    AtTitleFr title;
    title.SetSize(SIZE{480, 60});
    title.SetTitleText("Region");

    RecordingWriter collecting;
    collecting.bCollecting = true;
    collecting.bMeta = true;
    EXPECT_NE(Cell(value, collecting).find(">[anchor]<font"), std::string::npos);
    EXPECT_NE(collecting.out.str().find("Pacific<!--#Region_Name___-->\n</font></td>"), std::string::npos)
        << collecting.out.str();
    RecordingWriter titleCollecting;
    titleCollecting.bCollecting = true;
    EXPECT_EQ(Cell(title, titleCollecting).find("[anchor]"), std::string::npos);

    // The writer opens the link but the cell closes it, after the font tag; the two checks cover
    // both halves.
    RecordingWriter linking;
    linking.bWritingToc = true;
    EXPECT_NE(Cell(value, linking).find(">[link]<font"), std::string::npos);
    EXPECT_NE(linking.out.str().find("</font></a></td>"), std::string::npos);
}

}  // namespace
