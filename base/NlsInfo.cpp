/*
 * Works out the multi-byte mode and the default font and keeps both in one static state, which the
 * accessors fill on demand. LoadNlsInfo reads two INI values, starts from the system font of the
 * font source and lets MatchPrinterFont replace it while the source enumerates its families. The
 * built-in source answers from fontconfig, through a configuration shared by its methods.
 */
#include "NlsInfo.h"

#include "PrefStore.h"
#include "ZelSupport.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <set>
#include <string>

namespace {

constexpr const char* kNlsSection = "NLS INFO";
// By the LOGFONT convention a negative height is the character height and a positive one the cell
// height.
constexpr LONG kDefaultFontHeight = -13;

struct NlsState {
    BOOL loaded = FALSE;
    BOOL multiByte = FALSE;
    LOGFONT font{};
    // Not owned; it must outlive the loads that use it. Null selects the fontconfig source.
    IZelFontSource* source = nullptr;
};

NlsState& State() {
    static NlsState state;
    return state;
}

// Clearing the field first guarantees the terminating zero. Thirty ASCII letters and one
// three-byte character make 33 bytes: n starts at 31, inside that character, and steps back to 30,
// so the character is dropped whole.
void SetFaceName(LOGFONT& font, const std::string& face) {
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    // Keep whole UTF-8 characters within the 31 bytes the field holds.
    size_t n = face.size() < LF_FACESIZE - 1 ? face.size() : LF_FACESIZE - 1;
    while (n > 0 && n < face.size() && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) --n;
    std::memcpy(font.lfFaceName, face.data(), n);
}

// The language whose coverage stands for a character set.
const char* LanguageOfCharSet(BYTE nCharSet) {
    // Character sets without a case, ANSI among them, are tested as English.
    switch (nCharSet) {
        case 128: return "ja";
        case 129: return "ko";
        case 134: return "zh-cn";
        case 136: return "zh-tw";
        case 161: return "el";
        case 162: return "tr";
        case 177: return "he";
        case 178: return "ar";
        case 186: return "lt";
        case 204: return "ru";
        case 222: return "th";
        case 238: return "pl";
        default: return "en";
    }
}

// The family string belongs to the pattern, hence the copy: it stays valid after the pattern is
// destroyed.
std::string FamilyOf(FcPattern* pattern) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr) return std::string();
    return std::string(reinterpret_cast<const char*>(family));
}

// Demands an exact match: a font that covers only "zh-tw" does not pass for "zh-cn". The language
// set belongs to the pattern and is not freed here.
bool CoversLanguage(FcPattern* pattern, const char* lang) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) != FcResultMatch || langs == nullptr) return false;
    return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) == FcLangEqual;
}

// A fontconfig configuration of our own, made on first use and freed at exit
// (the library's default one is never freed).
class FontConfig {
public:
    ~FontConfig() {
        if (m_pConfig != nullptr) FcConfigDestroy(m_pConfig);
    }
    FcConfig* Get() {
        // A failed load is remembered too, so it is tried once and Get keeps answering null.
        if (m_pConfig == nullptr && !m_bTried) {
            m_bTried = true;
            m_pConfig = FcInitLoadConfigAndFonts();
        }
        return m_pConfig;
    }

private:
    FcConfig* m_pConfig = nullptr;
    bool m_bTried = false;
};

FcConfig* TheFontConfig() {
    static FontConfig config;
    return config.Get();
}

class FontconfigSource : public IZelFontSource {
public:
    LOGFONT SystemFont() override {
        LOGFONT font{};
        font.lfHeight = 16;
        font.lfWeight = 700;
        font.lfCharSet = ANSI_CHARSET;
        font.lfPitchAndFamily = 0x22;  // variable pitch, swiss
        std::string face = MatchFamily("sans-serif");
        SetFaceName(font, face.empty() ? std::string("Sans") : face);
        return font;
    }

    BOOL EnumeratePrinterFamilies(BYTE nCharSet,
                                  const std::function<BOOL(const LOGFONT&, BOOL bOutline)>& visit) override {
        FcConfig* config = TheFontConfig();
        if (config == nullptr) return FALSE;
        const char* lang = LanguageOfCharSet(nCharSet);
        FcPattern* pattern = FcPatternCreate();
        if (pattern == nullptr) return FALSE;
        FcLangSet* langs = FcLangSetCreate();
        if (langs != nullptr) {
            // The language steers the sort towards fonts that cover it but excludes none, so each
            // font's coverage is checked again below. The pattern keeps its own copy of the set.
            FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
            FcPatternAddLangSet(pattern, FC_LANG, langs);
            FcLangSetDestroy(langs);
        }
        // Fontconfig expects both substitutions to be applied to a pattern before it is sorted or
        // matched.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // FcFalse turns trimming off; with it on, fonts that add no new characters would be left
        // out.
        FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        if (fonts == nullptr) return TRUE;
        std::set<std::string> seen;
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            std::string family = FamilyOf(font);
            // A family usually has several faces, such as regular and bold; only its first one in
            // sort order is reported.
            if (family.empty() || !seen.insert(family).second) continue;
            FcBool outline = FcFalse;
            FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
            LOGFONT lf{};
            lf.lfHeight = 16;
            lf.lfWeight = 400;
            // For character set 204, a font covering Russian gets 204, one covering only English
            // gets ANSI_CHARSET, and one covering neither gets DEFAULT_CHARSET. MatchPrinterFont
            // then passes over the last two.
            lf.lfCharSet = CoversLanguage(font, lang) ? nCharSet
                           : CoversLanguage(font, "en") ? static_cast<BYTE>(ANSI_CHARSET)
                                                        : static_cast<BYTE>(DEFAULT_CHARSET);
            SetFaceName(lf, family);
            if (!visit(lf, outline ? TRUE : FALSE)) break;
        }
        FcFontSetDestroy(fonts);
        return TRUE;
    }

    std::string DisplayFaceName(const LOGFONT& font) override {
        // The extra byte keeps the name terminated even if all LF_FACESIZE bytes are in use.
        char face[LF_FACESIZE + 1] = {};
        std::memcpy(face, font.lfFaceName, LF_FACESIZE);
        return MatchFamily(face);
    }

private:
    // Answers the family fontconfig would really use, which differs from the one asked for when
    // that is not installed; empty on failure.
    static std::string MatchFamily(const char* family) {
        FcConfig* config = TheFontConfig();
        if (config == nullptr) return std::string();
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(""));
        if (pattern == nullptr) return std::string();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (match == nullptr) return std::string();
        std::string name = FamilyOf(match);
        FcPatternDestroy(match);
        return name;
    }
};

std::string ReadNlsValue(const char* lpszKey) {
    char buf[256] = {};
    PrefReadProfileStringBuf(kNlsSection, lpszKey, "", buf, sizeof buf, PrefGetProductIniPath());
    return std::string(buf);
}

bool EqualsNoCase(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

// MatchPrinterFontProc: the first outline family of the wanted character set
// that the display shows under the same name becomes the default font.
BOOL MatchPrinterFont(IZelFontSource& source, const LOGFONT& candidate, BOOL bOutline, LOGFONT& rDefault) {
    // TRUE asks the source for the next family, FALSE ends the enumeration.
    if (!bOutline || candidate.lfCharSet != rDefault.lfCharSet) return TRUE;
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, candidate.lfFaceName, LF_FACESIZE);
    // A different name means the display would substitute another family, so the candidate is
    // skipped.
    if (source.DisplayFaceName(candidate) != face) return TRUE;
    rDefault = candidate;
    // Only an accepted candidate gets this height; if none is accepted, the system font stays with
    // its own height and weight.
    rDefault.lfHeight = kDefaultFontHeight;
    rDefault.lfWidth = 0;
    return FALSE;
}

}  // namespace

IZelFontSource& ZelFontconfigSource() {
    static FontconfigSource source;
    return source;
}

BOOL ZelSystemIsMultiByte() {
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, and the first one with a value decides alone: LC_ALL
        // "en_US" with LANG "ja_JP" gives FALSE.
        if (value == nullptr || value[0] == '\0') continue;
        return std::strncmp(value, "ja", 2) == 0 || std::strncmp(value, "ko", 2) == 0 ||
               std::strncmp(value, "zh", 2) == 0;
    }
    return FALSE;
}

void LoadNlsInfo() {
    NlsState& state = State();
    IZelFontSource& source = state.source != nullptr ? *state.source : ZelFontconfigSource();
    const std::string multiByte = ReadNlsValue("MULTIBYTE");
    const std::string charSet = ReadNlsValue("CHARACTER SET");

    LOGFONT font = source.SystemFont();
    if (EqualsNoCase(multiByte, "ON"))
        state.multiByte = TRUE;
    else if (EqualsNoCase(multiByte, "OFF"))
        state.multiByte = FALSE;
    else
        state.multiByte = ZelSystemIsMultiByte();
    // This must precede the enumeration, which uses the character set both to pick the language
    // and to accept candidates. Only the low byte counts, so "300" gives 44, and text that is not
    // a number gives 0.
    if (!charSet.empty()) font.lfCharSet = static_cast<BYTE>(std::strtol(charSet.c_str(), nullptr, 10) & 0xFF);

    source.EnumeratePrinterFamilies(font.lfCharSet, [&](const LOGFONT& candidate, BOOL bOutline) {
        return MatchPrinterFont(source, candidate, bOutline, font);
    });
    // The loaded flag is set last, so a load cut short by an exception is repeated at the next
    // call.
    state.font = font;
    state.loaded = TRUE;
}

BOOL IsMultiByteEnabled() {
    if (!State().loaded) LoadNlsInfo();
    return State().multiByte;
}

void GetDefaultLogFont(LOGFONT* pFont) {
    // The load happens even when pFont is null.
    if (!State().loaded) LoadNlsInfo();
    if (pFont != nullptr) *pFont = State().font;
}

void ZelResetNlsInfo(IZelFontSource* pSource) {
    NlsState& state = State();
    state.loaded = FALSE;
    state.multiByte = FALSE;
    state.font = LOGFONT{};
    state.source = pSource;
}
