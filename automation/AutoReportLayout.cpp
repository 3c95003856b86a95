// The report document's members that lay the report out: list frames,
// text frames and column texts placed in a frame, group and page headers
// and footers, the column titles, the primary frame and the body's name.
//
// Every argument is checked before anything is made: a refused size or
// alignment leaves the report as it was.
#include <memory>

#include "AppAuto.h"
#include "AutoErrors.h"
#include "AutoReport.h"
#include "AutoVariant.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/AtAlign.h"
#include "query/AtQCol.h"
#include "query/mediators/ReportQColMediator.h"

namespace {

// Positions of the arguments every layout member shares.
constexpr int kArgName = 1;
constexpr int kArgParent = 2;
constexpr int kArgX = 3;
constexpr int kArgY = 4;
constexpr int kArgWidth = 5;
constexpr int kArgHeight = 6;

// One direction's size: a number, or the word of a size mode.
struct SizeArgument {
    BOOL bValid = FALSE;
    BOOL bFixed = FALSE;
    int nValue = 0;
    int nMode = SIZE_MODE_FIXED;
};

SizeArgument ReadSize(const VARIANT& argument) {
    SizeArgument size;
    const VARIANT& value = CopyArgumentShallow(argument);
    if (VariantIsString(value)) {
        CString word;
        VariantToString(value, word);
        static const struct {
            const char* lpszWord;
            int nMode;
        } kWords[] = {{"Scan", SIZE_MODE_CONTENT}, {"Dynamic", SIZE_MODE_GROW}, {"Snap", SIZE_MODE_PARENT}};
        for (const auto& entry : kWords)
            if (word == entry.lpszWord) {
                size.bValid = TRUE;
                size.nMode = entry.nMode;
            }
        return size;
    }
    long n = 0;
    if (!VariantIsMissing(value) && VariantToLong(value, n)) {
        size.bValid = TRUE;
        size.bFixed = TRUE;
        size.nValue = static_cast<int>(n);
    }
    return size;
}

// Where the object goes and how it aligns.
struct Placement {
    SIZE offset{0, 0};
    SizeArgument width, height;
    int nHorizontal = ALIGN_HORZ_NONE;
    int nHorizontalRef = ALIGN_REF_NONE;
    AtRepObj* pReference = nullptr;
    int nVertical = ALIGN_VERT_NONE;
};

// x: a number, or "Left", "Center" or "Right", alone (the parent) or with
// one blank and the name of another object. FALSE for anything else.
BOOL ReadHorizontal(const VARIANT& value, AtRepFr& report, Placement& placement) {
    short n = 0;
    if (VariantIsString(value)) {
        CString text;
        VariantToString(value, text);
        CString word = text, reference;
        const int nBlank = text.Find(' ');
        if (nBlank >= 0) {
            word = text.Left(nBlank);
            reference = text.Mid(nBlank + 1);
        }
        static const char* const kWords[] = {"Left", "Center", "Right"};
        for (int i = 0; i < 3; ++i)
            if (word == kWords[i]) placement.nHorizontal = ALIGN_HORZ_LEFT + i;
        if (placement.nHorizontal == ALIGN_HORZ_NONE) return FALSE;
        if (nBlank < 0) {
            placement.nHorizontalRef = ALIGN_REF_FRAME;
            return TRUE;
        }
        placement.pReference = report.FindByName(reference);
        placement.nHorizontalRef = ALIGN_REF_OBJECT;
        return placement.pReference != nullptr;
    }
    if (VariantIsMissing(value) || !VariantToShort(value, n)) return FALSE;
    placement.offset.cx = n;
    return TRUE;
}

// y: a number, or "Top", "Middle" or "Bottom" (the parent).
BOOL ReadVertical(const VARIANT& value, Placement& placement) {
    short n = 0;
    if (VariantIsString(value)) {
        CString word;
        VariantToString(value, word);
        static const char* const kWords[] = {"Top", "Middle", "Bottom"};
        for (int i = 0; i < 3; ++i)
            if (word == kWords[i]) placement.nVertical = ALIGN_VERT_TOP + i;
        return placement.nVertical != ALIGN_VERT_NONE;
    }
    if (VariantIsMissing(value) || !VariantToShort(value, n)) return FALSE;
    placement.offset.cy = n;
    return TRUE;
}

// Size errors come first (the height's when both are wrong), then those
// of the alignment (y's when both are wrong).
Placement ReadPlacement(DispatchCall& call, AtRepFr& report) {
    Placement placement;
    placement.width = ReadSize(call.Arg(kArgWidth - 1));
    placement.height = ReadSize(call.Arg(kArgHeight - 1));
    if (!placement.height.bValid) ThrowAutomationArgumentError(kArgHeight);
    if (!placement.width.bValid) ThrowAutomationArgumentError(kArgWidth);
    const BOOL bVertical = ReadVertical(CopyArgumentShallow(call.Arg(kArgY - 1)), placement);
    if (!bVertical) ThrowAutomationArgumentError(kArgY);
    if (!ReadHorizontal(CopyArgumentShallow(call.Arg(kArgX - 1)), report, placement)) ThrowAutomationArgumentError(kArgX);
    return placement;
}

void ApplyPlacement(AtRepObj& object, const Placement& placement) {
    if (placement.width.bFixed) {
        object.SetHorizontalMode(SIZE_MODE_FIXED);
        object.SetWidth(placement.width.nValue);
    } else {
        object.SetHorizontalMode(placement.width.nMode);
    }
    if (placement.height.bFixed) {
        object.SetVerticalMode(SIZE_MODE_FIXED);
        object.SetHeight(placement.height.nValue);
    } else {
        object.SetVerticalMode(placement.height.nMode);
    }
    if (placement.nHorizontal == ALIGN_HORZ_NONE && placement.nVertical == ALIGN_VERT_NONE) return;
    AtAlign align;
    align.Set(placement.nHorizontal, placement.nHorizontalRef, placement.pReference, placement.nVertical,
              placement.nVertical != ALIGN_VERT_NONE ? ALIGN_REF_FRAME : ALIGN_REF_NONE);
    object.SetAlign(align);
}

// The new object's name and its parent frame, checked.
struct NameAndParent {
    CString name;
    AtFrame* pParent = nullptr;
};

NameAndParent ReadNameAndParent(DispatchCall& call, AtRepFr& report) {
    NameAndParent result;
    CString parentName;
    if (!GetStringArgument(&call.Arg(kArgName - 1), &result.name, kArgName, TRUE) || result.name.IsEmpty())
        ThrowAutomationArgumentError(kArgName);
    GetStringArgument(&call.Arg(kArgParent - 1), &parentName, kArgParent, TRUE);
    if (report.FindByName(result.name) != nullptr) ThrowAutomationErrorWith(IDS_AUTO_LAYOUT_NAME_TAKEN, {result.name.GetString()});
    AtRepObj* pParent = report.FindByName(parentName);
    if (pParent == nullptr) ThrowAutomationErrorWith(IDS_AUTO_LAYOUT_NO_PARENT, {parentName.GetString()});
    // Only form and list frames hold other objects.
    result.pParent = pParent->AsFrame();
    if (dynamic_cast<AtFormFr*>(pParent) == nullptr && dynamic_cast<AtListFr*>(pParent) == nullptr)
        ThrowAutomationErrorWith(IDS_AUTO_LAYOUT_PARENT_NOT_FRAME, {parentName.GetString()});
    return result;
}

// A list takes the object as its last column; any other frame as a child
// at the offset. The object then takes its name. Answers the list's new
// column entry, or null.
AtDetail* PlaceObject(AtRepObj* pObject, AtFrame& parent, const SIZE& offset, const CString& name) {
    AtDetail* pColumn = nullptr;
    if (auto* pList = dynamic_cast<AtListFr*>(&parent))
        pColumn = pList->AddColumn(pObject, nullptr);
    else
        static_cast<AtFormFr&>(parent).AddChild(pObject, offset);
    pObject->SetUniqueName(name, CString());
    return pColumn;
}

// Whether the object, where it now stands, takes the size modes; a kind
// refuses some modes in some places (a list's column cannot grow down).
int RefusedSizeArgument(AtRepObj& object, const Placement& placement) {
    if (!placement.height.bFixed && !object.IsVerticalModeAllowed(placement.height.nMode)) return kArgHeight;
    if (!placement.width.bFixed && !object.IsHorizontalModeAllowed(placement.width.nMode)) return kArgWidth;
    return 0;
}

// Takes a placed object out of the report again and deletes it.
void TakeBack(AtRepObj* pObject, AtFrame& parent) {
    if (IReportRoot* pRoot = pObject->GetReportRoot()) pRoot->RemoveObjectName(pObject->GetName(), pObject);
    parent.RemoveChild(pObject);
    delete pObject;
}

}  // namespace

AtRepFr& AutoReportDocument::ReportFrame() const {
    auto* pReport = dynamic_cast<AtRepFr*>(Document().GetReport());
    if (pReport == nullptr) ThrowAutomationError(IDS_AUTO_REPORT_HAS_NO_QUERY);
    return *pReport;
}

void AutoReportDocument::AddLayoutObject(DispatchCall& call, int nKind) {
    AutomationMemberScope scope;
    AtRepFr& report = ReportFrame();
    AtQCol* pColumn = nullptr;
    CString text, title;
    if (nKind == kLayoutColumnText) {
        pColumn = GetQueryColumnArgument(&Query(), &call.Arg(6), 7, FALSE);
        GetStringArgument(&call.Arg(7), &title, 8, TRUE);
    } else if (nKind == kLayoutText) {
        GetStringArgument(&call.Arg(6), &text, 7, TRUE);
    }
    const NameAndParent target = ReadNameAndParent(call, report);
    const Placement placement = ReadPlacement(call, report);

    AtRepObj* pObject = nullptr;
    if (nKind == kLayoutList)
        pObject = new AtListFr();
    else if (nKind == kLayoutText)
        pObject = new AtTextFr(SIZE{0, 0}, text);
    else
        pObject = new AtTextFr(SIZE{0, 0}, ReportQColMediator(pColumn), FALSE);
    AtDetail* pEntry = PlaceObject(pObject, *target.pParent, placement.offset, target.name);
    if (const int nRefused = RefusedSizeArgument(*pObject, placement)) {
        TakeBack(pObject, *target.pParent);
        ThrowAutomationArgumentError(nRefused);
    }
    // A column of a list shows its title in the list's title band.
    if (!title.IsEmpty() && pEntry != nullptr) pEntry->SetTitleText(title, TRUE);
    ApplyPlacement(*pObject, placement);
    Document().SetModifiedFlag();
    call.result = VARIANT::Bool(TRUE);
}

void AutoReportDocument::ZqAddList(DispatchCall& call) { AddLayoutObject(call, kLayoutList); }
void AutoReportDocument::ZqAddText(DispatchCall& call) { AddLayoutObject(call, kLayoutText); }
void AutoReportDocument::ZqAddQueryColumnText(DispatchCall& call) { AddLayoutObject(call, kLayoutColumnText); }

void AutoReportDocument::AddBand(DispatchCall& call, BOOL bHeader) {
    AutomationMemberScope scope;
    AtRepFr& report = ReportFrame();
    AtQCol* pColumn = GetQueryColumnArgument(&Query(), &call.Arg(2), 3, !bHeader);
    short nHeight = -1;
    GetShortArgument(&call.Arg(3), &nHeight, 4, TRUE);
    const NameAndParent target = ReadNameAndParent(call, report);

    AtRepObj* pBand = nullptr;
    if (auto* pList = dynamic_cast<AtListFr*>(target.pParent)) {
        if (pColumn != nullptr) {
            const ReportQColMediator column(pColumn);
            if (pList->FindGroupFrameFor(column, bHeader) != nullptr || !pList->AddGroupFrame(column, bHeader))
                ThrowAutomationArgumentError(3);
            pBand = pList->FindGroupFrameFor(column, bHeader);
        } else {
            if (pList->GetFooterObject() != nullptr || !pList->CreateFooterBand()) ThrowAutomationArgumentError(3);
            pBand = pList->GetFooterObject();
        }
    } else {
        if (target.pParent != report.GetBodyFrame()) ThrowAutomationArgumentError(2);
        pBand = bHeader ? report.GetHeaderFrame() : report.GetFooterFrame();
        if (pBand == nullptr) ThrowAutomationArgumentError(2);
        pBand->SetHidden(FALSE);
    }
    if (pBand == nullptr) ThrowAutomationArgumentError(3);
    pBand->SetUniqueName(target.name, CString());
    if (nHeight >= 0) pBand->SetHeight(nHeight);
    Document().SetModifiedFlag();
    call.result = VARIANT::Bool(TRUE);
}

void AutoReportDocument::ZqAddHeader(DispatchCall& call) { AddBand(call, TRUE); }
void AutoReportDocument::ZqAddFooter(DispatchCall& call) { AddBand(call, FALSE); }

void AutoReportDocument::ZqRemoveColumnTitle(DispatchCall& call) {
    AutomationMemberScope scope;
    CString name;
    GetStringArgument(&call.Arg(0), &name, 1, TRUE);
    auto* pList = dynamic_cast<AtListFr*>(ReportFrame().FindByName(name));
    if (pList == nullptr) ThrowAutomationArgumentError(1);
    call.result = VARIANT::Bool(pList->DeleteTitleBand());
}

void AutoReportDocument::ZqSetPrimaryFrame(DispatchCall& call) {
    AutomationMemberScope scope;
    CString name;
    if (!GetStringArgument(&call.Arg(0), &name, 1, TRUE) || name.IsEmpty()) ThrowAutomationArgumentError(1);
    AtRepFr& report = ReportFrame();
    AtRepObj* pObject = report.FindByName(name);
    AtFrame* pFrame = pObject != nullptr ? pObject->AsFrame() : nullptr;
    if (pFrame == nullptr) ThrowAutomationArgumentError(1);
    report.SetDataFrame(pFrame);
}

void AutoReportDocument::ZqSetReportBodyIdent(DispatchCall& call) {
    AutomationMemberScope scope;
    CString name;
    if (!GetStringArgument(&call.Arg(0), &name, 1, TRUE) || name.IsEmpty()) ThrowAutomationArgumentError(1);
    if (AtFormFr* pBody = ReportFrame().GetBodyFrame()) pBody->SetUniqueName(name, CString());
}
