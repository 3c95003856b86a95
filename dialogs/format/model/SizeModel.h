// The size page's model: the mode words of its two lists (which sheet
// choice each stands for and which entries a selection offers), lengths as
// the page shows and reads them (hundredths of a centimetre, which are the
// layout's tenths of a millimetre, or hundredths of an inch), and the write
// back into the sheet that keeps an untouched length exact in inch mode.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

namespace fmtdlg {

class ObjectSheetModel;

// Width mode words (list 10077).
constexpr int kWidthMixed = 10105;
constexpr int kWidthFixed = 10106;
constexpr int kWidthParent = 10107;
constexpr int kWidthContent = 10108;
constexpr int kWidthGrow = 10109;
constexpr int kWidthClient = 10110;
// Height mode words (list 10087).
constexpr int kHeightMixed = 10111;
constexpr int kHeightFixed = 10112;
constexpr int kHeightParent = 10113;
constexpr int kHeightContent = 10114;
constexpr int kHeightGrow = 10116;

// Inch mode caps a length at 129.00 in.
constexpr int kMaxInchLength = 12900;
constexpr int kMaxShownLength = 32767;

// A shown length (hundredths) as text: "%.2f" with the user's separator.
CString LengthText(int nHundredths);
// Typed text as hundredths: read in the user's locale, × 100 rounded half
// up, kept within 0 to 32767.
int ReadLength(const CString& text);
// Layout units to hundredths of the display unit and back.
int ToShown(int nLayout, bool bMetric);
int ToLayout(int nShown, bool bMetric);

// The sheet's width (height) choice and the word that stands for it.
int WidthWordOfChoice(int nChoice);
int WidthChoiceOfWord(int nWord);
int HeightWordOfChoice(int nChoice);
int HeightChoiceOfWord(int nWord);
CString SizeWordText(int nWord);

struct SizeEntry {
    CString text;
    int nWord = 0;
};
// The modes a selection offers: the mixed entry with several objects, each
// mode only when every object allows it.
std::vector<SizeEntry> WidthModeEntries(const ObjectSheetModel& sheet);
std::vector<SizeEntry> HeightModeEntries(const ObjectSheetModel& sheet);
// The value list: smallest and largest with several objects, fit to content
// with one that allows size mode 3 in that direction (nWord 0, 1, 2 say
// which field).
std::vector<SizeEntry> SizeValueEntries(const ObjectSheetModel& sheet, bool bWidth);

// The length an entry of the value list gives, in layout units: entry 0
// the smallest and 1 the largest of the selected instances on the page,
// entry 2 the one object's content measured over the rows (a height in the
// room of nWidth).
int SizeValueOfEntry(ObjectSheetModel& sheet, bool bWidth, int nEntry, int nWidth);

// What the page holds while it is open.
struct SizePageState {
    bool bMetric = true;
    int nWidthWord = kWidthFixed;
    int nHeightWord = kHeightFixed;
    int nShownWidth = 0;   // hundredths of the display unit
    int nShownHeight = 0;
    int nSpacing = 0;
    bool bPictureMode = false;
    bool bPictureOption = false;
};

// The page's start from the sheet (the mode words; lengths converted).
SizePageState ReadSizePage(const ObjectSheetModel& sheet, bool bMetric);
// CanAccept: the words become choices, lengths go back (inch mode caps
// them at 129.00 in and replaces a length only when it was changed).
void WriteSizePage(const SizePageState& page, ObjectSheetModel& sheet);

}  // namespace fmtdlg
