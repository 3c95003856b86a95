// The fixture of report tests over the sample database: a copy of the
// sample catalog opened by its creator, the database connected, and an
// open context whose questions go to a recording answerer. A test of both
// engines opens the catalog itself with OpenSampleCatalog: on PostgreSQL a
// class catalog over a PostgreSQL copy of the sample database, opened by
// Analyst (skipped without a test server).
#pragma once

#include "SessionTestSupport.h"

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "ReportDocument.h"
#include "ReportDocumentUi.h"
#include "SampleQuery.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "platform/brannoc/tests/BrnTestDb.h"

#include <cstdlib>
#include <string>

namespace apptest {

class SampleCatalogReportTest : public CatalogSessionTest {
protected:
    void SetUp() override {
        CatalogSessionTest::SetUp();
        if (HasFatalFailure()) return;
        OpenSampleCatalog("SQLite");
    }
    void TearDown() override {
        m_session.reset();
        m_pg.Destroy();
        CatalogSessionTest::TearDown();
    }
    // engine: "SQLite" or "PostgreSQL".
    void OpenSampleCatalog(const std::string& engine) {
        if (engine == "PostgreSQL") {
            if (std::getenv("ZEL_PG_START_FAILED") != nullptr)
                FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
            if (!BrnTestDb::PgAvailable()) GTEST_SKIP() << "no PostgreSQL test server (ZEL_PG_TEST_PORT unset)";
            std::string why;
            ASSERT_TRUE(m_pg.Create("PostgreSQL", why)) << why;
            m_catalog = MakePostgresCatalog("sample-pg.zmc", m_pg, m_pg.password);
            m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword, true));
        } else {
            m_catalog = CopySample("sample.zmc");
            m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), "", true));
        }
        ASSERT_TRUE(m_session->OpenCatalogFile(m_catalog.c_str(), FALSE, TRUE));
        ASSERT_TRUE(m_session->IsDatabaseConnected());
        m_context.pSession = m_session.get();
        m_context.pUi = &m_docUi;
    }
    // A new column of the catalog item, added to the query (as an extra
    // column with bExtra).
    AtQCol* AddItemColumn(AtPowerQuery& query, const char* lpszFolder, const char* lpszItem, BOOL bExtra = FALSE) {
        AtExpr* pItem = FindSampleItem(m_session->Catalog(), lpszFolder, lpszItem);
        EXPECT_NE(pItem, nullptr) << lpszFolder << " / " << lpszItem;
        auto* pExpr = new AtExpr(new AtQCatRef(pItem), nullptr, lpszItem, 0);
        pExpr->Parse();
        auto* pColumn = new AtQCol(pExpr);
        query.AddColumn(pColumn, -1, bExtra, FALSE);
        return pColumn;
    }

    BrnTestDb m_pg;
    std::string m_catalog;
    RecordingReportDocumentUi m_docUi;
    CZelDoc::OpenContext m_context;
};

}  // namespace apptest
