/*
 * Translates between stored alignments and the words the alignment page works with, and carries
 * out the one-time moves that are not stored. GatherAlignWords merges the selected objects into
 * one AlignWords, the Choose functions change it while keeping its parts compatible, and
 * WriteAlign turns it back into an alignment for one object, leaving mixed parts as that object
 * had them. ApplyPlacement takes the same words and moves instances through their parent form
 * frames. Alignment to the selection and distribution live only in the words: read back from
 * storage they come out as none.
 */
#include "dialogs/format/model/AlignModel.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/model/TextFields.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepObj.h"

#include <algorithm>

namespace fmtdlg {

namespace {

void HorizontalWords(const AtAlign& align, int& rnAlign, int& rnRelative, AtRepObj*& rpReference) {
    // Indexed by the stored code, 0 to 3 in the order none, left, centre, right; a code outside
    // that range reads as none.
    static constexpr int kCodes[] = {kAlignHorzNone, kAlignHorzLeft, kAlignHorzCentre, kAlignHorzRight};
    const int nCode = align.GetHorizontalAlignment();
    rnAlign = nCode >= 0 && nCode <= 3 ? kCodes[nCode] : kAlignHorzNone;
    rpReference = nullptr;
    switch (align.GetHorizontalReference()) {
    case ALIGN_REF_NONE:
        // Relative to the selection is a one-time move: stored, it is none.
        rnRelative = kAlignHorzToSelection;
        rnAlign = kAlignHorzNone;
        break;
    case ALIGN_REF_OBJECT:
        rnRelative = kAlignHorzToObject;
        // A reference that is not a layout object becomes null here while the relative-to word
        // still says object.
        rpReference = dynamic_cast<AtRepObj*>(align.GetReferenceObject());
        break;
    default: rnRelative = kAlignHorzToFrame; break;
    }
}

void VerticalWords(const AtAlign& align, int& rnAlign, int& rnRelative) {
    switch (align.GetVerticalAlignment()) {
    case ALIGN_VERT_TOP: rnAlign = kAlignVertTop; break;
    case ALIGN_VERT_MIDDLE: rnAlign = kAlignVertMiddle; break;
    case ALIGN_VERT_BOTTOM: rnAlign = kAlignVertBottom; break;
    default: rnAlign = kAlignVertNone; break;
    }
    if (align.GetVerticalReference() == ALIGN_REF_NONE) {
        rnRelative = kAlignVertToSelection;
        rnAlign = kAlignVertNone;
    } else {
        rnRelative = kAlignVertToFrame;
    }
}

// Relies on the words being consecutive and on the string's fields having the same order. For the
// horizontal list starting at 10036, one object gets n 1 to 4, that is 10037 to 10040; several
// objects also get 10036 and 10041.
std::vector<AlignEntry> AlignEntries(UINT nStringId, int nFirstWord, bool bSeveral) {
    std::vector<AlignEntry> entries;
    for (int n = 0; n < 6; ++n) {
        // The mixed entry and the distribute entry only make sense for several.
        if ((n == 0 || n == 5) && !bSeveral) continue;
        entries.push_back({TextField(nStringId, n), nFirstWord + n, nullptr});
    }
    return entries;
}

}  // namespace

// With no objects the defaults of AlignWords come back: none, relative to the frame. The pointers
// in the list must not be null.
AlignWords GatherAlignWords(const std::vector<AtRepObj*>& objects) {
    AlignWords words;
    bool bFirst = true;
    for (AtRepObj* pObject : objects) {
        const AtAlign& align = pObject->GetAlign();
        AlignWords own;
        HorizontalWords(align, own.nHorz, own.nHorzRelative, own.pReference);
        VerticalWords(align, own.nVert, own.nVertRelative);
        if (bFirst) {
            words = own;
            bFirst = false;
            continue;
        }
        // Mixed is final: an object's own words are never mixed, and its relative-to is never
        // kAlignHorzNone, so a later object cannot turn a mixed part back. The reference is
        // compared first because two objects can both be relative to an object and yet to
        // different ones. If only the alignment differs, say left and centre both to the frame,
        // the relative-to stays 10046 and just nHorz becomes 10036.
        if (own.pReference != words.pReference) {
            words.nHorz = kAlignHorzMixed;
            words.nHorzRelative = kAlignHorzNone;
            words.pReference = nullptr;
        } else if (own.nHorzRelative != words.nHorzRelative) {
            words.nHorz = kAlignHorzMixed;
            words.nHorzRelative = kAlignHorzNone;
        } else if (own.nHorz != words.nHorz) {
            words.nHorz = kAlignHorzMixed;
        }
        if (own.nVertRelative != words.nVertRelative) {
            words.nVertRelative = kAlignVertNone;
            words.nVert = kAlignVertMixed;
        } else if (own.nVert != words.nVert) {
            words.nVert = kAlignVertMixed;
        }
    }
    return words;
}

// Starts from the object's own values and overwrites only what the words settle. Horizontal and
// vertical are independent, so one can be mixed and kept while the other is written.
AtAlign WriteAlign(const AtAlign& own, const AlignWords& words) {
    int nHorz = own.GetHorizontalAlignment();
    int nHorzRef = own.GetHorizontalReference();
    ZelObject* pRef = own.GetReferenceObject();
    int nVert = own.GetVerticalAlignment();
    int nVertRef = own.GetVerticalReference();
    if (words.nHorz != kAlignHorzMixed) {
        switch (words.nHorzRelative) {
        case kAlignHorzToSelection: nHorzRef = ALIGN_REF_NONE; break;
        case kAlignHorzToFrame: nHorzRef = ALIGN_REF_FRAME; break;
        case kAlignHorzToObject:
            nHorzRef = ALIGN_REF_OBJECT;
            pRef = words.pReference;
            break;
        // A mixed relative-to matches no case, so the object keeps its own kind and, if that is an
        // object, its own reference.
        default: break;
        }
        switch (words.nHorz) {
        case kAlignHorzLeft: nHorz = ALIGN_HORZ_LEFT; break;
        case kAlignHorzCentre: nHorz = ALIGN_HORZ_CENTRE; break;
        case kAlignHorzRight: nHorz = ALIGN_HORZ_RIGHT; break;
        default:
            // None, and distribute (a one-time move), store nothing.
            nHorz = ALIGN_HORZ_NONE;
            nHorzRef = ALIGN_REF_NONE;
            pRef = nullptr;
            break;
        }
        // Keeps the rule that a reference object is stored only together with ALIGN_REF_OBJECT;
        // without this line an object switched to the frame would still hold its old reference.
        if (nHorzRef != ALIGN_REF_OBJECT) pRef = nullptr;
    }
    // For example, top relative to the selection stores ALIGN_VERT_TOP with ALIGN_REF_NONE, which
    // VerticalWords later reads as none: the move happened once and is not repeated.
    if (words.nVert != kAlignVertMixed) {
        if (words.nVertRelative == kAlignVertToSelection) nVertRef = ALIGN_REF_NONE;
        if (words.nVertRelative == kAlignVertToFrame) nVertRef = ALIGN_REF_FRAME;
        switch (words.nVert) {
        case kAlignVertTop: nVert = ALIGN_VERT_TOP; break;
        case kAlignVertMiddle: nVert = ALIGN_VERT_MIDDLE; break;
        case kAlignVertBottom: nVert = ALIGN_VERT_BOTTOM; break;
        default:
            nVert = ALIGN_VERT_NONE;
            nVertRef = ALIGN_REF_NONE;
            break;
        }
    }
    AtAlign result;
    result.Set(nHorz, nHorzRef, pRef, nVert, nVertRef);
    return result;
}

std::vector<AlignEntry> HorizontalAlignEntries(bool bSeveral) {
    return AlignEntries(IDS_ALIGN_HORZ_LIST, kAlignHorzMixed, bSeveral);
}

std::vector<AlignEntry> VerticalAlignEntries(bool bSeveral) {
    return AlignEntries(IDS_ALIGN_VERT_LIST, kAlignVertMixed, bSeveral);
}

// The first entry is the selection or, for one object, the frame, and never a reference object.
// ChooseHorizontalAlign depends on that when it falls back to the front of this list.
std::vector<AlignEntry> HorizontalRelativeEntries(bool bSeveral, const std::vector<AtRepObj*>& candidates) {
    std::vector<AlignEntry> entries;
    if (bSeveral) entries.push_back({TextField(IDS_ALIGN_RELATIVE_LIST, 0), kAlignHorzToSelection, nullptr});
    entries.push_back({TextField(IDS_ALIGN_RELATIVE_LIST, 1), kAlignHorzToFrame, nullptr});
    const CString prefix = TextField(IDS_ALIGN_RELATIVE_LIST, 2);
    for (AtRepObj* pCandidate : candidates) entries.push_back({prefix + pCandidate->GetName(), kAlignHorzToObject, pCandidate});
    return entries;
}

std::vector<AlignEntry> VerticalRelativeEntries(bool bSeveral) {
    std::vector<AlignEntry> entries;
    if (bSeveral) entries.push_back({TextField(IDS_ALIGN_RELATIVE_LIST, 0), kAlignVertToSelection, nullptr});
    entries.push_back({TextField(IDS_ALIGN_RELATIVE_LIST, 1), kAlignVertToFrame, nullptr});
    return entries;
}

// A differing relative-to is held as kAlignHorzNone or kAlignVertNone and therefore gets the text
// for none, not the one for mixed. An object word without a reference, and an unknown word, give
// an empty text.
CString AlignWordText(int nWord, const AtRepObj* pReference) {
    switch (nWord) {
    case kAlignHorzMixed:
    case kAlignVertMixed: return ZelGetString(IDS_ALIGN_TEXT_MIXED);
    case kAlignHorzNone:
    case kAlignVertNone: return ZelGetString(IDS_ALIGN_TEXT_NONE);
    case kAlignHorzLeft: return ZelGetString(IDS_ALIGN_TEXT_LEFT);
    case kAlignHorzCentre: return ZelGetString(IDS_ALIGN_TEXT_CENTRE);
    case kAlignHorzRight: return ZelGetString(IDS_ALIGN_TEXT_RIGHT);
    case kAlignHorzDistribute: return ZelGetString(IDS_ALIGN_TEXT_HORZ_DISTRIBUTE);
    case kAlignVertTop: return ZelGetString(IDS_ALIGN_TEXT_TOP);
    case kAlignVertMiddle: return ZelGetString(IDS_ALIGN_TEXT_MIDDLE);
    case kAlignVertBottom: return ZelGetString(IDS_ALIGN_TEXT_BOTTOM);
    case kAlignVertDistribute: return ZelGetString(IDS_ALIGN_TEXT_VERT_DISTRIBUTE);
    case kAlignHorzToSelection:
    case kAlignVertToSelection: return ZelGetString(IDS_ALIGN_TEXT_SELECTION);
    case kAlignHorzToFrame:
    case kAlignVertToFrame: return ZelGetString(IDS_ALIGN_TEXT_FRAME);
    case kAlignHorzToObject: return pReference != nullptr ? pReference->GetName() : CString();
    default: return CString();
    }
}

void ChooseHorizontalAlign(AlignWords& words, int nAlign, const std::vector<AlignEntry>& relativeEntries) {
    words.nHorz = nAlign;
    // Choosing distribute (10041) while relative to an object (10052) with several objects
    // selected changes the relative-to to 10045, the selection, and the front entry's null
    // reference replaces the old one. With an empty list the relative-to stays as it was.
    if (nAlign == kAlignHorzDistribute && words.nHorzRelative == kAlignHorzToObject && !relativeEntries.empty()) {
        words.nHorzRelative = relativeEntries.front().nWord;
        words.pReference = relativeEntries.front().pReference;
    }
    // A relative-to that was mixed takes the list's first entry once the
    // controls show.
    if (ShowsRelativeTo(nAlign) && words.nHorzRelative == kAlignHorzNone && !relativeEntries.empty()) {
        words.nHorzRelative = relativeEntries.front().nWord;
        words.pReference = relativeEntries.front().pReference;
    }
}

// Holds the same rule from the other side: here the relative-to wins and distribute gives way. The
// reference is cleared for other words, so that AlignWords that mean the same also compare equal.
void ChooseHorizontalRelative(AlignWords& words, const AlignEntry& entry) {
    words.nHorzRelative = entry.nWord;
    words.pReference = entry.nWord == kAlignHorzToObject ? entry.pReference : nullptr;
    if (entry.nWord == kAlignHorzToObject && words.nHorz == kAlignHorzDistribute) words.nHorz = kAlignHorzNone;
}

// One test serves both directions, since the horizontal and vertical words do not overlap.
bool ShowsRelativeTo(int nAlign) {
    return nAlign != kAlignHorzMixed && nAlign != kAlignHorzNone && nAlign != kAlignVertMixed && nAlign != kAlignVertNone;
}

namespace {

// One direction of the placement; bHorz picks x, widths and left/right.
struct Axis {
    bool bHorz;
    int Start(const CRect& r) const { return bHorz ? r.left : r.top; }
    int End(const CRect& r) const { return bHorz ? r.right : r.bottom; }
    int Length(const CRect& r) const { return bHorz ? r.Width() : r.Height(); }
    // The start in the other direction, used to order instances that begin at the same place.
    int Cross(const CRect& r) const { return bHorz ? r.top : r.left; }
    SIZE Offset(int n) const { return bHorz ? SIZE{n, 0} : SIZE{0, n}; }
    int StoredLength(AtRepObj& object) const { return bHorz ? object.GetWidth() : object.GetHeight(); }
    int Mode(AtRepObj& object) const { return bHorz ? object.GetHorizontalMode() : object.GetVerticalMode(); }
};

// An instance without a parent form frame cannot be moved and is passed over; a zero distance
// causes no call to the frame.
void MoveBy(const PlacedInstance& instance, const Axis& axis, int nDelta) {
    if (instance.pParentForm != nullptr && nDelta != 0) instance.pParentForm->MoveChildBy(instance.pObject, axis.Offset(nDelta));
}

// nEdge: 0 start, 1 centre, 2 end.
void MoveToEdge(const std::vector<PlacedInstance>& instances, const Axis& axis, const CRect& selection, int nEdge) {
    for (const PlacedInstance& instance : instances) {
        if (instance.pParentForm == nullptr) continue;
        const int nLength = axis.Length(instance.rect);
        int nTarget = axis.Start(selection);
        if (nEdge == 2) nTarget = axis.End(selection) - nLength;
        // With a selection from 100 to 300 and an object 40 long, the centre target is 200 / 2 +
        // 100 - 40 / 2 = 180; the start target would be 100 and the end target 300 - 40 = 260. The
        // halves are rounded separately.
        if (nEdge == 1) nTarget = axis.Length(selection) / 2 + axis.Start(selection) - nLength / 2;
        MoveBy(instance, axis, nTarget - axis.Start(instance.rect));
    }
}

// The list is taken by value because it is sorted below; the caller's order stays intact for the
// other direction.
void Distribute(std::vector<PlacedInstance> instances, const Axis& axis, bool bToSelection, const CRect& selection) {
    if (instances.empty()) return;
    int nSpanStart = 0;
    int nSpanEnd = 0;
    if (bToSelection) {
        nSpanStart = axis.Start(selection);
        nSpanEnd = axis.End(selection);
    } else if (instances.front().pParentForm != nullptr) {
        // Without the selection as span, the first instance in the caller's order supplies it,
        // before any sorting, and the others are spread over that same parent's extent.
        nSpanStart = axis.Start(instances.front().parentRect);
        nSpanEnd = nSpanStart + axis.Length(instances.front().parentRect);
    }
    // The lengths of the objects in form frames, each object once: a growing
    // object's length is its first instance's.
    long nTotal = 0;
    int nCount = 0;
    std::vector<AtRepObj*> seen;
    for (const PlacedInstance& instance : instances) {
        if (std::find(seen.begin(), seen.end(), instance.pObject) != seen.end()) continue;
        seen.push_back(instance.pObject);
        // Objects outside form frames add neither length nor count, as they will not be moved
        // either.
        if (dynamic_cast<AtFormFr*>(instance.pObject->GetParent()) == nullptr) continue;
        nTotal += axis.Mode(*instance.pObject) == SIZE_MODE_GROW ? axis.Length(instance.rect)
                                                                  : axis.StoredLength(*instance.pObject);
        ++nCount;
    }
    // One object has no gap to spread, and the division below needs nCount - 1 to be at least 1.
    if (nCount < 2) return;
    // The gap in tenths, so that rounding does not pile up at the end.
    const long nGapTenths = (nSpanEnd - nSpanStart - nTotal) * 10 / (nCount - 1);
    // Spreading follows the present order on the page, so objects keep their sequence. Ties go by
    // the other direction, and then by the caller's order because the sort is stable.
    std::stable_sort(instances.begin(), instances.end(), [&](const PlacedInstance& a, const PlacedInstance& b) {
        if (axis.Start(a.rect) != axis.Start(b.rect)) return axis.Start(a.rect) < axis.Start(b.rect);
        return axis.Cross(a.rect) < axis.Cross(b.rect);
    });
    long nCursor = nSpanStart;
    long i = 0;
    for (const PlacedInstance& instance : instances) {
        if (instance.pParentForm == nullptr) continue;
        // The gap share is computed from i each time and not added to the cursor, which sums
        // lengths only; that is what keeps the lost tenths from accumulating.
        const long nTarget = i * nGapTenths / 10 + nCursor;
        MoveBy(instance, axis, static_cast<int>(nTarget - axis.Start(instance.rect)));
        nCursor += axis.Length(instance.rect);
        ++i;
    }
}

}  // namespace

// Answers true when the words call for a placement, even if every instance already stands where it
// should. Distribute acts whatever it is relative to, while the edge moves need the selection.
bool ApplyPlacement(const AlignWords& words, std::vector<PlacedInstance> instances, const CRect& selection) {
    const bool bHorzDistribute = words.nHorz == kAlignHorzDistribute;
    const bool bVertDistribute = words.nVert == kAlignVertDistribute;
    // The range test lets through just left, centre and right, so the subtraction further down
    // yields a valid edge number: right is 10040 - 10038 = 2. Mixed, none and distribute fall
    // outside it.
    const bool bHorzMove = words.nHorzRelative == kAlignHorzToSelection && words.nHorz >= kAlignHorzLeft &&
                           words.nHorz <= kAlignHorzRight;
    const bool bVertMove = words.nVertRelative == kAlignVertToSelection && words.nVert >= kAlignVertTop &&
                           words.nVert <= kAlignVertBottom;
    if (!bHorzDistribute && !bVertDistribute && !bHorzMove && !bVertMove) return false;
    const Axis horz{true};
    const Axis vert{false};
    if (bHorzDistribute) Distribute(instances, horz, words.nHorzRelative == kAlignHorzToSelection, selection);
    else if (bHorzMove) MoveToEdge(instances, horz, selection, words.nHorz - kAlignHorzLeft);
    // The rectangles are still those from before the horizontal step. Its offsets have a zero
    // vertical part, so the tops and heights used here are not affected by it.
    if (bVertDistribute) Distribute(instances, vert, words.nVertRelative == kAlignVertToSelection, selection);
    else if (bVertMove) MoveToEdge(instances, vert, selection, words.nVert - kAlignVertTop);
    return true;
}

}  // namespace fmtdlg
