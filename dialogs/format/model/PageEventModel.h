// The page-event page's model: the two suppression words (down the report
// and across it: bit 1 the first page or panel, bit 2 those between, bit 4
// the last) as six check boxes, a mixed word (0xFFFF) shown undecided until
// one of its boxes is clicked, the three-by-three diagram of the pages on
// which the objects still appear, and the three-state repeat value.
#pragma once

#include "wintypes.h"

#include <array>

namespace fmtdlg {

class ObjectSheetModel;

class PageEventState {
public:
    explicit PageEventState(const ObjectSheetModel& sheet);

    // Box n of word w (w 0 down, 1 across; n 0, 1, 2 for bits 1, 2, 4):
    // 0 clear, 1 set, 2 undecided (the word is mixed).
    int BoxState(int nWord, int nBox) const;
    // A click on a box: a mixed word starts from 0; the box toggles.
    void ClickBox(int nWord, int nBox);
    // Diagram cell (row down, column across) enabled: the objects appear on
    // that page.
    bool IsPageShown(int nRow, int nColumn) const;
    // The repeat box: 0, 1 or 2 (mixed); a click on the mixed state gives 0.
    int RepeatState() const { return m_nRepeat; }
    void ClickRepeat();
    // Acceptance: the words that are not mixed, and the repeat value, go to
    // the sheet.
    void WriteTo(ObjectSheetModel& sheet) const;

    // Whether the repeat box and the suppression controls are offered.
    bool OffersRepeat() const { return m_bInsideBands; }
    bool OffersSuppression() const { return m_bOutsideBands; }

private:
    std::array<WORD, 2> m_words{};
    int m_nRepeat = 0;
    bool m_bInsideBands = false;
    bool m_bOutsideBands = true;
};

}  // namespace fmtdlg
