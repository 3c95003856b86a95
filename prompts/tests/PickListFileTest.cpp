// Pick lists filled from delimited data files, and the source report of a
// report pick list that cannot be found.
#include <string>

#include "AtFilePickListPrompt.h"
#include "AtPromptHolder.h"
#include "AtReportPickListPrompt.h"
#include "PromptTestSupport.h"
#include "ZelMessageBox.h"
#include "ZelTestFolder.h"

using namespace prompttest;

namespace {

class PickListFileTest : public PromptTest {
protected:
    PickListFileTest() : m_boxes(&m_recorder), m_holder(new AtFilePickListPrompt) {
        // Batch mode: a file or report that is missing then ends the load without a box. A file
        // that is found but badly formed still gives a stop box, as the test of empty lines shows.
        m_app.SetInteractive(FALSE);
    }

    // Loads the file's text into the prompt; answers whether it loaded.
    BOOL Load(const std::string& text, int dataType = 3, BOOL sort = FALSE) {
        // Needed before every load, since a prompt that is already loaded would answer at once and
        // keep the values of the previous text.
        Prompt().ClearPickValues();
        Prompt().SetDataType(dataType);
        Prompt().SetSortValues(sort);
        Prompt().SetFilePath(m_folder.Write("values.txt", text).c_str());
        return Prompt().LoadPickValues(nullptr, nullptr);
    }
    AtFilePickListPrompt& Prompt() { return static_cast<AtFilePickListPrompt&>(*m_holder.Get()); }
    CString Use() { return JoinedValues(Prompt().GetPickValues()); }
    CString Display() { return JoinedValues(Prompt().GetDisplayValues()); }

    ZelAppContext m_app;
    ZelAppScope m_appScope{&m_app};
    ZelRecordingPresenter m_recorder;
    ZelScopedMessagePresenter m_boxes;
    zeltest::TempFolder m_folder{"picklist"};
    AtPromptHolder m_holder;
};

TEST_F(PickListFileTest, FirstLineDecidesBetweenPairsAndSingleValues) {
    // In a file the use value comes first and the display text second, the other way round from
    // the pairs the catalog query fetches.
    ASSERT_TRUE(Load("a,b\r\nc,d\r\n"));
    EXPECT_TRUE(Prompt().HasUseValues());
    EXPECT_EQ(Use(), "a|c");
    EXPECT_EQ(Display(), "b|d");
    EXPECT_EQ(Prompt().UseValueForDisplay("d"), "c");
    // The first line has no comma, so the whole file is read as single values and "y,z" stays one
    // value.
    ASSERT_TRUE(Load("x\r\ny,z\r\n"));
    EXPECT_FALSE(Prompt().HasUseValues());
    EXPECT_EQ(Use(), "x|y,z");
    EXPECT_TRUE(Prompt().AreValuesLoaded());
}

TEST_F(PickListFileTest, FieldsAreTakenFromBetweenTheirQuotes) {
    // The second line splits at its comma into a field with one lone quote and the plain field
    // "only".
    ASSERT_TRUE(Load("\"x\",\"y\"\r\n\"one,only\r\n"));
    EXPECT_EQ(Use(), "x|");  // a field holding one quote becomes empty
    EXPECT_EQ(Display(), "y|only");
    ASSERT_TRUE(Load("\"quoted\"\r\nplain\r\n"));
    EXPECT_EQ(Use(), "quoted|plain");
}

TEST_F(PickListFileTest, LineAcrossTheBlockBoundaryComesOnceWhole) {
    // The first line and its line end fill 4092 bytes, so the second line has 4 bytes before the
    // 4096 boundary and 12 after it. The total is 4092 + 16 + 2 + 890 = 5000, and the last line
    // ends with the file, without a line end.
    const std::string first(4090, 'a');
    const std::string second = "BBBBBBBBBBBBBBBB";  // crosses byte 4096
    std::string text = first + "\r\n" + second + "\r\n" + std::string(890, 'c');
    ASSERT_EQ(text.size(), 5000u);
    ASSERT_TRUE(Load(text));
    ASSERT_EQ(Prompt().GetPickValues().GetSize(), 3);
    EXPECT_EQ(Prompt().GetPickValues()[1], second.c_str());
    EXPECT_EQ(Prompt().GetPickValues()[2].GetLength(), 890);
}

TEST_F(PickListFileTest, EmptyLinesDependOnTheForm) {
    ASSERT_TRUE(Load("a\r\n\r\nb\r\n"));
    EXPECT_EQ(Use(), "a||b");
    // In the pair form an empty line fails the whole load: the pair read before it is dropped as
    // well, and one stop box names the file.
    EXPECT_FALSE(Load("a,b\r\n\r\nc,d\r\n"));
    EXPECT_EQ(Use(), "");
    EXPECT_FALSE(Prompt().AreValuesLoaded());
    ASSERT_EQ(m_recorder.Boxes().size(), 1u);
    EXPECT_NE(m_recorder.Boxes()[0].text.find("values.txt"), std::string::npos);
    EXPECT_TRUE(m_recorder.Boxes()[0].style & MB_ICONSTOP);
}

TEST_F(PickListFileTest, SortingFollowsTheDataType) {
    ASSERT_TRUE(Load("10\r\n9\r\n100\r\n", 2, TRUE));
    EXPECT_EQ(Use(), "9|10|100");
    // The same numbers under data type 3 are compared as texts, where "100" comes before "9".
    ASSERT_TRUE(Load("10\r\n9\r\n100\r\n", 3, TRUE));
    EXPECT_EQ(Use(), "10|100|9");
    ASSERT_TRUE(Load("2021-10-01\r\n2021-09-30\r\n", 4, TRUE));
    EXPECT_EQ(Use(), "2021-09-30|2021-10-01");
    ASSERT_TRUE(Load("b,2\r\na,1\r\n", 2, TRUE));  // pairs sort by display text as text
    EXPECT_EQ(Use(), "a|b");
    ASSERT_TRUE(Load("10\r\n9\r\n", 2, FALSE));
    EXPECT_EQ(Use(), "10|9");
}

TEST_F(PickListFileTest, AtMostTheMaximumOfValuesIsRead) {
    std::string text;
    // 150 lines against the limit of 100: the rest is left unread and the load still succeeds.
    for (int i = 0; i < 150; ++i) text += std::to_string(i) + "\r\n";
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(Prompt().GetPickValues().GetSize(), 100);
}

TEST_F(PickListFileTest, LineFeedAndCarriageReturnAloneEndLinesToo) {
    ASSERT_TRUE(Load("a\nb\nc"));
    EXPECT_EQ(Use(), "a|b|c");
    // A line end at the close of the file adds no empty value: two values come back, not three.
    ASSERT_TRUE(Load("a\rb\r"));
    EXPECT_EQ(Use(), "a|b");
}

TEST_F(PickListFileTest, MissingFileFailsWithoutAskingInBatch) {
    // The path is set directly, because Load() would write the file first.
    Prompt().SetFilePath(m_folder.File("gone.txt").c_str());
    EXPECT_FALSE(Prompt().LoadPickValues(nullptr, nullptr));
    EXPECT_TRUE(m_recorder.Boxes().empty());
    // The failed attempt leaves nothing behind that blocks the prompt: given a file that exists,
    // it loads.
    ASSERT_TRUE(Load("a\r\n"));
    // Loaded once, a load answers at once.
    EXPECT_TRUE(Prompt().LoadPickValues(nullptr, nullptr));
}

TEST_F(PickListFileTest, MissingSourceReportFailsWithoutAskingInBatch) {
    // This test needs a prompt of another type, so it uses a holder of its own; the fixture still
    // supplies batch mode and the recorder that shows no box came up.
    AtPromptHolder holder(new AtReportPickListPrompt);
    auto& report = static_cast<AtReportPickListPrompt&>(*holder.Get());
    report.SetReportPath(m_folder.File("gone.rep").c_str());
    EXPECT_FALSE(report.LoadPickValues(nullptr, nullptr));
    EXPECT_FALSE(report.AreValuesLoaded());
    EXPECT_TRUE(m_recorder.Boxes().empty());
}

}  // namespace
