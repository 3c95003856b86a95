// The pages of one object kind without windows: the form frame's repeat
// grid and binding, the text frame's alignment and line layout written
// into the frames, and the scan over a query's rows.
#include "dialogs/format/model/ObjectPagesModel.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtTextFr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace fmtdlg;

namespace {

// Counts the lit boxes among the sixteen consecutive ids of the grid. The result should equal
// across times down, which catches a stray lit box that the two counts alone would not show.
int Lit(const FormPageState& page) {
    int n = 0;
    for (int nBox = kFirstPartitionBox; nBox < kFirstPartitionBox + 16; ++nBox) n += page.IsBoxLit(nBox) ? 1 : 0;
    return n;
}

// Box ids run row by row, four to a row, from 10143 to 10158. A box's offset is 4 * (down - 1) +
// (across - 1), so 10158, at offset 15, means four by four.
TEST(FormPageTest, TheBoxesAndTypedCountsSetTheGridWithinOneToFour) {
    FormSheetFields fields;
    fields.binding = FormBinding::EachRow;
    FormPageState page(fields, false, true);
    page.ClickBox(10158);
    EXPECT_EQ(page.Across(), 4);
    EXPECT_EQ(page.Down(), 4);
    EXPECT_EQ(Lit(page), 16);
    page.ClickBox(10143);
    EXPECT_EQ(page.Across(), 1);
    EXPECT_EQ(page.Down(), 1);
    EXPECT_EQ(Lit(page), 1);
    page.ClickBox(10143 + 4 * 1 + 2);  // down 2, across 3
    EXPECT_EQ(page.Across(), 3);
    EXPECT_EQ(page.Down(), 2);
    EXPECT_EQ(Lit(page), 6);
    // With three across and two down, offset 6 is the clicked corner itself and is lit, while
    // offset 8 opens the third row and stays dark.
    EXPECT_TRUE(page.IsBoxLit(10143 + 4 + 2));
    EXPECT_FALSE(page.IsBoxLit(10143 + 2 * 4));
    // A typed count outside the grid is kept within it (a stored 0 or 99
    // would make cells of no size or far more than the grid shows).
    const struct {
        int nTyped, nKept;
    } counts[] = {{99, 4}, {0, 1}, {-3, 1}, {2, 2}};
    for (const auto& c : counts) {
        page.TypeAcross(c.nTyped);
        EXPECT_EQ(page.Across(), c.nKept) << c.nTyped;
    }
    // The loop above ended by typing 2, so that is the across count accepted below, while the 7
    // typed here is cut to 4.
    page.TypeDown(7);
    FormSheetFields accepted;
    page.Accept(accepted, nullptr);
    EXPECT_EQ(accepted.nAcross, 2);
    EXPECT_EQ(accepted.nDown, 4);
    EXPECT_EQ(FormPageState::CountText(4), " 4");
}

// The last constructor argument tells whether there are columns to group by, and the one before it
// marks the report's body. Without columns, choosing ByColumn is refused on the spot and the
// earlier binding stays.
TEST(FormPageTest, TheBindingDecidesTheGridAndThePageEventTab) {
    FormSheetFields fields;
    FormPageState page(fields, false, false);
    EXPECT_EQ(page.Binding(), FormBinding::None);
    EXPECT_FALSE(page.IsGridEnabled());
    EXPECT_TRUE(page.IsPageEventTabEnabled());
    EXPECT_FALSE(page.IsByColumnEnabled());
    page.ChooseBinding(FormBinding::ByColumn);  // no columns to group by
    EXPECT_EQ(page.Binding(), FormBinding::None);
    page.ChooseBinding(FormBinding::EachRow);
    EXPECT_TRUE(page.IsGridEnabled());
    EXPECT_FALSE(page.IsPageEventTabEnabled());
    EXPECT_FALSE(page.IsColumnListEnabled());

    // The report's body keeps its grid off whatever is chosen.
    FormPageState body(fields, true, true);
    // ByColumn comes last on purpose for what follows: with columns present it can be chosen, and
    // Accept then meets it with no column given.
    for (FormBinding binding : {FormBinding::None, FormBinding::EachRow, FormBinding::ByColumn}) {
        body.ChooseBinding(binding);
        EXPECT_FALSE(body.IsGridEnabled());
    }
    // ByColumn without a column chosen falls back to once.
    FormSheetFields accepted;
    body.Accept(accepted, nullptr);
    EXPECT_EQ(accepted.binding, FormBinding::None);
}

// The grid counts take effect only with a row binding. Applying 3 by 2 to a frame formed once
// writes 1 by 1, since several cells would have no rows to fill them.
TEST(FormPageTest, AFrameFormedOnceKeepsOneCellAndARowBindingKeepsItsGrid) {
    AtFormFr frame(SIZE{1000, 500});
    FormSheetFields fields;
    fields.Gather(frame);
    EXPECT_EQ(fields.binding, FormBinding::None);
    fields.nAcross = 3;
    fields.nDown = 2;
    fields.Apply(frame);
    EXPECT_EQ(frame.GetAcrossCount(), 1);
    EXPECT_EQ(frame.GetDownCount(), 1);

    // The counts are not set again: the earlier Apply reduced the frame to one cell but left 3 and
    // 2 in the fields, so changing the binding is enough to write them.
    fields.binding = FormBinding::EachRow;
    fields.bDownFirst = true;
    fields.Apply(frame);
    EXPECT_EQ(frame.GetAcrossCount(), 3);
    EXPECT_EQ(frame.GetDownCount(), 2);
    EXPECT_TRUE(frame.IsDownFirst());
    FormSheetFields again;
    again.Gather(frame);
    EXPECT_EQ(again.binding, FormBinding::EachRow);
}

// Values travel from the page to the fields by Accept and from the fields to the frames by Apply.
// Both calls are needed, in that order, before a choice shows in the frames.
TEST(TextPageTest, TheAlignmentAndLayoutReachEveryFrameAndNarrowTheWidths) {
    std::vector<std::unique_ptr<AtTextFr>> frames;
    std::vector<AtRepObj*> selection;
    for (DWORD dwAlign : {0u, 2u}) {
        frames.push_back(std::make_unique<AtTextFr>(SIZE{100, 40}, CString("text")));
        frames.back()->SetAlignment(dwAlign);
        // The selection holds bare pointers, and the frames vector keeps the ownership for the
        // whole test.
        selection.push_back(frames.back().get());
    }
    TextSheetFields fields;
    fields.Gather(selection);
    EXPECT_EQ(fields.nAlign, kTextAlignMixed);
    TextPageState page(fields);
    EXPECT_EQ(page.Align(), -1);
    // Mixed alignments stay each frame's own unless one is chosen.
    page.ChooseLayout(TextLayout::WordWrap);
    page.Accept(fields);
    fields.Apply(selection);
    EXPECT_EQ(frames[0]->GetTextFlags() & TEXT_ALIGN_MASK, 0u);
    EXPECT_EQ(frames[1]->GetTextFlags() & TEXT_ALIGN_MASK, 2u);
    EXPECT_TRUE(frames[0]->IsWordWrap());
    EXPECT_FALSE(frames[0]->IsSingleLine());
    // Word wrap needs a width to wrap at, so accepting it withdraws the content and growing
    // widths. Accepting a single line below grants them again.
    EXPECT_FALSE(fields.bAllowContentWidth);
    EXPECT_FALSE(fields.bAllowGrowWidth);

    page.ChooseAlign(1);
    page.ChooseLayout(TextLayout::SingleLine);
    page.Accept(fields);
    fields.Apply(selection);
    for (const auto& pFrame : frames) {
        EXPECT_EQ(pFrame->GetTextFlags() & TEXT_ALIGN_MASK, 1u);
        EXPECT_TRUE(pFrame->IsSingleLine());
        EXPECT_FALSE(pFrame->IsWordWrap());
    }
    EXPECT_TRUE(fields.bAllowContentWidth);
    EXPECT_TRUE(fields.bAllowGrowWidth);
    TextSheetFields reread;
    reread.Gather(selection);
    EXPECT_EQ(TextPageState(reread).Layout(), TextLayout::SingleLine);
}

// The second argument says whether query columns exist. Without them the constructor turns a
// stored column source into a file source, and a later attempt to leave the file source is ignored
// too.
TEST(PictureSourceTest, WithoutQueryColumnsOnlyAFileCanBeTheSource) {
    PictureSourceFields fields;
    fields.bFileSource = false;  // as a column picture would have it
    PictureSourceState page(fields, false);
    EXPECT_TRUE(page.Fields().bFileSource);
    EXPECT_FALSE(page.IsColumnSourceEnabled());
    page.ChooseFileSource(false);
    EXPECT_TRUE(page.Fields().bFileSource);
    EXPECT_FALSE(page.IsColumnListEnabled());
}

// The checker handed to CanOK at the end finds no problem with any file, so the refusal there can
// only come from the missing column.
TEST(PictureSourceTest, TheFolderSwitchTurnedOffLeavesNoFolder) {
    PictureSourceFields fields;
    PictureSourceState page(fields, true);
    page.ChooseFileSource(false);
    EXPECT_FALSE(page.IsFileEditEnabled());
    EXPECT_FALSE(page.IsLibraryChecked());
    EXPECT_TRUE(page.IsColumnListEnabled());
    page.SetFolderSwitch(true);
    EXPECT_TRUE(page.IsFolderEnabled());
    page.SetFolder("/srv/pictures");
    page.SetFolderSwitch(false);
    EXPECT_TRUE(fields.folder.IsEmpty());
    EXPECT_FALSE(page.IsFolderEnabled());
    // A column source needs its column.
    EXPECT_FALSE(page.CanOK([](const CString&) { return PictureFileProblem::None; }));
}

// Unchanged means that SetPath was not called, not that the text is equal: setting the very same
// path again makes the missing file count.
TEST(PictureSourceTest, ALibraryPictureWhoseFileIsGoneCanBeKeptOnlyUnchanged) {
    auto missing = [](const CString&) { return PictureFileProblem::CannotOpen; };
    PictureSourceFields fields;
    fields.bLibrary = true;
    fields.path = "/gone/logo.bmp";
    PictureSourceState page(fields, true);
    EXPECT_TRUE(page.CanOK(missing));
    page.SetPath("/gone/logo.bmp");
    EXPECT_FALSE(page.CanOK(missing));

    // This picture is not marked as a library one, so its missing file is refused even though the
    // path was never touched.
    PictureSourceFields file;
    file.path = "/gone/logo.bmp";
    EXPECT_FALSE(PictureSourceState(file, true).CanOK(missing));
}

// A tick asks for fifty rows. 120 rows take 50, 50 and 20, so three ticks. 100 rows also take
// three, because two full ticks cannot tell that the rows are used up and the third measures none.
TEST(ScanTest, TheScanEndsOnTheTickThatMeasuresFewerThanFiftyRows) {
    const struct {
        DWORD dwRows;
        int nTicks;
    } cases[] = {{120, 3}, {1, 1}, {100, 3}};
    for (const auto& c : cases) {
        // Row n is n + 10 units wide.
        ScanState scan(0, [&](DWORD& rdwRow, int nRows, int& rnMeasured) {
            rnMeasured = 0;
            int nLargest = 0;
            while (rnMeasured < nRows && rdwRow < c.dwRows) {
                nLargest = std::max(nLargest, static_cast<int>(rdwRow) + 10);
                // The row number is passed by reference and carries the position from one tick to
                // the next. Without this step a later tick would measure the same rows again.
                ++rdwRow;
                ++rnMeasured;
            }
            // Rows widen as they go, so the last one is the largest: 120 rows end at 119 + 10 =
            // 129. With 100 rows the final tick returns 0, which must not replace the 109 found
            // before.
            return nLargest;
        });
        // Starts at one because the tick that returns false ends the loop without being counted in
        // it.
        int nTicks = 1;
        while (scan.Tick()) ++nTicks;
        EXPECT_EQ(nTicks, c.nTicks) << c.dwRows;
        EXPECT_EQ(scan.RowCount(), static_cast<long>(c.dwRows));
        EXPECT_EQ(scan.Largest(), static_cast<int>(c.dwRows) + 9);
    }
    // Measures no rows, so a single tick ends the scan, yet its 254 still counts as the largest.
    // That is 2.54 centimetres or exactly one inch.
    ScanState one(0, [](DWORD&, int, int& rnMeasured) {
        rnMeasured = 0;
        return 254;
    });
    one.Tick();
    EXPECT_EQ(one.LargestText(true), "2.54");
    EXPECT_EQ(one.LargestText(false), "1.00");
}

}  // namespace
