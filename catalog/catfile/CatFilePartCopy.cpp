// A tree part of the open catalog copied as a save would write it, and read
// back in its place, so that an edit of that part can be thrown away without
// reading the other parts again.
#include "CatFile.h"

#include "CatFileInternal.h"

#include "ArchiveMode.h"
#include "CFile.h"
#include "MFCArchive.h"

// In memory, in the current format whatever build wrote the file; an
// in-memory mode keeps references by their ids, as a file does.
static constexpr int kPartCopyMode = ZEL_ARCHIVE_DEEP_COPY;

CatFile::PartCopy CatFile::CopyPart(CatFilePart part) {
    PartCopy copy;
    copy.part = part;
    copy.bModified = m_bModified;
    if (part < 0 || part >= CATFILE_PART_COUNT || CatFilePartHasOwnForm(part) || m_parts[part] == nullptr) return copy;
    try {
        // Written as this catalog's part: what the part notes of the catalog
        // in use (the class that is logged on to it) holds on reading back.
        ArchiveModeScope mode(kPartCopyMode);
        CatalogBeingReadScope inUse(this);
        CMemFile file;
        MFCArchive ar(&file, CArchive::store, 4096);
        ar.WriteObject(m_parts[part]);
        ar.Close();
        const BYTE* pData = file.GetData();
        copy.form.assign(pData, pData + file.GetLength());
    } catch (...) {
        copy.form.clear();
    }
    return copy;
}

BOOL CatFile::RestorePart(const PartCopy& copy) {
    if (copy.IsEmpty() || copy.part < 0 || copy.part >= CATFILE_PART_COUNT || CatFilePartHasOwnForm(copy.part) ||
        m_bReadingContents)
        return FALSE;
    CObject* pRead = nullptr;
    {
        // Read as the part is read from the file: in this catalog, every
        // object owned by the tree, and no getter reading the contents
        // again meanwhile.
        struct ReadingMark {
            BOOL& b;
            explicit ReadingMark(BOOL& r) : b(r) { b = TRUE; }
            ~ReadingMark() { b = FALSE; }
        } reading(m_bReadingContents);
        LoadingCatalogScope loading(TRUE);
        CatalogBeingReadScope beingRead(this);
        ArchiveModeScope mode(kPartCopyMode);
        try {
            CMemFile file(const_cast<BYTE*>(copy.form.data()), static_cast<UINT>(copy.form.size()));
            MFCArchive ar(&file, CArchive::load, 4096);
            ar.SetCatalogRead(this);
            ar.SetEveryObjectOwned();
            pRead = ReadTreePart(ar, copy.part);
            ar.RefuseUnclaimedObjects();
            ar.Close();
        } catch (...) {
            CatDestroyPart(pRead);
            pRead = nullptr;
        }
    }
    if (pRead == nullptr) return FALSE;
    CObject* pOld = m_parts[copy.part];
    m_parts[copy.part] = pRead;
    CatDestroyPart(pOld);
    m_bModified = copy.bModified;
    // A folder tree read back needs what a read from the file gives it
    // after loading (its time stamp, its nodes' links).
    const CatFileModelHooks& hooks = CatFileGetModelHooks();
    if (copy.part == CATFILE_PART_CATLIST && hooks.pfnFolderTreeLoaded != nullptr)
        hooks.pfnFolderTreeLoaded(*this, *pRead, m_header.GetCreateTime());
    return TRUE;
}
