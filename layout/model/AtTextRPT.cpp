/*
 * Shows the sum of a column over the whole report by adding a hidden calculated column to the same
 * query and formatting its value. Bind looks for that column by its stored id or makes it, and
 * counts a use on the proxy through which segments share it. The destructor gives the use back,
 * and the last use takes the hidden column out of the query. A segment read from a file has just
 * the id, the name and the proxy until GetValueText binds it.
 */
#include "layout/model/AtTextRPT.h"

#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtExprTokenFactory.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtQuery.h"
#include "ExprTokenIds.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "layout/format/DefaultDataFormats.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/RPTProxy.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ArchiveMode.h"
#include "MFCArchive.h"

#include <memory>

IMPLEMENT_SERIAL(AtTextRPT, AtTextVal, 0)

namespace {

constexpr int kNumberDataType = 2;

}  // namespace

// The tokens must all be in place before Parse. For a column named Sales they read Sum ( Sales ),
// and the name becomes the localised report-value text followed by " (Sales)".
AtExpr* CreateReportValueExpression(const ReportQColMediator& column) {
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    pExpr->AddToken(CreateExprToken(TokId::Sum));
    pExpr->AddToken(CreateExprToken(TokId::LeftParen));
    pExpr->AddToken(new AtExprAtValue(new AtQRef(column.GetQCol())));
    pExpr->AddToken(CreateExprToken(TokId::RightParen));
    pExpr->SetName(CString(ZelGetString(IDS_REPORT_VALUE_NAME)) + " (" + column.GetName() + ")");
    pExpr->Parse();
    return pExpr;
}

AtTextRPT::AtTextRPT() : m_pReportColumn(new ReportQColMediator) {
    m_format = PrefGetDefaultFormat(kNumberDataType);
}

AtTextRPT::AtTextRPT(const ReportQColMediator& column) : AtTextVal(column), m_pReportColumn(new ReportQColMediator) {
    Bind(column);
    if (m_pColumn->IsBound()) {
        CString pattern;
        PrefGetDefaultFormatText(m_pColumn->GetDataType(), pattern);
        m_format.SetPattern(ColumnFormatKind(), FALSE, pattern);
    }
}

// ReleaseUse comes first because it needs both the proxy and the report column, which the next two
// lines let go.
AtTextRPT::~AtTextRPT() {
    if (GetArchiveMode() != ZEL_ARCHIVE_UNDO && m_pReportColumn->IsBound()) ReleaseUse();
    HoldProxy(nullptr, FALSE);
    delete m_pReportColumn;
}

// With bTakeReference the segment adds its own reference; without it, it takes over one the caller
// already holds. A null pProxy just drops the present one.
void AtTextRPT::HoldProxy(RPTProxy* pProxy, BOOL bTakeReference) {
    if (pProxy == m_pProxy) {
        // The reference that came with it is one too many.
        if (pProxy != nullptr && !bTakeReference) pProxy->Release();
        return;
    }
    if (pProxy != nullptr && bTakeReference) pProxy->AddRef();
    if (m_pProxy != nullptr) m_pProxy->Release();
    m_pProxy = pProxy;
}

void AtTextRPT::ReleaseUse() {
    if (m_pProxy == nullptr) return;
    // The column to drop is read back from the proxy below, so the proxy must first point at this
    // segment's column.
    m_pProxy->SetMediator(*m_pReportColumn);
    // Uses are counted apart from references: a use keeps the hidden column in the query, a
    // reference keeps the proxy object alive. With two bound segments the first to go leaves 1 use
    // and the column stays; the second leaves 0 and the column is deleted.
    if (m_pProxy->DropUse() > 0) return;
    // The last use: the hidden column leaves its query.
    AtQCol* pHidden = m_pProxy->GetMediator().GetQCol();
    AtQuery* pQuery = pHidden != nullptr ? pHidden->GetQuery() : nullptr;
    if (pQuery != nullptr) {
        pQuery->RemoveColumn(pHidden);
        delete pHidden;
    }
    // Both mediators are cleared so that neither keeps a pointer to the deleted column. The
    // segment's own reference to the proxy stays until HoldProxy drops it.
    m_pReportColumn->SetQCol(nullptr);
    m_pProxy->SetMediator(ReportQColMediator());
    if (ReportValueProxies* pList = ReportValueProxies::Find(pQuery)) pList->Remove(m_pProxy);
}

void AtTextRPT::Bind(const ReportQColMediator& column) {
    // Without a column that belongs to a query there is nowhere to put the summary, so the segment
    // stays unbound and a later GetValueText tries again.
    if (!column.IsBound() || column.GetQCol()->GetQuery() == nullptr) return;
    AtQuery& query = *column.GetQCol()->GetQuery();
    ReportQueryMediator queryMediator = column.GetQueryMediator();
    ReportValueProxies& proxies = ReportValueProxies::Of(query);
    ReportQColMediator found;
    const BOOL bExists = !m_reportId.IsNull() && queryMediator.FindColumnById(m_reportId, found);
    // A segment that never had a report column shares nothing.
    RPTProxy* pShared = m_reportId.IsNull() ? nullptr : proxies.FindById(m_reportId);
    if (pShared != nullptr) HoldProxy(pShared, TRUE);
    if (bExists) {
        m_pReportColumn->SetQCol(found.GetQCol());
        if (m_pProxy != nullptr) {
            // A proxy read or copied with the segment joins the query's
            // list; it counts the uses in this query alone (a copy may come
            // from another query, whose uses are not these).
            if (pShared == nullptr) m_pProxy->ResetUses();
            m_pProxy->SetMediator(found);
            proxies.Add(m_pProxy);
            m_pProxy->AddUse();
        }
    } else {
        // The proxy takes its id after its column has joined the query, and the segment copies
        // that id last, so that a later Bind finds the same column by it.
        auto* pProxy = new RPTProxy(CreateReportValueExpression(column));
        queryMediator.AddColumn(pProxy->GetMediator(), -1, TRUE, TRUE);
        pProxy->RefreshId();
        pProxy->AddUse();
        proxies.Add(pProxy);
        HoldProxy(pProxy, TRUE);
        m_pReportColumn->SetQCol(pProxy->GetMediator().GetQCol());
        m_reportId = pProxy->GetId();
    }
    m_reportName = m_pReportColumn->GetName();
}

void AtTextRPT::GetValueText(CString& out, BOOL& rbEditable, DWORD dwKey, InRepObj*, AtTextFr* pFrame,
                             const ZVStyle* pStyle) {
    rbEditable = FALSE;
    out.Empty();
    if (!m_pReportColumn->IsBound()) Bind(*m_pColumn);
    // From here on the format kind follows the report column.
    if (m_pReportColumn->IsBound()) m_pColumn->SetQCol(m_pReportColumn->GetQCol());
    if (pFrame != nullptr && pFrame->IsScreenLayout()) {
        out = "??";
        return;
    }
    if (!m_bValuesReady) {
        out = "0";
        return;
    }
    FormatColumnValue(*m_pReportColumn, dwKey, FormatFor(pStyle), out);
}

void AtTextRPT::Serialize(MFCArchive& ar) {
    AtTextVal::Serialize(ar);
    const BOOL bUndo = GetArchiveMode() == ZEL_ARCHIVE_UNDO;
    if (ar.IsStoring()) {
        m_reportId.Write(ar);
        ar.WriteString(m_reportName);
        ar.WriteObject(m_pProxy);
        // A segment read back in this mode with a bound mediator does not go through Bind again,
        // so no use is added. This pairs with the destructor, which drops none in this mode.
        if (bUndo) ar.WriteObject(m_pReportColumn);
        return;
    }
    ObjectID id;
    id.Read(ar);
    CString name;
    ar.ReadString(name);
    BOOL bCreated = FALSE;
    auto* pProxy = static_cast<RPTProxy*>(ar.ReadSharedObject(RPTProxy::GetThisClass(), bCreated));
    // Held at once, so that a failure below frees it with the segment.
    std::unique_ptr<ReportQColMediator> pReportColumn;
    try {
        if (bUndo) {
            ReportQColMediator* pRead = ReadTypedOwnedObject<ReportQColMediator>(ar);
            pReportColumn.reset(pRead != nullptr ? pRead : new ReportQColMediator);
        }
    } catch (...) {
        // Only a proxy created by this very read is released here; one named earlier in the stream
        // belongs to its other holders.
        if (pProxy != nullptr && bCreated) {
            ar.ForgetObject(pProxy);
            pProxy->Release();
        }
        throw;
    }
    // Of two segments sharing a proxy, the first read creates it and takes over the archive's
    // reference, and the second adds its own.
    HoldProxy(pProxy, !bCreated);
    m_reportId = id;
    m_reportName = name;
    if (pReportColumn) {
        ar.ForgetObject(m_pReportColumn);
        delete m_pReportColumn;
        m_pReportColumn = pReportColumn.release();
    }
}
