// While it lives, the secrets of user classes (sealed database logons and
// password hashes) work on a site key of their own in a temporary folder,
// with the quickest hash strength, so that tests make classes fast.
#pragma once

#include <string>

#include "ZelPasswordHash.h"
#include "ZelTestFolder.h"
#include "catalog/admin/AtSecrets.h"

class ClassSecretsScope {
public:
    ClassSecretsScope() {
        AtSetSiteKeyPath((m_folder.Path() + "/site.key").c_str());
        ZelSetPasswordHashStrength(ZelHashStrength::Minimum);
    }
    ~ClassSecretsScope() { AtSetSiteKeyPath(nullptr); }
    ClassSecretsScope(const ClassSecretsScope&) = delete;
    ClassSecretsScope& operator=(const ClassSecretsScope&) = delete;
    const std::string& Folder() const { return m_folder.Path(); }

private:
    zeltest::TempFolder m_folder{"zel-classsecrets"};
};
