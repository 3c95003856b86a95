// The catalog in use as the model classes see it. A catalog in use that
// implements IAtCatalogMetadata answers for itself; the catalog file is
// reached through a small adapter, so the model needs nothing of it beyond
// its public part getters.
#include "CatalogInUse.h"

#include "CatalogExprEnvironment.h"
#include "CatalogSqlColumns.h"

#include "AtCatalogAdmin.h"
#include "AtMeta.h"
#include "CatFile.h"
#include "CatListID.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelObject.h"

namespace {

class CatFileMetadata : public IAtCatalogMetadata {
public:
    CatFile* m_pFile = nullptr;

    BOOL IsOpen() const override { return m_pFile->IsOpen(); }
    AtRoot* GetRoot(int nLoadMode) override {
        CObject* pRoot = m_pFile->GetPart(CATFILE_PART_ROOT, nLoadMode);
        return pRoot != nullptr && pRoot->IsKindOf(RUNTIME_CLASS(AtRoot)) ? static_cast<AtRoot*>(pRoot) : nullptr;
    }
    // The join map class lives beside this one; it is made by name so that
    // the metadata tree needs nothing of it.
    void ReadEmbeddedJoinMap(MFCArchive& ar) override {
        CRuntimeClass* pClass = CRuntimeClass::FromName("AtMap");
        CObject* pMap = pClass != nullptr ? pClass->CreateObject() : nullptr;
        if (pMap == nullptr || !pMap->IsKindOf(RUNTIME_CLASS(ZelObject))) {
            delete pMap;
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        }
        try {
            static_cast<ZelObject*>(pMap)->Serialize(ar);
        } catch (...) {
            delete pMap;
            throw;
        }
        m_pFile->SetPart(CATFILE_PART_MAP, pMap);
    }
};

// Identifiers parsed from a serial alone take the catalog's creation time.
BOOL CatalogCreationTime(CTime& rTime) {
    CatFile* pFile = GetCurrentCatFile();
    if (pFile == nullptr) return FALSE;
    rTime = pFile->GetCreateTime();
    return TRUE;
}

const ZelCatalogTimeSource g_previousTimeSource = ZelSetCatalogTimeSource(&CatalogCreationTime);

// Start-up (before main, or when the library is loaded), like the time
// source above: the metadata references of expressions and the column
// addresses of generated SQL resolve through the catalog in use in every
// program that has catalog metadata; neither needs the application.
CatalogExprEnvironment& g_catalogExprEnvironment = InstallCatalogExprEnvironment();
ISqlColumnResolver* const g_pResolverBeforeStartup = InstallCatalogSqlColumnResolver();

}  // namespace

IAtCatalogMetadata* GetCatalogMetadataSource() {
    (void)g_previousTimeSource;
    (void)g_catalogExprEnvironment;
    (void)g_pResolverBeforeStartup;
    IZelCatalogInUse* pInUse = GetZelApp()->GetCatalogInUse();
    if (auto* pOwn = dynamic_cast<IAtCatalogMetadata*>(pInUse)) return pOwn;
    static CatFileMetadata adapter;
    adapter.m_pFile = GetCurrentCatFile();
    return adapter.m_pFile != nullptr ? &adapter : nullptr;
}

const AtUserProfile* GetActiveUserClass() {
    CatFile* pFile = GetCurrentCatFile();
    AtCatalogAdmin* pAdmin = pFile != nullptr ? pFile->GetCatalogAdmin(1) : nullptr;
    return pAdmin != nullptr ? pAdmin->GetActiveProfile() : nullptr;
}
