// Find in list columns: the report view's search settings, the comparison
// of a cell's text with the find text, whether the selection can be
// searched (selecting one cell makes its text the find text), and the
// search itself: from the selected cell to the next (or previous) row of
// its list whose cell shows a matching text, going on from the other end
// of the list up to the starting row, which is not tested again. A match
// is brought into view (a list that scrolls in its window scrolls to it) and
// becomes the selection; no match leaves it and tells the user.
//
// The settings live as long as the view; the window layer keeps one per
// report window and passes it in. User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <functional>

class AtListFr;
class AtTextFr;
class InListFr;
class ViewCommandTarget;

constexpr UINT kCommandFind = 57636;
constexpr UINT kCommandFindRepeat = 57640;

struct ViewFindSettings {
    CString findText;
    bool bSearchDown = true;
    bool bWholeWord = false;
    bool bMatchCase = false;
    // Repeat (and F3) is offered; off only while the not-found message is
    // shown.
    bool bRepeatAllowed = true;

    void SetFindParameters(bool bDown, bool bWhole, bool bCase, const CString& text) {
        bSearchDown = bDown;
        bWholeWord = bWhole;
        bMatchCase = bCase;
        findText = text;
    }
};

// What the search tells the user and the find dialog.
class IFindCommandHost {
public:
    virtual ~IFindCommandHost() = default;
    // The not-found message with the find text.
    virtual void ShowNotFound(const CString& findText) = 0;
    // The find dialog (when it exists) offers Find Next again and
    // remembers the failed search.
    virtual void RememberFailure() = 0;
    // Asked at every row while the search runs: false stops it (the find
    // dialog's Stop). A search nobody can stop always goes on.
    virtual bool GoOn() { return true; }
    // The found row brought into view where the list scrolls itself in its
    // window (a row outside the rows it shows); nothing elsewhere. Called
    // before the row becomes the selection.
    virtual void ShowFoundRow(InListFr& list, DWORD dwRow) {
        (void)list;
        (void)dwRow;
    }
};

// Whether the cell text matches; an empty pattern stands for the find
// text. Whole word: the whole text equals the pattern; else the pattern
// without its trailing blanks occurs in the text. Without match case both
// are compared in lower case.
bool MatchFindText(const ViewFindSettings& settings, const CString& cellText, const CString& pattern = CString());

// The selection is one column of a list (a cell, or the whole column); one
// selected cell gives its text to the find text, and an empty cell cannot
// be searched.
bool CanFind(const ViewCommandTarget& target, ViewFindSettings& settings);

// One search from the selected cell; false when nothing matched (the user
// was told) or when the selection holds no cell of a list on the page. A
// search the host stopped answers true: the selection stays and nobody is
// told that nothing was found.
bool FindNext(const ViewCommandTarget& target, ViewFindSettings& settings, IFindCommandHost& host);

enum class RowSearch { kFound, kNotFound, kStopped };

// The row search of a list column from the starting row: kNotFound when no
// other row matches, kStopped when goOn (asked before every row fetched and
// every row compared) answered false.
RowSearch FindRowInList(AtListFr& list, AtTextFr& column, DWORD dwStart, const ViewFindSettings& settings,
                        DWORD& rdwFound, const std::function<bool()>& goOn = {});
