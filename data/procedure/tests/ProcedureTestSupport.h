// What the stored-procedure tests share: an open catalog whose user class
// may (or may not) enter SQL of its own, and the automation error a call
// raises.
#pragma once

#include "ZelAppContext.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogArgumentChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

// The catalog in use, not on disk: the administration part alone, whose
// active class holds the right to enter SQL.
class ProcedureCatalog {
public:
    explicit ProcedureCatalog(BOOL bMayEnterSql) {
        m_catalog.SetCatalogAdmin(new AtCatalogAdmin);
        SetMayEnterSql(bMayEnterSql);
        m_app.SetInteractive(FALSE);
        m_app.SetOpenCatalog(&m_catalog);
    }
    ~ProcedureCatalog() { m_app.SetOpenCatalog(nullptr); }
    void SetMayEnterSql(BOOL b) { m_catalog.GetCatalogAdmin()->GetActiveProfile()->GetGovernor().SetCanDirectEnterSQL(b); }

private:
    ZelAppContext m_app;
    ZelAppScope m_scope{&m_app};
    CatFile m_catalog;
};

// The automation error the call raised: its number and description; none
// when it raised nothing.
struct RaisedError {
    UINT code = 0;
    std::string description;
};

inline std::optional<RaisedError> ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (CatalogAutomationError& e) {
        return RaisedError{e.GetNumber(), std::string(e.GetDescription())};
    }
    return std::nullopt;
}
