// The Profile page's statistics lines: nothing before the first run, the
// mean alone below five runs, the mean with the share of the runs when
// they hardly vary, and the band around the mean when they do; times as
// durations of whole seconds.
#include <gtest/gtest.h>

#include <initializer_list>

#include "CString.h"
#include "BrnTypes.h"
#include "CTime.h"
#include "QueryRunStatistics.h"
#include "TextUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/model/ProfileStatistics.h"

namespace {

QueryRunStatistics Samples(std::initializer_list<double> values) {
    QueryRunStatistics statistic;
    for (double d : values) statistic.AddSample(d);
    return statistic;
}

CString Formatted(UINT nId, std::initializer_list<const char*> arguments) {
    CString text;
    AfxFormatStrings(text, nId, arguments.begin(), static_cast<int>(arguments.size()));
    return text;
}

TEST(ProfileStatisticsTest, RowsLines) {
    struct Case {
        QueryRunStatistics statistic;
        CString want;
    } cases[] = {
        {Samples({}), ZelGetString(IDS_PROFILE_STAT_NONE)},
        {Samples({10, 12, 14}), Formatted(IDS_PROFILE_STAT_MEAN, {"12"})},
        {Samples({40, 40, 40, 40, 40}), Formatted(IDS_PROFILE_STAT_EXACT, {"40", "99"})},
        // Mean 100, deviation about 7.9: a band of 15 holds more than 60 %.
        {Samples({90, 95, 100, 105, 110}), Formatted(IDS_PROFILE_STAT_RANGE, {"100", "15", "72"})},
    };
    for (const Case& c : cases) EXPECT_EQ(querydlg::ProfileRowsText(c.statistic), c.want);
}

TEST(ProfileStatisticsTest, TimeLinesAreDurationsOfWholeSeconds) {
    CString duration;
    FormatTimeSpanText(CTimeSpan(125), duration);
    EXPECT_EQ(querydlg::ProfileTimeText(Samples({124.6, 125.4})), Formatted(IDS_PROFILE_STAT_MEAN, {duration}));
    EXPECT_EQ(querydlg::ProfileTimeText(Samples({})), CString(ZelGetString(IDS_PROFILE_STAT_NONE)));
}

// The record view's texts: up to 122 characters whole, longer ones cut
// there with "..." after them, never inside a character of several bytes.
TEST(ProfileStatisticsTest, RecordTextsLongerThanTheViewTakesAreCutOnACharacter) {
    const std::string fits(122, 'a');
    const std::string euros = std::string(121, 'a') + "\u20ac\u20ac";  // 123 characters, the last two of 3 bytes
    const struct {
        std::string text, want;
    } cases[] = {
        {"", ""},
        {fits, fits},
        {fits + "b", fits + "..."},
        {euros, std::string(121, 'a') + "\u20ac..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(std::string(querydlg::ProfileCellText(CString(c.text.c_str())).GetString()), c.want);
    }
}

}  // namespace

// The type names of the layer's codes: a double (8) and a big integer (11)
// by the names the prompt definition gives those codes, a column not yet described, and a code without a
// name by its number.
TEST(ProfileStatisticsTest, TypeNamesFollowTheLayersTypeCodes) {
    const struct {
        int nCode;
        CString want;
    } cases[] = {{BRN_TYPE_NONE, ZelGetString(IDS_SQL_TYPE_NOT_DESCRIBED)},
                 {BRN_TYPE_VARCHAR, ZelGetString(IDS_PROMPT_SQL_TYPE_VARCHAR)},
                 {BRN_TYPE_DOUBLE, ZelGetString(IDS_PROMPT_SQL_TYPE_FLOAT)},
                 {BRN_TYPE_BIGINT, ZelGetString(IDS_PROMPT_SQL_TYPE_BIGINT)},
                 {BRN_TYPE_TIMESTAMP, ZelGetString(IDS_PROMPT_SQL_TYPE_TIMESTAMP)},
                 {BRN_TYPE_LONGTEXT, ZelGetString(IDS_SQL_TYPE_LONG_TEXT)},
                 {16, Formatted(IDS_SQL_TYPE_OTHER, {"16"})},
                 {-7, Formatted(IDS_SQL_TYPE_OTHER, {"-7"})}};
    for (const auto& c : cases) EXPECT_EQ(querydlg::ProfileSqlTypeName(c.nCode), c.want) << c.nCode;
}
