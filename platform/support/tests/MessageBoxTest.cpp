#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ZelSupportInit(nullptr), ZEL_SUPPORT_OK);  // the folder of the test program
    }
    ZelRecordingPresenter recorder;
};

TEST(MessageBoxInserts, ReplacesOnlyPercentOneAndTwo) {
    struct Case {
        const char* format;
        const char* a;
        const char* b;
        const char* want;
    } cases[] = {
        {"File %1 not found.", "x.cat", nullptr, "File x.cat not found."},
        {"%2 before %1", "one", "two", "two before one"},
        {"100% sure, %3 stays, %1%1", "a", nullptr, "100% sure, %3 stays, aa"},
        {"missing %2 insert", "a", nullptr, "missing  insert"},
        {"trailing %", "a", "b", "trailing %"},
        {"no %1 recursion", "%2", "b", "no %2 recursion"},
    };
    for (const Case& c : cases) EXPECT_EQ(ZelInsertTexts(c.format, c.a, c.b), c.want) << c.format;
}

TEST(MessageBoxDefaults, DefaultButtonOfEachStyle) {
    struct Case {
        UINT style;
        int want;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_OK | MB_DEFBUTTON3, IDOK},  // no third button: the first one
    };
    for (const Case& c : cases) EXPECT_EQ(ZelDefaultButtonAnswer(c.style), c.want) << std::hex << c.style;
    EXPECT_EQ(MB_ICONSTOP, 0x10u);
    EXPECT_EQ(MB_ICONQUESTION, 0x20u);
    EXPECT_EQ(MB_ICONEXCLAMATION, 0x30u);
    EXPECT_EQ(MB_ICONINFORMATION, 0x40u);
}

TEST_F(MessageBoxTest, BoxByNumberGoesThroughThePresenterWithInserts) {
    ZelScopedMessagePresenter scope(&recorder);
    recorder.Answer(IDNO);
    std::string format = ZelGetString(IDS_CATFILE_NEWER_VERSION);
    ZelReplaceProductPlaceholders(format);
    ASSERT_NE(format.find("%1"), std::string::npos);
    ASSERT_NE(format.find("%2"), std::string::npos);
    EXPECT_EQ(ZelMessageBoxById(IDS_CATFILE_NEWER_VERSION, MB_OKCANCEL | MB_ICONEXCLAMATION, "C:\\cat\\a.cat",
                                "5.0", 77),
              IDNO);
    // The script is used up: the default button answers.
    EXPECT_EQ(ZelMessageBoxById(IDS_ASK_READ_CATALOG, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Sales"),
              IDNO);
    EXPECT_EQ(ZelMessageBoxText("Ready text", MB_ICONSTOP), IDOK);
    EXPECT_EQ(ZelMessageBoxById(65000, MB_OK, "x", "y"), IDOK);

    auto boxes = recorder.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, ZelInsertTexts(format, "C:\\cat\\a.cat", "5.0"));
    EXPECT_EQ(boxes[0].style, MB_OKCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[0].helpId, 77u);
    EXPECT_NE(boxes[1].text.find("Sales"), std::string::npos);
    EXPECT_EQ(boxes[1].text.find("%1"), std::string::npos);
    EXPECT_EQ(boxes[2].text, "Ready text");
    EXPECT_EQ(boxes[3].text, "Message 65000: x, y");  // an unknown number still says what it was about
    std::string title = ZelGetString(IDS_APP_TITLE);
    ZelReplaceProductPlaceholders(title);
    for (const auto& b : boxes) EXPECT_EQ(b.caption, title);
    EXPECT_EQ(boxes[0].text.find('%'), std::string::npos);
}

TEST_F(MessageBoxTest, StandardErrorPresenterAnswersTheDefault) {
    ASSERT_EQ(ZelGetMessagePresenter(), ZelSetMessagePresenter(nullptr));
    ::testing::internal::CaptureStderr();
    int answer = ZelMessageBoxText("Overwrite?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDNO);
    EXPECT_NE(err.find("Overwrite? [Yes/No] -> No"), std::string::npos) << err;
}

TEST_F(MessageBoxTest, BeepGoesToTheHook) {
    static std::vector<UINT> heard;
    heard.clear();
    ZelSetBeepHook([](UINT style, void* ctx) { static_cast<std::vector<UINT>*>(ctx)->push_back(style); }, &heard);
    ZelMessageBeep(MB_ICONINFORMATION);
    ZelMessageBeep(static_cast<UINT>(-1));
    ZelSetBeepHook(nullptr, nullptr);
    ZelMessageBeep(MB_OK);
    EXPECT_EQ(heard, (std::vector<UINT>{MB_ICONINFORMATION, static_cast<UINT>(-1)}));
}

}  // namespace
