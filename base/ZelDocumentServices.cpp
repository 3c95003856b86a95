#include "ZelDocumentServices.h"

#include "FileLocation.h"
#include "FileLocationPreferences.h"
#include "ZelRegistry.h"
#include "ZelService.h"
#include "ZelSupport.h"

#include <optional>
#include <string>

namespace {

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

BOOL ZelDocumentServices::ChooseFile(const ZelDocumentFileRequest&, CString& rPath) {
    rPath.Empty();
    return FALSE;
}

ZelDocumentServices* ZelGetDocumentServices() { return &ZelService<ZelDocumentServices>::Get(); }

ZelDocumentServices* ZelSetDocumentServices(ZelDocumentServices* pServices) {
    return ZelService<ZelDocumentServices>::Install(pServices);
}
