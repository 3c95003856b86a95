/*
 * Finds a report's title in two steps: a text frame with the title's name anywhere among the
 * report's frames, then the highest text frame in the page header. Both steps pass over frames
 * whose typed text is empty, so a frame made only of values never gives a blank title.
 */
#include "output/publish/PublishTitle.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"

#include <string>

namespace {

// The frame's typed text, its segments joined, without the blanks and
// separators left where a value segment followed.
std::string TypedText(const AtTextFr& frame) {
    std::string text;
    for (POSITION pos = frame.GetSegments().GetHeadPosition(); pos != nullptr;) {
        const auto* pLiteral = dynamic_cast<const AtTextTxt*>(frame.GetSegments().GetNext(pos));
        if (pLiteral != nullptr) text += pLiteral->GetLiteral().GetString();
    }
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    // The front loses blanks only, the end separators too: "- Sales: " becomes "- Sales", and
    // "---" becomes empty because nothing but separators is left.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" ,;:-");
    return last == std::string::npos || last < first ? std::string() : text.substr(first, last - first + 1);
}

AtTextFr* FindNamedTitle(AtRepObj& parent, const CString& name) {
    CObList frames;
    parent.CollectFrames(frames);
    for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;) {
        auto* pText = dynamic_cast<AtTextFr*>(frames.GetNext(pos));
        // The name is compared without regard to case, and a match without typed text does not end
        // the search.
        if (pText != nullptr && pText->GetName().CompareNoCase(name) == 0 && !TypedText(*pText).empty()) return pText;
    }
    return nullptr;
}

}  // namespace

CString ReportTitleFrameText(AtRepFr& report) {
    if (AtTextFr* pNamed = FindNamedTitle(report, ZelGetString(IDS_TITLE_FRAME_NAME)))
        return CString(TypedText(*pNamed).c_str());
    AtFormFr* pHeader = report.GetHeaderFrame();
    if (pHeader == nullptr) return CString();
    // The top-most, then left-most, of the header's text frames.
    AtTextFr* pBest = nullptr;
    SIZE best{};
    for (POSITION pos = pHeader->GetEntries().GetHeadPosition(); pos != nullptr;) {
        const auto* pEntry = static_cast<const AtFormObj*>(pHeader->GetEntries().GetNext(pos));
        auto* pText = dynamic_cast<AtTextFr*>(pEntry->GetObject());
        if (pText == nullptr || TypedText(*pText).empty()) continue;
        const SIZE at = pEntry->GetOffset();
        // Strict comparisons keep the earlier entry when offsets are equal. With (cx 50, cy 10),
        // (cx 20, cy 10) and (cx 0, cy 30) the second wins: height decides first, cx only between
        // equals.
        if (pBest == nullptr || at.cy < best.cy || (at.cy == best.cy && at.cx < best.cx)) {
            pBest = pText;
            best = at;
        }
    }
    return pBest != nullptr ? CString(TypedText(*pBest).c_str()) : CString();
}
