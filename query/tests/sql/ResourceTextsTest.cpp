// With the product's services installed, texts asked for by number through
// CString read the resource library, as ZelGetString does.
#include <gtest/gtest.h>

#include "CString.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

TEST(ResourceTexts, CStringLoadsAndFormatsTheResourceLibrarysTexts) {
    CString text;
    ASSERT_TRUE(text.LoadString(IDS_QUERY_ERRORS_HEADING));
    EXPECT_STREQ(text, ZelGetString(IDS_QUERY_ERRORS_HEADING));

    CString formatted;
    AfxFormatString1(formatted, IDS_LOCAL_FOLDER_HAS_DATA, "/data/local");
    EXPECT_STREQ(formatted, "The folder /data/local holds local data.");

    // An unknown number leaves the text as it was.
    CString unknown("kept");
    EXPECT_FALSE(unknown.LoadString(0xFFFFu));
    EXPECT_STREQ(unknown, "kept");
}

}  // namespace
