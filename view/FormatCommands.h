// The report view's commands that change how the selected layout objects
// look: the Format sheet opened at one of its pages, the tool-bar toggles
// for border, fill pattern, bold, italic, underline and the text's
// horizontal alignment, the currency button, automatic sizing and the
// conditional formats. Each works on the objects behind the view's
// selection, records one undo step before it changes them (a dialog records
// its own) and refreshes every view of the document.
//
// Ctrl held turns several direct changes into the dialog page that edits
// the same property. Commands that need a selection do nothing on an empty
// one, whatever their enabled state said.
//
// User-interface thread only.
#pragma once

#include "wintypes.h"

#include "LogFont.h"

class IFormatViewDialogs;
class ViewCommandTarget;

// The command numbers.
constexpr UINT kCmdFormatDataFormat = 39950;
constexpr UINT kCmdFormatFont = 39951;
constexpr UINT kCmdFormatBorder = 39952;
constexpr UINT kCmdFormatPattern = 39953;
constexpr UINT kCmdConditionalFormats = 39954;
constexpr UINT kCmdFormatObjects = 39955;
constexpr UINT kCmdFontBold = 41000;
constexpr UINT kCmdFontItalic = 41001;
constexpr UINT kCmdFontUnderline = 41002;
constexpr UINT kCmdAutoSize = 41006;
constexpr UINT kCmdAlignTextLeft = 41021;
constexpr UINT kCmdAlignTextCenter = 41022;
constexpr UINT kCmdAlignTextRight = 41023;
constexpr UINT kCmdToggleBorder = 41024;
constexpr UINT kCmdTogglePattern = 41029;
constexpr UINT kCmdCurrencyFormat = 41040;
// The font page is also reached from the format bar's three font boxes.
constexpr UINT kCmdFormatFontFace = 41076;
constexpr UINT kCmdFormatFontSize = 41077;
constexpr UINT kCmdFormatFontColour = 41078;

// The pages of the Format sheet.
constexpr int kFormatPageFirst = 0;
constexpr int kFormatPageDataFormat = 11115;
constexpr int kFormatPageFont = 11116;
constexpr int kFormatPageBorder = 11117;
constexpr int kFormatPagePattern = 11118;
constexpr int kFormatPageGrid = 11119;
// The object property sheet's size page.
constexpr int kObjectPageSize = 10015;

// An item's state in a menu or on a tool bar.
struct ViewCommandState {
    bool bEnabled = false;
    bool bChecked = false;
};

bool IsFormatSelectionCommand(UINT nCommand);
ViewCommandState GetFormatSelectionCommandState(const ViewCommandTarget& target, UINT nCommand);
void RunFormatSelectionCommand(ViewCommandTarget& target, IFormatViewDialogs& dialogs, UINT nCommand);

// The Format sheet over the selection at the page; nothing on an empty
// selection. OK refreshes the views (the sheet recorded its step).
void FormatSelection(ViewCommandTarget& target, IFormatViewDialogs& dialogs, int nPage);

// Ctrl+B (nWhich 0) and Ctrl+I (1): every selected text frame without the
// style gets it (a style is never taken away). When any frame changed, one
// undo step goes first (font change) and the views are refreshed.
void ApplyFontShortcut(ViewCommandTarget& target, int nWhich);

// The parts of the text frames' font a call changes; a null part stays.
struct TextFontChange {
    const LOGFONT* pFaceGroup = nullptr;  // face name, character set, strike-out
    const short* pnSize = nullptr;
    const COLORREF* pColour = nullptr;
    const int* pnWeight = nullptr;
    const BYTE* pbyItalic = nullptr;
    const BYTE* pbyUnderline = nullptr;
    const int* pnAlignment = nullptr;  // 0 left, 1 centre, 2 right
};
// Every selected text frame gets the given parts; with bRefresh the views
// are refreshed. No undo step (the callers record theirs).
void SetSelectedTextFonts(ViewCommandTarget& target, const TextFontChange& change, bool bRefresh);
// The selected text frames' common face, size and colour (a part that
// differs: empty face, size 0, colour 0); false without a text frame.
bool GetSelectedTextFont(const ViewCommandTarget& target, LOGFONT& rLogFont, short& rnSize, COLORREF& rColour);

bool SelectionHasTextFrame(const ViewCommandTarget& target);
bool AllSelectedAreTextFrames(const ViewCommandTarget& target);
bool AllSelectedHaveBackground(const ViewCommandTarget& target);
// The selection is not empty and its objects share a value type that is not
// text.
bool HasCommonNonTextValue(const ViewCommandTarget& target);
