// The list frame's layout and print pages without windows: the layout
// choice (the list's two layout words as one of four entries), the columns
// a list can repeat its values by (the grouped columns whose header or
// footer breaks), and the print page's check list of the columns that
// repeat their values.
#pragma once

#include "CString.h"
#include "query/mediators/ReportQColMediator.h"
#include "wintypes.h"

#include <vector>

class AtDetail;
class AtListFr;

namespace fmtdlg {

// ---- the layout choice: entry 0 both words 0, 1 second word only, 2 first
// word only, 3 both.
int LayoutEntryOf(int nFirstWord, int nSecondWord);
void LayoutWordsOf(int nEntry, int& rnFirstWord, int& rnSecondWord);
// The entries' texts: the no-choice text, then the three layouts.
std::vector<CString> LayoutEntries();

// ---- the repeat column

// A group header or footer row of the list as the layout page shows it.
struct GroupBandRow {
    ReportQColMediator column;
    int nBreakWord = 0;
};

class RepeatColumnChoice {
public:
    // Entry 0 is the no-column entry; then every header whose break word is
    // not 0, then every such footer whose column is not listed yet. The
    // current column is selected (entry 0 when it is not listed).
    void Fill(const std::vector<GroupBandRow>& headers, const std::vector<GroupBandRow>& footers,
              const ReportQColMediator& current);
    // The layout window's rows changed: filled again, the selected column
    // kept when it is still listed.
    void Refill(const std::vector<GroupBandRow>& headers, const std::vector<GroupBandRow>& footers);
    std::vector<CString> Entries() const;
    int Selection() const { return m_nSelection; }
    void Select(int nEntry);
    // The chosen column; unbound for the no-column entry.
    ReportQColMediator Chosen() const;

private:
    std::vector<ReportQColMediator> m_columns;  // entry n + 1
    int m_nSelection = 0;
};

// ---- the print page

struct RepeatListEntry {
    AtDetail* pColumn = nullptr;  // the list frame's column entry
    CString text;
    bool bRepeat = false;
};

// The list frame's columns that are not repeat copies, in column order,
// each checked when its object repeats its values (kind code 1); in a list
// nested in a list a column whose object has a format role is left out.
// A column named exactly "--" shows its object's name in angle brackets.
std::vector<RepeatListEntry> BuildRepeatList(AtListFr& list);
// OK: each entry's object repeats its values or not.
void ApplyRepeatList(const std::vector<RepeatListEntry>& entries);

}  // namespace fmtdlg
