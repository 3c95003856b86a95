// RPTProxy: the hidden summary column behind report-value texts. Every
// AtTextRPT segment that shows the same report-level column of a query
// shares one proxy; its use count says how many do. When the last one goes,
// the hidden column leaves the query.
//
// The proxies are listed per query (ReportValueProxies, the query's layout
// attachment), never per process: two open copies of one report hold the
// same column ids, and each must keep its own hidden column.
//
// Stored form: the column id (ObjectID form), the use count (16 bits); read
// from a file, the use count starts at 0 (the segments read count again as
// they bind).
#pragma once

#include "CollLists.h"
#include "ObjectID.h"
#include "ZelObject.h"
#include "wintypes.h"

#include "query/mediators/ReportQColMediator.h"

class AtExpr;
class AtQuery;

class RPTProxy : public ZelObject {
    DECLARE_SERIAL(RPTProxy)
public:
    RPTProxy() = default;
    // A new query column for the expression (the caller adds it to the
    // query, which then owns it); use count 0.
    explicit RPTProxy(AtExpr* pExpr);

    void Serialize(MFCArchive& ar) override;

    const ObjectID& GetId() const { return m_id; }
    WORD GetUseCount() const { return m_wUses; }
    void AddUse() { ++m_wUses; }
    // Counting starts again (a proxy that joins another query's list).
    void ResetUses() { m_wUses = 0; }
    // One use less; answers the uses left.
    WORD DropUse() { return m_wUses > 0 ? --m_wUses : 0; }
    ReportQColMediator& GetMediator() { return m_mediator; }
    void SetMediator(const ReportQColMediator& column) { m_mediator = column; }
    // The id of the column once its query has given it one.
    void RefreshId() { if (m_mediator.IsBound()) m_id = m_mediator.GetColumnId(); }

private:
    WORD m_wUses = 0;
    ObjectID m_id;
    ReportQColMediator m_mediator;
};

// The proxies of one query (owned by the query as its layout attachment;
// each listed proxy holds one reference).
class ReportValueProxies : public ZelObject {
public:
    ~ReportValueProxies() override;
    // The query's list, made on first use.
    static ReportValueProxies& Of(AtQuery& query);
    // The list when the query has one; null otherwise.
    static ReportValueProxies* Find(AtQuery* pQuery);

    RPTProxy* FindById(const ObjectID& id) const;
    void Add(RPTProxy* pProxy);
    // Takes the proxy out of the list (its reference dropped).
    void Remove(RPTProxy* pProxy);
    INT_PTR GetCount() const { return m_proxies.GetCount(); }

private:
    CObList m_proxies;
};
