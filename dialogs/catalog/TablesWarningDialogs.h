// The small dialogs around the catalog tables on the toolkit: the impact
// warning before tables or columns leave the catalog ("impact-warning"),
// the retrieval conditions of the database's table list
// ("retrieve-tables"), the choice for a catalog of an older build
// ("catalog-upgrade") and the catalog name of a column item
// ("column-name"), each run through the program's modal runner over its
// model of dialogs/catalog/model.
#pragma once

#include "CString.h"
#include "catalog/facades/EditTablesFacade.h"
#include "catalog/metareader/MetaSqlAccess.h"
#include "catalog/model/RetrConditions.h"

class AtColumn;
class IWxModalRunner;
class wxWindow;

// The impact warning as the tables facade asks for it (installed with
// SetImpactWarning while the windows run).
class WxImpactWarning : public IImpactWarning {
public:
    WxImpactWarning(IWxModalRunner& runner, wxWindow* (*parent)()) : m_runner(runner), m_parent(parent) {}
    BOOL Confirm(const CatalogImpact& impact) override;

private:
    IWxModalRunner& m_runner;
    wxWindow* (*m_parent)();
};

// TRUE when OK wrote the conditions.
bool RunRetrieveTables(wxWindow* pParent, IWxModalRunner& runner, RetrConditions& conditions,
                       const MetaDataFeatures& features);

// OK: choice 1 (open as it is) or 2 (upgrade now) and the ask-again flag;
// FALSE when cancelled.
bool RunCatalogUpgrade(wxWindow* pParent, IWxModalRunner& runner, const char* lpszFile, const char* lpszMessage,
                       int& nChoice, BOOL& bAskAgain);

// OK: rName holds the new name (never empty).
bool RunColumnName(wxWindow* pParent, IWxModalRunner& runner, CString& rName, const AtColumn& column);

// Control ids, for the tests that answer the dialogs.
enum TablesWarningControlId {
    kImpactTextId = 10793,
    kImpactIconId = 10794,
    kRetrieveGridFirstId = 10304,  // 10304 to 10309: owner class by object kind
    kRetrieveAllId = 10783,
    kRetrieveFilterId = 10784,
    kRetrieveModeId = 10785,
    kRetrieveTextId = 10786,
    kRetrieveCaseId = 10787,
    kUpgradeMessageId = 11145,
    kUpgradeFileId = 11146,
    kUpgradeOpenAsIsId = 11044,
    kUpgradeNowId = 11045,
    kUpgradeAskAgainId = 11046,
    kColumnNameId = 11040,
    kColumnDescriptionId = 11041,
};
