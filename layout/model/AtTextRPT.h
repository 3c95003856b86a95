// AtTextRPT: a text segment that shows a summary of its column over the
// whole report. The summary is a hidden column of the same query, which the
// segments showing it share through an RPTProxy of the query's list (see
// RPTProxy.h); a segment binds to it when it is first formatted.
//
// Until the report frame knows the last row it shows "0" (SetValuesReady);
// in screen layout it shows "??".
//
// Stored form: the AtTextVal fields; the report column id, its name, the
// proxy (object record); in the undo mode 1 also the report column's
// mediator.
#pragma once

#include "layout/model/AtTextSeg.h"

class RPTProxy;

class AtTextRPT : public AtTextVal {
    DECLARE_SERIAL(AtTextRPT)
public:
    // Unbound; the default number format.
    AtTextRPT();
    // Bound to the column and to its report-level summary.
    explicit AtTextRPT(const ReportQColMediator& column);
    // Gives up its use of the proxy (outside the undo mode).
    ~AtTextRPT() override;

    void Serialize(MFCArchive& ar) override;
    void GetValueText(CString& out, BOOL& rbEditable, DWORD dwKey, InRepObj*, AtTextFr* pFrame,
                      const ZVStyle* pStyle) override;

    // Finds or makes the hidden summary column of the column's query.
    void Bind(const ReportQColMediator& column);
    void SetValuesReady(BOOL bReady) { m_bValuesReady = bReady; }
    BOOL AreValuesReady() const { return m_bValuesReady; }

    const ReportQColMediator& GetReportColumn() const { return *m_pReportColumn; }
    const ObjectID& GetReportColumnId() const { return m_reportId; }
    const CString& GetReportColumnName() const { return m_reportName; }
    RPTProxy* GetProxy() const { return m_pProxy; }

private:
    void HoldProxy(RPTProxy* pProxy, BOOL bTakeReference);
    void ReleaseUse();

    ReportQColMediator* m_pReportColumn;  // owned, never null
    RPTProxy* m_pProxy = nullptr;         // counted
    CString m_reportName;
    ObjectID m_reportId;
    BOOL m_bValuesReady = FALSE;
};

// The expression that summarises the column over the whole report, named
// after it (the caller owns it).
AtExpr* CreateReportValueExpression(const ReportQColMediator& column);
