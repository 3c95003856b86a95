/*
 * Keeps a drill target with counted references on its links, and finds the query columns whose
 * values the target receives. MatchesColumn tells whether a path applies to a column;
 * CollectLinkedColumns then compares the path's links with links made from the query and fills a
 * DrillSourceColumns. That set owns the column copies made for crosstab queries, so it must live
 * as long as its columns are used. Copying, setting and loading each leave the path with one
 * reference per link, which ReleaseLinks gives back.
 */
#include "DrillDownPath.h"

#include "ArchiveMode.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "Cloning.h"
#include "DrillTargetChecks.h"
#include "MFCArchive.h"
#include "ReportColumn.h"

IMPLEMENT_SERIAL(DrillDownPath, ZelObject, 0)

DrillSourceColumns::~DrillSourceColumns() {
    while (!m_temporaries.IsEmpty()) static_cast<AtQCol*>(m_temporaries.RemoveHead())->Release();
}

BOOL DrillSourceColumns::IsTemporary(const AtQCol* pColumn) const {
    return m_temporaries.Find(const_cast<AtQCol*>(pColumn)) != nullptr;
}

void DrillSourceColumns::Add(AtQCol* pColumn) {
    // Several links can find the same query column, such as two keys of one detail column; it is
    // listed once, at the place of the first.
    if (m_columns.Find(pColumn) == nullptr) m_columns.AddTail(pColumn);
}

// Adds no reference: the caller must already have taken the one that the destructor releases.
void DrillSourceColumns::AdoptTemporary(AtQCol* pCopy) { m_temporaries.AddTail(pCopy); }


DrillDownPath::DrillDownPath(const DrillDownPath& other) : ZelObject(other), m_targetPath(other.m_targetPath) {
    SetDrillColumn(other.m_pDrillColumn);
    for (POSITION pos = other.m_linkedColumns.GetHeadPosition(); pos != nullptr;) {
        auto* pLink = static_cast<ReportColumn*>(other.m_linkedColumns.GetNext(pos));
        pLink->AddRef();
        // Added at the tail to keep the stored order; SetLinkedColumns would turn it round.
        m_linkedColumns.AddTail(pLink);
    }
}

DrillDownPath::~DrillDownPath() { ReleaseLinks(); }

void DrillDownPath::ReleaseLinks() {
    SetDrillColumn(nullptr);
    while (!m_linkedColumns.IsEmpty()) static_cast<ReportColumn*>(m_linkedColumns.RemoveHead())->Release();
}

void DrillDownPath::SetDrillColumn(ReportColumn* pColumn) {
    // Setting the same link again must leave its count alone, as the path holds just one reference
    // on it.
    if (pColumn == m_pDrillColumn) return;
    if (pColumn != nullptr) pColumn->AddRef();
    if (m_pDrillColumn != nullptr) m_pDrillColumn->Release();
    m_pDrillColumn = pColumn;
}

void DrillDownPath::SetLinkedColumns(const CObList& links) {
    // The new links first take their references, so a link that is in both
    // lists survives.
    CObList taken;
    for (POSITION pos = links.GetHeadPosition(); pos != nullptr;) {
        auto* pLink = static_cast<ReportColumn*>(links.GetNext(pos));
        pLink->AddRef();
        // Links given as 1, 2, 3 are stored as 3, 2, 1, so handing a path's own list back to this
        // method reverses it.
        taken.AddHead(pLink);
    }
    while (!m_linkedColumns.IsEmpty()) static_cast<ReportColumn*>(m_linkedColumns.RemoveHead())->Release();
    // The references pass over with the pointers; the local list releases nothing when it goes.
    m_linkedColumns.AddTail(&taken);
}

BOOL DrillDownPath::MatchesColumn(AtQCol& column) const {
    if (m_pDrillColumn == nullptr) return FALSE;
    // A detail column is compared by its key columns only, so its own name does not make it match.
    if (!column.IsDetailColumn()) return m_pDrillColumn->NameEquals(column.GetName());
    CObList keys;
    column.GetKeyColumns(keys);
    for (POSITION pos = keys.GetHeadPosition(); pos != nullptr;)
        if (m_pDrillColumn->NameEquals(static_cast<AtQCol*>(keys.GetNext(pos))->GetName())) return TRUE;
    return FALSE;
}

BOOL DrillDownPath::HasLinkedColumnFor(const AtQCol& column) const {
    for (POSITION pos = m_linkedColumns.GetHeadPosition(); pos != nullptr;)
        if (static_cast<ReportColumn*>(m_linkedColumns.GetNext(pos))->MatchesQueryColumn(column)) return TRUE;
    return FALSE;
}

// Works in two passes: the first gathers what the query offers, the second walks this path's links
// and picks from it. The second pass sets the order of the result, whatever the order of the
// query's columns.
void DrillDownPath::CollectLinkedColumns(DrillSourceColumns& rColumns, AtQuery& query,
                                         const CString& drillFromName) const {
    // The links the query's columns give, and beside them the columns they
    // come from (a column shown by its key columns gives a link for each).
    CObList links;
    CObList columns;
    // Each key gives a link, but the column is noted once: a column with keys K1 and K2 adds two
    // links and one column.
    auto addLinks = [&](AtQCol& column, const CObList& keys) {
        for (POSITION k = keys.GetHeadPosition(); k != nullptr;)
            links.AddTail(MakeReportColumn(*static_cast<AtQCol*>(keys.GetNext(k))));
        columns.AddTail(&column);
    };
    const BOOL bCrosstab = query.IsXtabQuery();
    CObList& list = query.GetColumnList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(list.GetNext(pos));
        if (pColumn == nullptr) continue;
        if (!pColumn->IsDetailColumn()) {
            links.AddTail(MakeReportColumn(*pColumn));
            columns.AddTail(pColumn);
        } else if (!bCrosstab) {
            CObList keys;
            pColumn->GetKeyColumns(keys);
            addLinks(*pColumn, keys);
        } else if (pColumn->GetName().CompareNoCase(drillFromName) == 0) {
            // A copy of the crosstab column that keeps only the key columns
            // this path links; the set owns it.
            auto* pCopy = static_cast<AtQCol*>(Clone(pColumn, ZEL_ARCHIVE_DEEP_COPY));
            if (pCopy == nullptr) continue;
            pCopy->AddRef();
            // Handed to the set before the keys are trimmed, so the copy is freed with the set
            // even if a later step throws.
            rColumns.AdoptTemporary(pCopy);
            CObList keys;
            pCopy->GetKeyColumns(keys);
            for (POSITION k = keys.GetHeadPosition(); k != nullptr;) {
                auto* pKey = static_cast<AtQCol*>(keys.GetNext(k));
                // Trims the copy and not the query's own column, which stays whole. The loop runs
                // over a separate list, so removing a key does not disturb it.
                if (!HasLinkedColumnFor(*pKey)) pCopy->RemoveKeyColumn(pKey);
            }
            pCopy->GetKeyColumns(keys);
            // With no key left the copy is not offered as a source, though the set still owns it.
            if (!keys.IsEmpty()) addLinks(*pCopy, keys);
        }
    }

    for (POSITION pos = m_linkedColumns.GetHeadPosition(); pos != nullptr;) {
        auto* pLinked = static_cast<ReportColumn*>(m_linkedColumns.GetNext(pos));
        // A link for which the query offers no counterpart is passed over without an error.
        if (!pLinked->IsIn(links)) continue;
        if (AtQCol* pFound = pLinked->FindQueryColumn(columns)) rColumns.Add(pFound);
    }
    // These links served only for comparing and are freed here; the columns put into the set do
    // not depend on them.
    ReleaseReportColumns(links);
}

BOOL DrillDownPath::IsQueryDefinition() const {
    return HasExtension(m_targetPath, GetQueryDefinitionExtension());
}

void DrillDownPath::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    // Both branches must keep the same sequence of path, drill column and links, because the
    // stream is read back in the order it was written.
    if (ar.IsStoring()) {
        ar.WriteString(m_targetPath);
        ar.WriteObject(m_pDrillColumn);
        WriteOwnedObList(ar, &m_linkedColumns);
        return;
    }
    // The object may already hold links, and the reads below overwrite the pointer and append to
    // the list, so the old references have to go first.
    ReleaseLinks();
    ar.ReadString(m_targetPath);
    // The reads leave each new link with the one reference this path holds.
    m_pDrillColumn = static_cast<ReportColumn*>(ar.ReadOwnedObject(RUNTIME_CLASS(ReportColumn)));
    CObList* pLinks = nullptr;
    BOOL bForeign = FALSE;
    // Empties the read list into this path and deletes it; a null list means no links. Setting the
    // pointer to null makes a repeated call do nothing.
    auto takeLinks = [&] {
        if (pLinks == nullptr) return;
        while (!pLinks->IsEmpty()) {
            CObject* pElement = pLinks->RemoveHead();
            // Other methods cast the elements to ReportColumn unchecked, so an object of another
            // class must not get in. It is disposed of at once and only noted, which lets the loop
            // finish with the rest; null elements are dropped.
            if (pElement != nullptr && pElement->IsKindOf(RUNTIME_CLASS(ReportColumn))) {
                m_linkedColumns.AddTail(pElement);
            } else if (pElement != nullptr) {
                bForeign = TRUE;
                if (auto* pObject = dynamic_cast<ZelObject*>(pElement)) pObject->Release();
                else delete pElement;
            }
        }
        delete pLinks;
        pLinks = nullptr;
    };
    try {
        ReadOwnedObList(ar, pLinks, TRUE);
    } catch (...) {
        // The links read so far are this path's: its destructor frees them
        // when the archive drops the half-read path.
        takeLinks();
        throw;
    }
    takeLinks();
    // Thrown only after the list has been emptied and deleted, so the good links already belong to
    // the path and are freed with it.
    if (bForeign) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
}
