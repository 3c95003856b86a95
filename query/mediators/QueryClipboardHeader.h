// QueryClipboardHeader: inside the clipboard header that precedes copied
// report objects, one record per query whose columns the copied objects
// use, so that pasting can re-bind the objects to a matching query of the
// target report: the query's identifier, whether every copied column is one
// of its main columns, the copied columns' identifiers, whether the copied
// object carries its own query, and the identifier of another query of the
// source report that shares a parameter prompt with it.
//
// Stored form (written directly, not as an object reference): the query
// identifier, the main-columns flag (16 bits), the number of column
// identifiers (16 bits) and each identifier, the own-query flag (16 bits)
// and the related query's identifier.
#pragma once

#include "CollLists.h"
#include "ObjectID.h"
#include "PastedColumns.h"
#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;
class QMedList;
class ReportQueryMediator;

class QueryClipboardHeader : public ZelObject, public IPastedColumns {
    DECLARE_SERIAL(QueryClipboardHeader)
public:
    QueryClipboardHeader() = default;
    QueryClipboardHeader(const QueryClipboardHeader& other);
    QueryClipboardHeader& operator=(const QueryClipboardHeader&) = delete;
    ~QueryClipboardHeader() override;

    // Records the query of the mediator, whether the copied columns are all
    // main columns, their identifiers (appended to those of earlier calls),
    // the own-query flag, and the related query when one is given.
    void Fill(const ReportQueryMediator& query, const QMedList& columns, BOOL bOwnQuery,
              const ReportQueryMediator* pRelated);
    BOOL IsFromQuery(const ReportQueryMediator& query) const;

    const ObjectID& GetQueryId() const override { return m_queryId; }
    BOOL AreMainColumns() const override { return m_bMainColumns != 0; }
    BOOL HasOwnQuery() const { return m_bOwnQuery != 0; }
    const ObjectID& GetRelatedQueryId() const { return m_relatedQueryId; }
    int GetColumnIdCount() const override { return static_cast<int>(m_columnIds.GetCount()); }
    const ObjectID& GetColumnIdAt(int nIndex) const override;
    BOOL HasSameFields(const QueryClipboardHeader& other) const;

    void Serialize(MFCArchive& ar) override;

private:
    void DeleteColumnIds();

    ObjectID m_queryId;
    int m_bMainColumns = 0;
    CPtrList m_columnIds;  // ObjectID*, owned
    int m_bOwnQuery = 0;
    ObjectID m_relatedQueryId;
};
