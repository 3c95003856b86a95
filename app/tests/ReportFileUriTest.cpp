// The whole report as other programs take it: its saved file as one
// text/uri-list line, offered only for a report that has a file and only
// when the selection stands for the whole report.
#include <gtest/gtest.h>

#include "ClipboardData.h"
#include "ReportFileUri.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepFr.h"

#include <string>

TEST(ReportFileUriTest, TheSavedFileBecomesOneEncodedUriLine) {
    EXPECT_EQ(FileUriLine("/home/ann/Reports/Sales 2026 #1.zmr"), "file:///home/ann/Reports/Sales%202026%20%231.zmr\r\n");
    EXPECT_EQ(FileUriLine(""), "");
    EXPECT_EQ(FileUriLine("relative.zmr"), "");

    ClipboardData data;
    EXPECT_FALSE(PutReportFileUri(data, ""));
    EXPECT_TRUE(data.IsEmpty());
    ASSERT_TRUE(PutReportFileUri(data, "/tmp/a.zmr"));
    const ClipboardData::Bytes* pBytes = data.Get(GetUriListClipboardFormat());
    ASSERT_NE(pBytes, nullptr);
    EXPECT_EQ(std::string(pBytes->begin(), pBytes->end()), "file:///tmp/a.zmr\r\n");
}

TEST(ReportFileUriTest, OnlyTheWholeReportIsOfferedAsItsFile) {
    AtRepFr report(AtRepFr::NewReport{});
    AtRect rect(SIZE{100, 100});
    EXPECT_TRUE(IsWholeReportSelection({}));
    EXPECT_TRUE(IsWholeReportSelection({&rect, &report}));
    EXPECT_FALSE(IsWholeReportSelection({&rect}));
}
