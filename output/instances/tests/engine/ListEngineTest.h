// What the list tests over the sample database share: the instance layer
// installed with the drawing tests' text services, a report frame at the
// root that owns the list under test (and counts the page-number restarts
// it is asked for), text frames of query columns and of literals in the
// drawing tests' font, and the list's query deleted with the list.
#pragma once

#include "EngineQueryFixture.h"
#include "SampleQuery.h"

#include "output/instances/InListFr.h"

#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiDC.h"

#include <memory>
#include <sstream>
#include <string>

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

    // The grouped revenue list report of the sample (the revenue of each
    // region and product line in 2021, with the region's revenue), added to
    // the root: a text column per report column of the query (the columns
    // go to columns), a header of the region and a footer of its revenue,
    // both 30 high, and the footer object "Total". Null, with a failure,
    // when the query cannot be made.
    AtListFr* AddRevenueList(CObList& columns, int nColumnWidth) {
        auto pQuery = std::make_unique<AtPowerQuery>();
        std::string why;
        if (!BuildRevenueQuery(m_catalog, *pQuery, why) || !AnswerSampleQuery(*pQuery, {"2021"}, why)) {
            ADD_FAILURE() << why;
            return nullptr;
        }
        auto pList = std::make_unique<AtListFr>(SIZE{1600, 400});
        pQuery->GetReportColumns(columns);
        pList->BindQuery(pQuery.release());  // the list's mediator owns the query
        CObList bodies;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            bodies.AddTail(Text(static_cast<AtQCol*>(columns.GetNext(pos)), nColumnWidth));
        pList->InsertObjects(bodies, TRUE);
        auto* pRegion = static_cast<AtQCol*>(columns.GetHead());
        pList->AddGroupFrame(ReportQColMediator(pRegion), TRUE);
        pList->AddGroupFrame(ReportQColMediator(pRegion), FALSE);
        AtFormFr* pHeader = pList->FindGroupFrameAt(pRegion->GetLevel(), TRUE);
        AtFormFr* pFooter = pList->FindGroupFrameAt(pRegion->GetLevel(), FALSE);
        pHeader->SetHeight(30);
        pFooter->SetHeight(30);
        pHeader->AddChild(Text(pRegion, nColumnWidth), SIZE{0, 0});
        pFooter->AddChild(Text(static_cast<AtQCol*>(columns.GetTail()), nColumnWidth), SIZE{0, 0});
        pList->CreateFooterBand();
        pList->GetFooterObject()->AddChild(Literal("Total", nColumnWidth), SIZE{0, 0});
        return AddList(pList.release());
    }
    // One line per band: kind (R row, H header, F footer), level and row key.
    static std::string BandShape(const ListInst& band) {
        std::ostringstream out;
        if (band.IsRow())
            out << "R0";
        else
            out << (static_cast<const HFInst&>(band).IsHeader() ? 'H' : 'F') << band.GetGroupLevel();
        out << ' ' << band.GetKey();
        return out.str();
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
