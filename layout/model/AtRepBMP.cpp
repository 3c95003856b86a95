#include "layout/model/AtRepBMP.h"

#include "layout/bitmaps/BMPEntry.h"
#include "layout/bitmaps/BMPLib.h"
#include "layout/model/ColumnMediatorArchive.h"
#include "layout/format/AtDataFormat.h"
#include "layout/format/DisplayValueFormat.h"
#include "layout/model/AtPictureInstances.h"
#include "layout/model/OwnedObList.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/ReportObjectIter.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/ReportObjectVisitor.h"
#include "platform/gdi/bitmap/DibFile.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "BuildNumbers.h"
#include "Cloning.h"
#include "FileLocation.h"
#include "GdiDC.h"
#include "MFCArchive.h"
#include "NotBuilt.h"
#include "NativePath.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <filesystem>
#include <memory>

IMPLEMENT_SERIAL(AtRepBMP, AtRepObj, 0)

namespace {

// Copies inside the running program that keep sharing the report's library
// (undo snapshots, copies with shared references, one report object's copy)
// name the entry by its address: an object record would make an entry that
// no library owns.
BOOL IsSharedLibraryMode(int nMode) {
    return nMode == ZEL_ARCHIVE_UNDO || nMode == ZEL_ARCHIVE_COPY_SHARED_REFS ||
           nMode == ZEL_ARCHIVE_REPORT_OBJECT_COPY;
}

}  // namespace

BOOL IsBarePictureFileName(const CString& name) {
    if (name.IsEmpty() || name == "." || name == "..") return FALSE;
    for (const char c : name.Str()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || byte < 0x20 || byte == 0x7F) return FALSE;
    }
    return TRUE;
}

BOOL MakeColumnPicturePath(const CString& value, const CString& folder, std::string& rPath) {
    rPath.clear();
    if (!IsBarePictureFileName(value)) return FALSE;
    std::string fileName = value.Str();
    if (fileName.find('.') == std::string::npos) fileName += ".bmp";
    const std::filesystem::path base =
        folder.IsEmpty() ? std::filesystem::path(ZelGetProgramFolder()) : std::filesystem::path(ZelNativePath(folder.Str()));
    rPath = (base / fileName).string();
    return TRUE;
}

AtRepBMP::AtRepBMP() : m_pColumn(new ReportQColMediator) {}

AtRepBMP::AtRepBMP(const SIZE& size) : AtRepBMP() {
    SetSize(size);
    SetName(ZelGetString(IDS_PICTURE_NAME));
    SetBorder(GetReportLayoutServices()->GetDefaultPictureBorder());
}

AtRepBMP::AtRepBMP(BMPEntry* pEntry, CDC* pDC) : AtRepBMP() {
    SetName(ZelGetString(IDS_PICTURE_NAME));
    SetBorder(GetReportLayoutServices()->GetDefaultPictureBorder());
    m_nSource = PICTURE_SOURCE_LIBRARY;
    m_pEntry = pEntry;
    if (m_pEntry != nullptr) m_pEntry->AddUse();
    SIZE size{0, 0};
    if (m_pEntry != nullptr && MeasureDib(pDC, size, m_pEntry->GetBitmap())) SetSize(size);
}

AtRepBMP::~AtRepBMP() {
    DropEntry();
    delete m_pColumn;
}

void AtRepBMP::DropEntry() {
    if (m_pEntry != nullptr) m_pEntry->RemoveUse();
    if (m_bOwnsEntry) delete m_pEntry;
    m_pEntry = nullptr;
    m_bOwnsEntry = false;
}

void AtRepBMP::JoinLibrary(BMPLib& library) {
    if (m_pEntry == nullptr || !m_bOwnsEntry) return;
    m_bOwnsEntry = false;
    library.AddExistingEntry(m_pEntry);  // deletes it when it cannot take it
    if (!library.Contains(m_pEntry)) m_pEntry = nullptr;
}

void AtRepBMP::TakePastedBitmap(DibBlockPtr pBitmap) {
    DropEntry();
    m_nSource = PICTURE_SOURCE_LIBRARY;
    m_path.Empty();
    m_pEntry = new BMPEntry(std::move(pBitmap), TRUE, nullptr, CString(), 0);
    m_bOwnsEntry = true;
}

// ---- stored form ----

void AtRepBMP::Serialize(MFCArchive& ar) {
    AtRepObj::Serialize(ar);
    const int nMode = GetArchiveMode();
    if (ar.IsStoring()) {
        ar.WriteUInt16(static_cast<UINT>(m_nScaleMode));
        ar.WriteUInt16(static_cast<UINT>(m_nKeepAspect));
        ar.WriteUInt16(static_cast<UINT>(m_nSource));
        switch (m_nSource) {
            case PICTURE_SOURCE_FILE:
                ar.WriteString(m_path);
                break;
            case PICTURE_SOURCE_LIBRARY:
                if (IsSharedLibraryMode(nMode))
                    ar.WriteRawPointer(m_pEntry);
                else
                    ar.WriteObject(m_pEntry);
                ar.WriteString(m_path);
                break;
            case PICTURE_SOURCE_COLUMN:
                ar.WriteString(m_folder);
                WriteColumnMediator(ar, m_pColumn);
                break;
            default:
                break;
        }
        return;
    }

    // Everything is read before the picture takes any of it.
    const int nScaleMode = static_cast<int>(ar.ReadUInt16());
    const int nKeepAspect =
        IsReportBuildOlderThan(ar, ZEL_BUILD_PICTURE_KEEP_ASPECT) ? 0 : static_cast<int>(ar.ReadUInt16());
    const int nSource = static_cast<int>(ar.ReadUInt16());
    CString path, folder;
    BMPEntry* pEntry = nullptr;
    bool bOwnsEntry = false;
    std::unique_ptr<ReportQColMediator> pColumn;
    if (nSource == PICTURE_SOURCE_FILE) {
        ar.ReadString(path);
    } else if (nSource == PICTURE_SOURCE_LIBRARY) {
        // The entry belongs to the library (the report frame repairs a
        // library that lacks it, BMPLib::AddExistingEntry).
        if (IsSharedLibraryMode(nMode)) {
            pEntry = static_cast<BMPEntry*>(ar.ReadRawPointer());
            ar.ReadString(path);
        } else {
            const size_t nMark = ar.GetLoadMark();
            pEntry = static_cast<BMPEntry*>(ar.ReadObjectOfKind(RUNTIME_CLASS(BMPEntry)));
            // An entry that this record made (a library that lacked it, or
            // a picture read on its own) is the picture's until a library
            // takes it (JoinLibrary).
            bOwnsEntry = pEntry != nullptr && ar.IsLoadedSince(nMark, pEntry) && !ar.IsClaimed(pEntry);
            if (bOwnsEntry) ar.ClaimOwnership(pEntry);
            try {
                ar.ReadString(path);
            } catch (...) {
                if (bOwnsEntry) {
                    ar.ForgetObject(pEntry);
                    delete pEntry;
                }
                throw;
            }
        }
    } else if (nSource == PICTURE_SOURCE_COLUMN) {
        ar.ReadString(folder);
        pColumn = ReadColumnMediator(ar, ZEL_BUILD_MEDIATOR_REPORT_OBJECT);
    }

    m_nScaleMode = nScaleMode;
    m_nKeepAspect = nKeepAspect;
    m_nSource = nSource;
    m_path = path;
    m_folder = folder;
    DropEntry();
    m_pEntry = pEntry;
    m_bOwnsEntry = bOwnsEntry;
    if (m_pEntry != nullptr) m_pEntry->AddUse();
    if (pColumn != nullptr) {
        ar.ForgetObject(m_pColumn);
        delete m_pColumn;
        m_pColumn = pColumn.release();
    }
}

// ---- the bitmap ----

DibBlockPtr AtRepBMP::LoadDibFromFile(const CString& path) {
    // Without a report the file is looked for as a new, unsaved report
    // looks for it: from the path alone, without asking.
    FileLocation unsaved;
    IReportRoot* pRoot = GetReportRoot();
    FileLocation* pLocation = pRoot != nullptr ? pRoot->GetFileLocation() : nullptr;
    if (pLocation == nullptr) pLocation = &unsaved;
    CString found;
    if (!pLocation->LocateFile(path, found, ZEL_LOCATE_PICTURE, FALSE)) return nullptr;
    return LoadDibFromBitmapFile(ZelNativePath(found.Str()).c_str());
}

void AtRepBMP::GetColumnValueText(DWORD dwRow, CString& rText) {
    rText.Empty();
    if (!m_pColumn->IsBound()) return;
    const DisplayValueFormat general(DataTypeToFormatType(m_pColumn->GetDataType()), GetGeneralFormatName(FALSE));
    m_pColumn->GetValueText(dwRow, rText, general);
}

const DibBlock* AtRepBMP::GetDib(DWORD dwRow, DibBlockPtr& rLoaded) {
    rLoaded.reset();
    switch (m_nSource) {
        case PICTURE_SOURCE_COLUMN: {
            CString value;
            GetColumnValueText(dwRow, value);
            std::string path;
            // A value that is no bare file name names no file at all; the
            // file is opened inside the folder, never through a link out of
            // it, and only when it is a regular file.
            if (MakeColumnPicturePath(value, m_folder, path)) {
                const std::filesystem::path file(path);
                rLoaded = LoadDibFromFolderFile(file.parent_path().string(), file.filename().string());
            }
            return rLoaded.get();
        }
        case PICTURE_SOURCE_LIBRARY:
            return m_pEntry != nullptr ? m_pEntry->GetBitmap() : nullptr;
        case PICTURE_SOURCE_FILE:
            if (m_pEntry != nullptr) return m_pEntry->GetBitmap();
            rLoaded = LoadDibFromFile(m_path);
            return rLoaded.get();
        default:
            return nullptr;
    }
}

BOOL AtRepBMP::MeasureDib(CDC* pDC, SIZE& rSize, const DibBlock* pDib) {
    rSize = SIZE{0, 0};
    DibBlockPtr pLoaded;
    if (pDib == nullptr) pDib = GetDib(0, pLoaded);
    // A block that fails its check (a side of 0 among them) is no bitmap.
    if (pDib == nullptr || CheckDib(*pDib) != DibCheck::ok) return FALSE;
    SIZE size{GetDibWidth(*pDib), GetDibHeight(*pDib)};
    if (pDC != nullptr) pDC->DPtoLP(&size);
    rSize = size;
    return TRUE;
}

void AtRepBMP::GetExtent(CDC* pDC, DWORD dwRow, BOOL, BOOL, SIZE& rSize) {
    DibBlockPtr pLoaded;
    const DibBlock* pDib = GetDib(dwRow, pLoaded);
    if (pDib == nullptr || !MeasureDib(pDC, rSize, pDib)) rSize = SIZE{0, 0};
}

// ---- formatting ----

BMPEntry* AtRepBMP::ResolveEntryForRow(CDC* pDC, DWORD dwRow, BMPLib* pLibrary, SIZE& rSize, BOOL& rbSized) {
    rbSized = FALSE;
    if (m_nSource == PICTURE_SOURCE_LIBRARY) return m_pEntry;
    if (m_nSource == PICTURE_SOURCE_FILE && m_pEntry != nullptr) return m_pEntry;
    if (m_nSource != PICTURE_SOURCE_FILE && m_nSource != PICTURE_SOURCE_COLUMN) return nullptr;
    if (pLibrary == nullptr) return nullptr;

    DibBlockPtr pLoaded;
    const DibBlock* pDib = GetDib(dwRow, pLoaded);
    if (pDib == nullptr) return nullptr;
    if (m_nSource == PICTURE_SOURCE_COLUMN) {
        if (GetHorizontalMode() == SIZE_MODE_GROW || GetVerticalMode() == SIZE_MODE_GROW) {
            SIZE measured{0, 0};
            if (MeasureDib(pDC, measured, pDib)) {
                rSize = GetSize();
                if (GetHorizontalMode() == SIZE_MODE_GROW) rSize.cx = measured.cx;
                if (GetVerticalMode() == SIZE_MODE_GROW) rSize.cy = measured.cy;
                rbSized = TRUE;
            }
        }
        CString value;
        GetColumnValueText(dwRow, value);
        // The instance's use: a new entry, or one more of the entry this
        // picture made for the same value (the bitmap just loaded is dropped).
        return pLibrary->AddEntry(std::move(pLoaded), FALSE, this, value, static_cast<LONG>(dwRow));
    }
    // A file picture keeps its loaded file as its own entry (its one use).
    m_pEntry = pLibrary->AddEntry(std::move(pLoaded), FALSE, nullptr, CString(), static_cast<LONG>(dwRow));
    return m_pEntry;
}

InRepObj* AtRepBMP::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int, int) {
    IPictureInstanceFactory& factory = PictureInstanceFactoryService::Get();
    const DWORD dwRow = pRow != nullptr ? *pRow : 0;
    BMPLib* pLibrary = GetBitmapLibrary();
    SIZE size{0, 0};
    BOOL bSized = FALSE;
    BMPEntry* pEntry = ResolveEntryForRow(pDC, dwRow, pLibrary, size, bSized);
    try {
        // room is where the parent places the instance (a form's child
        // offset).
        return factory.CreatePictureInstance(pDC, this, POINT{room.cx, room.cy}, dwRow, pParent, pLibrary, pEntry,
                                             bSized ? &size : nullptr);
    } catch (...) {
        // The use taken for an instance that was never made goes back.
        if (m_nSource == PICTURE_SOURCE_COLUMN && pLibrary != nullptr) pLibrary->ReleaseEntry(pEntry);
        throw;
    }
}

BOOL AtRepBMP::PromptForQuery(IReportViewState* pView, const RECT& rect, AtFrame* pParent) {
    if (pView == nullptr) return FALSE;
    // A new picture chooses its source in the picture sheet, under its new
    // parent meanwhile.
    TemporaryParent link(*this, pParent);
    if (rect.right - rect.left != 0 && rect.bottom - rect.top != 0)
        SetSize(SIZE{rect.right - rect.left, rect.bottom - rect.top});
    return pView->EditNewObject(this, kPictureSheetSourcePage);
}

// ---- changing the source ----

void AtRepBMP::ReleaseHeldEntry() {
    BMPLib* pLibrary = GetBitmapLibrary();
    if (m_bOwnsEntry || pLibrary == nullptr || !pLibrary->Contains(m_pEntry)) {
        // Not in a library: the picture's use goes, with the entry when it
        // is the picture's own.
        DropEntry();
        return;
    }
    BMPEntry* pEntry = m_pEntry;
    m_pEntry = nullptr;
    pLibrary->ReleaseEntry(pEntry);
}

BOOL AtRepBMP::ApplySource(BOOL bUseFile, const CString& path, BOOL bAddToLibrary, const ReportQColMediator& column,
                           const CString& folder) {
    const BOOL bSameLibrary = m_nSource == PICTURE_SOURCE_LIBRARY && bUseFile && bAddToLibrary && path == m_path;
    const BOOL bSameColumn = m_nSource == PICTURE_SOURCE_COLUMN && !bUseFile && !bAddToLibrary &&
                             column == *m_pColumn && folder == m_folder;
    const BOOL bSameFile = m_nSource == PICTURE_SOURCE_FILE && bUseFile && !bAddToLibrary && path == m_path;
    if (bSameLibrary || bSameColumn || bSameFile) return FALSE;

    BOOL bChanged = FALSE;
    if (m_pEntry != nullptr) {
        ReleaseHeldEntry();
        bChanged = TRUE;
    }
    if (bUseFile) {
        m_path = path;
        m_pColumn->SetQCol(nullptr);
        if (bAddToLibrary) {
            BMPLib* pLibrary = GetBitmapLibrary();
            if (pLibrary != nullptr) m_pEntry = pLibrary->AddEntry(LoadDibFromFile(path), TRUE, nullptr, CString(), 0);
            m_nSource = PICTURE_SOURCE_LIBRARY;
        } else {
            m_nSource = PICTURE_SOURCE_FILE;
        }
    } else {
        m_path.Empty();
        m_nSource = PICTURE_SOURCE_COLUMN;
        m_pColumn->SetQCol(column.GetQCol());
        m_folder = folder;
    }
    return bChanged;
}

// ---- column bindings ----

void AtRepBMP::CollectColumnMediators(QMedList& list, BOOL bConditions, int nKeepDuplicates) {
    if (m_pColumn->IsBound() && (nKeepDuplicates != 0 || list.Find(*m_pColumn) == nullptr)) list.AddColumn(*m_pColumn);
    AtRepObj::CollectColumnMediators(list, bConditions, nKeepDuplicates);
}

BOOL AtRepBMP::RemoveColumnReferences(const QMedList& removed, CObList&, BOOL) {
    if (!m_pColumn->IsBound() || m_pColumn->FindInMediatorList(removed) == nullptr) return FALSE;
    m_pColumn->SetQCol(nullptr);
    return TRUE;
}

void AtRepBMP::RemapReferencesDeep(ReportColumnRemap& map) {
    ReportQColMediator* pNew = nullptr;
    if (m_pColumn->IsBound() && m_pColumn->FindInMap(map, pNew) && pNew != nullptr) m_pColumn->SetQCol(pNew->GetQCol());
    AtRepObj::RemapReferencesDeep(map);
}

void AtRepBMP::MakeCopiesForQuery(ReportColumnFanOut& map, CObList& copies) {
    AtRepObj::RemapColumnsForQuery(map, 0);
    if (m_nSource != PICTURE_SOURCE_COLUMN || !m_pColumn->IsBound()) return;
    std::vector<ReportQColMediator*> news;
    if (!m_pColumn->FindInMap(map, news)) return;
    for (ReportQColMediator* pNew : news) {
        if (pNew == nullptr || !pNew->IsBound()) continue;
        // The copy names no library entry of this picture's: its rows load
        // their own bitmaps from the new column's values.
        AtRepBMP* pCopy = CloneAs(this, ZEL_ARCHIVE_COPY_SHARED_REFS);
        if (pCopy == nullptr) AfxThrowMemoryException();
        ReportColumnRemap one{{m_pColumn, pNew}};
        pCopy->RemapReferencesDeep(one);
        copies.AddTail(pCopy);
    }
}

// ---- size modes ----

BOOL AtRepBMP::IsHorizontalModeAllowed(int nMode) {
    if (nMode == SIZE_MODE_FIXED) return TRUE;
    if (nMode == SIZE_MODE_PARENT) return AtRepObj::IsHorizontalModeAllowed(nMode);
    if (nMode == SIZE_MODE_CONTENT) return m_nSource != PICTURE_SOURCE_COLUMN;
    return FALSE;
}

BOOL AtRepBMP::IsVerticalModeAllowed(int nMode) {
    if (nMode == SIZE_MODE_CONTENT) return m_nSource != PICTURE_SOURCE_COLUMN;
    return AtRepObj::IsVerticalModeAllowed(nMode);
}

// ---- the rest ----

void AtRepBMP::Accept(ReportObjectVisitor& visitor) { visitor.VisitPicture(*this); }

BiDirReportObjectIter* AtRepBMP::CreateChildIterator() { return new NullBiDirReportObjectIter; }

void AtRepBMP::ResetBorder() { SetBorder(GetReportLayoutServices()->GetDefaultPictureBorder()); }
