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
#include <fstream>
#include <iterator>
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

    // The storages and streams of the compound file at path as another
    // reader (python3-olefile) lists them, one per line, "storage a" or
    // "stream a/b", control characters as \xNN; empty when that reader is
    // not installed.
    std::string ForeignListing(const std::string& path) const {
        if (std::system("/usr/bin/python3 -c 'import olefile' 2>/dev/null") != 0) return std::string();
        const std::string out = Folder() + "/listing.txt";
        const std::string script =
            "import sys, olefile\n"
            "show = lambda n: ''.join(c if c >= ' ' else '\\\\x%02X' % ord(c) for c in n)\n"
            "with olefile.OleFileIO(sys.argv[1]) as ole:\n"
            "    for e in ole.listdir(streams=True, storages=True):\n"
            "        kind = 'storage ' if ole.get_type(e) == olefile.STGTY_STORAGE else 'stream '\n"
            "        print(kind + '/'.join(show(p) for p in e))\n";
        const std::string scriptPath = Folder() + "/listing.py";
        std::ofstream(scriptPath) << script;
        const std::string command = "/usr/bin/python3 '" + scriptPath + "' '" + path + "' > '" + out + "'";
        if (std::system(command.c_str()) != 0) return "olefile could not read " + path;
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The value of one property of the report's own summary section, as
    // another reader (python3-olefile) sees it; empty without olefile.
    std::string ForeignReportProperty(const std::string& path, int nPropertyId) const {
        if (std::system("/usr/bin/python3 -c 'import olefile' 2>/dev/null") != 0) return std::string();
        const std::string out = Folder() + "/property.txt";
        const std::string script =
            "import sys, olefile\n"
            "with olefile.OleFileIO(sys.argv[1]) as ole:\n"
            "    value = ole.getproperties('\\x05ArmfaaaaAaaaaadaAaaaaaaaGc').get(int(sys.argv[2]), b'')\n"
            "    sys.stdout.write(value.decode('latin-1') if isinstance(value, bytes) else str(value))\n";
        const std::string scriptPath = Folder() + "/property.py";
        std::ofstream(scriptPath) << script;
        const std::string command = "/usr/bin/python3 '" + scriptPath + "' '" + path + "' " +
                                    std::to_string(nPropertyId) + " > '" + out + "'";
        if (std::system(command.c_str()) != 0) return "olefile could not read " + path;
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    BrnTestDb m_pg;
    std::string m_catalog;
    RecordingReportDocumentUi m_docUi;
    CZelDoc::OpenContext m_context;
};

}  // namespace apptest
