// The alignment page's model: the five words that say how the selected
// objects are aligned (gathered from their stored alignments, mixed where
// they differ), the entries its four lists offer, the rules that tie the
// horizontal alignment to what it is relative to, the stored alignment that
// OK writes into each object, and the one-time placement that moves
// instances to the selection's edges or spreads them evenly.
//
// The words are the page's control ids (the list entries carry them), so
// that the page, the sheet and the stored alignment speak one language.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "layout/props/AtAlign.h"

#include <vector>

class AtRepObj;
class AtFormFr;

namespace fmtdlg {

// Horizontal alignment words.
constexpr int kAlignHorzMixed = 10036;
constexpr int kAlignHorzNone = 10037;
constexpr int kAlignHorzLeft = 10038;
constexpr int kAlignHorzCentre = 10039;
constexpr int kAlignHorzRight = 10040;
constexpr int kAlignHorzDistribute = 10041;
// Horizontal relative-to words (10037 when the objects differ).
constexpr int kAlignHorzToSelection = 10045;
constexpr int kAlignHorzToFrame = 10046;
constexpr int kAlignHorzToObject = 10052;
// Vertical alignment words.
constexpr int kAlignVertMixed = 10056;
constexpr int kAlignVertNone = 10057;
constexpr int kAlignVertTop = 10058;
constexpr int kAlignVertMiddle = 10059;
constexpr int kAlignVertBottom = 10060;
constexpr int kAlignVertDistribute = 10061;
// Vertical relative-to words (10057 when the objects differ).
constexpr int kAlignVertToSelection = 10065;
constexpr int kAlignVertToFrame = 10066;

struct AlignWords {
    int nHorzRelative = kAlignHorzToFrame;
    int nHorz = kAlignHorzNone;
    AtRepObj* pReference = nullptr;
    int nVertRelative = kAlignVertToFrame;
    int nVert = kAlignVertNone;
    bool operator==(const AlignWords&) const = default;
};

// The words of the objects' stored alignments: the first sets them, each
// further one that differs makes the differing part mixed.
AlignWords GatherAlignWords(const std::vector<AtRepObj*>& objects);

// What OK stores for one object, starting from its own alignment: a mixed
// alignment keeps the object's own, a mixed relative-to keeps its own kind.
AtAlign WriteAlign(const AtAlign& own, const AlignWords& words);

// One entry of a list: its text and the word (or reference object) it sets.
struct AlignEntry {
    CString text;
    int nWord = 0;
    AtRepObj* pReference = nullptr;
};

// The entries of the four lists. The mixed and the distribute entries are
// offered only with several objects, the selection entry too; the reference
// objects only when there are candidates.
std::vector<AlignEntry> HorizontalAlignEntries(bool bSeveral);
std::vector<AlignEntry> VerticalAlignEntries(bool bSeveral);
std::vector<AlignEntry> HorizontalRelativeEntries(bool bSeveral, const std::vector<AtRepObj*>& candidates);
std::vector<AlignEntry> VerticalRelativeEntries(bool bSeveral);
// The edit text of a word (a reference object shows its name).
CString AlignWordText(int nWord, const AtRepObj* pReference = nullptr);

// The page's rules while the user chooses.
// A horizontal alignment: distribute cannot be relative to an object (the
// relative-to becomes the list's first entry).
void ChooseHorizontalAlign(AlignWords& words, int nAlign, const std::vector<AlignEntry>& relativeEntries);
// A horizontal relative-to entry: a reference object switches distribute
// back to none.
void ChooseHorizontalRelative(AlignWords& words, const AlignEntry& entry);
// Whether the relative-to controls show for an alignment (not for mixed or
// none).
bool ShowsRelativeTo(int nAlign);

// An instance the one-time placement works on: its layout object, its
// rectangle and, when its parent instance is a form-frame instance, that
// frame (which moves the child) and the parent instance's rectangle.
struct PlacedInstance {
    AtRepObj* pObject = nullptr;
    CRect rect;
    AtFormFr* pParentForm = nullptr;
    CRect parentRect;
};

// Moves the instances to the selection's edges or spreads them evenly when
// the words ask for it (relative to the selection, or distribute); the moves
// go through the parent form frames. Answers whether it acted.
bool ApplyPlacement(const AlignWords& words, std::vector<PlacedInstance> instances, const CRect& selection);

}  // namespace fmtdlg
