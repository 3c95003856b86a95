// The splash window's animation when it is brought back from the About box:
// small pictures fall in three columns over the splash, faster and faster;
// each new one shows a text of the credits script in its column, in the
// colour tied to its picture, until it has left the window.
//
// Windowless: the window draws what Falling() and Texts() say after each
// Tick() (every 150 ms). The random source answers 0 to 32767.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Geometry.h"
#include "wintypes.h"

struct SplashFallingObject {
    int nColumn = 0;
    int nPicture = 0;  // 0 to 2
    int nSpeed = 0;
    int nTicks = 0;
    int nBottom = 0;  // the lower edge, pixels below the top
};

struct SplashColumnText {
    std::string text;
    COLORREF colour = 0;
};

class SplashAnimation {
public:
    using Random = std::function<int()>;
    static constexpr int kColumns = 3;
    static constexpr int kTimerMilliseconds = 150;
    // The pictures' size.
    static constexpr int kPictureSize = 16;

    // groups: the credits script (ReadSplashScript).
    SplashAnimation(int nClientWidth, int nClientHeight, std::vector<std::vector<std::string>> groups, Random random);

    void Tick();
    const std::vector<SplashFallingObject>& Falling() const { return m_falling; }
    const SplashColumnText& Text(int nColumn) const { return m_texts[static_cast<size_t>(nColumn)]; }
    int ColumnCentre(int nColumn) const;
    RECT ColumnBox(int nColumn) const;
    static COLORREF PictureColour(int nPicture);

private:
    int Pick(int nChoices);
    void StartOne();
    std::string NextText();

    int m_nWidth, m_nHeight;
    std::vector<std::vector<std::string>> m_groups;
    std::vector<size_t> m_positions;
    Random m_random;
    std::vector<SplashFallingObject> m_falling;
    SplashColumnText m_texts[kColumns];
};

// The credits script from the text resource (string 38900 on): the number
// of groups; for each, its number of lines, a suffix and the lines, each
// split at ";" into texts that take the suffix. After the groups one more
// line, its pieces followed by the extra text, joins the last group (not
// when the extra text is empty).
std::vector<std::vector<std::string>> ReadSplashScript(const std::function<std::string(UINT)>& text,
                                                       const std::string& extraText);
