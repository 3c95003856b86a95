/*
 * Moves a selection's size settings from the sheet into a page state and back. ReadSizePage turns
 * choices into mode words and layout lengths into shown hundredths; WriteSizePage reverses both,
 * so the choice and word functions must stay inverse to each other. Shown and layout values are
 * equal in metric mode and differ by the factor 2.54 in inch mode, where rounding loses detail.
 * The entry functions offer the same words as lists, and SizeValueOfEntry turns a picked value
 * entry into a layout length.
 */
#include "dialogs/format/model/SizeModel.h"

#include "StringUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/model/TextFields.h"
#include "dialogs/format/model/ObjectSheetModel.h"
#include "layout/model/AtRepObj.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fmtdlg {

namespace {

// Rounded a × b / c, as the display converts.
int MulDivRound(int a, int b, int c) {
    // The product is formed in 64 bits so that it cannot overflow an int. Negatives are rounded by
    // magnitude, which sends halves away from zero: 25 × 254 / 100 is 63.5 and gives 64, and -25
    // gives -64. The divisor must be positive.
    const long long n = static_cast<long long>(a) * b;
    return static_cast<int>(n >= 0 ? (n + c / 2) / c : -((-n + c / 2) / c));
}

}  // namespace

CString LengthText(int nHundredths) {
    CString text;
    text.Format("%.2f", nHundredths / 100.0);
    LocalizeDecimalPoints(text);
    return text;
}

int ReadLength(const CString& text) {
    const double value = std::floor(StringToDouble(text) * 100.0 + 0.5);
    // The limits are tested while the value is still a double, because casting one that an int
    // cannot hold is undefined. Typed 400.00 becomes 40000 and returns 32767.
    if (value > kMaxShownLength) return kMaxShownLength;
    if (value < 0) return 0;
    return static_cast<int>(value);
}

int ToShown(int nLayout, bool bMetric) { return bMetric ? nLayout : MulDivRound(nLayout, 100, 254); }
int ToLayout(int nShown, bool bMetric) { return bMetric ? nShown : MulDivRound(nShown, 254, 100); }

int WidthWordOfChoice(int nChoice) {
    static constexpr int kWords[] = {kWidthMixed, kWidthFixed, kWidthParent, kWidthContent, kWidthGrow, kWidthClient};
    // The table is indexed by the sheet's choice, so its order must follow the choice numbers; a
    // choice outside 0 to 5 reads as mixed.
    return nChoice >= 0 && nChoice <= 5 ? kWords[nChoice] : kWidthMixed;
}

// Subtraction works only while the six width words stay consecutive and in choice order: 10108 -
// 10105 gives choice 3. Other words give 0, the mixed choice.
int WidthChoiceOfWord(int nWord) { return nWord >= kWidthMixed && nWord <= kWidthClient ? nWord - kWidthMixed : 0; }

int HeightWordOfChoice(int nChoice) {
    static constexpr int kWords[] = {kHeightMixed, kHeightFixed, kHeightParent, kHeightContent, kHeightGrow};
    return nChoice >= 0 && nChoice <= 4 ? kWords[nChoice] : kHeightMixed;
}

// Subtracting as for widths would fail here: the height words skip 10115, so grow (10116) would
// come out as 5 instead of 4.
int HeightChoiceOfWord(int nWord) {
    switch (nWord) {
    case kHeightFixed: return 1;
    case kHeightParent: return 2;
    case kHeightContent: return 3;
    case kHeightGrow: return 4;
    default: return 0;
    }
}

CString SizeWordText(int nWord) {
    switch (nWord) {
    case kWidthMixed:
    case kHeightMixed: return ZelGetString(IDS_SIZE_TEXT_MIXED);
    case kWidthFixed:
    case kHeightFixed: return ZelGetString(IDS_SIZE_TEXT_FIXED);
    case kWidthParent:
    case kHeightParent: return ZelGetString(IDS_SIZE_TEXT_PARENT);
    case kWidthContent:
    case kHeightContent: return ZelGetString(IDS_SIZE_TEXT_CONTENT);
    case kWidthGrow:
    case kHeightGrow: return ZelGetString(IDS_SIZE_TEXT_GROW);
    case kWidthClient: return ZelGetString(IDS_SIZE_TEXT_CLIENT);
    default: return CString();
    }
}

std::vector<SizeEntry> WidthModeEntries(const ObjectSheetModel& sheet) {
    // Fields after the mixed one, with the size mode each stands for.
    static constexpr struct { int nWord, nMode; } kModes[] = {
        {kWidthFixed, SIZE_MODE_FIXED}, {kWidthParent, SIZE_MODE_PARENT},      {kWidthContent, SIZE_MODE_CONTENT},
        {kWidthGrow, SIZE_MODE_GROW},   {kWidthClient, SIZE_MODE_CLIENT_WIDTH}};
    std::vector<SizeEntry> entries;
    if (!sheet.IsSingle()) entries.push_back({TextField(IDS_SIZE_WIDTH_MODES, 0), kWidthMixed});
    // The text index follows the table, not the list built so far, so leaving out a disallowed
    // mode does not shift the texts of the later ones.
    for (int n = 0; n < 5; ++n)
        if (sheet.IsHorizontalModeAllowed(kModes[n].nMode))
            entries.push_back({TextField(IDS_SIZE_WIDTH_MODES, n + 1), kModes[n].nWord});
    return entries;
}

std::vector<SizeEntry> HeightModeEntries(const ObjectSheetModel& sheet) {
    static constexpr struct { int nWord, nMode; } kModes[] = {{kHeightFixed, SIZE_MODE_FIXED},
                                                             {kHeightParent, SIZE_MODE_PARENT},
                                                             {kHeightContent, SIZE_MODE_CONTENT},
                                                             {kHeightGrow, SIZE_MODE_GROW}};
    // Disallowed modes drop out and the mixed entry may be absent, so a position in this list is
    // not a choice number; nWord identifies the entry.
    std::vector<SizeEntry> entries;
    if (!sheet.IsSingle()) entries.push_back({TextField(IDS_SIZE_HEIGHT_MODES, 0), kHeightMixed});
    for (int n = 0; n < 4; ++n)
        if (sheet.IsVerticalModeAllowed(kModes[n].nMode))
            entries.push_back({TextField(IDS_SIZE_HEIGHT_MODES, n + 1), kModes[n].nWord});
    return entries;
}

std::vector<SizeEntry> SizeValueEntries(const ObjectSheetModel& sheet, bool bWidth) {
    std::vector<SizeEntry> entries;
    if (!sheet.IsSingle()) {
        entries.push_back({TextField(IDS_SIZE_VALUE_LIST, 0), 0});
        entries.push_back({TextField(IDS_SIZE_VALUE_LIST, 1), 1});
    } else if (bWidth ? sheet.IsHorizontalModeAllowed(SIZE_MODE_CONTENT) : sheet.IsVerticalModeAllowed(SIZE_MODE_CONTENT)) {
        entries.push_back({TextField(IDS_SIZE_VALUE_LIST, 2), 2});
    }
    return entries;
}

int SizeValueOfEntry(ObjectSheetModel& sheet, bool bWidth, int nEntry, int nWidth) {
    if (nEntry == 2) return sheet.View().MeasureContent(bWidth, true, nWidth);
    const std::vector<PlacedInstance> instances = sheet.View().CollectInstances();
    // With no instance there is nothing to compare, and returning here also keeps the starting
    // maximum below from being handed back as a length.
    if (instances.empty()) return bWidth ? sheet.nWidth : sheet.nHeight;
    // Each search starts from a value that a real extent replaces. Widths of 300 and 500 give 300
    // for entry 0 and 500 for entry 1.
    int nResult = nEntry == 0 ? std::numeric_limits<int>::max() : 0;
    for (const PlacedInstance& instance : instances) {
        const int n = bWidth ? instance.rect.Width() : instance.rect.Height();
        nResult = nEntry == 0 ? std::min(nResult, n) : std::max(nResult, n);
    }
    return nResult;
}

SizePageState ReadSizePage(const ObjectSheetModel& sheet, bool bMetric) {
    // The cast only serves to reach View() for measuring and fitting; this function itself assigns
    // none of the sheet's fields.
    ObjectSheetModel& model = const_cast<ObjectSheetModel&>(sheet);
    SizePageState page;
    page.bMetric = bMetric;
    // The fallbacks below change this copy, so an adjusted width reaches the sheet only through
    // WriteSizePage.
    int nWidth = sheet.nWidth;
    page.nSpacing = sheet.nSpacing;
    page.bPictureMode = sheet.bAllPictures && sheet.bPictureMode;
    page.bPictureOption = page.bPictureMode && sheet.bPictureOption;
    switch (sheet.nWidthChoice) {
    // A content width that the selection does not allow opens as a fixed one, starting from the
    // current width after FitToParent.
    case 3:
        if (sheet.IsHorizontalModeAllowed(SIZE_MODE_CONTENT)) {
            page.nWidthWord = kWidthContent;
        } else {
            page.nWidthWord = kWidthFixed;
            nWidth = model.View().FitToParent(nWidth);
        }
        break;
    case 4:
        if (sheet.IsHorizontalModeAllowed(SIZE_MODE_GROW)) {
            page.nWidthWord = kWidthGrow;
        } else {
            // The growing width the neighbours do not allow: its content's,
            // measured over the rows when the first row already fits.
            page.nWidthWord = kWidthFixed;
            const int nMeasured = model.View().MeasureContent(true, false, 0);
            nWidth = model.View().FitToParent(nMeasured);
            // The second measurement is made only when fitting left the first one unchanged; a
            // width that the fit has already altered is kept.
            if (nWidth == nMeasured) nWidth = model.View().FitToParent(model.View().MeasureContent(true, true, 0));
        }
        break;
    default: page.nWidthWord = WidthWordOfChoice(sheet.nWidthChoice); break;
    }
    // Height has no fallback to fixed: its choice maps straight to a word, whatever modes the
    // selection allows.
    page.nHeightWord = HeightWordOfChoice(sheet.nHeightChoice);
    page.nShownWidth = ToShown(nWidth, bMetric);
    page.nShownHeight = ToShown(sheet.nHeight, bMetric);
    return page;
}

void WriteSizePage(const SizePageState& page, ObjectSheetModel& sheet) {
    sheet.nHeightChoice = HeightChoiceOfWord(page.nHeightWord);
    sheet.nWidthChoice = WidthChoiceOfWord(page.nWidthWord);
    int nShownWidth = page.nShownWidth;
    int nShownHeight = page.nShownHeight;
    // The cap comes before the conversion to layout units: 12900 hundredths of an inch become
    // 32766, just under kMaxShownLength.
    if (!page.bMetric) {
        if (nShownWidth > kMaxInchLength) nShownWidth = kMaxInchLength;
        if (nShownHeight > kMaxInchLength) nShownHeight = kMaxInchLength;
    }
    sheet.nSpacing = page.nSpacing;
    if (page.bMetric) {
        sheet.nWidth = nShownWidth;
        sheet.nHeight = nShownHeight;
    } else {
        // An untouched length keeps its exact layout value: it is compared
        // with the sheet's value converted as the page showed it.
        if (nShownWidth != ToShown(sheet.nWidth, false)) sheet.nWidth = ToLayout(nShownWidth, false);
        // For example, a layout height of 1000 shows as 394, which would convert back to 1001. As
        // 394 still equals the converted sheet value, 1000 is kept.
        if (nShownHeight != ToShown(sheet.nHeight, false)) sheet.nHeight = ToLayout(nShownHeight, false);
    }
    // When bAllPictures is false the sheet keeps both picture flags as they were. Otherwise
    // switching the mode off also clears the option.
    if (sheet.bAllPictures) {
        sheet.bPictureMode = page.bPictureMode;
        sheet.bPictureOption = page.bPictureMode && page.bPictureOption;
    }
}

}  // namespace fmtdlg
