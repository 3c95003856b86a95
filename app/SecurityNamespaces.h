// The security service's namespaces as the catalog's properties check a
// namespace name against them (IsKnownNamespace, base/EnvHelpers.h): the
// namespaces of the machine's security file, through a service handle of
// its own, opened at the first check, that lives as long as the process. InstallApplicationServices
// installs it in every run.
#pragma once

#include "EnvHelpers.h"

class SecurityServiceNamespaces : public IZelSecurityNamespaces {
public:
    int InitSecurityService() override;
    int GetNamespaceCount(int& rCount) override;
    int GetNamespaceList(int nCount, std::vector<std::string>& rNames) override;

private:
    int m_hSecurity = -1;
};

// Installs the product's namespaces service unless one is installed.
void InstallSecurityNamespaces();
