// CClipboardHeader: the record written ahead of copied report objects and
// text segments ("Zelvorant Report Object", "Zelvorant Text Seg"): one
// QueryClipboardHeader per query the copied objects use, in the order first
// met, so that the pasting report can tell whether its query takes the
// objects over. The copy writes it (AddQuery), the paste reads it and asks
// IsAcceptedBy before it reads the objects behind it.
//
// Stored form, written directly (no class tag): the entry count (16 bits),
// then each entry's own form. What a read finds comes from the clipboard,
// so a count beyond what the data holds ends the read with the archive's
// error, never with a half-filled header taken for a whole one.
#pragma once

#include "CollLists.h"
#include "ZelObject.h"
#include "wintypes.h"

#include <vector>

class AtQuery;
class MFCArchive;
class QMedList;
class QueryClipboardHeader;
class ReportQueryMediator;

class CClipboardHeader : public ZelObject {
    DECLARE_SERIAL(CClipboardHeader)
public:
    CClipboardHeader() = default;
    CClipboardHeader(const CClipboardHeader&) = delete;
    CClipboardHeader& operator=(const CClipboardHeader&) = delete;
    ~CClipboardHeader() override;

    // Records the query of pMediator for the copied columns. With bOwnQuery
    // the first of activeReportQueries (the query mediators of the report
    // active while copying) that is bound to another query and shares
    // prompts with this one becomes the entry's prompt partner. An entry of
    // the same query takes the new columns after its earlier ones.
    void AddQuery(const ReportQueryMediator& mediator, const QMedList& columns, BOOL bOwnQuery,
                  const std::vector<const ReportQueryMediator*>& activeReportQueries);
    // Every entry is one the query takes: a list or grouped query (and a
    // crosstab) by its own rule; a typed-in SQL query one without columns,
    // or one of its own whose columns it all still has. A header without
    // entries fits every query; no query takes entries with columns.
    BOOL IsAcceptedBy(const AtQuery* pQuery) const;

    int GetEntryCount() const { return static_cast<int>(m_entries.GetCount()); }
    const QueryClipboardHeader& GetEntryAt(int nIndex) const;

    void Serialize(MFCArchive& ar) override;

private:
    void DeleteEntries();
    CPtrList m_entries{10};  // QueryClipboardHeader*, owned
};
