/*
 * Keeps which instances of which layout objects are selected and derives the highlight, the resize
 * tracker and the copied text from that. Each record pairs a layout object with ascending pairs of
 * first and last keys, both inclusive; a record without pairs stands for every instance. Selecting
 * and deselecting edit the records and then reset the adjustment and the tracker, which belong to
 * the old selection. Queries turn the records into instances of a page, mostly the view's current
 * one. Drawing rebuilds the tracker from those instances, unless a resize is in progress.
 */
#include "InstanceSelection.h"

#include "GdiDC.h"
#include "view/ReportView.h"
#include "view/ViewFeedback.h"

#include "layout/model/AtFrame.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"

#include <algorithm>
#include <limits>

namespace {

constexpr COLORREF kHighlight = RGB(0xC0, 0xC0, 0xC0);


}  // namespace

// ---- InstanceRange ----

void InstanceRange::AddKey(DWORD k) {
    if (m_ranges.empty()) return;  // every instance already
    for (size_t i = 0; i < m_ranges.size(); i += 2) {
        const DWORD a = m_ranges[i];
        const DWORD b = m_ranges[i + 1];
        if (a <= k && k <= b) return;
        // Without the test for the largest DWORD, b + 1 would wrap to 0 and key 0 would seem to
        // follow this range. The test on k further down guards the other end in the same way.
        if (b != std::numeric_limits<DWORD>::max() && k == b + 1) {
            if (i + 2 < m_ranges.size() && m_ranges[i + 2] == k) {
                // k closes the gap to the next range: one range.
                m_ranges.erase(m_ranges.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                               m_ranges.begin() + static_cast<std::ptrdiff_t>(i) + 3);
            } else {
                m_ranges[i + 1] = k;
            }
            return;
        }
        if (k != std::numeric_limits<DWORD>::max() && k + 1 == a) {
            m_ranges[i] = k;
            return;
        }
        // The key lies beyond this range, so a later one may take it; otherwise it belongs in
        // front of this one, which keeps the order.
        if (k > a) continue;
        m_ranges.insert(m_ranges.begin() + static_cast<std::ptrdiff_t>(i), {k, k});
        return;
    }
    m_ranges.push_back(k);
    m_ranges.push_back(k);
}

// Rebuilds the list in one pass, growing lo and hi by each range they meet. With 1-3, 10-12 and
// 20-25 stored, adding 4-9 joins the first two and gives 1-12 and 20-25. The ends may come in
// either order, and a record for every instance stays as it is.
void InstanceRange::AddRange(DWORD p, DWORD q) {
    if (m_ranges.empty()) return;
    if (p > q) std::swap(p, q);
    std::vector<DWORD> merged;
    DWORD lo = p;
    DWORD hi = q;
    bool bPlaced = false;
    for (size_t i = 0; i < m_ranges.size(); i += 2) {
        const DWORD a = m_ranges[i];
        const DWORD b = m_ranges[i + 1];
        // Overlapping or touching ranges join the new one.
        const bool bTouches = !(b < lo && lo - b > 1) && !(a > hi && a - hi > 1);
        if (bTouches) {
            lo = std::min(lo, a);
            hi = std::max(hi, b);
            continue;
        }
        // The first range wholly above the new one marks its place. As the pairs ascend, no later
        // range can touch it, so lo and hi are final here.
        if (!bPlaced && a > hi) {
            merged.push_back(lo);
            merged.push_back(hi);
            bPlaced = true;
        }
        merged.push_back(a);
        merged.push_back(b);
    }
    if (!bPlaced) {
        merged.push_back(lo);
        merged.push_back(hi);
    }
    m_ranges = std::move(merged);
}

// Shrinks, splits or drops the one range that holds the key: taking 5 from 1-9 leaves 1-4 and 6-9.
// A key outside the ranges changes nothing. Taking the last key leaves an empty list, which reads
// as every instance, so the caller must drop the record then.
void InstanceRange::RemoveKey(DWORD k) {
    for (size_t i = 0; i < m_ranges.size(); i += 2) {
        const DWORD a = m_ranges[i];
        const DWORD b = m_ranges[i + 1];
        if (k < a || k > b) continue;
        if (a == b) {
            m_ranges.erase(m_ranges.begin() + static_cast<std::ptrdiff_t>(i),
                           m_ranges.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else if (k == a) {
            // Can't overflow, since k is below b here; likewise k - 1 below can't fall under 0.
            m_ranges[i] = k + 1;
        } else if (k == b) {
            m_ranges[i + 1] = k - 1;
        } else {
            m_ranges[i + 1] = k - 1;
            // Uses the copy of b taken above, as the stored end has just been overwritten.
            m_ranges.insert(m_ranges.begin() + static_cast<std::ptrdiff_t>(i) + 2, {k + 1, b});
        }
        return;
    }
}

bool InstanceRange::Contains(DWORD k) const {
    if (m_ranges.empty()) return true;
    for (size_t i = 0; i < m_ranges.size(); i += 2) {
        if (m_ranges[i] <= k && k <= m_ranges[i + 1]) return true;
    }
    return false;
}

// The order of the pairs makes the first and last elements the bounds. A record for every instance
// has none and leaves the outputs untouched.
bool InstanceRange::GetBounds(DWORD& rdwFirst, DWORD& rdwLast) const {
    if (m_ranges.empty()) return false;
    rdwFirst = m_ranges.front();
    rdwLast = m_ranges.back();
    return true;
}

// ---- InstanceSelection ----

InstanceRange* InstanceSelection::Find(const AtRepObj* pObject) {
    for (auto& pRecord : m_records) {
        if (pRecord->Object() == pObject) return pRecord.get();
    }
    return nullptr;
}

// Find changes nothing, so the cast only lets both forms share one search.
const InstanceRange* InstanceSelection::FindRange(const AtRepObj* pObject) const {
    return const_cast<InstanceSelection*>(this)->Find(pObject);
}

// Must follow each change of the records: the adjustment and tracker were made for the previous
// selection.
void InstanceSelection::Changed() {
    m_bRowBoundary = false;
    ResetAdjustment();
}

void InstanceSelection::Clear() {
    if (m_records.empty()) return;
    m_records.clear();
    m_pCommonFrame = nullptr;
    m_bRowBoundary = false;
    ResetAdjustment();
}

// Widens an existing record instead of adding another, as the other Select methods do, so an
// object keeps a single record.
void InstanceSelection::SelectAllOf(AtRepObj* pObject) {
    if (pObject == nullptr) return;
    if (InstanceRange* pRecord = Find(pObject)) {
        pRecord->SelectAll();
    } else {
        m_records.push_back(std::make_unique<InstanceRange>(pObject));
    }
    Changed();
}

void InstanceSelection::SelectInstance(AtRepObj* pObject, DWORD dwKey) {
    if (pObject == nullptr) return;
    if (InstanceRange* pRecord = Find(pObject)) {
        pRecord->AddKey(dwKey);
    } else {
        m_records.push_back(std::make_unique<InstanceRange>(pObject, dwKey));
    }
    Changed();
}

void InstanceSelection::SelectRange(AtRepObj* pObject, DWORD dwFirst, DWORD dwLast) {
    if (pObject == nullptr) return;
    if (InstanceRange* pRecord = Find(pObject)) {
        pRecord->AddRange(dwFirst, dwLast);
    } else {
        m_records.push_back(std::make_unique<InstanceRange>(pObject, std::min(dwFirst, dwLast), std::max(dwFirst, dwLast)));
    }
    Changed();
}

void InstanceSelection::DeselectAllOf(AtRepObj* pObject) {
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const auto& pRecord) { return pRecord->Object() == pObject; });
    if (it == m_records.end()) return;
    m_records.erase(it);
    Changed();
}

void InstanceSelection::RemoveInstance(AtRepObj* pObject, DWORD dwKey) {
    InstanceRange* pRecord = Find(pObject);
    if (pRecord == nullptr) return;
    pRecord->RemoveKey(dwKey);
    if (!pRecord->HasRanges()) {
        // The emptied record would otherwise count as every instance selected. DeselectAllOf
        // destroys it, so pRecord must not be used afterwards; it also calls Changed.
        DeselectAllOf(pObject);
        return;
    }
    Changed();
}

void InstanceSelection::RemoveTitleFrames() {
    const size_t nBefore = m_records.size();
    std::erase_if(m_records, [](const auto& pRecord) {
        return pRecord->Object()->IsKindOf(RUNTIME_CLASS(AtTitleFr));
    });
    // With no title frame among the records, the tracker and the adjustment survive.
    if (m_records.size() != nBefore) Changed();
}

bool InstanceSelection::GetSelectedObjects(std::vector<AtRepObj*>& list) const {
    for (const auto& pRecord : m_records) list.push_back(pRecord->Object());
    return !m_records.empty();
}

// Appends to the list and reports whether anything was added, so entries the caller already had
// don't count. Selected keys with no instance on the page are skipped.
bool InstanceSelection::CollectInstances(InRepFr* pPage, std::vector<InRepObj*>& list) const {
    if (pPage == nullptr) return false;
    const size_t nBefore = list.size();
    for (const auto& pRecord : m_records) {
        if (!pRecord->HasRanges()) {
            pPage->CollectInstancesOf(pRecord->Object(), list);
            continue;
        }
        const std::vector<DWORD>& ranges = pRecord->Ranges();
        for (size_t i = 0; i < ranges.size(); i += 2) {
            for (DWORD k = ranges[i];; ++k) {
                if (InRepObj* pInstance = pPage->FindInstance(pRecord->Object(), k)) list.push_back(pInstance);
                // The end is tested after the key is handled: a k <= end condition would never
                // fail for a range that ends at the largest DWORD.
                if (k == ranges[i + 1]) break;
            }
        }
    }
    return list.size() > nBefore;
}

// Gives the outer limits over all records: 2-4 in one and 7-9 in another give 2 to 9. One record
// for every instance makes the whole span unknown, and the outputs are then left alone.
bool InstanceSelection::GetRowSpan(DWORD& rdwFirst, DWORD& rdwLast) const {
    if (m_records.empty()) return false;
    DWORD first = std::numeric_limits<DWORD>::max();
    DWORD last = 0;
    for (const auto& pRecord : m_records) {
        DWORD a = 0;
        DWORD b = 0;
        if (!pRecord->GetBounds(a, b)) return false;
        first = std::min(first, a);
        last = std::max(last, b);
    }
    rdwFirst = first;
    rdwLast = last;
    return true;
}

bool InstanceSelection::GetObjectRowRanges(const AtRepObj* pObject, std::vector<DWORD>& ranges) const {
    const InstanceRange* pRecord = FindRange(pObject);
    if (pRecord == nullptr || !pRecord->HasRanges()) return false;
    ranges = pRecord->Ranges();
    return true;
}

bool InstanceSelection::GetObjectRowSpan(const AtRepObj* pObject, DWORD& rdwFirst, DWORD& rdwLast) const {
    const InstanceRange* pRecord = FindRange(pObject);
    return pRecord != nullptr && pRecord->GetBounds(rdwFirst, rdwLast);
}

InRepFr* InstanceSelection::Page() const { return m_pView != nullptr ? m_pView->GetCurrentPageInstance() : nullptr; }

// Needs one record with one range of one key, such as 5-5. The result is still null when that
// instance isn't on the current page.
InRepObj* InstanceSelection::GetSingleInstance() const {
    if (m_records.size() != 1) return nullptr;
    const std::vector<DWORD>& ranges = m_records.front()->Ranges();
    if (ranges.size() != 2 || ranges[0] != ranges[1]) return nullptr;
    InRepFr* pPage = Page();
    return pPage != nullptr ? pPage->FindInstance(m_records.front()->Object(), ranges[0]) : nullptr;
}

AtRepObj* InstanceSelection::GetCommonObject() const {
    if (m_records.empty()) return nullptr;
    AtRepObj* pObject = m_records.front()->Object();
    for (const auto& pRecord : m_records) {
        if (pRecord->Object() != pObject) return nullptr;
    }
    return pObject;
}

// Looks through all instances of the object on the page, not just those with selected keys.
InRepObj* InstanceSelection::GetFirstInstanceOfCommonObject() const {
    AtRepObj* pObject = GetCommonObject();
    InRepFr* pPage = Page();
    if (pObject == nullptr || pPage == nullptr) return nullptr;
    std::vector<InRepObj*> list;
    pPage->CollectInstancesOf(pObject, list);
    return list.empty() ? nullptr : list.front();
}

// Compares parent instances, not layout parents, so children of two instances of the same frame
// have no common parent.
InRepObj* InstanceSelection::GetCommonParent(InRepFr* pPage) const {
    std::vector<InRepObj*> list;
    if (!CollectInstances(pPage, list)) return nullptr;
    InRepObj* pParent = list.front()->GetParent();
    for (InRepObj* pInstance : list) {
        if (pInstance->GetParent() != pParent) return nullptr;
    }
    return pParent;
}

CRect InstanceSelection::GetUnionRect() const {
    std::vector<InRepObj*> list;
    CRect result;
    if (!CollectInstances(Page(), list)) return result;
    bool bFirst = true;
    for (InRepObj* pInstance : list) {
        const CRect rect = pInstance->GetPageRect();
        if (bFirst) {
            // The first rectangle is copied, since a union with the empty start value would
            // stretch the result to the origin.
            result = rect;
            bFirst = false;
        } else {
            result.left = std::min(result.left, rect.left);
            result.top = std::min(result.top, rect.top);
            result.right = std::max(result.right, rect.right);
            result.bottom = std::max(result.bottom, rect.bottom);
        }
    }
    return result;
}

bool InstanceSelection::AnyOfClass(const CRuntimeClass* pClass) const {
    return std::any_of(m_records.begin(), m_records.end(),
                       [&](const auto& pRecord) { return pRecord->Object()->IsKindOf(pClass); });
}

bool InstanceSelection::AnyShowsReportValue() const {
    return std::any_of(m_records.begin(), m_records.end(),
                       [](const auto& pRecord) { return pRecord->Object()->HasReportValueSegment() != FALSE; });
}

void InstanceSelection::CollectChildrenOf(const AtRepObj* pParent, std::vector<AtRepObj*>& list) const {
    for (const auto& pRecord : m_records) {
        if (pRecord->Object()->GetParent() == pParent) list.push_back(pRecord->Object());
    }
}

bool InstanceSelection::IsWholeColumnSelection() const {
    if (m_records.size() != 1 || m_records.front()->HasRanges()) return false;
    AtRepObj* pObject = m_records.front()->Object();
    AtRepObj* pBand = nullptr;
    BOOL bRepeating = FALSE;
    AtFrame* pFound = pObject->FindBand(pBand, bRepeating, pObject);
    return pFound != nullptr && pFound->IsKindOf(RUNTIME_CLASS(AtListFr));
}

void InstanceSelection::AddToAdjustment(int dl, int dt, int dr, int db) {
    m_adjust.left += dl;
    m_adjust.top += dt;
    m_adjust.right += dr;
    m_adjust.bottom += db;
}

void InstanceSelection::ResetAdjustment() {
    m_adjust = CRect();
    m_pTracker.reset();
}

// Builds a new tracker around the selection plus the collected adjustment and returns the common
// parent's clipped rectangle. The result is empty when no tracker was built.
CRect InstanceSelection::UpdateTracker(InRepFr* pPage) {
    // A resize in progress keeps its tracker until the button goes up.
    if (m_pTracker && m_pTracker->IsTracking()) return CRect();
    m_pCommonFrame = nullptr;
    if (pPage == nullptr) return CRect();
    CRect rect = GetUnionRect();
    InRepObj* pParent = rect.IsRectEmpty() ? nullptr : GetCommonParent(pPage);
    // An empty union or instances under different parents can't be resized together, so tracker
    // and adjustment both go.
    if (pParent == nullptr) {
        ResetAdjustment();
        return CRect();
    }
    rect.left += m_adjust.left;
    rect.top += m_adjust.top;
    rect.right += m_adjust.right;
    rect.bottom += m_adjust.bottom;
    UINT nStyle = kTrackGreyLine | kTrackResizeInside;
    // A single instance follows the modes its layout object allows. Otherwise only a list parent
    // restricts the style, and there the number of records decides, not the number of instances.
    if (InRepObj* pSingle = GetSingleInstance()) {
        AtRepObj* pObject = pSingle->GetLayoutObject();
        if (!pObject->IsHorizontalModeAllowed(0)) nStyle |= kTrackOnlyTopBottom;
        if (!pObject->IsVerticalModeAllowed(0)) nStyle |= kTrackOnlyLeftRight;
    } else if (pParent->IsKindOf(RUNTIME_CLASS(InListFr))) {
        nStyle |= m_records.size() > 1 ? (kTrackOnlyTopBottom | kTrackOnlyLeftRight) : kTrackOnlyLeftRight;
    }
    m_pTracker = std::make_unique<CZelRectTracker>(rect, nStyle);
    m_pCommonFrame = pParent->GetLayoutObject();
    return pParent->GetClippedRect();
}

// Highlights the instances first and draws the tracker over them, after renewing it for this page.
void InstanceSelection::Draw(CDC& dc, InRepFr* pPage) {
    if (pPage == nullptr) return;
    std::vector<InRepObj*> list;
    CollectInstances(pPage, list);
    for (InRepObj* pInstance : list) {
        // Only what its parent shows of it.
        CRect rect = pInstance->GetPageRect();
        if (InRepObj* pParent = pInstance->GetParent()) {
            const CRect visible = pParent->GetClippedRect();
            rect.IntersectRect(&rect, &visible);
        }
        if (!rect.IsRectEmpty() && dc.RectVisible(rect)) InvertLogicalRect(dc, rect, kHighlight);
    }
    UpdateTracker(pPage);
    if (m_pTracker) m_pTracker->Draw(dc);
}

// Appends one line per key and one column per text frame, with tabs between columns. Returns false
// with out unchanged when the selection holds no text frame, or when neither the records nor the
// page give any keys.
bool InstanceSelection::WriteAsText(std::string& out) const {
    InRepFr* pPage = Page();
    // The text frames among what the selected objects hold, each once.
    std::vector<AtRepObj*> frames;
    for (const auto& pRecord : m_records) {
        CObList contained;
        pRecord->Object()->CollectObjects(contained);
        std::vector<AtRepObj*> found;
        for (POSITION pos = contained.GetHeadPosition(); pos != nullptr;) {
            auto* pObject = static_cast<AtRepObj*>(contained.GetNext(pos));
            if (pObject->IsKindOf(RUNTIME_CLASS(AtTextFr))) found.push_back(pObject);
        }
        for (AtRepObj* pObject : found) {
            if (std::find(frames.begin(), frames.end(), pObject) == frames.end()) frames.push_back(pObject);
        }
    }
    if (frames.empty()) return false;
    DWORD first = 0;
    DWORD last = 0;
    // Fails once a record stands for every instance; the keys are then taken from the instances of
    // the frames on the page.
    if (!GetRowSpan(first, last)) {
        if (pPage == nullptr) return false;
        std::vector<InRepObj*> instances;
        for (AtRepObj* pFrame : frames) pPage->CollectInstancesOf(pFrame, instances);
        if (instances.empty()) return false;
        // Only first needs a start value for min, because the failed GetRowSpan left last at 0.
        first = std::numeric_limits<DWORD>::max();
        for (InRepObj* pInstance : instances) {
            first = std::min(first, pInstance->GetKey());
            last = std::max(last, pInstance->GetKey());
        }
    }
    for (DWORD k = first;; ++k) {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (i > 0) out += '\t';
            CString text;
            // A frame without an instance for this key still gets its column, so later columns
            // stay aligned: values a and c around a gap give a, two tabs, c.
            if (InRepObj* pInstance = pPage != nullptr ? pPage->FindInstance(frames[i], k) : nullptr) {
                pInstance->CopyText(text);
            }
            out += text.GetString();
        }
        out += "\r\n";
        // Tested after the line is written, so the loop also ends when last is the largest DWORD.
        if (k == last) break;
    }
    // The terminating zero becomes part of the string and counts in its length.
    out += '\0';
    return true;
}
