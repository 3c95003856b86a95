// AtCatalogSettings: what a user class (and, once more, the catalog as a
// whole) restricts - the database logon record, the governor, the
// client/server options, the denied folder items, the items whose values may
// not be listed, the denied tables and columns, and one filter per table.
//
// AtUserProfile derives from it; AtCatalogAdmin embeds one instance as the
// catalog-wide settings. Inheritance down the class tree merges the logon
// levels, the governor and the client/server options
// (ApplyParentRestrictions); the access maps and filters are combined only
// by the chain tests of AtUserProfile.
//
// Metadata objects are reached through IAtAdminEnvironment (see there).
#pragma once

#include "AtAccessMaps.h"
#include "AtDbLogIn.h"
#include "AtGovernor.h"
#include "ZelObject.h"

class AtExpr;
class AtNode;
class CObList;
class MFCArchive;

class AtCatalogSettings : public ZelObject {
    DECLARE_SERIAL(AtCatalogSettings)
public:
    AtCatalogSettings();
    AtCatalogSettings(const AtCatalogSettings&) = delete;
    AtCatalogSettings& operator=(const AtCatalogSettings&) = delete;
    // Deletes every table filter.
    ~AtCatalogSettings() override;

    AtDbLogIn& GetDbLogIn() { return m_logIn; }
    const AtDbLogIn& GetDbLogIn() const { return m_logIn; }
    AtGovernor& GetGovernor() { return m_governor; }
    const AtGovernor& GetGovernor() const { return m_governor; }
    AtClientServer& GetClientServer() { return m_clientServer; }
    const AtClientServer& GetClientServer() const { return m_clientServer; }

    // ---- folder items ----
    // FALSE when the node or an ancestor with a valid identifier is listed.
    BOOL IsNodePermitted(const AtNode* pNode) const;
    BOOL IsNodeOwnPermitted(const AtNode* pNode) const;
    BOOL CanSelectValues(const AtNode* pNode) const;
    BOOL CanSelectOwnValues(const AtNode* pNode) const;
    // FALSE lists the node (also with an invalid identifier); TRUE removes a
    // valid listed identifier.
    void SetNodePermitted(const AtNode* pNode, BOOL bPermitted);
    void SetCanSelectValues(const AtNode* pNode, BOOL bCan);

    // ---- tables and columns ----
    BOOL IsMetaPermitted(CObject* pMeta) const;
    void SetMetaPermitted(CObject* pMeta, BOOL bPermitted);
    AtExpr* GetTableFilter(CObject* pTable) const;
    // The settings take over the expression; NULL removes the entry (and
    // deletes the old expression).
    void SetTableFilter(CObject* pTable, AtExpr* pExpr);
    void CollectFiltersReferencing(CObList* pObjects, CObList* pResults);
    void RemoveFiltersReferencing(CObList* pObjects);
    // The columns denied here: listed columns and the columns of listed
    // tables and containers; identifiers that find nothing are dropped.
    void CollectDeniedColumns(CObList& rResult);
    // Drops the table-access entry and the filter of a table or column.
    void ClearMetaAccess(CObject* pMeta, BOOL bDropAccess);

    BOOL CanModifyFoldersOrUserClasses() const;
    void ResetIsolationLevels() { m_logIn.ResetIsolationLevels(); }

    // Takes the parent's isolation levels, governor and client/server
    // restrictions.
    virtual void ApplyParentRestrictions(AtCatalogSettings* pParent);

    // Logon record, governor, client/server options, then the filter,
    // table-access, folder-access and select-values maps (the last from
    // build 15877 on).
    void Serialize(MFCArchive& ar) override;

    // Direct access for the administration's maintenance and for tests.
    AtCatListIdWordMap& GetFolderAccessMap() { return m_folderAccess; }
    AtCatListIdWordMap& GetSelectValuesMap() { return m_selectValues; }
    AtMetaListIdWordMap& GetTableAccessMap() { return m_tableAccess; }
    AtMetaListIdFilterMap& GetTableFilterMap() { return m_tableFilters; }
    const AtCatListIdWordMap& GetFolderAccessMap() const { return m_folderAccess; }
    const AtCatListIdWordMap& GetSelectValuesMap() const { return m_selectValues; }
    const AtMetaListIdWordMap& GetTableAccessMap() const { return m_tableAccess; }
    const AtMetaListIdFilterMap& GetTableFilterMap() const { return m_tableFilters; }

    // Same restrictions: logon record, governor, options and the keys of the
    // four maps (filters compared by presence).
    bool HasSameSettings(const AtCatalogSettings& other) const;

private:
    static BOOL ChainNotListed(const AtCatListIdWordMap& map, const AtNode* pNode);

    AtDbLogIn m_logIn;
    AtGovernor m_governor;
    AtClientServer m_clientServer;
    CPersistentCatListIdToWordMapData m_folderPersister;
    AtCatListIdWordMap m_folderAccess;
    AtCatListIdWordMap m_selectValues;
    CPersistentMetaListIdToWordMapData m_tablePersister;
    AtMetaListIdWordMap m_tableAccess;
    CPersistentMetaListIdToFilterMapData m_filterPersister;
    AtMetaListIdFilterMap m_tableFilters;
};
