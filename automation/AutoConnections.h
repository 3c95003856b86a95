// Database definitions and the database logon of a user class as
// automation objects: AutoDatabaseDefinition, a snapshot of one definition
// of the registry; the application's DatabaseDefinitions collection; and
// AutoDatabaseConnection, the logon record (user name, password, read
// isolation level) a class signs on to its database with, the one element
// of the class's DatabaseConnections.
//
// Passwords go in only: neither form of a stored password is handed out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AutoCollection.h"
#include "catalog/admin/AtDbLogIn.h"
#include "catalog/admin/AtUserProfile.h"

class CAppAuto;
class ConnectInfo;

class AutoDatabaseDefinition : public CBaseAutoObject {
public:
    AutoDatabaseDefinition(ConnectInfo* pInfo, BOOL bExternal);
    static const DispatchMap& ClassDispatchMap();

protected:
    ~AutoDatabaseDefinition() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetName(DispatchCall& call);
    void GetDefinition(DispatchCall& call);
    void GetParent(DispatchCall& call);
    void GetType(DispatchCall& call);
    void GetIsExternal(DispatchCall& call);
    void GetConnectionString(DispatchCall& call);

    std::unique_ptr<ConnectInfo> m_pInfo;
    BOOL m_bExternal;
};

// A new definition object of the registry's definition of that name, with
// its creation reference; null when the registry has none.
AutoDatabaseDefinition* NewDatabaseDefinitionObject(const char* lpszName);

// The names of the registry's definitions as they were when the strategy
// was made; each element is a new definition object.
class CDatabaseDefinitionMech : public CCollectionMech {
public:
    explicit CDatabaseDefinitionMech(CAppAuto* pApp);
    ~CDatabaseDefinitionMech() override { DropCurrent(); }
    CDatabaseDefinitionMech(const CDatabaseDefinitionMech&) = delete;
    CDatabaseDefinitionMech& operator=(const CDatabaseDefinitionMech&) = delete;
    long GetCount() override { return static_cast<long>(m_names.size()); }
    CBaseAutoObject* Item(const VARIANT& index) override;
    BOOL MoveNext() override;
    CBaseAutoObject* GetCurrent() override;
    void Reset() override;
    CCollectionMech* Clone() override;

private:
    // The object under the cursor is kept (with its creation reference)
    // until the cursor moves: the enumerator adds its client's reference.
    void DropCurrent();

    CAppAuto* m_pApp;
    CBaseAutoObject* m_pCurrent = nullptr;
    std::vector<std::string> m_names;
    size_t m_nCursor = 0;
};

// The collection hands out new definition objects: its Item and its
// enumerator pass their creation references on.
class CDatabaseDefinitionCollection : public CBaseAutoCollection {
public:
    using CBaseAutoCollection::CBaseAutoCollection;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    void Item(DispatchCall& call);
};

using AutoDatabaseDefinitions = AutoCollection<CAppAuto, CDatabaseDefinitionMech, CDatabaseDefinitionCollection>;

class AutoDatabaseConnection : public AutoObject<AtDbLogIn> {
public:
    using AutoObject<AtDbLogIn>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetDBObject(DispatchCall& call);
    void GetEncryptedPassword(DispatchCall& call);
    void PutEncryptedPassword(DispatchCall& call);
    void GetUserName(DispatchCall& call);
    void PutUserName(DispatchCall& call);
    void PutPlainTextPassword(DispatchCall& call);
    void GetReadIsolationLevel(DispatchCall& call);
    void PutReadIsolationLevel(DispatchCall& call);

    // Raises nError unless the current logon may change this connection.
    void CheckEditable(UINT nError) const;
    void StoreValue(UINT nKey, const CString& value);
    // No user name or no password: the class signs on with the user's own
    // logon, which empties the record.
    void UpdatePromptFlag();
};

// The one connection of a user class.
class CDatabaseConnectionMech : public CSingleObjectCollMech<AtUserProfile> {
public:
    explicit CDatabaseConnectionMech(AtUserProfile* pClass) : CSingleObjectCollMech(pClass) {}
    CBaseAutoObject* Item(const VARIANT& index) override;
    CCollectionMech* Clone() override;

protected:
    CBaseAutoObject* WrapperOf(AtUserProfile* pClass) override;
};

using AutoDatabaseConnections = AutoCollection<AtUserProfile, CDatabaseConnectionMech, CBaseAutoCollection>;

// The wrapper of a user class's logon record, kept by the class's record
// ("DatabaseConnection"); no reference added.
CBaseAutoObject* GetConnectionAutoObject(AtUserProfile* pClass);
// The application's DatabaseDefinitions, kept by the application's record.
CBaseAutoObject* GetDatabaseDefinitionsAutoObject(CAppAuto* pApp);
