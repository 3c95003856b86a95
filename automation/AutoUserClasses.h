// A catalog's user classes as automation objects: AutoUserProfile for one
// class (its name and password, governor switches, limits and permissions,
// client/server options, its child classes, access lists and filters) and
// the strategy of its UserClasses collection.
//
// Every change runs the checks of the user-class dialogs: the current logon
// must be allowed to edit the class (CanEditUserClass), and a class never
// gets a right its parent lacks or a limit above its parent's. A refused
// change leaves the class as it was.
#pragma once

#include "AutoCollection.h"
#include "catalog/admin/AtUserProfile.h"

class AtCatalogAdmin;

class AutoUserProfile : public AutoObject<AtUserProfile> {
public:
    using AutoObject<AtUserProfile>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetName(DispatchCall& call);
    void PutName(DispatchCall& call);
    void PutPlainTextPassword(DispatchCall& call);
    void GetEncryptedPassword(DispatchCall& call);
    void PutEncryptedPassword(DispatchCall& call);
    void GetSubObject(DispatchCall& call, const char* lpszName);
    void GetUserClasses(DispatchCall& call) { GetSubObject(call, "UserClasses"); }
    void GetDatabaseConnections(DispatchCall& call);
    void GetDeniedTables(DispatchCall& call) { GetSubObject(call, "DeniedTables"); }
    void GetDeniedColumns(DispatchCall& call) { GetSubObject(call, "DeniedColumns"); }
    void GetDeniedFolderItems(DispatchCall& call) { GetSubObject(call, "DeniedFolderItems"); }
    void GetDeniedSchemas(DispatchCall& call) { GetSubObject(call, "DeniedSchemas"); }
    void GetDeniedCatalogs(DispatchCall& call) { GetSubObject(call, "DeniedCatalogs"); }
    void GetDeniedSelectValues(DispatchCall& call) { GetSubObject(call, "DeniedSelectValues"); }
    void GetFilteredTables(DispatchCall& call) { GetSubObject(call, "FilteredTables"); }
    void GetFilteredColumns(DispatchCall& call) { GetSubObject(call, "FilteredColumns"); }

    // The four switches, by their position in SwitchOf.
    template <int N>
    void GetSwitch(DispatchCall& call);
    template <int N>
    void PutSwitch(DispatchCall& call);
    // The four permission codes, by their position in PermissionOf.
    template <int N>
    void GetPermission(DispatchCall& call);
    template <int N>
    void PutPermission(DispatchCall& call);

    void GetMaxRowsRetrieved(DispatchCall& call);
    void PutMaxRowsRetrieved(DispatchCall& call);
    void GetRowsRetrievedWarnAfter(DispatchCall& call);
    void PutRowsRetrievedWarnAfter(DispatchCall& call);
    void GetMaxQueryExecutionTime(DispatchCall& call);
    void PutMaxQueryExecutionTime(DispatchCall& call);
    void GetQueryExecutionTimeWarnAfter(DispatchCall& call);
    void PutQueryExecutionTimeWarnAfter(DispatchCall& call);
    void GetMaxTablesPerReport(DispatchCall& call);
    void PutMaxTablesPerReport(DispatchCall& call);
    void GetTablesPerReportWarnAfter(DispatchCall& call);
    void PutTablesPerReportWarnAfter(DispatchCall& call);
    void GetHasTextBlobLimit(DispatchCall& call);
    void PutHasTextBlobLimit(DispatchCall& call);
    void GetMaxTextBlobCharacters(DispatchCall& call);
    void PutMaxTextBlobCharacters(DispatchCall& call);
    void GetQueryProcessing(DispatchCall& call);
    void PutQueryProcessing(DispatchCall& call);
    void GetMinimizeConnectTime(DispatchCall& call);
    void PutMinimizeConnectTime(DispatchCall& call);

    void GetParent(DispatchCall& call);
    void Delete(DispatchCall& call);
    void GetFilterFor(DispatchCall& call);
    void CreateFilterFor(DispatchCall& call);
    void RemoveFilterFor(DispatchCall& call);

    // The parent's governor that bounds this class: none (unbounded) for the
    // active class and for a class without parent.
    const AtGovernor* BoundingGovernor() const;
    // Sets a limit after its tests; the children re-check against it.
    void PutLimit(DispatchCall& call, DWORD (AtGovernor::*get)() const, void (AtGovernor::*set)(DWORD), UINT nError,
                  DWORD (AtGovernor::*maxOf)() const);
    void PutTableLimit(DispatchCall& call, WORD (AtGovernor::*get)() const, void (AtGovernor::*set)(WORD), UINT nError,
                       WORD (AtGovernor::*maxOf)() const);
    void SettingsChanged();
};

// The child classes of a class; a text names a child (case-insensitive).
class CUserProfilesCollectionMech : public CObListOwnerCollMech<AtUserProfile, COneParamAddCollMech> {
public:
    explicit CUserProfilesCollectionMech(AtUserProfile* pClass)
        : CObListOwnerCollMech(&pClass->GetChildList()), m_pClass(pClass) {}
    CBaseAutoObject* Item(const VARIANT& index) override;
    CCollectionMech* Clone() override;
    CBaseAutoObject* Add(const VARIANT& name) override;

protected:
    CBaseAutoObject* WrapperOf(AtUserProfile* pClass) override;

private:
    AtUserProfile* m_pClass;
};

using AutoUserClasses = AutoCollection<AtUserProfile, CUserProfilesCollectionMech, COneParamAddOwnerCollection>;

// The kind getter ("" the class's own wrapper); no reference added.
CBaseAutoObject* GetUserClassAutoObject(AtUserProfile* pClass, const CString& name = "");
void RegisterUserClassAutoPointers(AtUserProfile* pClass, CAutoObjAssoc& record);
