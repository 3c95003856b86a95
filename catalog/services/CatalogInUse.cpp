// The catalog file in use as the model classes see it, through a small
// adapter, so the model needs nothing of the file beyond its public part
// getters.
#include "CatalogInUse.h"

#include <memory>

#include "CatListID.h"
#include "MFCArchive.h"
#include "ZelObject.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"

namespace {

class CatFileMetadata : public IAtCatalogMetadata {
public:
    explicit CatFileMetadata(CatFile* pFile = nullptr) : m_pFile(pFile) {}
    CatFile* m_pFile;

    BOOL IsOpen() const override { return m_pFile->IsOpen(); }
    AtRoot* GetRoot(int nLoadMode) override {
        CObject* pRoot = m_pFile->GetPart(CATFILE_PART_ROOT, nLoadMode);
        return pRoot != nullptr && pRoot->IsKindOf(RUNTIME_CLASS(AtRoot)) ? static_cast<AtRoot*>(pRoot) : nullptr;
    }
    // The join map class lives beside this one; it is made by name so that
    // the metadata tree needs nothing of it.
    void ReadEmbeddedJoinMap(MFCArchive& ar) override {
        CRuntimeClass* pClass = CRuntimeClass::FromName("AtMap");
        std::unique_ptr<CObject> pMap(pClass != nullptr ? pClass->CreateObject() : nullptr);
        if (pMap == nullptr || !pMap->IsKindOf(RUNTIME_CLASS(ZelObject)))
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        static_cast<ZelObject*>(pMap.get())->Serialize(ar);
        m_pFile->SetPart(CATFILE_PART_MAP, pMap.release());
    }
    BOOL IsMetaPermitted(CObject* pMeta) override;
};

// The active user class of the catalog file in use decides what its users
// may see of the metadata.
BOOL CatFileMetadata::IsMetaPermitted(CObject* pMeta) {
    AtCatalogAdmin* pAdmin = m_pFile->GetCatalogAdmin(1);
    const AtUserProfile* pClass = pAdmin != nullptr ? pAdmin->GetActiveProfile() : nullptr;
    return pClass == nullptr || pClass->IsMetaPermittedInChain(pMeta);
}

IAtCatalogMetadata* CatFileMetadataSource() {
    // One adapter per thread: the value-fetch worker's query copy asks for
    // the metadata while this thread's queries do.
    thread_local CatFileMetadata adapter;
    adapter.m_pFile = GetCurrentCatFile();
    return adapter.m_pFile != nullptr ? &adapter : nullptr;
}

// Identifiers parsed from a serial alone take the catalog's creation time.
BOOL CatalogCreationTime(CTime& rTime) {
    CatFile* pFile = GetCurrentCatFile();
    if (pFile == nullptr) return FALSE;
    rTime = pFile->GetCreateTime();
    return TRUE;
}

}  // namespace

std::unique_ptr<IAtCatalogMetadata> MakeCatFileMetadata(CatFile& file) {
    return std::make_unique<CatFileMetadata>(&file);
}

void InstallCatalogInUseOverCatFile() {
    SetCatalogMetadataSource(&CatFileMetadataSource);
    ZelSetCatalogTimeSource(&CatalogCreationTime);
}
