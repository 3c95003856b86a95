/*
 * Creates, stores and lists the proxies of hidden report columns. A query carries its list as the
 * layout attachment: Of makes it on the first call and finds it again through Find afterwards. The
 * list's references are separate from the use count, so a proxy stays listed at count 0 until
 * Remove.
 */
#include "layout/model/RPTProxy.h"

#include "AtQCol.h"
#include "AtQuery.h"

#include "ArchiveMode.h"
#include "MFCArchive.h"

IMPLEMENT_SERIAL(RPTProxy, ZelObject, 0)

RPTProxy::RPTProxy(AtExpr* pExpr) {
    auto* pColumn = new AtQCol(pExpr);
    m_mediator.SetQCol(pColumn);
    m_id = m_mediator.GetColumnId();
}

void RPTProxy::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        m_id.Write(ar);
        ar.WriteWord(m_wUses);
        return;
    }
    ObjectID id;
    id.Read(ar);
    WORD wUses = 0;
    ar.ReadWord(wUses);
    m_id = id;
    // The count is read above in either mode, which keeps the archive in step even where the value
    // is dropped.
    m_wUses = GetArchiveMode() == ZEL_ARCHIVE_FILE ? 0 : wUses;
}

ReportValueProxies::~ReportValueProxies() {
    while (!m_proxies.IsEmpty()) static_cast<RPTProxy*>(m_proxies.RemoveHead())->Release();
}

ReportValueProxies& ReportValueProxies::Of(AtQuery& query) {
    if (ReportValueProxies* pList = Find(&query)) return *pList;
    auto* pList = new ReportValueProxies;
    query.SetLayoutAttachment(pList);
    return *pList;
}

ReportValueProxies* ReportValueProxies::Find(AtQuery* pQuery) {
    return pQuery != nullptr ? dynamic_cast<ReportValueProxies*>(pQuery->GetLayoutAttachment()) : nullptr;
}

RPTProxy* ReportValueProxies::FindById(const ObjectID& id) const {
    for (POSITION pos = m_proxies.GetHeadPosition(); pos != nullptr;) {
        auto* pProxy = static_cast<RPTProxy*>(m_proxies.GetNext(pos));
        if (pProxy->GetId() == id) return pProxy;
    }
    return nullptr;
}

void ReportValueProxies::Add(RPTProxy* pProxy) {
    // A second Add of a listed proxy takes no second reference, so one Release in Remove balances
    // it.
    if (pProxy == nullptr || m_proxies.Find(pProxy) != nullptr) return;
    pProxy->AddRef();
    m_proxies.AddTail(pProxy);
}

void ReportValueProxies::Remove(RPTProxy* pProxy) {
    POSITION pos = m_proxies.Find(pProxy);
    if (pos == nullptr) return;
    m_proxies.RemoveAt(pos);
    pProxy->Release();
}
