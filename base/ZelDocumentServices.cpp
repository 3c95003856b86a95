#include "ZelDocumentServices.h"

#include "FileLocation.h"
#include "FileLocationPreferences.h"
#include "ZelRegistry.h"
#include "ZelService.h"
#include "ZelSupport.h"

#include <optional>
#include <string>

namespace {

// The text's first nCount characters (a UTF-8 sequence is one character).
std::string FirstCharacters(const std::string& text, size_t nCount) {
    size_t nSeen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool bStartsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
        if (bStartsCharacter && nSeen++ == nCount) return text.substr(0, i);
    }
    return text;
}

// The name and company the installation registered: the default value of
// "User" or "Company" under the product's "UserRegistration" key, the
// user's own registration before the machine's and the classes' (the first
// root that has it wins), at most 255 characters. Read when asked, so that a
// registration made while the program runs shows at once.
CString ReadRegistration(const char* lpszSubKey) {
    const std::string key = ZelGetProductRegistryKey() + "\\UserRegistration\\" + lpszSubKey;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT}) {
        std::optional<std::string> text = ZelRegReadString(root, key, "");
        if (!text) continue;
        return CString(FirstCharacters(*text, 255));
    }
    return CString();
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
