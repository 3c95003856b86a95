// The report document tests' fixture: the session fixture with a copy of
// the sample catalog (its creation time is the stamp reports carry) and an
// open context whose questions go to a recording answerer.
#pragma once

#include "SessionTestSupport.h"

#include "ReportDocument.h"
#include "ReportDocumentUi.h"
#include "catalog/catfile/CatFile.h"

namespace apptest {

class ReportSessionTest : public CatalogSessionTest {
protected:
    void SetUp() override {
        CatalogSessionTest::SetUp();
        m_catalog = CopySample("sample.zmc");
        CTime created;
        ASSERT_TRUE(CatFile::ReadCreateTimeFromFile(m_catalog.c_str(), created));
        m_stamp = static_cast<DWORD>(created.GetTime());
        m_context.pSession = m_session.get();
        m_context.pUi = &m_docUi;
    }

    std::string m_catalog;
    DWORD m_stamp = 0;
    RecordingReportDocumentUi m_docUi;
    CZelDoc::OpenContext m_context;
};

}  // namespace apptest
