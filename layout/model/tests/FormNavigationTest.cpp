// The form frame's record navigation: its steps over rows 1..n, the history
// of at most 50 keys, the buttons, and the stored state.
#include "layout/model/FormNavigation.h"

#include <gtest/gtest.h>

#include "CArchive.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "ZelArchiveTestSupport.h"

namespace {

// Rows 1..count; asking beyond them answers "none".
class Rows : public IFormRowSource {
public:
    explicit Rows(DWORD count) : m_count(count) {}
    // Keys 0 and 1 have no row before them. The check also keeps key - 1 from wrapping around at
    // 0.
    bool GetRowBefore(DWORD key, DWORD& before) override {
        ++asked;
        if (key <= 1) return false;
        before = key - 1;
        return true;
    }
    // A false result has two meanings, told apart by the error flag: the rows have ended, or the
    // query failed. The flag is therefore set on every call. Key 0 leads to row 1.
    bool GetRowAfter(DWORD key, DWORD& after, bool& error) override {
        ++asked;
        error = failing;
        if (failing || key >= m_count) return false;
        after = key + 1;
        return true;
    }
    // Ignores the key and reports that it ran to the end, which lets the navigation take the end
    // as known.
    bool GetLastRow(DWORD, DWORD& last, bool& ranToEnd) override {
        ++asked;
        last = m_count;
        ranToEnd = true;
        return true;
    }
    int asked = 0;
    bool failing = false;

private:
    DWORD m_count;
};

// A missing current key is recorded as a failure, but the calling test runs on.
DWORD Current(const FormNavigation& nav) {
    DWORD key = 0;
    EXPECT_TRUE(nav.GetCurrentKey(key));
    return key;
}

TEST(FormNavigationTest, NextAtTheLastRowMarksTheEndAndDisablesNextAndLast) {
    Rows rows(2);
    FormNavigation nav;
    nav.Reset(1);
    EXPECT_FALSE(nav.CanGoFirst());
    EXPECT_EQ(nav.Next(rows), FormNavigation::Step::kRedraw);
    EXPECT_TRUE(nav.IsChanged());
    EXPECT_TRUE(nav.CanGoPrevious());
    // Cleared so that the check after the next step sees only what that step did.
    nav.ClearChanged();
    EXPECT_EQ(nav.Next(rows), FormNavigation::Step::kEndReached);
    EXPECT_FALSE(nav.IsChanged());  // the view stays as it is
    EXPECT_EQ(Current(nav), 2u);
    EXPECT_FALSE(nav.CanGoNext());
    EXPECT_FALSE(nav.CanGoLast());
}

TEST(FormNavigationTest, AnErrorOnNextChangesNothing) {
    Rows rows(5);
    rows.failing = true;
    FormNavigation nav;
    nav.Reset(1);
    // An error must not pass for the end of the rows: the end stays unknown and Next stays
    // enabled, so the step can be tried again.
    EXPECT_EQ(nav.Next(rows), FormNavigation::Step::kNothing);
    EXPECT_FALSE(nav.IsEndKnown());
    EXPECT_TRUE(nav.CanGoNext());
}

TEST(FormNavigationTest, FiftyOneStepsKeepFiftyKeysAndPreviousWalksThemBack) {
    Rows rows(100);
    FormNavigation nav;
    nav.Reset(1);
    // The steps visit keys 1 to 52. Only 50 are kept, so 1 and 2 fall off the front and the
    // history runs from 3 to 52.
    for (int i = 0; i < 51; ++i) nav.Next(rows);
    EXPECT_EQ(Current(nav), 52u);
    ASSERT_EQ(nav.GetHistory().size(), FormNavigation::kMaxHistory);
    EXPECT_EQ(nav.GetHistory().front(), 3u);
    rows.asked = 0;
    // 49 steps lead from 52 back to 3, all inside the history, so the rows are not asked.
    for (int i = 0; i < 49; ++i) nav.Previous(rows);
    EXPECT_EQ(Current(nav), 3u);
    EXPECT_EQ(rows.asked, 0);
    nav.Previous(rows);  // beyond the history: the frame is asked
    EXPECT_EQ(rows.asked, 1);
    EXPECT_EQ(Current(nav), 2u);
    // Key 2 goes in at the front, which would make 51 keys; dropping 52 leaves 2 to 51.
    EXPECT_EQ(nav.GetHistory().size(), FormNavigation::kMaxHistory);
    EXPECT_EQ(nav.GetHistory().back(), 51u);  // the tail key was dropped
}

TEST(FormNavigationTest, FirstAndLastStartAFreshHistoryUnlessTheKeyIsAtThatEnd) {
    Rows rows(10);
    FormNavigation nav;
    nav.Reset(1);
    nav.Next(rows);
    nav.Next(rows);
    // The history is 1, 2, 3 and the end is unknown, so the rows are asked and the history starts
    // again with 10 alone.
    EXPECT_EQ(nav.Last(rows), FormNavigation::Step::kRedraw);
    EXPECT_EQ(Current(nav), 10u);
    EXPECT_EQ(nav.GetHistory().size(), 1u);
    EXPECT_TRUE(nav.IsEndKnown());
    // The end known and the last key at the tail: only a move to the tail.
    nav.Previous(rows);
    rows.asked = 0;
    nav.Last(rows);
    EXPECT_EQ(rows.asked, 0);
    EXPECT_EQ(Current(nav), 10u);
    // The step back put 9 in front of 10, and moving to the tail keeps both.
    EXPECT_EQ(nav.GetHistory().size(), 2u);
    // Takes no row source: the key given to Reset is the first one. It is not in the history 9,
    // 10, so a new history begins.
    nav.First();
    EXPECT_EQ(Current(nav), 1u);
    EXPECT_EQ(nav.GetHistory().size(), 1u);
    EXPECT_FALSE(nav.CanGoFirst());
}

TEST(FormNavigationTest, NextWithoutACurrentRowStartsAtKeyZero) {
    Rows rows(3);
    FormNavigation nav;
    DWORD key = 9;
    EXPECT_FALSE(nav.GetCurrentKey(key));
    nav.Next(rows);
    // With no current row, key 0 is put into the history as the starting point and the row after
    // it is 1.
    EXPECT_EQ(Current(nav), 1u);
    EXPECT_EQ(nav.GetHistory().front(), 0u);
}

TEST(FormNavigationTest, TheStoredStateReadsBackAndAnIndexBeyondTheCountMeansNoCurrentRow) {
    Rows rows(10);
    FormNavigation nav;
    nav.Reset(4);
    // The state to be stored is the history 4, 5 with the current index at 1.
    nav.Next(rows);
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { nav.Serialize(ar); });
    // 2 + 2 + 4 + 4 + 2 + 2 keys + 2
    EXPECT_EQ(bytes.size(), 24u);
    FormNavigation read;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetHistory(), nav.GetHistory());
    EXPECT_EQ(Current(read), 5u);
    EXPECT_TRUE(read.IsChanged());
    EXPECT_EQ(read.GetFirstKey(), 4u);

    zeltest::Bytes beyond = bytes;
    // The index is the last word, in bytes 22 and 23 of the 24, low byte first.
    beyond[22] = 7;  // current index 7 of 2 keys
    // Loaded into an object that already has a current row, so the -1 has to replace a valid
    // index.
    zeltest::LoadBytes(beyond, [&](MFCArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetCurrentIndex(), -1);
}

TEST(FormNavigationTest, ACountTheStreamCannotHoldIsRefusedAndChangesNothing) {
    FormNavigation nav;
    nav.Reset(3);
    // Only one key of four bytes follows the count, far short of either number.
    for (WORD count : {WORD(0xFFFF), WORD(1000)}) {
        const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
            ar.WriteWord(WORD(1));
            ar.WriteWord(WORD(0));
            ar.WriteDWord(DWORD(1));
            ar.WriteDWord(DWORD(9));
            ar.WriteWord(count);
            ar.WriteDWord(DWORD(1));
        });
        EXPECT_THROW(zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { nav.Serialize(ar); }), CArchiveException)
            << count;
        // The values before the count can be read, so they must not reach the object until the
        // count is accepted. The same object serves both counts, and the key from Reset has to
        // survive each failure.
        EXPECT_EQ(nav.GetHistory().size(), 1u);
        EXPECT_FALSE(nav.IsEndKnown());
    }
}

}  // namespace
