// Fonts: the text form of profile files (read as far as it is well formed),
// logical fonts and heights for a device, and the archive form with its
// build gate for the italic byte.
#include "layout/props/AtFont.h"
#include "layout/props/FontDeviceCaps.h"

#include "PropsTestSupport.h"

#include "ArchiveMode.h"
#include "BuildNumbers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace propstest;

namespace {

// A device with fixed capabilities.
class FakeDevice : public IFontDeviceCaps {
public:
    FakeDevice(int nMapMode, int nLogPixelsY, int nVertRes, int nVertSize)
        : m_nMapMode(nMapMode), m_nLogPixelsY(nLogPixelsY), m_nVertRes(nVertRes), m_nVertSize(nVertSize) {}
    int GetMapMode() const override { return m_nMapMode; }
    int GetLogPixelsY() const override { return m_nLogPixelsY; }
    int GetVertRes() const override { return m_nVertRes; }
    int GetVertSize() const override { return m_nVertSize; }

private:
    int m_nMapMode, m_nLogPixelsY, m_nVertRes, m_nVertSize;
};

AtFont SampleFont() {
    AtFont font;
    font.FromText("Arial, 700, 1, 12, 1, 0, 0, 3, 2, 1, 34, 10, 20, 30");
    return font;
}

TEST(FontText, ReadsAllFourteenFields) {
    const AtFont font = SampleFont();
    EXPECT_EQ(font.GetFaceName(), "Arial");
    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_TRUE(font.IsBold());
    EXPECT_EQ(font.GetItalic(), 1);
    EXPECT_EQ(font.GetPointSize(), 12);
    EXPECT_EQ(font.GetUnderline(), 1);
    EXPECT_EQ(font.GetStrikeOut(), 0);
    EXPECT_EQ(font.GetCharSet(), 0);
    EXPECT_EQ(font.GetOutPrecision(), 3);
    EXPECT_EQ(font.GetClipPrecision(), 2);
    EXPECT_EQ(font.GetQuality(), 1);
    EXPECT_EQ(font.GetPitchAndFamily(), 34);
    EXPECT_EQ(font.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(font.ToText(), "Arial, 700, 1, 12, 1, 0, 0, 3, 2, 1, 34, 10, 20, 30");
}

TEST(FontText, WrittenAndReadBackUnchanged) {
    AtFont font = SampleFont();
    font.FromText("Liberation Sans Narrow, 400, 0, 9, 0, 1, 186, 1, 2, 3, 18, 255, 0, 128");
    AtFont read;
    read.FromText(font.ToText());
    EXPECT_TRUE(read.IsSameFont(font));
}

TEST(FontText, AFaceOfThirtyOneCharactersOrMoreIsIgnoredWhole) {
    const std::string face30(30, 'f');
    AtFont font;
    font.FromText(CString(face30 + ", 400, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"));
    EXPECT_EQ(font.GetFaceName(), face30.c_str());

    AtFont unchanged = SampleFont();
    unchanged.FromText(CString(std::string(31, 'g') + ", 400, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"));
    EXPECT_TRUE(unchanged.IsSameFont(SampleFont()));
    // Characters, not bytes: thirty two-byte characters are a good face.
    std::string wide;
    for (int i = 0; i < 30; ++i) wide += "\xC3\xA9";
    AtFont multibyte;
    multibyte.FromText(CString(wide + ", 400, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"));
    EXPECT_EQ(multibyte.GetFaceName(), wide.c_str());
}

TEST(FontText, TenFieldsSetTheFaceAndTheNextEightValues) {
    AtFont font = SampleFont();
    font.FromText("Courier New, 300, 0, 20, 0, 1, 2, 4, 5, 9");
    EXPECT_EQ(font.GetFaceName(), "Courier New");
    EXPECT_EQ(font.GetWeight(), 300);
    EXPECT_EQ(font.GetItalic(), 0);
    EXPECT_EQ(font.GetPointSize(), 20);
    EXPECT_EQ(font.GetUnderline(), 0);
    EXPECT_EQ(font.GetStrikeOut(), 1);
    EXPECT_EQ(font.GetCharSet(), 2);
    EXPECT_EQ(font.GetOutPrecision(), 4);
    EXPECT_EQ(font.GetClipPrecision(), 5);
    // Quality has no closing comma: it and the rest stay.
    EXPECT_EQ(font.GetQuality(), 1);
    EXPECT_EQ(font.GetPitchAndFamily(), 34);
    EXPECT_EQ(font.GetColor(), RGB(10, 20, 30));
}

TEST(FontText, OutOfRangeAndOverlongFields) {
    AtFont font;
    font.FromText("Arial, 400, 5, 10, 7, 0, 300, -1, 256, 255, 0, 257, -1, 2");
    EXPECT_EQ(font.GetItalic(), 1);
    EXPECT_EQ(font.GetUnderline(), 1);
    EXPECT_EQ(font.GetCharSet(), 0);
    EXPECT_EQ(font.GetOutPrecision(), 0);
    EXPECT_EQ(font.GetClipPrecision(), 0);
    EXPECT_EQ(font.GetQuality(), 255);
    // Colour components modulo 256.
    EXPECT_EQ(font.GetColor(), RGB(1, 255, 2));

    // A field of 254 characters stops the read before it.
    AtFont before = SampleFont();
    before.FromText(CString("Arial, 100, 0, " + std::string(254, '9') + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"));
    EXPECT_EQ(before.GetWeight(), 100);
    EXPECT_EQ(before.GetPointSize(), 12);
}

TEST(FontText, DamagedTextsNeverReadPastTheirEnd) {
    // Every prefix of a good text: the parse takes what is there and stops.
    const std::string text = "Arial, 700, 1, 12, 1, 0, 0, 3, 2, 1, 34, 10, 20, 30";
    for (size_t n = 0; n <= text.size(); ++n) {
        AtFont font;
        font.FromText(CString(text.substr(0, n)));
    }
    AtFont font;
    font.FromText("no comma at all");
    EXPECT_EQ(font.GetFaceName(), "");
    font.FromText(",,,,,,,,,,,,,");
    EXPECT_EQ(font.GetFaceName(), "");
    EXPECT_EQ(font.GetWeight(), 0);
}

TEST(FontText, ToTextCapsTheFaceAtThirtyOneCharacters) {
    // A face this long can only come from a file.
    const std::string longFace(40, 'x');
    AtFont fromFile;
    const Bytes bytes = Cat({Str(longFace), Word(400), Word(10), Bytes(7, 0), DWord(0), Byte(0)});
    LoadMembers(bytes, fromFile);
    ASSERT_EQ(fromFile.GetFaceName().GetLength(), 40);
    const std::string text = fromFile.ToText().Str();
    EXPECT_EQ(text, std::string(31, 'x') + ", 400, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
    // Into a LOGFONT: 31 bytes and the terminator.
    LOGFONT lf;
    fromFile.GetLogFont(nullptr, &lf, nullptr, nullptr);
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'x'));
}

TEST(FontHeight, PointsOnAScreenAndOnTheReportMapping) {
    // 96 dpi in text mapping: 13.33 rounds to 13.
    EXPECT_EQ(PointsToLogicalHeight(FakeDevice(IFontDeviceCaps::mapText, 96, 1080, 286), 10), -13);
    // Tenths of a millimetre with matching logical and physical resolution
    // (960 pixels on 254 mm is 96 per inch): about 35.
    EXPECT_EQ(PointsToLogicalHeight(FakeDevice(IFontDeviceCaps::mapAnisotropic, 96, 960, 254), 10), -35);
    // A screen whose logical inch is larger than its physical one: the
    // logical inch decides (10 points are 3.5 mm whatever the device).
    EXPECT_EQ(PointsToLogicalHeight(FakeDevice(IFontDeviceCaps::mapAnisotropic, 96, 1080, 400), 10), -35);
    // Other mapping modes, and devices without a size, give 0.
    EXPECT_EQ(PointsToLogicalHeight(FakeDevice(2, 96, 1080, 286), 10), 0);
    EXPECT_EQ(PointsToLogicalHeight(FakeDevice(IFontDeviceCaps::mapAnisotropic, 96, 1080, 0), 10), 0);
}

TEST(FontLogFont, FilledFromTheFontForADevice) {
    AtFont font = SampleFont();
    LOGFONT lf;
    std::memset(&lf, 0x55, sizeof lf);
    int nPoints = 0;
    COLORREF colour = 0;
    const FakeDevice screen(IFontDeviceCaps::mapText, 96, 1080, 286);
    font.GetLogFont(&screen, &lf, &nPoints, &colour);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfPitchAndFamily, 34);
    EXPECT_EQ(nPoints, 12);
    EXPECT_EQ(colour, RGB(10, 20, 30));
    font.GetLogFont(nullptr, &lf, nullptr, nullptr);
    EXPECT_EQ(lf.lfHeight, 0);

    AtFont copy;
    copy.SetFromLogFont(&screen, lf, 12, RGB(10, 20, 30));
    EXPECT_TRUE(copy.IsSameFont(font));
    AtFont heavy;
    heavy.FromText("Arial, 800, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
    EXPECT_FALSE(heavy.IsBold());
}

Bytes SampleFontBytes(bool bWithItalic) {
    Bytes bytes = Cat({Str("Arial"), Word(700), Word(12), Bytes{1, 0, 0, 3, 2, 1, 34}, DWord(0x001E140A)});
    if (bWithItalic) bytes.push_back(1);
    return bytes;
}

TEST(FontArchive, FaceWeightSizeSevenBytesColourItalic) {
    AtFont font = SampleFont();
    EXPECT_EQ(StoreMembers(font), SampleFontBytes(true));
    AtFont read;
    EXPECT_EQ(LoadMembers(SampleFontBytes(true), read), 0u);
    EXPECT_TRUE(read.IsSameFont(font));
}

TEST(FontArchive, AReportBeforeTheItalicByteHasNone) {
    zeltest::TestReport oldReport(ZEL_BUILD_FONT_ITALIC - 1);
    AtFont read = SampleFont();
    {
        zeltest::ReportBeingRead loading(&oldReport);
        // One byte after the font must stay unread.
        Bytes bytes = SampleFontBytes(false);
        bytes.push_back(0x99);
        EXPECT_EQ(LoadMembers(bytes, read), 1u);
    }
    EXPECT_EQ(read.GetItalic(), 0);
    EXPECT_EQ(read.GetWeight(), 700);
    EXPECT_EQ(read.GetColor(), RGB(10, 20, 30));

    // The gate reads the report's build in the copy modes too.
    zeltest::TestReport current(ZEL_BUILD_FONT_ITALIC);
    zeltest::ReportBeingRead loading(&current);
    ArchiveModeScope mode(ZEL_ARCHIVE_COPY_SHARED_REFS);
    AtFont gated;
    EXPECT_EQ(LoadMembers(SampleFontBytes(true), gated), 0u);
    EXPECT_EQ(gated.GetItalic(), 1);
}

TEST(FontArchive, AShortStreamIsRefusedAndChangesNothing) {
    ExpectTruncationsRefused(SampleFontBytes(true), AtFont(),
                             [](const AtFont& a, const AtFont& b) { return a.IsSameFont(b); });
    // A face length past the stream.
    AtFont read;
    EXPECT_THROW(LoadMembers(Cat({Byte(0xFF), Word(0xFFFE), Bytes(8, 'a')}), read), CArchiveException);
    EXPECT_EQ(read.GetFaceName(), "");
}

}  // namespace
