/*
 * Merges several fonts into one working font with markers for differing values, takes the page's
 * choices into it, and lays the result over each font again. Merge has to be called with bFirst
 * set for the first font, since later calls compare against what it stored. FontPageState writes
 * through a reference into the caller's WorkingFont, so its choices replace markers directly and
 * AppliedTo then picks them up.
 */
#include "dialogs/format/model/FontPage.h"

#include "layout/props/AtFont.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace fmtdlg {

namespace {

// Once the working flag is mixed, a further 0 or 1 still differs from it, so it stays mixed.
void MergeFlag(BYTE& rWorking, BYTE own) {
    if (rWorking != own) rWorking = kFontFlagMixed;
}

}  // namespace

void WorkingFont::Merge(const AtFont& font, bool bFirst) {
    LOGFONT own{};
    int nPoints = 0;
    COLORREF ownColour = 0;
    font.GetLogFont(nullptr, &own, &nPoints, &ownColour);
    if (bFirst) {
        logFont = own;
        nPointSize = static_cast<WORD>(nPoints);
        colour = ownColour;
        return;
    }
    // Markers persist in the same way: weights 400, 700, 400 give 400, then 0xFFFF, and stay
    // there. The character set is not compared; it belongs to the face and AppliedTo copies it
    // only together with one.
    if (std::strcmp(logFont.lfFaceName, own.lfFaceName) != 0) logFont.lfFaceName[0] = '\0';
    if (logFont.lfWeight != own.lfWeight) logFont.lfWeight = kFontWeightMixed;
    MergeFlag(logFont.lfItalic, own.lfItalic);
    MergeFlag(logFont.lfUnderline, own.lfUnderline);
    MergeFlag(logFont.lfStrikeOut, own.lfStrikeOut);
    if (nPointSize != static_cast<WORD>(nPoints)) nPointSize = kFontSizeMixed;
    if (colour != ownColour) colour = kFontColourMixed;
}

// Starts from the frame's own values and overwrites those that are decided, so a mixed value
// leaves the frame as it was.
AtFont WorkingFont::AppliedTo(const AtFont& ownFont) const {
    LOGFONT own{};
    int nPoints = 0;
    COLORREF ownColour = 0;
    ownFont.GetLogFont(nullptr, &own, &nPoints, &ownColour);
    if (!IsFaceMixed()) {
        std::memcpy(own.lfFaceName, logFont.lfFaceName, sizeof own.lfFaceName);
        own.lfCharSet = logFont.lfCharSet;
    }
    if (logFont.lfWeight != kFontWeightMixed) own.lfWeight = logFont.lfWeight;
    if (logFont.lfItalic != kFontFlagMixed) own.lfItalic = logFont.lfItalic;
    if (logFont.lfUnderline != kFontFlagMixed) own.lfUnderline = logFont.lfUnderline;
    if (logFont.lfStrikeOut != kFontFlagMixed) own.lfStrikeOut = logFont.lfStrikeOut;
    if (nPointSize != kFontSizeMixed) nPoints = nPointSize;
    if (colour != kFontColourMixed) ownColour = colour;
    AtFont applied(ownFont);
    applied.SetFromLogFont(nullptr, own, nPoints, ownColour);
    return applied;
}

void FontPageState::ChooseFace(const std::string& face, BYTE nCharSet) {
    // An empty face is the mixed marker, so it cannot be taken as a choice.
    if (face.empty()) return;
    // The name is cut to leave room for the terminating zero in the fixed array.
    const size_t nLength = std::min(face.size(), sizeof m_font.logFont.lfFaceName - 1);
    std::memcpy(m_font.logFont.lfFaceName, face.data(), nLength);
    m_font.logFont.lfFaceName[nLength] = '\0';
    m_font.logFont.lfCharSet = nCharSet;
}

void FontPageState::ChooseStyle(int nWeight, BYTE nItalic) {
    // The style picker answers 0xFFFF and 0xFF without a selection.
    if (nWeight == 0xFFFF || nItalic == 0xFF) return;
    m_font.logFont.lfWeight = nWeight;
    m_font.logFont.lfItalic = nItalic;
}

void FontPageState::ChooseSize(int nPoints) {
    // The upper bound keeps the marker 0xFFFF out and stops the cast to WORD from wrapping; 65537
    // would otherwise become 1.
    if (nPoints > 0 && nPoints < kFontSizeMixed) m_font.nPointSize = static_cast<WORD>(nPoints);
}

int FindTypedEntry(const std::vector<std::string>& entries, const std::string& typed) {
    if (typed.empty()) return -1;
    const auto same = [&typed](const std::string& entry) {
        // Equal sizes are required before std::equal, which reads as many characters from typed as
        // entry has. The casts to unsigned char are needed because std::tolower is undefined for
        // negative values.
        return entry.size() == typed.size() &&
               std::equal(entry.begin(), entry.end(), typed.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    const auto it = std::find_if(entries.begin(), entries.end(), same);
    return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
}

}  // namespace fmtdlg
