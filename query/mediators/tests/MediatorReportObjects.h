// Report objects as the query mediators see them, for tests: a tree of
// objects, each with its own mediator (which owns its query), named, with
// the top one as the report frame.
#pragma once

#include <vector>

#include "CString.h"
#include "ZelObject.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/QueryMediatorHost.h"
#include "query/mediators/ReportQueryMediator.h"

namespace medtest {

class TestReportObject : public ZelObject, public IQueryMediatorHost {
public:
    explicit TestReportObject(const char* lpszName, TestReportObject* pParent = nullptr, BOOL bReportFrame = FALSE)
        : m_name(lpszName), m_pParent(pParent), m_bReportFrame(bReportFrame), m_mediator(this, 1) {
        if (pParent != nullptr) pParent->m_children.push_back(this);
    }
    ReportQueryMediator& GetOwnQueryMediator() override { return m_mediator; }
    IQueryMediatorHost* GetParentHost() override { return m_pParent; }
    IQueryMediatorHost* GetReportFrameHost() override {
        IQueryMediatorHost* pTop = this;
        while (pTop->GetParentHost() != nullptr) pTop = pTop->GetParentHost();
        return pTop;
    }
    CString GetObjectName() override { return m_name; }
    BOOL IsReportFrame() override { return m_bReportFrame; }
    void GetChildHosts(std::vector<IQueryMediatorHost*>& children) override {
        children.insert(children.end(), m_children.begin(), m_children.end());
    }
    void CollectColumnMediators(QMedList&) override {}
    void RebindLayoutColumns(ReportQueryMediator&, const QMedList&) override {}

private:
    CString m_name;
    TestReportObject* m_pParent;
    BOOL m_bReportFrame;
    std::vector<IQueryMediatorHost*> m_children;
    ReportQueryMediator m_mediator;
};

}  // namespace medtest
