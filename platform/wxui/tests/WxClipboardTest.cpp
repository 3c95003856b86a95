// The toolkit's clipboard under the virtual X server: what the program puts
// comes back format by format, and a fresh copy replaces the old one whole.
#include "ClipboardFormats.h"
#include "WxClipboard.h"
#include "ToolkitStartedTest.h"
#include "WxToolkit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class WxClipboardTest : public ToolkitStartedTest {};

// A 2 x 1 24-bit DIB (each row padded to 4 bytes).
ClipboardData::Bytes SmallDib() {
    ClipboardData::Bytes dib(40, 0);
    dib[0] = 40;
    dib[4] = 2;   // width
    dib[8] = 1;   // height
    dib[12] = 1;  // planes
    dib[14] = 24; // bits
    const std::uint8_t pixels[] = {0, 0, 255, 0, 255, 0, 0, 0};
    dib.insert(dib.end(), std::begin(pixels), std::end(pixels));
    return dib;
}

}  // namespace

TEST_F(WxClipboardTest, EveryFormatComesBackAndANewCopyReplacesTheOld) {
    WxClipboard clipboard;
    ASSERT_TRUE(clipboard.CanOpen());
    const UINT nReport = ZelRegisterClipboardFormat(kReportObjectClipboardFormat);
    ClipboardData data;
    data.Set(nReport, {0, 1, 2, 0, 255});
    data.SetText("Region\tRevenue\r\nNord \xc3\xa9t\xc3\xa9\t1\r\n");
    data.Set(CF_DIB, SmallDib());
    ASSERT_TRUE(clipboard.Put(data));

    ClipboardData::Bytes bytes;
    ASSERT_TRUE(clipboard.Take(nReport, bytes));
    EXPECT_EQ(bytes, (ClipboardData::Bytes{0, 1, 2, 0, 255}));
    ASSERT_TRUE(clipboard.Take(CF_TEXT, bytes));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), data.GetText());
    ASSERT_TRUE(clipboard.Take(CF_DIB, bytes));
    EXPECT_EQ(bytes, SmallDib());
    const std::vector<UINT> formats = clipboard.GetAvailableFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), nReport), formats.end());

    ClipboardData text;
    text.SetText("only text");
    ASSERT_TRUE(clipboard.Put(text));
    EXPECT_FALSE(clipboard.IsFormatAvailable(nReport));
    EXPECT_FALSE(clipboard.IsFormatAvailable(CF_DIB));
    ClipboardData all;
    ASSERT_TRUE(clipboard.TakeAll(all));
    EXPECT_EQ(all.GetText(), "only text");
    EXPECT_TRUE(clipboard.Empty());
    EXPECT_FALSE(clipboard.IsFormatAvailable(CF_TEXT));
}
