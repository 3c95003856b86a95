/*
 * Builds a catalog session without windows and puts the application object over it, then takes
 * both down in a fixed order. Session messages go to the stream first and then to the headless
 * base class, which picks the answer.
 */
#include "WindowlessAutomation.h"

#include <ostream>

#include "AutoCatalog.h"
#include "AutoReport.h"
#include "ZelStrings.h"
#include "app/CatalogSession.h"

int StreamCatalogSessionUi::Message(UINT textId, UINT style, const std::string& insert1, const std::string& insert2) {
    const char* inserts[2] = {insert1.c_str(), insert2.c_str()};
    CString text;
    AfxFormatStrings(text, ZelGetString(textId), inserts, 2);
    m_out << text.GetString() << "\n";
    return HeadlessCatalogSessionUi::Message(textId, style, insert1, insert2);
}

int StreamCatalogSessionUi::MessageText(const std::string& text, UINT style) {
    m_out << text << "\n";
    return HeadlessCatalogSessionUi::MessageText(text, style);
}

WindowlessAutomation::WindowlessAutomation(std::ostream& messages) : m_ui(messages) {
    m_context.SetInteractive(FALSE);
    m_pSession = std::make_unique<CatalogSession>(m_ui, m_documents);
    m_pSession->SetInteractive(false);
    m_pSession->SetAutomationClient(true);
    // The host works on the session and the class factory on the host, so each must exist before
    // the next step. CoCreateInstanceByProgID comes last because it needs the registered factory.
    m_pHost = std::make_unique<HeadlessAutomationHost>(*m_pSession);
    InstallAutomationServices();
    RegisterAppAutoClassFactory(m_pHost.get());
    if (FAILED(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &m_pApplication))) m_pApplication = nullptr;
}

WindowlessAutomation::~WindowlessAutomation() {
    // The reports first, while the application object still lists them;
    // then the catalog, unsaved.
    if (CAppAuto* pApp = GetAppAuto()) {
        // A copy of the list, so the loop does not depend on what closing a report does to the
        // original.
        const std::vector<CBaseAutoObject*> reports = pApp->GetReportDocuments();
        for (CBaseAutoObject* pObject : reports)
            if (auto* pReport = dynamic_cast<AutoReportDocument*>(pObject)) pReport->CloseDocument();
    }
    try {
        if (m_pSession->IsCatalogOpen()) m_pSession->CloseCatalog(TRUE);
    } catch (const CException&) {
        // The end of the program: nothing is left to tell.
    }
    if (m_pApplication != nullptr) m_pApplication->Release();
    // The factory was given a bare pointer to the host, so it goes before the members are
    // destroyed.
    RevokeAppAutoClassFactory();
}
