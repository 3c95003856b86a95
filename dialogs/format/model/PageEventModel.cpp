/*
 * Copies the sheet's suppression words and repeat value when built, edits the copies through
 * clicks, and hands them back only in WriteTo.
 */
#include "dialogs/format/model/PageEventModel.h"

#include "dialogs/format/model/ObjectSheetModel.h"

namespace fmtdlg {

namespace {
constexpr WORD kMixed = 0xFFFF;
constexpr WORD Bit(int nBox) { return static_cast<WORD>(1u << nBox); }
}  // namespace

PageEventState::PageEventState(const ObjectSheetModel& sheet)
    : m_words{sheet.wDownSuppression, sheet.wAcrossSuppression},
      m_nRepeat(sheet.nRepeat),
      m_bInsideBands(sheet.IsInsideBands()),
      m_bOutsideBands(sheet.IsOutsideBands()) {}

int PageEventState::BoxState(int nWord, int nBox) const {
    const WORD w = m_words[static_cast<size_t>(nWord)];
    if (w == kMixed) return 2;
    return (w & Bit(nBox)) != 0 ? 1 : 0;
}

void PageEventState::ClickBox(int nWord, int nBox) {
    WORD& w = m_words[static_cast<size_t>(nWord)];
    // Box 1 clicked on a mixed word gives 0 ^ 2 = 2, so one click also settles the word's other
    // two boxes as clear.
    if (w == kMixed) w = 0;
    w = static_cast<WORD>(w ^ Bit(nBox));
}

// An undecided box (2) does not hide a cell; only a set one does.
bool PageEventState::IsPageShown(int nRow, int nColumn) const {
    return BoxState(0, nRow) != 1 && BoxState(1, nColumn) != 1;
}

void PageEventState::ClickRepeat() { m_nRepeat = m_nRepeat == 0 ? 1 : 0; }

void PageEventState::WriteTo(ObjectSheetModel& sheet) const {
    // A word still mixed is skipped, so the sheet keeps its own value.
    if (m_words[0] != kMixed) sheet.wDownSuppression = m_words[0];
    if (m_words[1] != kMixed) sheet.wAcrossSuppression = m_words[1];
    sheet.nRepeat = m_nRepeat;
}

}  // namespace fmtdlg
