/*
 * Turns stored lists into sequences of report objects. The frame iterators fill their own list
 * through Add while being constructed; no position is set yet, so they read as done until First or
 * Last is called.
 */
#include "layout/model/ReportObjectIter.h"

#include "layout/model/AtRepObj.h"

namespace {

// The elements of the lists the iterators walk are report objects; anything
// else reads as no object.
AtRepObj* AsReportObject(CObject* pObject) { return dynamic_cast<AtRepObj*>(pObject); }

}  // namespace

// An element of another type gives null while IsDone is still FALSE, so callers must test the item
// too.
AtRepObj* ReportObjectListIter::CurrentItem() { return AsReportObject(m_cursor.CurrentItem()); }

AtRepObj* BiDirReportObjectListIter::CurrentItem() { return AsReportObject(m_cursor.CurrentItem()); }

void BiDirOwnedListIter::Add(AtRepObj* pObject) {
    if (pObject != nullptr) m_objects.AddTail(pObject);
}

BiDirAtFormFrameListIter::BiDirAtFormFrameListIter(const CObList& entries) {
    for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;) {
        if (auto* pEntry = dynamic_cast<IFormChildEntry*>(entries.GetNext(pos))) Add(pEntry->GetEntryObject());
    }
}

BiDirAtListFrameListIter::BiDirAtListFrameListIter(const CObList& columns, const CObList& groupHeaders,
                                                   const CObList& groupFooters, AtRepObj* pHeader,
                                                   AtRepObj* pFooter, AtRepObj* pColumnTitles) {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        if (auto* pColumn = dynamic_cast<IFormChildEntry*>(columns.GetNext(pos))) Add(pColumn->GetEntryObject());
    }
    // All headers come before all footers, not paired by group: two groups give header 1, header
    // 2, footer 1, footer 2.
    for (const CObList* pBands : {&groupHeaders, &groupFooters}) {
        for (POSITION pos = pBands->GetHeadPosition(); pos != nullptr;) Add(AsReportObject(pBands->GetNext(pos)));
    }
    // Add drops a null, so absent parts leave no gap in the sequence.
    Add(pHeader);
    Add(pFooter);
    Add(pColumnTitles);
}
