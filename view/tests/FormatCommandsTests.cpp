// The format commands on the selection over a headless view: which Format
// sheet page each command opens (Ctrl included), the font toggles and the
// Ctrl+B shortcut with their undo steps, the border and pattern toggles,
// text alignment, automatic sizing and the conditional formats' dialog.
#include "view/FormatCommands.h"

#include "view/tests/ViewFormatTestFixture.h"

#include "ZelMessageBox.h"
#include "ZelTextIds.h"

#include "AtQCol.h"
#include "AtQuery.h"
#include "layout/model/ReportConditionalFormat.h"

#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using viewfmttest::ViewFormatTest;

// The LOGFONT starts zeroed, so italic, underline and strikeout are off. Fonts built here differ
// only in face, weight and the point size, which is passed separately while lfHeight stays 0.
AtFont FontOf(const char* lpszFace, int nWeight, int nPointSize) {
    LOGFONT logFont{};
    // Copying at most LF_FACESIZE - 1 characters leaves the last zero of the initialised array as
    // terminator, so a longer face name is cut and not left open-ended.
    std::strncpy(logFont.lfFaceName, lpszFace, LF_FACESIZE - 1);
    logFont.lfWeight = nWeight;
    AtFont font;
    font.SetFromLogFont(nullptr, logFont, nPointSize, 0);
    return font;
}

// Runs each command through the recording dialogs and checks which sheet and page it asked for,
// then covers the two cases without effect: a cancelled sheet and an empty selection.
TEST_F(ViewFormatTest, FormatCommandsOpenTheSheetAtTheirPage) {
    struct Case {
        UINT nCommand;
        bool bCtrl;
        int nPage;
    };
    // The first six commands open the sheet without Ctrl. The last four otherwise act directly on
    // the selection, and Ctrl turns them into a shortcut to the page that belongs to them.
    const Case cases[] = {
        {kCmdFormatObjects, false, kFormatPageFirst},     {kCmdFormatFont, false, kFormatPageFont},
        {kCmdFormatFontSize, false, kFormatPageFont},     {kCmdFormatDataFormat, false, kFormatPageDataFormat},
        {kCmdFormatBorder, false, kFormatPageBorder},     {kCmdFormatPattern, false, kFormatPagePattern},
        {kCmdToggleBorder, true, kFormatPageBorder},      {kCmdTogglePattern, true, kFormatPagePattern},
        {kCmdFontBold, true, kFormatPageFont},            {kCmdCurrencyFormat, true, kFormatPageDataFormat},
    };
    for (const Case& c : cases) {
        // Both recorders are emptied in each round, so the single call and the single hint below
        // belong to this command alone. The undo count is not reset: it has to stay 0 over all
        // rounds.
        m_dialogs.calls.clear();
        m_document.hints.clear();
        Select({m_pText1});
        ViewCommandTarget target = Target(c.bCtrl);
        RunFormatSelectionCommand(target, m_dialogs, c.nCommand);
        // This has to be an ASSERT, since the next lines read calls[0].
        ASSERT_EQ(m_dialogs.calls.size(), 1u) << c.nCommand;
        EXPECT_STREQ(m_dialogs.calls[0].dialog, "format") << c.nCommand;
        EXPECT_EQ(m_dialogs.calls[0].nPage, c.nPage) << c.nCommand;
        // The sheet records its own step; the command only refreshes.
        EXPECT_EQ(UndoCount(), 0) << c.nCommand;
        EXPECT_EQ(m_document.hints, std::vector<int>{kHintRebuild}) << c.nCommand;
    }
    // Cancel refreshes nothing; an empty selection opens nothing.
    m_dialogs.ok = false;
    // The hint of the last loop round is still recorded, and that round's selection of the first
    // text is still in place, so the command below does reach the sheet and gets a Cancel.
    m_document.hints.clear();
    ViewCommandTarget target = Target();
    RunFormatSelectionCommand(target, m_dialogs, kCmdFormatObjects);
    EXPECT_TRUE(m_document.hints.empty());
    m_dialogs.calls.clear();
    m_pInput->Selection().Clear();
    // The list mixes commands that open a dialog with commands that change objects directly. The
    // latter would show up only as an undo step, hence both checks after the loop.
    for (UINT nCommand : {kCmdFormatObjects, kCmdToggleBorder, kCmdFontBold, kCmdAutoSize, kCmdConditionalFormats})
        RunFormatSelectionCommand(target, m_dialogs, nCommand);
    EXPECT_TRUE(m_dialogs.calls.empty());
    EXPECT_EQ(UndoCount(), 0);
}

// The font page needs just one text frame in the selection, so a text with a box enables it and
// the box alone does not. Bold and text alignment are refused as soon as the box is selected too,
// while the border applies to both kinds.
TEST_F(ViewFormatTest, EnabledStatesFollowTheKindsSelected) {
    ViewCommandTarget target = Target();
    Select({m_pText1, m_pBox});
    EXPECT_TRUE(GetFormatSelectionCommandState(target, kCmdFormatFont).bEnabled);
    EXPECT_FALSE(GetFormatSelectionCommandState(target, kCmdFontBold).bEnabled);
    EXPECT_FALSE(GetFormatSelectionCommandState(target, kCmdAlignTextLeft).bEnabled);
    EXPECT_TRUE(GetFormatSelectionCommandState(target, kCmdFormatBorder).bEnabled);
    Select({m_pBox});
    EXPECT_FALSE(GetFormatSelectionCommandState(target, kCmdFormatFont).bEnabled);
    m_pInput->Selection().Clear();
    EXPECT_FALSE(GetFormatSelectionCommandState(target, kCmdFormatObjects).bEnabled);
    EXPECT_FALSE(GetFormatSelectionCommandState(target, kCmdFormatPattern).bEnabled);
}

TEST_F(ViewFormatTest, BoldTogglesEachFrameByItsOwnStateWithOneStep) {
    ViewCommandTarget target = Target();
    Select({m_pText1});
    // Set directly on the frame, outside the commands, so it adds no undo step: the two steps
    // counted below are the two toggles, 400 to 700 and 700 to 0.
    m_pText1->SetFont(FontOf("Arial", 400, 10));
    RunFormatSelectionCommand(target, m_dialogs, kCmdFontBold);
    EXPECT_EQ(m_pText1->GetFont().GetWeight(), 700);
    EXPECT_TRUE(GetFormatSelectionCommandState(target, kCmdFontBold).bChecked);
    // Off is weight 0, not 400.
    RunFormatSelectionCommand(target, m_dialogs, kCmdFontBold);
    EXPECT_EQ(m_pText1->GetFont().GetWeight(), 0);
    EXPECT_EQ(UndoCount(), 2);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_FONT));

    // Italic on a bold and a plain pair: each inverts its own flag.
    m_pText2->SetItalic();
    Select({m_pText1, m_pText2});
    // In a mixed selection one frame without the attribute is enough to leave the command
    // unchecked.
    EXPECT_FALSE(GetFormatSelectionCommandState(target, kCmdFontItalic).bChecked);
    // The pair swaps: the first text goes from plain to italic, the second from italic to plain.
    // The command does not bring the frames to a common state, unlike the Ctrl+B shortcut.
    RunFormatSelectionCommand(target, m_dialogs, kCmdFontItalic);
    EXPECT_TRUE(m_pText1->IsItalic());
    EXPECT_FALSE(m_pText2->IsItalic());
}

TEST_F(ViewFormatTest, CtrlBMakesEveryFrameBoldAndIsOneUndoStep) {
    m_pText2->SetBold();
    // The second text is bold already and has to stay so, which tells setting from toggling. The
    // box does not block the shortcut, although it disables the bold command.
    Select({m_pText1, m_pText2, m_pBox});
    ViewCommandTarget target = Target(true);
    // Index 0 stands for bold; the key check at the end of this test shows 1 for italic.
    ApplyFontShortcut(target, 0);
    EXPECT_TRUE(m_pText1->IsBold());
    EXPECT_TRUE(m_pText2->IsBold());
    // The change can be undone (a shortcut that recorded nothing could not).
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_FONT));
    // Nothing left to change: no step, no refresh.
    m_document.hints.clear();
    ApplyFontShortcut(target, 0);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(m_document.hints.empty());
    // The view's key goes through the same shortcut.
    int nWhich = -1;
    // The lambda replaces the shortcut's handler, so only the mapping from key to index is checked
    // and no font changes. It holds a local by reference and must not be called once this test has
    // ended.
    m_pInput->SetFontShortcut([&](int n) { nWhich = n; });
    m_pInput->OnKeyDown(kVkI, true);
    EXPECT_EQ(nWhich, 1);
}

TEST_F(ViewFormatTest, BorderAndPatternTogglesWorkPerObject) {
    // The box has a border, the text none.
    AtBorder none;
    m_pText1->SetBorder(none);
    Select({m_pBox, m_pText1});
    ViewCommandTarget target = Target();
    // One object with a border and one without count as unchecked, as with the font toggles.
    EXPECT_FALSE(GetFormatSelectionCommandState(target, kCmdToggleBorder).bChecked);
    RunFormatSelectionCommand(target, m_dialogs, kCmdToggleBorder);
    // Each object inverts its own state on every side: the box goes to style 0, the text from none
    // to style 1 in colour 0, which is black.
    for (int nSide = 0; nSide < BORDER_SIDE_COUNT; ++nSide) {
        EXPECT_EQ(m_pBox->GetBorder(nullptr, FALSE).GetSide(nSide).GetStyle(), 0);
        EXPECT_EQ(m_pText1->GetBorder(nullptr, FALSE).GetSide(nSide).GetStyle(), 1);
        EXPECT_EQ(m_pText1->GetBorder(nullptr, FALSE).GetSide(nSide).GetColour(), 0u);
    }
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_TOGGLE_BORDER));

    // The first pattern toggle gives the box style 9, the second brings back the default pattern.
    // With the border toggle before them that makes the three steps counted at the end.
    RunFormatSelectionCommand(target, m_dialogs, kCmdTogglePattern);
    EXPECT_EQ(m_pBox->GetPattern(nullptr, FALSE).GetStyle(), 9);
    EXPECT_TRUE(GetFormatSelectionCommandState(target, kCmdTogglePattern).bChecked);
    RunFormatSelectionCommand(target, m_dialogs, kCmdTogglePattern);
    EXPECT_TRUE(m_pBox->GetPattern(nullptr, FALSE).IsSamePattern(AtPattrn()));
    EXPECT_EQ(UndoCount(), 3);
}

TEST_F(ViewFormatTest, TextAlignmentSetsTheLowBitsOfTextFramesOnly) {
    Select({m_pText1, m_pText2});
    ViewCommandTarget target = Target();
    RunFormatSelectionCommand(target, m_dialogs, kCmdAlignTextRight);
    // Right alignment is the value 2 within the masked bits. Without the mask the single-line
    // flag, which these frames also carry, would break the comparison.
    EXPECT_EQ(m_pText1->GetTextFlags() & TEXT_ALIGN_MASK, 2u);
    EXPECT_EQ(m_pText2->GetTextFlags() & TEXT_ALIGN_MASK, 2u);
    EXPECT_TRUE(GetFormatSelectionCommandState(target, kCmdAlignTextRight).bChecked);
    EXPECT_FALSE(GetFormatSelectionCommandState(target, kCmdAlignTextLeft).bChecked);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_TEXT_ALIGNMENT));
    RunFormatSelectionCommand(target, m_dialogs, kCmdAlignTextLeft);
    EXPECT_TRUE(GetFormatSelectionCommandState(target, kCmdAlignTextLeft).bChecked);
    // Other flags stay.
    EXPECT_EQ(m_pText1->GetTextFlags() & ~TEXT_ALIGN_MASK, TEXT_SINGLE_LINE);
}

// Without Ctrl the command sets both size modes itself and records a step; with Ctrl it opens the
// object sheet and records none.
TEST_F(ViewFormatTest, AutoSizeSetsBothModesOrOpensTheSizePageWithCtrl) {
    Select({m_pText1});
    ViewCommandTarget target = Target();
    ASSERT_TRUE(GetFormatSelectionCommandState(target, kCmdAutoSize).bEnabled);
    RunFormatSelectionCommand(target, m_dialogs, kCmdAutoSize);
    EXPECT_EQ(m_pText1->GetHorizontalMode(), SIZE_MODE_PARENT);
    EXPECT_EQ(m_pText1->GetVerticalMode(), SIZE_MODE_PARENT);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_OBJECT_PROPERTIES));
    ViewCommandTarget ctrl = Target(true);
    RunFormatSelectionCommand(ctrl, m_dialogs, kCmdAutoSize);
    // The calls are not cleared between the two runs, so a count of one also proves that the run
    // without Ctrl opened no dialog.
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_STREQ(m_dialogs.calls[0].dialog, "object");
    EXPECT_EQ(m_dialogs.calls[0].kind, ObjectSheetKind::Text);
    EXPECT_EQ(m_dialogs.calls[0].nPage, kObjectPageSize);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(ViewFormatTest, TheFontOfSeveralFramesShowsMixedPartsEmpty) {
    m_pText1->SetFont(FontOf("Arial", 400, 10));
    m_pText2->SetFont(FontOf("Arial", 400, 14));
    Select({m_pText1, m_pText2, m_pBox});
    ViewCommandTarget target = Target();
    LOGFONT logFont{};
    // The size and the colour start at values other than the expected 0, so the checks below prove
    // that the call wrote them.
    short nSize = -1;
    COLORREF colour = 1;
    ASSERT_TRUE(GetSelectedTextFont(target, logFont, nSize, colour));
    // The sizes 10 and 14 differ, so the size is reported as 0. The box in the selection is no
    // obstacle.
    EXPECT_EQ(nSize, 0);
    EXPECT_EQ(colour, 0u);
    // Changing only the colour leaves each frame its size.
    const COLORREF red = RGB(0xC0, 0, 0);
    TextFontChange change;
    // The change holds the address of the colour, so the variable has to live until the call is
    // done. Parts that are not set here are left as each frame has them.
    change.pColour = &red;
    SetSelectedTextFonts(target, change, true);
    EXPECT_EQ(m_pText1->GetTextColor(), red);
    EXPECT_EQ(m_pText2->GetTextColor(), red);
    EXPECT_EQ(m_pText2->GetFont().GetPointSize(), 14);
    EXPECT_NE(m_pText1->GetFont().GetPointSize(), 14);
    m_pInput->Selection().Clear();
    EXPECT_FALSE(GetSelectedTextFont(target, logFont, nSize, colour));
}

// A conditional format on a column of the report's query.
class FakeConditionalFormat : public CObject, public IReportConditionalFormat {
public:
    FakeConditionalFormat(const char* lpszCondition, const char* lpszStyle, AtQCol* pColumn)
        : m_condition(lpszCondition), m_style(lpszStyle), m_pColumn(pColumn) {}
    CString GetConditionName() const override { return m_condition; }
    void SetConditionName(const CString& name) override { m_condition = name; }
    CString GetStyleName() const override { return m_style; }
    AtQCol* GetConditionColumn() const override { return m_pColumn; }
    // Neither this nor Match ever reports a hit: the tests compare only names and columns, never
    // the evaluation of a condition.
    BOOL IsTrueFor(ReportQueryMediator&, DWORD*) override { return FALSE; }
    ZVStyle* Match(ReportQueryMediator&, DWORD*) override { return nullptr; }
    BOOL RemapColumns(ReportColumnRemap&) override { return TRUE; }
    CObject* CopyFormat() const override { return new FakeConditionalFormat(*this); }

private:
    CString m_condition;
    CString m_style;
    // Not owned: nothing here deletes it, and a copy points to the same column, which therefore
    // has to outlive the formats that use it.
    AtQCol* m_pColumn;
};

// Gives "style/condition" for each format in list order, so a comparison checks the order as well:
// condition "Loss" with style "Red" becomes "Red/Loss". The entries have to implement
// IReportConditionalFormat, since the result of the cast is used directly.
std::vector<std::string> FormatNames(const AtRepObj& object) {
    std::vector<std::string> names;
    for (POSITION pos = object.GetConditionalFormats().GetHeadPosition(); pos != nullptr;) {
        auto* pFormat = dynamic_cast<IReportConditionalFormat*>(object.GetConditionalFormats().GetNext(pos));
        names.push_back(std::string(pFormat->GetStyleName().GetString()) + "/" + pFormat->GetConditionName().GetString());
    }
    return names;
}

// Both texts share Red/Loss, and each has one more format of its own. The lists therefore differ,
// and the command has to ask before it reduces them to the common part.
TEST_F(ViewFormatTest, ConditionalFormatsThatDifferAskFirstAndChangeNothingOnNo) {
    auto* pProfit = new AtQCol(2, "Profit", 8);
    m_pReport->GetQueryOfMediator()->AddColumn(pProfit, -1, FALSE, FALSE);
    AtQCol stray(2, "Gone", 8);  // not a column of the query
    m_pText1->AddConditionalFormat(new FakeConditionalFormat("Loss", "Red", pProfit));
    m_pText1->AddConditionalFormat(new FakeConditionalFormat("Old", "Grey", &stray));
    m_pText2->AddConditionalFormat(new FakeConditionalFormat("Loss", "Red", pProfit));
    m_pText2->AddConditionalFormat(new FakeConditionalFormat("Gain", "Green", pProfit));
    Select({m_pText1, m_pText2});
    ViewCommandTarget target = Target();
    ZelRecordingPresenter presenter;
    // Declared after the presenter and so destroyed before it, which keeps the presenter alive for
    // as long as the scope refers to it.
    ZelScopedMessagePresenter scope(&presenter);
    presenter.Answer(IDNO);
    RunFormatSelectionCommand(target, m_dialogs, kCmdConditionalFormats);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_TRUE(m_dialogs.calls.empty());
    // Nothing was dropped before the answer, the stray format included.
    EXPECT_EQ(FormatNames(*m_pText1), (std::vector<std::string>{"Red/Loss", "Grey/Old"}));
    EXPECT_EQ(FormatNames(*m_pText2), (std::vector<std::string>{"Red/Loss", "Green/Gain"}));

    // Yes: the dialog gets the shared format, and OK gives it to both.
    presenter.Answer(IDYES);
    RunFormatSelectionCommand(target, m_dialogs, kCmdConditionalFormats);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    // Two objects are selected, yet this is 1: for this dialog the field counts the formats in the
    // working list.
    EXPECT_EQ(m_dialogs.calls[0].nObjects, 1u);
    // Grey/Old and Green/Gain are gone, as each was on one frame only.
    EXPECT_EQ(FormatNames(*m_pText1), std::vector<std::string>{"Red/Loss"});
    EXPECT_EQ(FormatNames(*m_pText2), std::vector<std::string>{"Red/Loss"});
}

// Neither object has a format, so the lists agree and the dialog opens at once with an empty
// working list.
TEST_F(ViewFormatTest, ConditionalFormatsOkGivesEveryObjectTheWorkingList) {
    Select({m_pText1, m_pBox});
    ViewCommandTarget target = Target();
    RunFormatSelectionCommand(target, m_dialogs, kCmdConditionalFormats);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_STREQ(m_dialogs.calls[0].dialog, "conditional");
    EXPECT_EQ(m_dialogs.calls[0].nObjects, 0u);
    EXPECT_EQ(m_document.hints.back(), kHintRebuild);
    // The dialog records its own step.
    EXPECT_EQ(UndoCount(), 0);
}

}  // namespace
