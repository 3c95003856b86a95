#include "SplashAnimation.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kScriptFirstId = 38900;
// The fall speeds of the three kinds of fall.
constexpr int kSpeeds[SplashAnimation::kColumns] = {6, 7, 7};

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> pieces;
    size_t nStart = 0;
    for (;;) {
        const size_t nEnd = line.find(';', nStart);
        pieces.push_back(line.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart));
        if (nEnd == std::string::npos) return pieces;
        nStart = nEnd + 1;
    }
}

int Count(const std::string& text) { return std::max(0, std::atoi(text.c_str())); }

}  // namespace

std::vector<std::vector<std::string>> ReadSplashScript(const std::function<std::string(UINT)>& text,
                                                       const std::string& extraText) {
    std::vector<std::vector<std::string>> groups;
    UINT nId = kScriptFirstId;
    const int nGroups = Count(text(nId++));
    for (int g = 0; g < nGroups; ++g) {
        const int nLines = Count(text(nId++));
        const std::string suffix = text(nId++);
        std::vector<std::string> group;
        for (int l = 0; l < nLines; ++l)
            for (const std::string& piece : Split(text(nId++))) group.push_back(piece + suffix);
        groups.push_back(std::move(group));
    }
    if (!groups.empty() && !extraText.empty())
        for (const std::string& piece : Split(text(nId))) groups.back().push_back(piece + extraText);
    return groups;
}

SplashAnimation::SplashAnimation(int nClientWidth, int nClientHeight, std::vector<std::vector<std::string>> groups,
                                 Random random)
    : m_nWidth(nClientWidth),
      m_nHeight(nClientHeight),
      m_groups(std::move(groups)),
      m_positions(m_groups.size(), 0),
      m_random(std::move(random)) {}

COLORREF SplashAnimation::PictureColour(int nPicture) {
    switch (nPicture) {
    case 0: return RGB(0x00, 0xFF, 0x00);
    case 1: return RGB(0xFF, 0x00, 0x00);
    default: return RGB(0xE1, 0xFF, 0x00);
    }
}

int SplashAnimation::ColumnCentre(int nColumn) const { return m_nWidth * (2 * nColumn + 1) / 6; }

RECT SplashAnimation::ColumnBox(int nColumn) const {
    const int nTop = m_nHeight / 3 + 20;
    return RECT{m_nWidth * nColumn / 3, nTop, m_nWidth * (nColumn + 1) / 3, nTop + m_nHeight / 3 + 20};
}

// One of n choices by thirds of the random range (for three choices: below
// 10922 the first, above 21843 the last).
int SplashAnimation::Pick(int nChoices) {
    const int nValue = std::clamp(m_random(), 0, 32767);
    return std::min(nChoices - 1, nValue * nChoices / 32768);
}

void SplashAnimation::Tick() {
    for (SplashFallingObject& object : m_falling) {
        ++object.nTicks;
        object.nBottom = object.nSpeed * object.nTicks * object.nTicks / 12;
    }
    // A picture that has left the window takes its column's text with it.
    const auto landed = [this](const SplashFallingObject& object) {
        return object.nBottom > m_nHeight + kPictureSize;
    };
    for (const SplashFallingObject& object : m_falling)
        if (landed(object)) m_texts[object.nColumn] = SplashColumnText{};
    m_falling.erase(std::remove_if(m_falling.begin(), m_falling.end(), landed), m_falling.end());
    switch (m_falling.size()) {
    case 0:
        StartOne();
        StartOne();
        break;
    case 1:
        if (m_random() < 6553) StartOne();
        break;
    case 2:
        if (m_random() < 4095) StartOne();
        break;
    default: break;
    }
}

void SplashAnimation::StartOne() {
    std::vector<int> free;
    for (int c = 0; c < kColumns; ++c)
        if (std::none_of(m_falling.begin(), m_falling.end(), [c](const SplashFallingObject& o) { return o.nColumn == c; }))
            free.push_back(c);
    if (free.empty()) return;
    SplashFallingObject object;
    object.nSpeed = kSpeeds[Pick(kColumns)];
    object.nColumn = free[static_cast<size_t>(Pick(static_cast<int>(free.size())))];
    object.nPicture = Pick(kColumns);
    m_falling.push_back(object);
    m_texts[object.nColumn] = SplashColumnText{NextText(), PictureColour(object.nPicture)};
}

std::string SplashAnimation::NextText() {
    if (m_groups.empty()) return std::string();
    const size_t nGroups = m_groups.size();
    const auto atEnd = [this](size_t g) { return m_positions[g] >= m_groups[g].size(); };
    bool bAllUsed = true;
    for (size_t g = 0; g < nGroups; ++g) bAllUsed = bAllUsed && atEnd(g);
    if (bAllUsed) std::fill(m_positions.begin(), m_positions.end(), 0);
    const size_t nStart = std::min(nGroups - 1, static_cast<size_t>(std::clamp(m_random(), 0, 32767)) /
                                                    std::max<size_t>(1, 32767 / nGroups));
    for (size_t i = 0; i < nGroups; ++i) {
        const size_t g = (nStart + i) % nGroups;
        if (atEnd(g)) continue;
        return m_groups[g][m_positions[g]++];
    }
    // Groups without texts at all.
    return std::string();
}
