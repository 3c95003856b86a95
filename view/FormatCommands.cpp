/*
 * Tells whether the formatting commands of a report view are enabled and checked, and carries them
 * out on the selected objects. The state and the run method switch over the same command ids, and
 * the helpers fetch the selection afresh from the target instead of keeping it. A direct change
 * records its undo step first, then alters the objects, then refreshes all views; the paths that
 * open a dialog record no step here. With Ctrl held down, the font style, border, pattern,
 * currency and auto size commands open a dialog page instead of making their direct change.
 */
#include "view/FormatCommands.h"

#include "view/ArrangeCommands.h"
#include "view/FormatViewDialogs.h"
#include "view/ViewCommandTarget.h"

#include "CollLists.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

#include "layout/format/AtDataFormat.h"
#include "layout/format/BuiltinFormats.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/ReportConditionalFormat.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTextValueType = 6;
// ToggleFontStyle tests for exactly this weight: a frame of weight 800 counts as not bold there
// and gets 700, and only the next toggle takes it to 0.
constexpr int kBoldWeight = 700;
// The pattern the pattern toggle switches on, and the border toggle's line.
constexpr int kToggledPatternStyle = 9;
constexpr int kToggledBorderStyle = 1;
// The format kind of numbers (DataTypeToFormatType).
constexpr int kNumberFormatKind = 0;

// Objects of other kinds are passed over, so a mixed selection still yields its text frames.
// Callers that must have nothing but text ask AllSelectedAreTextFrames instead.
std::vector<AtTextFr*> SelectedTextFrames(const ViewCommandTarget& target) {
    std::vector<AtTextFr*> frames;
    for (AtRepObj* pObject : target.SelectedObjects())
        if (auto* pText = dynamic_cast<AtTextFr*>(pObject)) frames.push_back(pText);
    return frames;
}

// The common value type of the objects: a type that differs makes it text.
int CommonValueType(const std::vector<AtRepObj*>& objects) {
    if (objects.empty()) return kTextValueType;
    // The first object sets the type and one that differs ends the search: types 2 and 2 give 2,
    // types 2 and 3 give text.
    const int nType = objects.front()->GetValueType();
    for (AtRepObj* pObject : objects)
        if (pObject->GetValueType() != nType) return kTextValueType;
    return nType;
}

// The frame's font as it shows: a frame with conditional formats is read
// for each selected key in turn (the last counts), else without a key.
void ReadEffectiveFont(const ViewCommandTarget& target, AtTextFr& frame, CDC& dc, LOGFONT& rLogFont,
                       int& rnSize, COLORREF& rColour) {
    if (!frame.HasConditionalFormats()) {
        frame.ResolveRowFormat(&dc, &rLogFont, &rnSize, &rColour, nullptr, TRUE);
        return;
    }
    std::vector<DWORD> ranges;
    if (!target.Selection().GetObjectRowRanges(&frame, ranges) || ranges.empty()) {
        frame.ResolveRowFormat(&dc, &rLogFont, &rnSize, &rColour, nullptr, FALSE);
        return;
    }
    for (DWORD dwKey : ranges) frame.ResolveRowFormat(&dc, &rLogFont, &rnSize, &rColour, &dwKey, FALSE);
}

// The view DC for the length of a scope.
class ViewDcScope {
public:
    // The destructor gives the DC back on every way out of the scope, an early break or return
    // included. Copying is deleted so that one GetViewDC is matched by one ReleaseViewDC.
    explicit ViewDcScope(ReportView& view) : m_view(view), m_dc(view.GetViewDC()) {}
    ~ViewDcScope() { m_view.ReleaseViewDC(); }
    ViewDcScope(const ViewDcScope&) = delete;
    ViewDcScope& operator=(const ViewDcScope&) = delete;
    CDC& Dc() { return m_dc; }

private:
    ReportView& m_view;
    CDC& m_dc;
};

// Reads the font each frame shows, flips the one attribute the command names and writes the whole
// font back, with face, size and colour as read. A mixed selection therefore stays mixed: of two
// frames with weights 700 and 400, the first ends at 0 and the second at 700.
void ToggleFontStyle(ViewCommandTarget& target, UINT nCommand) {
    const std::vector<AtTextFr*> frames = SelectedTextFrames(target);
    if (frames.empty()) return;
    // Recorded after the empty check, so that a selection without text frames leaves no step
    // behind, and before the first frame changes, so that the step holds the old fonts.
    target.PushUndo(IDS_UNDO_FONT);
    {
        // The inner block ends the DC's scope before UpdateAllViews runs, so the views are not
        // refreshed while the DC is still held here.
        ViewDcScope dc(target.View());
        for (AtTextFr* pFrame : frames) {
            LOGFONT logFont{};
            int nSize = 0;
            COLORREF colour = 0;
            ReadEffectiveFont(target, *pFrame, dc.Dc(), logFont, nSize, colour);
            // Each frame toggles by its own state; bold off is weight 0.
            if (nCommand == kCmdFontBold) logFont.lfWeight = logFont.lfWeight == kBoldWeight ? 0 : kBoldWeight;
            if (nCommand == kCmdFontItalic) logFont.lfItalic = logFont.lfItalic != 0 ? 0 : 1;
            if (nCommand == kCmdFontUnderline) logFont.lfUnderline = logFont.lfUnderline != 0 ? 0 : 1;
            pFrame->SetFontFromLogFont(&dc.Dc(), logFont, nSize, colour);
        }
    }
    target.UpdateAllViews();
}

// The button shows as pressed only when each selected object is a text frame with the style; one
// picture or one plain frame in the selection releases it.
bool IsFontStyleChecked(const ViewCommandTarget& target, UINT nCommand) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return false;
    for (AtRepObj* pObject : objects) {
        auto* pText = dynamic_cast<AtTextFr*>(pObject);
        if (pText == nullptr) return false;
        // Whatever is neither bold nor italic is answered as underline, so callers must pass one
        // of the three font style commands.
        const BOOL bHas = nCommand == kCmdFontBold     ? pText->IsBold()
                          : nCommand == kCmdFontItalic ? pText->IsItalic()
                                                       : pText->IsUnderline();
        if (!bHas) return false;
    }
    return true;
}

int TextAlignmentOf(AtTextFr& frame) { return static_cast<int>(frame.GetTextFlags() & TEXT_ALIGN_MASK); }

bool IsTextAlignmentChecked(const ViewCommandTarget& target, int nValue) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return false;
    for (AtRepObj* pObject : objects) {
        auto* pText = dynamic_cast<AtTextFr*>(pObject);
        if (pText == nullptr) return false;
        const int nAlign = TextAlignmentOf(*pText);
        // Left is alignment 0; centre and right are their bit.
        if (nValue == 0 ? nAlign != 0 : (nAlign & nValue) == 0) return false;
    }
    return true;
}

void SetTextAlignment(ViewCommandTarget& target, int nValue) {
    if (!SelectionHasTextFrame(target)) return;
    // The step is recorded here because SetSelectedTextFonts records none.
    target.PushUndo(IDS_UNDO_TEXT_ALIGNMENT);
    TextFontChange change;
    // The change holds only the address of nValue, which lives until the call below returns. With
    // no font member set, that call leaves the fonts alone and sets just the alignment.
    change.pnAlignment = &nValue;
    SetSelectedTextFonts(target, change, true);
}

// The left side stands for the whole border, both for the toggle and for its check mark. An object
// with only a top line counts as having no border, so the toggle gives it the full one.
bool HasLeftBorder(AtRepObj& object) {
    DWORD dwKey = 0;
    return object.GetBorder(&dwKey, TRUE).GetSide(BORDER_SIDE_LEFT).GetStyle() != 0;
}

// Each object flips by its own left side, so bordered and plain objects in one selection swap. The
// caller has already tested the selection and recorded the undo step.
void ToggleSelectionBorders(ViewCommandTarget& target) {
    for (AtRepObj* pObject : target.SelectedObjects()) {
        AtBorder border;
        if (!HasLeftBorder(*pObject)) border.SetAll(kToggledBorderStyle, 0);
        pObject->SetBorder(border);
    }
    target.UpdateAllViews();
}

// Only the toggle's own style counts as on. An object with pattern style 3 is off: the first
// toggle replaces its pattern with style 9 and the second sets style 0, so style 3 does not come
// back by toggling.
bool HasToggledPattern(AtRepObj& object) {
    DWORD dwKey = 0;
    return object.GetPattern(&dwKey, TRUE).GetStyle() == kToggledPatternStyle;
}

void ToggleSelectionPatterns(ViewCommandTarget& target) {
    for (AtRepObj* pObject : target.SelectedObjects()) {
        AtPattrn pattern;  // style 0, black on white
        if (!HasToggledPattern(*pObject)) pattern.Set(kToggledPatternStyle, 0, 0xFFFFFF);
        pObject->SetPattern(pattern);
    }
    target.UpdateAllViews();
}

// Every selected object shows column values, and every one of them is a
// number.
bool AllSelectedValuesAreNumbers(const std::vector<AtRepObj*>& objects, bool bNeedSegments) {
    // An empty list of objects answers true, which is why both callers test for a selection
    // themselves.
    for (AtRepObj* pObject : objects) {
        CObList segments;
        pObject->CollectValueSegments(segments);
        // The command state passes true, so one object without column values disables the currency
        // command. ApplyCurrencyFormat passes false, and such an object does not divert it to the
        // dialog.
        if (bNeedSegments && segments.IsEmpty()) return false;
        for (POSITION pos = segments.GetHeadPosition(); pos != nullptr;) {
            auto* pSegment = dynamic_cast<AtTextSeg*>(segments.GetNext(pos));
            // A segment of another class is skipped; it does not count against the numbers.
            if (pSegment == nullptr) continue;
            if (DataTypeToFormatType(pSegment->GetColumnMediator().GetDataType()) != kNumberFormatKind) return false;
        }
    }
    return true;
}

void ApplyCurrencyFormat(ViewCommandTarget& target, IFormatViewDialogs& dialogs) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return;
    // Ctrl or a value that is not a number leads to the data format page, where the user picks the
    // format. This comes before PushUndo, so no currency step is recorded for that path.
    if (target.IsCtrlDown() || !AllSelectedValuesAreNumbers(objects, false)) {
        FormatSelection(target, dialogs, kFormatPageDataFormat);
        return;
    }
    const CString pattern = BuildCurrencyPattern(TRUE);
    target.PushUndo(IDS_UNDO_CURRENCY_FORMAT);
    for (AtRepObj* pObject : objects) {
        pObject->SetText(pattern);
        // Reset after the pattern is in place, because a size worked out for the old text need not
        // fit the new one.
        pObject->ResetAutoSize();
    }
    target.UpdateAllViews();
}

// Both directions must be allowed for each object, because AutoSize sets both modes on all of them
// without asking again.
bool CanAutoSize(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return false;
    for (AtRepObj* pObject : objects)
        if (!pObject->IsHorizontalModeAllowed(SIZE_MODE_PARENT) || !pObject->IsVerticalModeAllowed(SIZE_MODE_PARENT))
            return false;
    return true;
}

// Defined in the second unnamed namespace further down; both blocks are one namespace within this
// source, so this declares that same function.
void AutoSize(ViewCommandTarget& target, IFormatViewDialogs& dialogs);

// A conditional format of the object whose condition's column is in the
// object's own query (the others are dropped when the formats are set).
bool IsValidConditionalFormat(IReportConditionalFormat& format, const QMedList& columns) {
    AtQCol* pColumn = format.GetConditionColumn();
    return pColumn != nullptr && columns.Find(ReportQColMediator(pColumn)) != nullptr;
}

// The formats of the selected objects that they share, as copies the
// command owns; rbDiffer tells whether some were left out. The objects keep
// their formats until the user confirms.
void CollectSharedConditionalFormats(const std::vector<AtRepObj*>& objects, CObList& working, bool& rbDiffer) {
    rbDiffer = false;
    bool bFirst = true;
    for (AtRepObj* pObject : objects) {
        QMedList columns;
        // An object without a query leaves the column list empty, so none of its formats is valid.
        // As the first object it starts the shared list empty; as a later one it empties it.
        if (ReportQueryMediator* pMediator = pObject->FindQueryMediator()) pMediator->GetColumns(columns);
        std::vector<IReportConditionalFormat*> valid;
        const CObList& formats = pObject->GetConditionalFormats();
        for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;) {
            auto* pFormat = dynamic_cast<IReportConditionalFormat*>(formats.GetNext(pos));
            if (pFormat != nullptr && IsValidConditionalFormat(*pFormat, columns)) valid.push_back(pFormat);
        }
        // The first object fills the list with copies and later objects can only take entries
        // away, so what remains keeps the first object's order.
        if (bFirst) {
            for (IReportConditionalFormat* pFormat : valid)
                if (CObject* pCopy = pFormat->CopyFormat()) working.AddTail(pCopy);
            bFirst = false;
            continue;
        }
        // Catches formats that only the later object has. With A and B in the list and A, B and C
        // on the object, the loop below removes nothing, yet 3 against 2 is a difference. With A
        // and C the counts agree, and the loop finds it by removing B.
        if (valid.size() != static_cast<size_t>(working.GetCount())) rbDiffer = true;
        for (POSITION pos = working.GetHeadPosition(); pos != nullptr;) {
            // The position is kept before GetNext moves on, so the entry can be removed without
            // breaking the walk.
            const POSITION at = pos;
            CObject* pEntry = working.GetNext(pos);
            auto* pWorking = dynamic_cast<IReportConditionalFormat*>(pEntry);
            // The first of the object's formats with the entry's style name
            // must also have its condition.
            IReportConditionalFormat* pMatch = nullptr;
            for (IReportConditionalFormat* pFormat : valid)
                if (pWorking != nullptr && pFormat->GetStyleName() == pWorking->GetStyleName()) {
                    pMatch = pFormat;
                    break;
                }
            // A match is only set when pWorking is not null, so the first test also guards the
            // second. An entry that is no conditional format finds no match and is removed.
            if (pMatch == nullptr || pMatch->GetConditionName() != pWorking->GetConditionName()) {
                working.RemoveAt(at);
                // The list holds bare pointers, so a removed copy must be freed here; the caller's
                // guard frees only what is still in the list.
                delete pEntry;
                rbDiffer = true;
            }
        }
    }
}

void EditConditionalFormats(ViewCommandTarget& target, IFormatViewDialogs& dialogs) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return;
    // The first object's query serves the dialog for the whole selection, and it is the only one
    // invalidated afterwards. It may be null, which the requery below checks.
    ReportQueryMediator* pMediator = objects.front()->FindQueryMediator();
    CObList working;
    // Frees the copies on each way out: a No to the question, a cancelled dialog or the normal
    // end. It refers to the list, so it must be declared after it in order to be destroyed before
    // it.
    struct Owned {
        CObList& list;
        ~Owned() {
            while (!list.IsEmpty()) delete list.RemoveHead();
        }
    } owned{working};
    bool bDiffer = false;
    CollectSharedConditionalFormats(objects, working, bDiffer);
    if (bDiffer && ZelMessageBoxById(IDS_CONDITIONAL_FORMATS_DIFFER, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    bool bRequery = false;
    if (!dialogs.ConditionalFormats(target, pMediator, working, bRequery)) return;
    for (AtRepObj* pObject : objects) {
        // Each object gets the same list, as the dialog left it. The guard still owns the entries
        // and frees them when this method returns.
        pObject->SetConditionalFormats(working);
        pObject->ResetAutoSize();
    }
    // Comes before the refresh, so that the views are not rebuilt on the query's earlier state
    // first.
    if (bRequery && pMediator != nullptr) pMediator->Invalidate(TRUE);
    target.UpdateAllViews();
}

}  // namespace

bool SelectionHasTextFrame(const ViewCommandTarget& target) { return !SelectedTextFrames(target).empty(); }

// An empty selection answers false, which keeps the font style and alignment buttons off when
// nothing is selected.
bool AllSelectedAreTextFrames(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return false;
    for (AtRepObj* pObject : objects)
        if (dynamic_cast<AtTextFr*>(pObject) == nullptr) return false;
    return true;
}

bool AllSelectedHaveBackground(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return false;
    for (AtRepObj* pObject : objects)
        if (!pObject->HasBackground()) return false;
    return true;
}

bool HasCommonNonTextValue(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    return !objects.empty() && CommonValueType(objects) != kTextValueType;
}

// Merges the fonts of the selected text frames into one answer. A property that differs comes back
// neutral: an empty face name, size 0 or colour 0, which is also the value of black. Without a
// text frame it returns false and leaves the three outputs untouched.
bool GetSelectedTextFont(const ViewCommandTarget& target, LOGFONT& rLogFont, short& rnSize, COLORREF& rColour) {
    const std::vector<AtTextFr*> frames = SelectedTextFrames(target);
    if (frames.empty()) return false;
    ViewDcScope dc(target.View());
    bool bFirst = true;
    bool bFaceMixed = false, bSizeMixed = false, bColourMixed = false;
    CString face;
    int nSize = 0;
    COLORREF colour = 0;
    for (AtTextFr* pFrame : frames) {
        LOGFONT logFont{};
        int nFrameSize = 0;
        COLORREF frameColour = 0;
        ReadEffectiveFont(target, *pFrame, dc.Dc(), logFont, nFrameSize, frameColour);
        // Overwritten on each pass, so weight, italic, underline and the other fields that are not
        // compared are those of the last frame read.
        rLogFont = logFont;
        if (bFirst) {
            face = logFont.lfFaceName;
            nSize = nFrameSize;
            colour = frameColour;
            bFirst = false;
        } else {
            if (face != CString(logFont.lfFaceName)) bFaceMixed = true;
            if (nSize != nFrameSize) bSizeMixed = true;
            if (colour != frameColour) bColourMixed = true;
            // Once face, size and colour are all mixed, no further frame can change what is
            // reported for them.
            if (bFaceMixed && bSizeMixed && bColourMixed) break;
        }
    }
    if (bFaceMixed) rLogFont.lfFaceName[0] = '\0';
    else std::strncpy(rLogFont.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    // Sizes 10 and 12 give 0, sizes 10 and 10 give 10.
    rnSize = bSizeMixed ? 0 : static_cast<short>(nSize);
    rColour = bColourMixed ? 0 : colour;
    return true;
}

// A null member of the change leaves that property as it is. No undo step is recorded here, so a
// caller that wants one must push it first; with bRefresh false the caller also has to refresh the
// views.
void SetSelectedTextFonts(ViewCommandTarget& target, const TextFontChange& change, bool bRefresh) {
    const std::vector<AtTextFr*> frames = SelectedTextFrames(target);
    if (frames.empty()) return;
    // With only an alignment to set, the fonts are neither read nor written back.
    const bool bFont = change.pFaceGroup != nullptr || change.pnSize != nullptr || change.pColour != nullptr ||
                       change.pnWeight != nullptr || change.pbyItalic != nullptr || change.pbyUnderline != nullptr;
    for (AtTextFr* pFrame : frames) {
        if (bFont) {
            // Taken and given back once per frame, so the DC is no longer held when the views are
            // refreshed.
            ViewDcScope dc(target.View());
            LOGFONT logFont{};
            int nSize = 0;
            COLORREF colour = 0;
            // The whole font is read first because SetFontFromLogFont takes a whole font: members
            // without a change go back as read. No row key is used, whereas ReadEffectiveFont goes
            // by the selected rows when a frame has conditional formats.
            pFrame->ResolveRowFormat(&dc.Dc(), &logFont, &nSize, &colour, nullptr, TRUE);
            if (change.pFaceGroup != nullptr) {
                // Copies the full fixed-size name buffer. Character set and strikeout come along
                // with the face, while weight, italic and underline have pointers of their own and
                // change separately.
                std::memcpy(logFont.lfFaceName, change.pFaceGroup->lfFaceName, LF_FACESIZE);
                logFont.lfCharSet = change.pFaceGroup->lfCharSet;
                logFont.lfStrikeOut = change.pFaceGroup->lfStrikeOut;
            }
            if (change.pnSize != nullptr) nSize = *change.pnSize;
            if (change.pColour != nullptr) colour = *change.pColour;
            if (change.pnWeight != nullptr) logFont.lfWeight = *change.pnWeight;
            if (change.pbyItalic != nullptr) logFont.lfItalic = *change.pbyItalic;
            if (change.pbyUnderline != nullptr) logFont.lfUnderline = *change.pbyUnderline;
            pFrame->SetFontFromLogFont(&dc.Dc(), logFont, nSize, colour);
        }
        if (change.pnAlignment != nullptr) pFrame->SetAlignment(static_cast<DWORD>(*change.pnAlignment));
    }
    // The view rebuilds its pages for either change: a new alignment moves
    // text inside its frame only, but the instances hold their lines.
    if (bRefresh) target.UpdateAllViews();
}

void FormatSelection(ViewCommandTarget& target, IFormatViewDialogs& dialogs, int nPage) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return;
    // False from the dialog means there is nothing to show, so the refresh is skipped.
    if (!dialogs.FormatObjects(target, objects, nPage)) return;
    target.UpdateAllViews();
}

// Only switches a style on: 0 means bold, any other value italic. With one of three frames already
// bold, the other two are changed; when none lacks the style, nothing is recorded or refreshed.
void ApplyFontShortcut(ViewCommandTarget& target, int nWhich) {
    std::vector<AtTextFr*> missing;
    for (AtTextFr* pFrame : SelectedTextFrames(target))
        if (nWhich == 0 ? !pFrame->IsBold() : !pFrame->IsItalic()) missing.push_back(pFrame);
    if (missing.empty()) return;
    // The shortcut changes the report like the bold button does, so it
    // records the same step (the change could not be undone otherwise).
    target.PushUndo(IDS_UNDO_FONT);
    for (AtTextFr* pFrame : missing) {
        if (nWhich == 0) pFrame->SetBold();
        else pFrame->SetItalic();
    }
    target.UpdateAllViews();
}

namespace {

// Does not ask whether the objects allow the mode; it relies on CanAutoSize having enabled the
// command.
void AutoSize(ViewCommandTarget& target, IFormatViewDialogs& dialogs) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return;
    if (target.IsCtrlDown()) {
        // The size page of the object's property sheet records its own step.
        ShowObjectProperties(target, dialogs, kObjectPageSize);
        return;
    }
    target.PushUndo(IDS_UNDO_OBJECT_PROPERTIES);
    for (AtRepObj* pObject : objects) {
        pObject->SetHorizontalMode(SIZE_MODE_PARENT);
        pObject->SetVerticalMode(SIZE_MODE_PARENT);
    }
    target.UpdateAllViews();
}

}  // namespace

// A command added here also needs a case in GetFormatSelectionCommandState and
// RunFormatSelectionCommand, whose default branches do nothing.
bool IsFormatSelectionCommand(UINT nCommand) {
    switch (nCommand) {
    case kCmdFormatDataFormat: case kCmdFormatFont: case kCmdFormatBorder: case kCmdFormatPattern:
    case kCmdConditionalFormats: case kCmdFormatObjects: case kCmdFontBold: case kCmdFontItalic:
    case kCmdFontUnderline: case kCmdAutoSize: case kCmdAlignTextLeft: case kCmdAlignTextCenter:
    case kCmdAlignTextRight: case kCmdToggleBorder: case kCmdTogglePattern: case kCmdCurrencyFormat:
    case kCmdFormatFontFace: case kCmdFormatFontSize: case kCmdFormatFontColour: return true;
    default: return false;
    }
}

ViewCommandState GetFormatSelectionCommandState(const ViewCommandTarget& target, UINT nCommand) {
    ViewCommandState state;
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    const bool bAny = !objects.empty();
    switch (nCommand) {
    case kCmdFormatObjects: case kCmdFormatBorder: case kCmdConditionalFormats: state.bEnabled = bAny; break;
    case kCmdFormatFont: case kCmdFormatFontFace: case kCmdFormatFontSize: case kCmdFormatFontColour:
        state.bEnabled = SelectionHasTextFrame(target);
        break;
    case kCmdFormatDataFormat: state.bEnabled = HasCommonNonTextValue(target); break;
    case kCmdFormatPattern: state.bEnabled = AllSelectedHaveBackground(target); break;
    case kCmdToggleBorder:
        state.bEnabled = bAny;
        // Starts as checked when anything is selected, and the first object without a left line
        // clears it. Starting from bAny keeps the button released for an empty selection.
        state.bChecked = bAny;
        for (AtRepObj* pObject : objects)
            if (!HasLeftBorder(*pObject)) state.bChecked = false;
        break;
    case kCmdTogglePattern:
        state.bEnabled = bAny;
        state.bChecked = bAny;
        for (AtRepObj* pObject : objects)
            if (!HasToggledPattern(*pObject)) state.bChecked = false;
        break;
    case kCmdCurrencyFormat: state.bEnabled = bAny && AllSelectedValuesAreNumbers(objects, true); break;
    case kCmdFontBold: case kCmdFontItalic: case kCmdFontUnderline:
        state.bEnabled = AllSelectedAreTextFrames(target);
        state.bChecked = IsFontStyleChecked(target, nCommand);
        break;
    case kCmdAlignTextLeft: case kCmdAlignTextCenter: case kCmdAlignTextRight:
        state.bEnabled = AllSelectedAreTextFrames(target);
        if (state.bEnabled) {
            // The distance from the left command is the alignment value itself: left gives 0, and
            // the centre and right ids must lie as far from it as their alignment bits say.
            // Renumbering one of the three ids breaks both this check mark and the command.
            const int nValue = static_cast<int>(nCommand - kCmdAlignTextLeft);
            state.bChecked = IsTextAlignmentChecked(target, nValue);
        }
        break;
    case kCmdAutoSize: state.bEnabled = CanAutoSize(target); break;
    default: break;
    }
    return state;
}

// Does not consult the command state. Each branch, or the method it calls, copes with an empty
// selection itself and leaves before an undo step is recorded.
void RunFormatSelectionCommand(ViewCommandTarget& target, IFormatViewDialogs& dialogs, UINT nCommand) {
    const bool bCtrl = target.IsCtrlDown();
    switch (nCommand) {
    case kCmdFormatObjects: FormatSelection(target, dialogs, kFormatPageFirst); break;
    // The face, size and colour commands have no direct change here; like the font command, they
    // open the font page.
    case kCmdFormatFont: case kCmdFormatFontFace: case kCmdFormatFontSize: case kCmdFormatFontColour:
        FormatSelection(target, dialogs, kFormatPageFont);
        break;
    case kCmdFormatDataFormat: FormatSelection(target, dialogs, kFormatPageDataFormat); break;
    case kCmdFormatBorder: FormatSelection(target, dialogs, kFormatPageBorder); break;
    case kCmdFormatPattern: FormatSelection(target, dialogs, kFormatPagePattern); break;
    case kCmdToggleBorder:
        // Tested here because ToggleSelectionBorders does not, and an empty selection would
        // otherwise leave an undo step that changes nothing.
        if (!target.HasSelection()) break;
        if (bCtrl) {
            FormatSelection(target, dialogs, kFormatPageBorder);
            break;
        }
        target.PushUndo(IDS_UNDO_TOGGLE_BORDER);
        ToggleSelectionBorders(target);
        break;
    case kCmdTogglePattern:
        if (!target.HasSelection()) break;
        if (bCtrl) {
            FormatSelection(target, dialogs, kFormatPagePattern);
            break;
        }
        target.PushUndo(IDS_UNDO_TOGGLE_PATTERN);
        ToggleSelectionPatterns(target);
        break;
    case kCmdCurrencyFormat: ApplyCurrencyFormat(target, dialogs); break;
    case kCmdFontBold: case kCmdFontItalic: case kCmdFontUnderline:
        // Looser than the command state, which wants text frames only: run on a mixed selection,
        // this styles the text frames and passes over the rest.
        if (!SelectionHasTextFrame(target)) break;
        if (bCtrl) FormatSelection(target, dialogs, kFormatPageFont);
        else ToggleFontStyle(target, nCommand);
        break;
    case kCmdAlignTextLeft: case kCmdAlignTextCenter: case kCmdAlignTextRight:
        SetTextAlignment(target, static_cast<int>(nCommand - kCmdAlignTextLeft));
        break;
    case kCmdAutoSize: AutoSize(target, dialogs); break;
    case kCmdConditionalFormats: EditConditionalFormats(target, dialogs); break;
    default: break;
    }
}
