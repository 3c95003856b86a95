/*
 * Checks the clipboard code in three steps: names registered as format numbers, ClipboardData as
 * an ordered set of byte blocks, and MemoryClipboard taking such a set as one unit and giving it
 * back. Each test builds its own objects, while registered names go through free functions.
 */
#include "ClipboardFormats.h"
#include "MemoryClipboard.h"

#include <gtest/gtest.h>

TEST(ClipboardFormatsTest, NamesKeepOneNumberAndStandardNumbersStayApart) {
    const UINT nReport = ZelRegisterClipboardFormat(kReportObjectClipboardFormat);
    const UINT nText = ZelRegisterClipboardFormat(kTextSegClipboardFormat);
    // Windows hands out registered formats from 0xC000 upwards, which keeps them apart from
    // standard numbers such as CF_TEXT.
    EXPECT_GE(nReport, 0xC000u);
    EXPECT_NE(nReport, nText);
    // Registered again, in another case: the same number.
    EXPECT_EQ(ZelRegisterClipboardFormat("zelvorant report object"), nReport);
    EXPECT_EQ(ZelGetClipboardFormatName(nReport), kReportObjectClipboardFormat);
    EXPECT_EQ(ZelRegisterClipboardFormat(""), 0u);
    EXPECT_EQ(ZelRegisterClipboardFormat(nullptr), 0u);
    EXPECT_EQ(ZelGetClipboardFormatName(CF_TEXT), "");
    EXPECT_FALSE(IsRegisteredClipboardFormat(CF_DIB));
    EXPECT_TRUE(IsRegisteredClipboardFormat(nText));
    // A number inside the registered range still has to answer FALSE when no name was registered
    // for it.
    EXPECT_FALSE(IsRegisteredClipboardFormat(0xFFFF));
}

TEST(ClipboardDataTest, FormatsKeepTheirOrderAndTextItsNul) {
    ClipboardData data;
    const UINT nOwn = ZelRegisterClipboardFormat("Zelvorant Test Format");
    data.Set(nOwn, {1, 2, 3});
    data.SetText("a\tb\r\n");
    data.Set(CF_DIB, {9});
    data.Set(nOwn, {4});  // replaced in its place
    // The second Set of nOwn came last, yet nOwn stays first: order follows the first Set of a
    // format.
    EXPECT_EQ(data.GetFormats(), (std::vector<UINT>{nOwn, CF_TEXT, CF_DIB}));
    EXPECT_EQ(*data.Get(nOwn), (ClipboardData::Bytes{4}));
    EXPECT_EQ(data.Get(CF_TEXT)->back(), 0);
    EXPECT_EQ(data.GetText(), "a\tb\r\n");
    data.Remove(CF_TEXT);
    EXPECT_FALSE(data.Has(CF_TEXT));
    EXPECT_EQ(data.GetText(), "");
    // Text without its NUL reads whole; bytes after a NUL are not text.
    data.Set(CF_TEXT, {'x', 'y'});
    EXPECT_EQ(data.GetText(), "xy");
    data.Set(CF_TEXT, {'x', 0, 'y'});
    EXPECT_EQ(data.GetText(), "x");
}

TEST(MemoryClipboardTest, APutReplacesTheWholeClipboardAndABusyOneRefuses) {
    MemoryClipboard clipboard;
    ClipboardData first;
    first.SetText("one");
    first.Set(CF_DIB, {1});
    ASSERT_TRUE(clipboard.Put(first));
    ClipboardData second;
    second.SetText("two");
    ASSERT_TRUE(clipboard.Put(second));
    // Nothing of the first copy stays beside the second.
    EXPECT_FALSE(clipboard.IsFormatAvailable(CF_DIB));
    ClipboardData::Bytes bytes;
    ASSERT_TRUE(clipboard.Take(CF_TEXT, bytes));
    // The taken bytes include the closing NUL, hence end() - 1. The ASSERT above guards this,
    // since an empty vector has no last byte to step back over.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end() - 1), "two");
    EXPECT_FALSE(clipboard.Take(CF_DIB, bytes));
    ClipboardData all;
    EXPECT_TRUE(clipboard.TakeAll(all));
    EXPECT_EQ(all.GetText(), "two");

    // Nothing to offer, or a clipboard another program holds: refused, the
    // contents unchanged.
    EXPECT_FALSE(clipboard.Put(ClipboardData()));
    clipboard.SetBusy(TRUE);
    EXPECT_FALSE(clipboard.CanOpen());
    // `first` still holds two formats, so the refusal can come from the busy state alone.
    EXPECT_FALSE(clipboard.Put(first));
    EXPECT_FALSE(clipboard.Empty());
    EXPECT_FALSE(clipboard.IsFormatAvailable(CF_TEXT));
    clipboard.SetBusy(FALSE);
    EXPECT_EQ(clipboard.GetContents().GetText(), "two");
    // Counts the two accepted puts; the empty one and the busy one add nothing.
    EXPECT_EQ(clipboard.GetPutCount(), 2);
    EXPECT_TRUE(clipboard.Empty());
    EXPECT_FALSE(clipboard.TakeAll(all));
}
