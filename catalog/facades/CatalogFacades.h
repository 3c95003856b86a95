// Catalog editing facades: the one road by which the catalog dialogs and the
// automation objects change a catalog's parts. A facade applies the rules of
// the catalog (valid and unique names, master items that may not change,
// access entries that follow items, the cached access states, one join per
// pair of tables) and answers small result codes or null instead of raising
// errors; the dialogs turn the codes into messages.
//
// Every facade works on the catalog in use (GetCurrentCatFile). A facade is
// made for one dialog or automation call through a holder (the ...Ref
// classes below), which deletes it with itself.
#pragma once

#include "CObject.h"
#include "wintypes.h"

class CatFile;
class CEditFoldersFacade;
class CEditJoinsFacade;
class CEditTablesFacade;

// Answered by every facade operation that is handed a null object it needs
// (or works on no open catalog): nothing was done.
constexpr int CATALOG_FACADE_NO_OBJECT = -1;

// The facade kinds the factory makes.
enum CatalogFacadeKind : int {
    CATALOG_FACADE_TABLES = 0,
    CATALOG_FACADE_FOLDERS = 1,
    CATALOG_FACADE_JOINS = 2,
    CATALOG_FACADE_PROFILES = 3,
};

class ICatalogFacade {
public:
    virtual ~ICatalogFacade() = default;
    // Deletes a catalog object with what depends on it; nothing here (the
    // tables facade deletes metadata objects).
    virtual void DeleteObject(CObject* pObject) { (void)pObject; }
};

// The user-class facade: no operation of its own yet.
class CEditProfilesFacade : public ICatalogFacade {};

// Makes the facades of a catalog. The catalog's factory is reached through
// GetCatalogFacadeFactory; the caller owns what CreateFacade answers.
class CatalogFacadeFactory {
public:
    virtual ~CatalogFacadeFactory() = default;
    // A new facade of the kind over the catalog in use; null for an unknown
    // kind.
    virtual ICatalogFacade* CreateFacade(int nKind);
};

// The facade factory of a catalog (null for none). Every catalog shares the
// program's one factory, since the facades find their catalog themselves.
CatalogFacadeFactory* GetCatalogFacadeFactory(CatFile* pFile);

// A holder of one facade of kind nKind as the derived class T: asks the
// factory of the catalog in use when made, deletes the facade when gone.
// Get() is null when there is no catalog or the factory made something else.
template <class T, int nKind>
class CatalogFacadeRef {
public:
    CatalogFacadeRef();
    ~CatalogFacadeRef() { delete m_pFacade; }
    CatalogFacadeRef(const CatalogFacadeRef&) = delete;
    CatalogFacadeRef& operator=(const CatalogFacadeRef&) = delete;

    T* Get() const { return m_pFacade; }
    T* operator->() const { return m_pFacade; }
    explicit operator bool() const { return m_pFacade != nullptr; }

private:
    T* m_pFacade = nullptr;
};

// The facade of the catalog in use for the holder's kind (owned by the
// caller), or null.
ICatalogFacade* CreateCurrentCatalogFacade(int nKind);

template <class T, int nKind>
CatalogFacadeRef<T, nKind>::CatalogFacadeRef() {
    ICatalogFacade* pFacade = CreateCurrentCatalogFacade(nKind);
    m_pFacade = dynamic_cast<T*>(pFacade);
    if (m_pFacade == nullptr) delete pFacade;
}

class EditFoldersFacadeRef : public CatalogFacadeRef<CEditFoldersFacade, CATALOG_FACADE_FOLDERS> {};
class EditJoinsFacadeRef : public CatalogFacadeRef<CEditJoinsFacade, CATALOG_FACADE_JOINS> {};
class EditTablesFacadeRef : public CatalogFacadeRef<CEditTablesFacade, CATALOG_FACADE_TABLES> {};
