// The font page's model. The Format sheet merges the fonts of the selected
// text frames into one working font: a LOGFONT, a point size and a colour,
// where a value the frames do not share becomes a marker (an empty face,
// weight and point size 0xFFFF, italic, underline and strike-out 2, colour
// kFontColourMixed) that the page shows as undecided. The page writes its
// choices straight into the working font; OK then gives every frame the
// values that are no longer markers and leaves each frame's own for the rest.
#pragma once

#include "CString.h"
#include "LogFont.h"
#include "wintypes.h"

#include <string>
#include <vector>

class AtFont;

namespace fmtdlg {

constexpr LONG kFontWeightMixed = 0xFFFF;
constexpr WORD kFontSizeMixed = 0xFFFF;
constexpr BYTE kFontFlagMixed = 2;
constexpr COLORREF kFontColourMixed = 0xFFFFFFFF;

struct WorkingFont {
    LOGFONT logFont{};
    WORD nPointSize = 0;
    COLORREF colour = 0;

    // The first font as it is, every later one turning what differs into
    // its marker.
    void Merge(const AtFont& font, bool bFirst);
    // The frame's own font with every value that is not a marker replaced.
    AtFont AppliedTo(const AtFont& own) const;
    std::string FaceName() const { return logFont.lfFaceName; }
    bool IsFaceMixed() const { return logFont.lfFaceName[0] == '\0'; }
};

// What the page's pickers hand over.
class FontPageState {
public:
    explicit FontPageState(WorkingFont& font) : m_font(font) {}
    void ChooseFace(const std::string& face, BYTE nCharSet);
    void ChooseStyle(int nWeight, BYTE nItalic);
    void ChooseSize(int nPoints);
    void ChooseColour(COLORREF colour) { m_font.colour = colour; }
    void SetStrikeOut(bool bOn) { m_font.logFont.lfStrikeOut = bOn ? 1 : 0; }
    void SetUnderline(bool bOn) { m_font.logFont.lfUnderline = bOn ? 1 : 0; }
    const WorkingFont& Font() const { return m_font; }

private:
    WorkingFont& m_font;
};

// A typed face, style or size picks the entry it matches whole, in any
// letter case; -1 for an empty text or no such entry (the typing then
// changes nothing).
int FindTypedEntry(const std::vector<std::string>& entries, const std::string& typed);

}  // namespace fmtdlg
