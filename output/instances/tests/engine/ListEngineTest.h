// What the list tests over the sample database share: the instance layer
// installed with the drawing tests' text services, a report frame at the
// root that owns the list under test (and counts the page-number restarts
// it is asked for), text frames of query columns and of literals in the
// drawing tests' font, and the list's query deleted with the list.
#pragma once

#include "EngineQueryFixture.h"

#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiDC.h"

#include <memory>

namespace insttest {

class ListEngineTest : public sqlq::EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
    }
    void TearDown() override {
        if (m_pListFrame != nullptr) m_pListFrame->GetQueryMediator()->DeleteQuery();
        for (AtRepObj* p : m_root.children) delete p;
        m_root.children.clear();
        SetTextInstanceFactory(m_pPrevious);
        EngineQueryTest::TearDown();
    }
    // The root takes the list.
    AtListFr* AddList(AtListFr* pList) { return m_pListFrame = m_root.Add(pList); }
    AtTextFr* Text(AtQCol* pColumn, int nWidth) {
        auto* p = new AtTextFr(SIZE{nWidth, 40}, ReportQColMediator(pColumn), FALSE);
        p->SetFont(m_text.font);
        return p;
    }
    AtTextFr* Literal(const char* lpszText, int nWidth = 600) {
        auto* p = new AtTextFr(SIZE{nWidth, 40}, CString(lpszText));
        p->SetFont(m_text.font);
        return p;
    }

    // The report frame at the root, counting the page-number restarts.
    class RestartingRoot : public laytest::FakeReportFrame {
    public:
        void RequestPageNumberRestart() override { ++restarts; }
        int restarts = 0;
    };
    laytest::FakeServices m_services;
    DrawingTextServices m_text;
    RestartingRoot m_root;
    std::unique_ptr<CDC> m_dc = CDC::CreateImage(800, 800);
    AtListFr* m_pListFrame = nullptr;

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

}  // namespace insttest
