/*
 * Keeps a list frame's title band in step with its columns, and stores, copies and reorders the
 * titles. The methods share m_titles, which owns its titles although the same pointer may stand in
 * it several times, so deleting and claiming go by distinct object. A title is tied to its column
 * by its titled entry, compared by address. SyncWithColumns rebuilds the list from the frame's
 * columns; lookups, moves and clones then work on the result.
 */
#include "layout/model/AtColTitles.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ListInstanceLayout.h"
#include "layout/model/OwnedObList.h"
#include "layout/model/ReportObjectIter.h"
#include "layout/model/XtabDefaultFormat.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/ReportObjectVisitor.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "Cloning.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "NotBuilt.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <set>

IMPLEMENT_SERIAL(AtColumnTitles, AtFrame, 0)

namespace {

AtTitleFr* TitleAt(const CObList& list, POSITION pos) { return static_cast<AtTitleFr*>(list.GetAt(pos)); }

// A null column matches no title, not even one whose titled entry is null, as CloneTitleFor leaves
// it for a moment.
BOOL Titles(const AtTitleFr* pTitle, const AtDetail* pColumn) {
    return pColumn != nullptr && pTitle->GetTitledEntry() == pColumn;
}

// Deletes every distinct element once (one title may stand several times).
void DeleteDistinct(CObList& list) {
    // The set makes each pointer unique: for titles a, b, a it holds two, and a is deleted once.
    // The list ends up empty and can be filled again at once.
    std::set<CObject*> distinct;
    while (!list.IsEmpty()) distinct.insert(list.RemoveHead());
    for (CObject* p : distinct) delete p;
}

}  // namespace

AtColumnTitles::AtColumnTitles(BOOL bDefaults) {
    if (!bDefaults) return;
    SetHorizontalMode(SIZE_MODE_PARENT);
    SetVerticalMode(SIZE_MODE_GROW);
    SetName(ZelGetString(IDS_COLUMN_TITLES_NAME));
    m_nInsertionLevel = 0;
    ResetBorder();
    ResetPattern();
}

AtColumnTitles::~AtColumnTitles() {
    // Inside the destructor this virtual call reaches this class's version; an override in a
    // derived band does not run here.
    DeleteAllTitles();
    DeleteListObjects(m_levelFormats);
}

void AtColumnTitles::Serialize(MFCArchive& ar) {
    AtFrame::Serialize(ar);
    if (ar.IsStoring()) {
        SerializeObList(ar, m_titles);
        SerializeObList(ar, m_levelFormats);
        return;
    }
    // A title stands once per column it heads: the list holds references,
    // each distinct title claimed once.
    CObList titles{10};
    try {
        SerializeObList(ar, titles);
        std::set<CObject*> distinct;
        for (POSITION pos = titles.GetHeadPosition(); pos != nullptr;) {
            CObject* p = titles.GetNext(pos);
            if (dynamic_cast<AtTitleFr*>(p) == nullptr) RefuseDamagedStream(ar, CArchiveException::badClass);
            if (distinct.insert(p).second) ar.ClaimOwnership(p);
        }
    } catch (...) {
        // Only what this list claimed is its own to free.
        std::set<CObject*> distinct;
        for (POSITION pos = titles.GetHeadPosition(); pos != nullptr;) distinct.insert(titles.GetNext(pos));
        for (CObject* p : distinct)
            if (!ar.IsClaimed(p)) ar.ForgetObject(p), delete p;
        throw;
    }
    ReadObList formats;
    try {
        if (!IsFileBuildOlderThan(ar, ZEL_BUILD_TITLE_LEVEL_FORMATS))
            formats.Read(ar, [](CObject* p) { return dynamic_cast<XtabDefaultFormat*>(p) != nullptr; });
    } catch (...) {
        DeleteDistinct(titles);
        throw;
    }
    // Both lists have been read by now, so a failure while reading them leaves the former titles
    // and formats in place. AddTail copies the pointers, and the local list does not delete its
    // elements when it goes.
    DeleteAllTitles();
    m_titles.AddTail(&titles);
    formats.MoveTo(m_levelFormats);
    for (POSITION pos = m_titles.GetHeadPosition(); pos != nullptr;) AdoptChild(TitleAt(m_titles, pos)), m_titles.GetNext(pos);
}

InRepObj* AtColumnTitles::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int, int) {
    return ZelService<IListInstanceLayout>::Get().LayOutTitles(*this, pDC, POINT{room.cx, room.cy},
                                                               pRow != nullptr ? *pRow : 0, pParent);
}

void AtColumnTitles::CollectObjects(CObList& list) { list.AddTail(&m_titles); }

void AtColumnTitles::Accept(ReportObjectVisitor& visitor) { visitor.VisitColumnTitles(*this); }

BiDirReportObjectIter* AtColumnTitles::CreateChildIterator() { return new BiDirReportObjectListIter(m_titles); }

void AtColumnTitles::ResetBorder() { SetBorder(AtBorder()); }
void AtColumnTitles::ResetPattern() { SetPattern(AtPattrn()); }

BOOL AtColumnTitles::CanAcceptDrop(AtRepObj* pObject) {
    if (pObject == nullptr) return FALSE;
    AtRepObj* pBand = nullptr;
    BOOL bRepeating = FALSE;
    AtFrame* pList = pObject->FindBand(pBand, bRepeating, pObject);
    return pList != nullptr && pList->IsListFrame() && pBand == this && !bRepeating;
}

// Gives a title once, at its first place, even if it heads several columns; CollectObjects passes
// the repeats on.
void AtColumnTitles::GetChildren(CObList& list) {
    std::set<CObject*> seen;
    for (POSITION pos = m_titles.GetHeadPosition(); pos != nullptr;) {
        CObject* p = m_titles.GetNext(pos);
        if (seen.insert(p).second) list.AddTail(p);
    }
}

AtListFr* AtColumnTitles::GetOwningList() const {
    AtFrame* pParent = GetParent();
    if (pParent == nullptr) return nullptr;
    if (pParent->IsListFrame()) return dynamic_cast<AtListFr*>(pParent);
    AtFrame* pGrand = pParent->GetParent();
    return pGrand != nullptr && pGrand->IsListFrame() ? dynamic_cast<AtListFr*>(pGrand) : nullptr;
}

// Moves all titles to a work list and takes them back column by column; what no column takes is
// deleted at the end. With titles tA, tB and columns A, C, copy of A, the result is tA, a title
// for C (stashed or new), tA again, and tB is deleted.
void AtColumnTitles::SyncWithColumns(AtListFr& list, int, DWORD) {
    CObList work{10};
    work.AddTail(&m_titles);
    m_titles.RemoveAll();
    for (POSITION pos = list.GetColumns().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(list.GetColumns().GetNext(pos));
        if (pColumn->IsRepeatCopy()) {
            // The source's title stands once more, marked as a repeat.
            AtTitleFr* pTitle = FindTitleEntry(pColumn->GetRepeatSource());
            // m_titles holds just the columns handled so far, so a copy gets a title only if its
            // source stands before it. The mark sits on the shared object and so counts for its
            // first place too.
            if (pTitle != nullptr) {
                pTitle->SetRepeatMark(1);
                pTitle->SetPendingMark(1);
                m_titles.AddTail(pTitle);
            }
            continue;
        }
        AtTitleFr* pTitle = nullptr;
        for (POSITION at = work.GetHeadPosition(); at != nullptr; work.GetNext(at))
            if (Titles(TitleAt(work, at), pColumn)) {
                pTitle = TitleAt(work, at);
                break;
            }
        if (pTitle == nullptr) pTitle = dynamic_cast<AtTitleFr*>(pColumn->GetStashedTitle());
        // The band owns the title from here on; a stash still pointing at it would make the column
        // delete it too.
        if (pTitle != nullptr && pTitle == pColumn->GetStashedTitle()) pColumn->ClearStashedTitle();
        if (pTitle == nullptr) pTitle = new AtTitleFr(pColumn);
        pTitle->SetTitledEntry(pColumn);
        AdoptChild(pTitle);
        pTitle->SetRepeatMark(0);
        pTitle->SetPendingMark(1);
        m_titles.AddTail(pTitle);
        // Every place of the title must leave the work list, or DeleteDistinct would delete an
        // object that m_titles holds again.
        for (POSITION at = work.GetHeadPosition(); at != nullptr;) {
            POSITION here = at;
            if (work.GetNext(at) == pTitle) work.RemoveAt(here);
        }
    }
    DeleteDistinct(work);
}

// Each title is inserted directly before the target's, so the given order is kept: titles a, b, c,
// d with columns d, a and target b become a, d, b, c and then d, a, b, c. The target itself is
// skipped, since taking its title out would lose the place to insert at.
void AtColumnTitles::MoveTitlesBefore(const CObList& columns, AtDetail* pTarget) {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetAt(pos));
        columns.GetNext(pos);
        POSITION at = FindTitlePosition(pColumn);
        if (at == nullptr || pColumn == pTarget) continue;
        CObject* pTitle = m_titles.GetAt(at);
        m_titles.RemoveAt(at);
        POSITION before = pTarget != nullptr ? FindTitlePosition(pTarget) : nullptr;
        if (before != nullptr)
            m_titles.InsertBefore(before, pTitle);
        else
            m_titles.AddTail(pTitle);
    }
}

AtTitleFr* AtColumnTitles::FindTitleEntry(const AtDetail* pColumn) const {
    POSITION pos = FindTitlePosition(pColumn);
    return pos != nullptr ? TitleAt(m_titles, pos) : nullptr;
}

POSITION AtColumnTitles::FindTitlePosition(const AtDetail* pColumn) const {
    for (POSITION pos = m_titles.GetHeadPosition(); pos != nullptr; m_titles.GetNext(pos))
        if (Titles(TitleAt(m_titles, pos), pColumn)) return pos;
    return nullptr;
}

void AtColumnTitles::DeleteAllTitles() { DeleteDistinct(m_titles); }

// The index counts places, not distinct titles: with a, b, a both 0 and 2 give a.
AtTitleFr* AtColumnTitles::GetTitleAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_titles.GetCount()) return nullptr;
    return TitleAt(m_titles, m_titles.FindIndex(nIndex));
}

// The position of the original stays fixed while copies go in before it, so new columns X and Y
// for A give X, Y, A. The entry is put back before the null test, so running out of memory there
// leaves the original bound to its column.
void AtColumnTitles::CloneTitleFor(const AtDetail* pColumn, const CObList& newColumns) {
    const POSITION at = FindTitlePosition(pColumn);
    if (at == nullptr) return;
    AtTitleFr* pTitle = TitleAt(m_titles, at);
    AtTitledEntry* pEntry = pTitle->GetTitledEntry();
    for (POSITION pos = newColumns.GetHeadPosition(); pos != nullptr;) {
        auto* pNewColumn = static_cast<AtDetail*>(newColumns.GetNext(pos));
        // A title stores its column as an object: the copy is made without
        // it, or it would bring a copy of the column that nobody owns.
        pTitle->SetTitledEntry(nullptr);
        AtTitleFr* pCopy = CloneAs(pTitle, ZEL_ARCHIVE_COPY_SHARED_REFS);
        pTitle->SetTitledEntry(pEntry);
        if (pCopy == nullptr) AfxThrowMemoryException();
        pCopy->SetTitledEntry(pNewColumn);
        pCopy->SetParent(this);
        m_titles.InsertBefore(at, pCopy);
    }
}
