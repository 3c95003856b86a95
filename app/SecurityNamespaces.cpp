#include "SecurityNamespaces.h"

#include "ZelSecurityService.h"
#include "ZelService.h"

int SecurityServiceNamespaces::InitSecurityService() {
    if (m_hSecurity != -1) return ZEL_AS_OK;
    const int nResult = AS_Init(ZelAsInterfaceVersion(), &m_hSecurity, kZelAsOptions);
    if (nResult != ZEL_AS_OK) m_hSecurity = -1;
    return nResult;
}

int SecurityServiceNamespaces::GetNamespaceCount(int& rCount) {
    rCount = 0;
    if (m_hSecurity == -1) return ZEL_AS_BAD_HANDLE;
    return AS_GetNamespaceCount(m_hSecurity, &rCount);
}

int SecurityServiceNamespaces::GetNamespaceList(int nCount, std::vector<std::string>& rNames) {
    rNames.clear();
    if (m_hSecurity == -1) return ZEL_AS_BAD_HANDLE;
    return AS_GetNamespaceList(m_hSecurity, nCount, rNames);
}

void InstallSecurityNamespaces() {
    static SecurityServiceNamespaces s_namespaces;
    if (ZelService<IZelSecurityNamespaces>::Find() == nullptr) ZelService<IZelSecurityNamespaces>::Install(&s_namespaces);
}
