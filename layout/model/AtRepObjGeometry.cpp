// The size setters, measuring content, names and conditional formats of
// report objects.
#include "layout/model/AtRepObj.h"

#include "layout/model/AtFrame.h"
#include "layout/model/OwnedObList.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/ZVStyle.h"
#include "query/mediators/ReportQueryMediator.h"

#include "NotBuilt.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <string>

// ---- size -----------------------------------------------------------------------------------------

void AtRepObj::SetSize(const SIZE& size) {
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    // An explicit size ends content sizing in both directions: with both modes fixed,
    // NeedsAutoSize returns FALSE and ResetAutoSize leaves the numbers alone.
    m_nHorizontalMode = SIZE_MODE_FIXED;
    m_nVerticalMode = SIZE_MODE_FIXED;
    AtRepObj* pAnchor = GetAnchorObject();
    // The comparison with this stops the recursion. An object may name itself as its anchor, as
    // AtTitleFr::GetAnchorObject does when there is no titled object.
    if (pAnchor != nullptr && pAnchor != this) pAnchor->SetSize(size);
    if (m_bDefaultFormatLink && m_pParent != nullptr) m_pParent->OnChildSizeChanged(this);
}

// A new width clears a content-sized height only when the width really
// changes to a non-zero value; a new height always clears a content-sized
// width.
void AtRepObj::SetWidth(int nWidth) {
    // This test has to come before m_nWidth is overwritten. With a content height of 40 and a
    // width of 100, SetWidth(120) zeroes the height so that it is measured again, while
    // SetWidth(100) and SetWidth(0) keep the 40.
    if (m_nVerticalMode == SIZE_MODE_CONTENT && nWidth != m_nWidth && nWidth != 0) m_nHeight = 0;
    m_nHorizontalMode = SIZE_MODE_FIXED;
    m_nWidth = nWidth;
    AtRepObj* pAnchor = GetAnchorObject();
    if (pAnchor != nullptr && pAnchor != this) pAnchor->SetWidth(nWidth);
    if (m_bDefaultFormatLink && m_pParent != nullptr) m_pParent->OnChildWidthChanged(this);
}

void AtRepObj::SetHeight(int nHeight) {
    // The vertical mode becomes fixed below, so the next ComputeAutoSize measures only the cleared
    // width and leaves the new height as given.
    if (m_nHorizontalMode == SIZE_MODE_CONTENT) m_nWidth = 0;
    m_nVerticalMode = SIZE_MODE_FIXED;
    m_nHeight = nHeight;
    AtRepObj* pAnchor = GetAnchorObject();
    if (pAnchor != nullptr && pAnchor != this) pAnchor->SetHeight(nHeight);
    if (m_bDefaultFormatLink && m_pParent != nullptr) m_pParent->OnChildHeightChanged(this);
}

void AtRepObj::SetHorizontalMode(int nMode) {
    // A refused mode leaves the old mode and size in place, and neither the anchor nor the parent
    // hears of it. The anchor makes this check again for itself and may refuse a mode that was
    // accepted here.
    if (!IsHorizontalModeAllowed(nMode)) return;
    m_nHorizontalMode = nMode;
    // The width is dropped for every accepted mode, the fixed one included, so a caller that wants
    // a certain width has to store it after this call.
    m_nWidth = 0;
    AtRepObj* pAnchor = GetAnchorObject();
    if (pAnchor != nullptr && pAnchor != this) pAnchor->SetHorizontalMode(nMode);
    if (m_bDefaultFormatLink && m_pParent != nullptr) m_pParent->OnChildWidthChanged(this);
}

void AtRepObj::SetVerticalMode(int nMode) {
    if (!IsVerticalModeAllowed(nMode)) return;
    m_nVerticalMode = nMode;
    m_nHeight = 0;
    AtRepObj* pAnchor = GetAnchorObject();
    if (pAnchor != nullptr && pAnchor != this) pAnchor->SetVerticalMode(nMode);
    if (m_bDefaultFormatLink && m_pParent != nullptr) m_pParent->OnChildHeightChanged(this);
}

// Stores the number without touching the mode, clearing the height or telling the parent. Only the
// anchor follows.
void AtRepObj::SetWidthOnly(int nWidth) {
    m_nWidth = nWidth;
    AtRepObj* pAnchor = GetAnchorObject();
    if (pAnchor != nullptr && pAnchor != this) pAnchor->SetWidthOnly(nWidth);
}

// The counterpart for heights. AtTextFr::AdaptToParent uses it to store a first height in a frame
// whose vertical mode must stay SIZE_MODE_GROW.
void AtRepObj::SetHeightOnly(int nHeight) {
    m_nHeight = nHeight;
    AtRepObj* pAnchor = GetAnchorObject();
    if (pAnchor != nullptr && pAnchor != this) pAnchor->SetHeightOnly(nHeight);
}

// Only sizes taken from the parent become fixed; the other modes and the stored width and height
// stay as they are.
void AtRepObj::ClearFixedModes() {
    if (m_nHorizontalMode == SIZE_MODE_PARENT) m_nHorizontalMode = SIZE_MODE_FIXED;
    if (m_nVerticalMode == SIZE_MODE_PARENT) m_nVerticalMode = SIZE_MODE_FIXED;
}

void AtRepObj::ResetAutoSize() {
    if (m_nHorizontalMode == SIZE_MODE_CONTENT) m_nWidth = 0;
    if (m_nVerticalMode == SIZE_MODE_CONTENT) m_nHeight = 0;
}

// Zero stands for "not measured yet". A content-sized width is asked first and settles the answer;
// the height counts only when the width is not sized by content.
BOOL AtRepObj::NeedsAutoSize() const {
    if (m_nHorizontalMode == SIZE_MODE_CONTENT) return m_nWidth == 0;
    return m_nVerticalMode == SIZE_MODE_CONTENT && m_nHeight == 0;
}

// Clearing the width is enough when both directions are content-sized: NeedsAutoSize then returns
// TRUE and ComputeAutoSize stores width and height together. The result tells whether anything was
// cleared.
BOOL AtRepObj::ResetAutoSizeForPrint() {
    if (m_nHorizontalMode == SIZE_MODE_CONTENT) {
        m_nWidth = 0;
        return TRUE;
    }
    if (m_nVerticalMode == SIZE_MODE_CONTENT) {
        m_nHeight = 0;
        return TRUE;
    }
    return FALSE;
}

void AtRepObj::ComputeAutoSize(CDC* pDC, CDC* pSecondDC) {
    if (!NeedsAutoSize()) return;
    const BOOL bWidth = m_nHorizontalMode == SIZE_MODE_CONTENT;
    const BOOL bHeight = m_nVerticalMode == SIZE_MODE_CONTENT;
    SIZE measured{0, 0};
    ReportQueryMediator* pMediator = FindQueryMediator();
    DWORD dwRow = 0;
    // With a first row at hand up to m_nSampleRows rows are measured; without a mediator or a row,
    // the content is measured once as row 0.
    if (pMediator != nullptr && pMediator->FetchFirstRow(dwRow)) {
        MeasureRows(pDC, bWidth, bHeight, dwRow, measured, m_nSampleRows, pSecondDC);
    } else {
        GetExtent(pDC, 0, bWidth, bHeight, measured);
        if (pSecondDC != nullptr) {
            SIZE second{0, 0};
            GetExtent(pSecondDC, 0, TRUE, bHeight, second);
            // The larger extent of the two device contexts wins, so the content fits on both.
            if (bWidth && second.cx > measured.cx) measured.cx = second.cx;
            if (bHeight && second.cy > measured.cy) measured.cy = second.cy;
        }
    }
    // A measured zero would read as "not measured yet" in NeedsAutoSize, so a default takes its
    // place.
    if (bWidth) m_nWidth = measured.cx != 0 ? measured.cx : DEFAULT_MEASURED_WIDTH;
    if (bHeight) m_nHeight = measured.cy != 0 ? measured.cy : DEFAULT_MEASURED_HEIGHT;
}

// Measures at least one row, even when nRows is 0, and returns how many it measured. On return
// rdwRow is the last row measured. rMax only grows, so the caller's starting values act as a
// minimum.
int AtRepObj::MeasureRows(CDC* pDC, BOOL bMeasureWidth, BOOL bMeasureHeight, DWORD& rdwRow, SIZE& rMax,
                          int nRows, CDC* pSecondDC) {
    ReportQueryMediator* pMediator = FindQueryMediator();
    DWORD dwWidest = rdwRow;
    DWORD dwTallest = rdwRow;
    int nMeasured = 0;
    for (;;) {
        SIZE size{0, 0};
        GetExtent(pDC, rdwRow, bMeasureWidth, bMeasureHeight, size);
        if (size.cx > rMax.cx) {
            rMax.cx = size.cx;
            dwWidest = rdwRow;
        }
        if (size.cy > rMax.cy) {
            rMax.cy = size.cy;
            dwTallest = rdwRow;
        }
        ++nMeasured;
        DWORD dwNext = 0;
        if (nMeasured >= nRows || pMediator == nullptr || !pMediator->FetchNextRow(rdwRow, dwNext, FALSE)) break;
        rdwRow = dwNext;
    }
    // The second device context measures just the rows that were widest and tallest on the first.
    // For widths 40, 70 and 55 only the second row is measured again for its width.
    if (pSecondDC != nullptr) {
        SIZE size{0, 0};
        GetExtent(pSecondDC, dwWidest, bMeasureWidth, FALSE, size);
        if (size.cx > rMax.cx) rMax.cx = size.cx;
        size = SIZE{0, 0};
        GetExtent(pSecondDC, dwTallest, FALSE, bMeasureHeight, size);
        if (size.cy > rMax.cy) rMax.cy = size.cy;
    }
    return nMeasured;
}

// ---- names ------------------------------------------------------------------------------------------

namespace {

// The template with %1, %2 and %3 replaced by the texts.
CString InsertThree(UINT nTemplateId, const CString& first, const CString& second, const CString& third) {
    std::string text = ZelInsertTexts(ZelGetString(nTemplateId), first, second);
    // The search goes on behind the inserted text, so a third text that itself holds "%3" is not
    // expanded again and the loop ends.
    for (size_t at = text.find("%3"); at != std::string::npos; at = text.find("%3", at + third.GetLength())) {
        text.replace(at, 2, third.GetString());
    }
    return CString(text.c_str());
}

}  // namespace

CString AtRepObj::MakeUniqueName(const CString& base, const CString& kind) {
    IReportRoot* pRoot = GetReportRoot();
    auto isFree = [&](const CString& candidate) {
        if (pRoot == nullptr) return true;
        AtRepObj* pHolder = pRoot->FindNamedObject(candidate);
        // A name this object already holds counts as free, so asking again does not push it on to
        // a numbered name.
        return pHolder == nullptr || pHolder == this;
    };
    // An empty base or kind leaves no stray space in the name.
    auto tidy = [](CString name) {
        // One pass turns four spaces into two, so the replacement repeats until no pair is left.
        while (name.Replace("  ", " ") > 0) {
        }
        name.TrimLeft();
        name.TrimRight();
        return name;
    };
    CString candidate = tidy(CString(ZelInsertTexts(ZelGetString(IDS_UNIQUE_OBJECT_NAME), base, kind).c_str()));
    // The plain name is tried first, then the numbered ones from 1 upwards. The numbered template
    // must contain %3: without it each round would build the same taken name and the loop would
    // not end.
    for (unsigned long n = 1; !isFree(candidate); ++n) {
        CString counter;
        counter.Format("%lu", n);
        candidate = tidy(InsertThree(IDS_UNIQUE_OBJECT_NAME_NUMBERED, base, kind, counter));
    }
    return candidate;
}

const CString& AtRepObj::SetUniqueName(const CString& base, const CString& kind) {
    const CString name = MakeUniqueName(base, kind);
    IReportRoot* pRoot = GetReportRoot();
    if (name != m_name && pRoot != nullptr) {
        // The root files objects by name, so the old entry has to go while m_name still holds the
        // old name. Without a root nothing is stored, and the caller gets the unchanged name back.
        pRoot->RemoveObjectName(m_name, this);
        m_name = name;
        pRoot->AddObjectName(m_name, this);
    }
    return m_name;
}

const CString& AtRepObj::SetUniqueNameFromString(UINT nStringId, const CString& kind) {
    return SetUniqueName(CString(ZelGetString(nStringId)), kind);
}

const CString& AtRepObj::RenewUniqueName() {
    const CString base = m_name;
    return SetUniqueName(base, CString());
}

void AtRepObj::ReplaceInName(const CString& from, const CString& to) {
    // An empty search text is found at every position, and the loop below would never finish.
    if (from.IsEmpty()) return;
    std::string name = m_name.GetString();
    const std::string search = from.GetString();
    const std::string replacement = to.GetString();
    // Continuing behind the replacement keeps it from being searched: "a" to "aa" turns "bab" into
    // "baab" and stops.
    for (size_t at = name.find(search); at != std::string::npos; at = name.find(search, at + replacement.size()))
        name.replace(at, search.size(), replacement);
    m_name = name.c_str();
}

// ---- conditional formats ---------------------------------------------------------------------------

void AtRepObj::ClearConditionalFormats() { DeleteListObjects(m_conditionalFormats); }

// The list takes the format over; ClearConditionalFormats deletes what is in it.
void AtRepObj::AddConditionalFormat(CObject* pFormat) {
    if (pFormat != nullptr) m_conditionalFormats.AddTail(pFormat);
}

void AtRepObj::SetConditionalFormats(const CObList& formats) {
    // The old formats are deleted before the new list is read, so the argument must not be this
    // object's own list. The formats passed in stay the caller's; copies are stored.
    ClearConditionalFormats();
    ReportLayoutServices* pServices = GetReportLayoutServices();
    pServices->ClearConditionStyles();
    for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;) {
        auto* pFormat = dynamic_cast<IReportConditionalFormat*>(formats.GetNext(pos));
        if (pFormat == nullptr) continue;
        AddConditionalFormat(pFormat->CopyFormat());
        if (ZVStyle* pStyle = pServices->FindStyle(pFormat->GetStyleName())) pServices->AddConditionStyle(*pStyle);
    }
    if (m_bDefaultFormatLink && m_pParent != nullptr) m_pParent->OnChildConditionsChanged(this);
}

void AtRepObj::DropConditionsOutsideQuery(const ReportQueryMediator& mediator) {
    QMedList columns;
    mediator.GetColumns(columns);
    DeleteListObjectsWhere(m_conditionalFormats, [&](CObject* pObject) {
        auto* pFormat = dynamic_cast<IReportConditionalFormat*>(pObject);
        AtQCol* pColumn = pFormat != nullptr ? pFormat->GetConditionColumn() : nullptr;
        // A format without a condition column is dropped as well, since no query column can match
        // it.
        return pColumn == nullptr || columns.Find(ReportQColMediator(pColumn)) == nullptr;
    });
}

void AtRepObj::RemoveConditionalFormatsNamed(const CString& conditionName) {
    DeleteListObjectsWhere(m_conditionalFormats, [&](CObject* pObject) {
        auto* pFormat = dynamic_cast<IReportConditionalFormat*>(pObject);
        return pFormat != nullptr && pFormat->GetConditionName() == conditionName;
    });
}

void AtRepObj::ApplyStyleByName(const CString& name) {
    if (name == ZelGetString(IDS_STYLE_NAME_HIDDEN) || name == ZelGetString(IDS_STYLE_NAME_INVISIBLE)) {
        SetHidden(TRUE);
        return;
    }
    // Any name other than the two hidden ones shows the object again, even if no style of that
    // name is found below.
    SetHidden(FALSE);
    if (name == ZelGetString(IDS_STYLE_NAME_DEFAULT)) {
        ResetDataFormats();
        ResetFont();
        ResetBorder();
        ResetPattern();
        return;
    }
    ZVStyle* pStyle = GetReportLayoutServices()->FindStyle(name);
    if (pStyle == nullptr) return;
    // Each part is applied only if the style carries it: a style with just a font leaves formats,
    // border and pattern as they were.
    if (pStyle->HasAnyFormat()) ApplyStyleFormats(*pStyle);
    if (pStyle->HasFont()) ApplyStyleFont(*pStyle);
    if (pStyle->HasBorder()) ApplyStyleBorder(*pStyle);
    if (pStyle->HasPattern()) ApplyStylePattern(*pStyle);
}
