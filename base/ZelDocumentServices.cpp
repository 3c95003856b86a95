#include "ZelDocumentServices.h"

#include "FileLocation.h"
#include "FileLocationPreferences.h"
#include "ZelRegistry.h"
#include "ZelSupport.h"

#include <optional>
#include <string>

namespace {

ZelDocumentServices*& Installed() {
    static ZelDocumentServices* p = nullptr;
    return p;
}

ZelDocumentServices& Headless() {
    static ZelDocumentServices services;
    return services;
}

CString ReadRegistration(const char* lpszValue) {
    std::optional<std::string> text =
        ZelRegReadString(HKEY_CURRENT_USER, ZelGetMakerRegistryKey() + "\\UserRegistration", lpszValue);
    return text ? CString(*text) : CString();
}

}  // namespace

ZelDocumentServices::ZelDocumentServices() : m_pLocation(new FileLocation) {}

ZelDocumentServices::~ZelDocumentServices() { delete m_pLocation; }

FileLocation& ZelDocumentServices::GetFileLocation() { return *m_pLocation; }

CString ZelDocumentServices::GetLastCatalogDirectory() { return PrefGetCatalogDirectory(); }

void ZelDocumentServices::GetUserName(CString& rName) { rName = ReadRegistration("User"); }

void ZelDocumentServices::GetCompany(CString& rCompany) { rCompany = ReadRegistration("Company"); }

BOOL ZelDocumentServices::ChooseFile(const ZelFileDialogRequest&, CString& rPath) {
    rPath.Empty();
    return FALSE;
}

ZelDocumentServices* ZelGetDocumentServices() {
    ZelDocumentServices* p = Installed();
    return p != nullptr ? p : &Headless();
}

ZelDocumentServices* ZelSetDocumentServices(ZelDocumentServices* pServices) {
    ZelDocumentServices* previous = Installed();
    Installed() = pServices;
    return previous;
}
