/*
 * Checks how the multibyte switch and the default font are worked out from the product settings
 * and a font source. The fixture supplies a fake source, so the printer families and display
 * substitutions are the same on every machine. The values are read at first use and then kept, so
 * a test changes a setting either before the first query or followed by ZelResetNlsInfo. The last
 * test leaves the fake out and uses the fonts really installed.
 */
#include "NlsInfo.h"
#include "UtilTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

LOGFONT Font(const char* face, BYTE charSet) {
    LOGFONT f{};
    f.lfHeight = 16;
    f.lfWeight = 400;
    f.lfCharSet = charSet;
    // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator for
    // a longer name.
    std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
    return f;
}

// Families of a pretend printer, and the faces the display substitutes.
class FakeFonts : public IZelFontSource {
public:
    struct Family { LOGFONT font; BOOL outline; };
    std::vector<Family> families;
    std::map<std::string, std::string> substitutes;
    bool hasPrinter = true;

    LOGFONT SystemFont() override { return Font("System", ANSI_CHARSET); }
    BOOL EnumeratePrinterFamilies(BYTE, const std::function<BOOL(const LOGFONT&, BOOL)>& visit) override {
        // FALSE means only that there is no printer. A walk that the visitor stops early, or one
        // over no families, still returns TRUE.
        if (!hasPrinter) return FALSE;
        for (const Family& f : families)
            if (!visit(f.font, f.outline)) break;
        return TRUE;
    }
    std::string DisplayFaceName(const LOGFONT& font) override {
        auto it = substitutes.find(font.lfFaceName);
        return it != substitutes.end() ? it->second : std::string(font.lfFaceName);
    }
};

class NlsInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ZelResetNlsInfo(&m_fonts); }
    void TearDown() override {
        SetProductIni("NLS INFO", "MULTIBYTE", nullptr);
        SetProductIni("NLS INFO", "CHARACTER SET", nullptr);
        // Runs before m_fonts is destroyed, so that later tests do not inherit this fixture's
        // source.
        ZelResetNlsInfo();
    }
    LOGFONT DefaultFont() {
        LOGFONT f{};
        GetDefaultLogFont(&f);
        return f;
    }
    FakeFonts m_fonts;
};

TEST_F(NlsInfoTest, MultiByteSwitch) {
    struct Case { const char* value; bool expected; } cases[] = {{"on", true}, {"ON", true}, {"Off", false}, {"off", false}};
    for (const Case& c : cases) {
        SetProductIni("NLS INFO", "MULTIBYTE", c.value);
        ZelResetNlsInfo(&m_fonts);
        EXPECT_EQ(IsMultiByteEnabled() != 0, c.expected) << c.value;
    }
    SetProductIni("NLS INFO", "MULTIBYTE", nullptr);
    ZelResetNlsInfo(&m_fonts);
    EXPECT_EQ(IsMultiByteEnabled(), ZelSystemIsMultiByte());
    // An unknown word counts like a missing entry: the system's own answer is used.
    SetProductIni("NLS INFO", "MULTIBYTE", "maybe");
    ZelResetNlsInfo(&m_fonts);
    EXPECT_EQ(IsMultiByteEnabled(), ZelSystemIsMultiByte());
}

TEST_F(NlsInfoTest, LoadedOnceUntilReset) {
    SetProductIni("NLS INFO", "MULTIBYTE", "ON");
    EXPECT_TRUE(IsMultiByteEnabled());
    SetProductIni("NLS INFO", "MULTIBYTE", "OFF");
    EXPECT_TRUE(IsMultiByteEnabled());  // a change takes effect at the next start
}

TEST_F(NlsInfoTest, CharacterSetPicksTheFirstOutlineFamilyTheDisplayShowsUnderItsName) {
    m_fonts.families = {
        {Font("Gothic Bitmap", 128), FALSE},   // not an outline font
        {Font("Latin Sans", 0), TRUE},         // other character set
        {Font("Substituted Mincho", 128), TRUE},
        {Font("Real Gothic", 128), TRUE},
        {Font("Later Gothic", 128), TRUE},
    };
    m_fonts.substitutes["Substituted Mincho"] = "Some Other Face";
    // Needs no reset, because nothing has been queried since the one in SetUp.
    SetProductIni("NLS INFO", "CHARACTER SET", "128");
    LOGFONT f = DefaultFont();
    // Substituted Mincho has the right character set and an outline, but the display shows it as
    // Some Other Face, so it is passed over. Real Gothic is the next to meet all three conditions,
    // and Later Gothic comes too late.
    EXPECT_STREQ(f.lfFaceName, "Real Gothic");
    EXPECT_EQ(f.lfCharSet, 128);
    // The fake families are 16 high, so -13 is set by the code and not copied from the family. A
    // negative height asks for character height instead of cell height.
    EXPECT_EQ(f.lfHeight, -13);
    EXPECT_EQ(f.lfWidth, 0);
}

TEST_F(NlsInfoTest, WithoutAPrinterOrAMatchTheSystemFontStays) {
    m_fonts.hasPrinter = false;
    SetProductIni("NLS INFO", "CHARACTER SET", "129");
    LOGFONT f = DefaultFont();
    EXPECT_STREQ(f.lfFaceName, "System");
    // The configured character set is applied even when no family is found; only the face and the
    // height of 16 stay as the system font has them.
    EXPECT_EQ(f.lfCharSet, 129);
    EXPECT_EQ(f.lfHeight, 16);

    m_fonts.hasPrinter = true;
    m_fonts.families = {{Font("Latin Sans", 0), TRUE}};
    ZelResetNlsInfo(&m_fonts);
    f = DefaultFont();
    EXPECT_STREQ(f.lfFaceName, "System");
    EXPECT_EQ(f.lfCharSet, 129);
}

TEST_F(NlsInfoTest, MissingCharacterSetKeepsTheSystemFontsAndFindsALatinFamily) {
    m_fonts.families = {{Font("Latin Sans", 0), TRUE}};
    LOGFONT f = DefaultFont();
    EXPECT_STREQ(f.lfFaceName, "Latin Sans");
    EXPECT_EQ(f.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(f.lfHeight, -13);
}

TEST(NlsInfoFontconfigTest, DefaultFontIsAnInstalledFaceOrTheSystemFont) {
    ZelResetNlsInfo();
    LOGFONT f{};
    GetDefaultLogFont(&f);
    EXPECT_NE(f.lfFaceName[0], '\0');
    EXPECT_EQ(f.lfFaceName[LF_FACESIZE - 1], '\0');
    // Whatever was chosen, the display shows it under that name.
    if (f.lfHeight == -13) {
        EXPECT_EQ(ZelFontconfigSource().DisplayFaceName(f), std::string(f.lfFaceName));
    }
    ZelResetNlsInfo();
}

}  // namespace
