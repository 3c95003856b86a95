// Reading and writing report files on the compound-file layer.
#include "ReportFile.h"

#include "PreviewPicture.h"

#include "CArchive.h"
#include "ContainerItem.h"
#include "InternalLink.h"
#include "MFCArchive.h"
#include "NotBuilt.h"
#include "NativePath.h"
#include "Storage.h"
#include "ZelAppContext.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatStreamFile.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtOleObject.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtRepObj.h"
#include "output/html/HtmlOptions.h"
#include "layout/props/ZVStyle.h"
#include "ZelStrings.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "query/mediators/ReportQueryMediator.h"
#include "AtQCol.h"

#include <cstdio>
#include <memory>
#include <set>
#include <utility>

namespace {

// The build the objects of a report being read were written by, for the
// build gates of their serializers.
class LoadingReport : public IZelLoadingReport {
public:
    LoadingReport(WORD wBuild, CString signature) : m_wBuild(wBuild), m_signature(std::move(signature)) {}
    WORD GetFileBuild() const override { return m_wBuild; }
    CString GetSignatureText() const override { return m_signature; }

private:
    WORD m_wBuild;
    CString m_signature;
};

void DeleteObjects(CObList& list) {
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) delete list.GetNext(pos);
    list.RemoveAll();
}

// Opens a root element stream for reading; null when it is not there.
IStream* OpenStreamForReading(IStorage* pStorage, const char* lpszName, HRESULT& hr) {
    IStream* pStream = nullptr;
    hr = pStorage->OpenStream(lpszName, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &pStream);
    return SUCCEEDED(hr) ? pStream : nullptr;
}

// Opens a root element stream for writing, created when missing, emptied.
IStream* OpenStreamForWriting(IStorage* pStorage, const char* lpszName) {
    IStream* pStream = nullptr;
    HRESULT hr = pStorage->OpenStream(lpszName, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &pStream);
    if (hr == STG_E_FILENOTFOUND)
        hr = pStorage->CreateStream(lpszName, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &pStream);
    if (FAILED(hr) || pStream == nullptr) CatThrowStorageError(FAILED(hr) ? hr : E_FAIL, lpszName);
    return pStream;
}

}  // namespace

const char* ReportHeaderStreamName() { return ZelGetString(IDS_REPORT_HEADER_STREAM); }
// The framework's standard name of a document's contents stream.
const char* ReportContentsStreamName() { return "Contents"; }
// Element names are part of the file format: fixed, never a translated text.
const char* ReportPreviewStreamName() { return "ReportPreview"; }
const char* ReportCrosstabDetailStorageName() { return "CrosstabDetail"; }

void ReportFileContents::Clear() {
    delete pReport;
    pReport = nullptr;
    delete pHtmlOptions;
    pHtmlOptions = nullptr;
    DeleteObjects(links);
    DeleteObjects(styles);
    items.clear();
}

void ReportFileContents::Swap(ReportFileContents& other) {
    std::swap(pReport, other.pReport);
    std::swap(pHtmlOptions, other.pHtmlOptions);
    items.swap(other.items);
    CObList links2, styles2;
    links2.AddTail(&links);
    styles2.AddTail(&styles);
    links.RemoveAll();
    styles.RemoveAll();
    links.AddTail(&other.links);
    styles.AddTail(&other.styles);
    other.links.RemoveAll();
    other.styles.RemoveAll();
    other.links.AddTail(&links2);
    other.styles.AddTail(&styles2);
}

namespace {

// A crosstab run by its query (a program's run, not the report's) made its
// columns anew while the layout may still show the columns it replaced,
// which no query owns any more: written so, the file could not be read
// back. The layout follows the run's columns first; a layout that cannot is
// not written.
void FollowLastCrosstabRun(AtRepObj* pReport) {
    ReportQueryMediator* pMediator = pReport != nullptr ? pReport->FindQueryMediator() : nullptr;
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    if (pQuery == nullptr || !pQuery->IsXtabQuery()) return;
    if (!pMediator->FollowColumnsOfLastRun(*pQuery)) AfxThrowArchiveException(CArchiveException::generic);
}

}  // namespace

void WriteReportContents(CFile& file, const ReportFileContents& contents) {
    FollowLastCrosstabRun(contents.pReport);
    {
        const std::vector<std::shared_ptr<CZelCntrItem>> kept = GetKeptOleItems(contents);
        CArchive items(&file, CArchive::store);
        items << static_cast<DWORD>(kept.size());
        for (const auto& pItem : kept) pItem->Serialize(items, ReportFileHeader::wNewestAccepted);
        items.Flush();
        items.Close();
    }
    MFCArchive ar(&file, CArchive::store, 4096);
    ar.WriteObject(contents.pReport);
    SerializeObList(ar, const_cast<CObList&>(contents.links));
    ar.WriteObject(contents.pHtmlOptions);
    SerializeObList(ar, const_cast<CObList&>(contents.styles));
    ar.Close();
}

namespace {

constexpr DWORD kMostOleItems = 65535;

// The old builds bound the header, body and footer frames to columns of a
// query layout that no longer exists; the bindings go.
void ClearPartBindings(AtRepObj* pReport) {
    auto* pFrame = dynamic_cast<AtRepFr*>(pReport);
    if (pFrame == nullptr) return;
    for (AtFormFr* pPart : {pFrame->GetHeaderFrame(), pFrame->GetBodyFrame(), pFrame->GetFooterFrame()}) {
        if (pPart == nullptr) continue;
        AtQCol* pColumn = nullptr;
        const int nMode = pPart->GetGroupBinding(pColumn);
        pPart->SetGroupBinding(nMode, nullptr);
    }
}

}  // namespace

void AddOldReportPrompts(AtRepObj* pReport, AtPromptHolder::List& prompts) {
    ReportQueryMediator* pMediator = pReport != nullptr ? pReport->FindQueryMediator() : nullptr;
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    if (pQuery == nullptr) return;
    AtQueryPromptOwner owner(*pQuery);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) manager.AddPrompt(*prompts.GetNext(pos));
}

namespace {

// A query column is owned by its query's column list; the links and
// references that name it only point at it. One that nothing owns comes from
// a damaged file: the read is refused, and such columns go after what was
// read, since what was read may still point at them while it is freed.
// (Reports of the old layouts bound frames to columns of a query layout that
// no longer exists, so their reads keep the old rule.)
template <typename ReadFn>
void ReadOwningColumns(MFCArchive& ar, ReportFileContents& read, ReadFn readAll) {
    ar.RequireOwnerOfKind(RUNTIME_CLASS(AtQCol));
    try {
        readAll();
        ar.RefuseUnclaimedObjects();
    } catch (...) {
        read.Clear();
        ar.DropUnclaimedObjects();
        throw;
    }
}

// The old layout's items: a 32-bit count, then each item as an object
// record of its class followed by its stored form of the layout's build (the
// 16-bit geometry). Each is read into an item of its own; a null record, or
// one that names an item read before, is a damaged stream.
void ReadOldOleItems(MFCArchive& ar, WORD wBuild, ReportFileContents& read) {
    DWORD dwItems = 0;
    ar >> dwItems;
    if (dwItems > kMostOleItems) AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    for (DWORD i = 0; i < dwItems; ++i) {
        auto pItem = std::make_shared<CZelCntrItem>();
        pItem->SetRecordBuild(wBuild);
        if (ar.ReadObjectInto(RUNTIME_CLASS(CZelCntrItem), pItem.get()) != pItem.get())
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        read.items.push_back(std::move(pItem));
    }
}

void ReadOldContents(CFile& file, WORD wBuild, const IZelLoadingReport& report, ReportFileContents& read) {
    std::unique_ptr<MFCArchive> pArchive = wBuild < REPORT_BUILD_OLD_TAGS
                                               ? std::make_unique<MFCArchive>(&file, CArchive::load, 4096)
                                               : std::make_unique<OldMFCArchive>(&file, CArchive::load, 4096);
    MFCArchive& ar = *pArchive;
    ar.SetLoadingReport(&report);
    read.pReport = static_cast<AtRepObj*>(ar.ReadOwnedObject(AtRepObj::GetThisClass()));
    ClearPartBindings(read.pReport);
    ReadOldOleItems(ar, wBuild, read);
    SerializeObList(ar, read.links, TRUE, ZelDocInternalLink::GetThisClass());
    // These builds kept the report's prompts in a list of their own.
    if (wBuild >= REPORT_BUILD_PROMPT_LIST_FIRST && wBuild <= REPORT_BUILD_PROMPT_LIST_LAST) {
        AtPromptHolder::List prompts;
        prompts.Serialize(ar);
        AddOldReportPrompts(read.pReport, prompts);
    }
    ar.Close();
}

}  // namespace

void AddOldReportFramePrompts(AtRepObj* pReport) {
    auto* pFrame = dynamic_cast<AtRepFr*>(pReport);
    if (pFrame == nullptr) return;
    CObList objects;
    pFrame->TakeOldPromptObjects(objects);
    AtPromptHolder::List holders;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = objects.GetNext(pos);
        // The list holds copies of what it is given.
        if (auto* pHolder = dynamic_cast<AtPromptHolder*>(pObject)) {
            holders.AddTail(pHolder);
            delete pHolder;
        } else if (auto* pPrompt = dynamic_cast<AtPrompt*>(pObject)) {
            AtPromptHolder held(pPrompt);
            holders.AddTail(&held);
        } else {
            delete pObject;
        }
    }
    AddOldReportPrompts(pReport, holders);
}

void ReadReportContents(CFile& file, WORD wBuild, const IZelLoadingReport& report, ReportFileContents& contents) {
    ReportFileContents read;
    if (wBuild < REPORT_BUILD_NEW_CONTENTS) {
        ReadOldContents(file, wBuild, report, read);
        AddOldReportFramePrompts(read.pReport);
        JoinOleItems(read.pReport, read.items);
        contents.Swap(read);
        return;
    }
    {
        CArchive items(&file, CArchive::load);
        DWORD dwItems = 0;
        items >> dwItems;
        // A count beyond what any report places is a damaged stream (each
        // item's form would run past its end anyway).
        if (dwItems > kMostOleItems) AfxThrowArchiveException(CArchiveException::badIndex, CString());
        for (DWORD i = 0; i < dwItems; ++i) {
            auto pItem = std::make_shared<CZelCntrItem>();
            pItem->Serialize(items, wBuild);
            read.items.push_back(std::move(pItem));
        }
        items.Flush();
        items.Close();
    }
    MFCArchive ar(&file, CArchive::load, 4096);
    ar.SetLoadingReport(&report);
    ReadOwningColumns(ar, read, [&] {
        read.pReport = static_cast<AtRepObj*>(ar.ReadOwnedObject(AtRepObj::GetThisClass()));
        // Every report this layout holds was written with its report object;
        // contents without one are damaged (a zeroed stream reads so), never
        // an empty report.
        if (read.pReport == nullptr) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        SerializeObList(ar, read.links, TRUE, ZelDocInternalLink::GetThisClass());
        if (wBuild >= REPORT_BUILD_HTML_OPTIONS)
            read.pHtmlOptions = static_cast<HTMLOptions*>(ar.ReadOwnedObject(HTMLOptions::GetThisClass()));
        if (wBuild >= REPORT_BUILD_STYLE_LIST) SerializeObList(ar, read.styles, TRUE, ZVStyle::GetThisClass());
    });
    ar.Close();
    AddOldReportFramePrompts(read.pReport);
    JoinOleItems(read.pReport, read.items);
    contents.Swap(read);
}

void ReadReportContents(CFile& file, WORD wBuild, ReportFileContents& contents) {
    ReadReportContents(file, wBuild, LoadingReport(wBuild, CString()), contents);
}

void LoadReportContents(CFile& file, const ReportFileHeader& header, ReportFileContents& contents) {
    ReadReportContents(file, header.wVersion, LoadingReport(header.wVersion, header.GetVersionText()), contents);
}

UINT ReportFileStatusMessage(ReportFileStatus status) {
    switch (status) {
    case REPORT_FILE_OK: return 0;
    case REPORT_FILE_NOT_FOUND: return IDS_REPORT_FILE_NOT_FOUND;
    case REPORT_FILE_REFUSED_VERSION: return IDS_REPORT_BAD_VERSION;
    case REPORT_FILE_CANNOT_SAVE: return IDS_REPORT_CANNOT_SAVE;
    case REPORT_FILE_BAD_HEADER:
    case REPORT_FILE_BAD_CONTENTS: break;
    }
    return IDS_REPORT_CANNOT_OPEN;
}

ReportFileStatus ReadReportFile(LPCTSTR lpszPath, ReportFileHeader& header, ReportFileContents& contents) {
    IStorage* pStorage = nullptr;
    HRESULT hr = StgOpenStorage(lpszPath, nullptr, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                &pStorage);
    if (hr == STG_E_FILENOTFOUND || hr == STG_E_PATHNOTFOUND) return REPORT_FILE_NOT_FOUND;
    if (FAILED(hr) || pStorage == nullptr) return REPORT_FILE_BAD_HEADER;

    ReportFileHeader read = header;
    ReportFileStatus status = REPORT_FILE_OK;
    try {
        IStream* pHeader = OpenStreamForReading(pStorage, ReportHeaderStreamName(), hr);
        if (pHeader == nullptr) {
            status = REPORT_FILE_BAD_HEADER;
        } else {
            CatStreamFile file(pHeader, ReportHeaderStreamName());
            const int nKind = ReadReportHeader(file, read);
            if (nKind == REPORT_KIND_REFUSED)
                status = ReportFileHeader::IsAcceptedVersion(read.wVersion) ? REPORT_FILE_BAD_HEADER
                                                                          : REPORT_FILE_REFUSED_VERSION;
            file.Close();
        }
    } catch (const CException&) {
        status = REPORT_FILE_BAD_HEADER;
    }
    if (status == REPORT_FILE_REFUSED_VERSION) header = read;
    if (status != REPORT_FILE_OK) {
        pStorage->Release();
        return status;
    }

    ReportFileContents loaded;
    try {
        IStream* pContents = OpenStreamForReading(pStorage, ReportContentsStreamName(), hr);
        if (pContents == nullptr) {
            status = REPORT_FILE_BAD_CONTENTS;
        } else {
            CatStreamFile file(pContents, ReportContentsStreamName());
            LoadReportContents(file, read, loaded);
            file.Close();
            ReadOleItemStorages(pStorage, loaded);
        }
    } catch (const ZelNotBuiltException&) {
        pStorage->Release();
        throw;
    } catch (const CException&) {
        status = REPORT_FILE_BAD_CONTENTS;
    }
    pStorage->Release();
    if (status != REPORT_FILE_OK) return status;
    header = read;
    contents.Clear();
    contents.Swap(loaded);
    return REPORT_FILE_OK;
}

ReportFileStatus WriteReportFile(LPCTSTR lpszPath, const ReportFileHeader& header, const ReportFileContents& contents,
                                 const PreviewPicture* pPreview) {
    constexpr DWORD dwMode = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    IStorage* pStorage = nullptr;
    HRESULT hr = StgOpenStorage(lpszPath, nullptr, dwMode, nullptr, 0, &pStorage);
    const BOOL bNewFile = hr == STG_E_FILENOTFOUND;
    if (bNewFile) hr = StgCreateDocfile(lpszPath, dwMode | STGM_CREATE, 0, &pStorage);
    if (FAILED(hr) || pStorage == nullptr) return REPORT_FILE_CANNOT_SAVE;
    // A file this save created goes again when the save fails.
    auto dropNewFile = [&]() {
        if (bNewFile) std::remove(ZelNativePath(lpszPath).c_str());
    };

    BOOL bWritten = FALSE;
    try {
        {
            CatStreamFile file(OpenStreamForWriting(pStorage, ReportHeaderStreamName()), ReportHeaderStreamName());
            file.SetLength(0);
            WriteReportHeader(file, header);
            file.Close();
        }
        {
            CatStreamFile file(OpenStreamForWriting(pStorage, ReportContentsStreamName()),
                               ReportContentsStreamName());
            file.SetLength(0);
            WriteReportContents(file, contents);
            file.Close();
        }
        if (pPreview != nullptr && pPreview->HasBitmap()) {
            CatStreamFile file(OpenStreamForWriting(pStorage, ReportPreviewStreamName()), ReportPreviewStreamName());
            file.SetLength(0);
            WritePreviewPicture(file, *pPreview);
            file.Close();
        }
        bWritten = SUCCEEDED(WriteOleItemStorages(pStorage, contents));
    } catch (const ZelNotBuiltException&) {
        pStorage->Revert();
        pStorage->Release();
        dropNewFile();
        throw;
    } catch (const CException&) {
    }
    // The commit writes a temporary file beside the old one and renames it
    // over it; anything short of that leaves the old file untouched.
    if (!bWritten || FAILED(pStorage->Commit(STGC_DEFAULT))) {
        pStorage->Revert();
        pStorage->Release();
        dropNewFile();
        return REPORT_FILE_CANNOT_SAVE;
    }
    pStorage->Release();
    return REPORT_FILE_OK;
}

IStream* OpenReportStreamForReading(IStorage* pStorage, const char* lpszName) {
    HRESULT hr = S_OK;
    return OpenStreamForReading(pStorage, lpszName, hr);
}

IStream* OpenReportStreamForWriting(IStorage* pStorage, const char* lpszName) {
    return OpenStreamForWriting(pStorage, lpszName);
}

int ReadReportHeaderStream(IStorage* pStorage, ReportFileHeader& header) {
    IStream* pStream = OpenReportStreamForReading(pStorage, ReportHeaderStreamName());
    if (pStream == nullptr) AfxThrowFileException(CFileException::fileNotFound);
    CatStreamFile file(pStream, ReportHeaderStreamName());
    const int nKind = ReadReportHeader(file, header);
    file.Close();
    return nKind;
}

void WriteReportHeaderStream(IStorage* pStorage, const ReportFileHeader& header) {
    CatStreamFile file(OpenReportStreamForWriting(pStorage, ReportHeaderStreamName()), ReportHeaderStreamName());
    file.SetLength(0);
    WriteReportHeader(file, header);
    file.Close();
}

void ReadReportContentsStream(IStorage* pStorage, const ReportFileHeader& header, ReportFileContents& contents) {
    IStream* pStream = OpenReportStreamForReading(pStorage, ReportContentsStreamName());
    if (pStream == nullptr) AfxThrowFileException(CFileException::fileNotFound);
    CatStreamFile file(pStream, ReportContentsStreamName());
    LoadReportContents(file, header, contents);
    file.Close();
    ReadOleItemStorages(pStorage, contents);
}

void WriteReportContentsStream(IStorage* pStorage, const ReportFileContents& contents) {
    CatStreamFile file(OpenReportStreamForWriting(pStorage, ReportContentsStreamName()), ReportContentsStreamName());
    file.SetLength(0);
    WriteReportContents(file, contents);
    file.Close();
    const HRESULT hr = WriteOleItemStorages(pStorage, contents);
    if (FAILED(hr)) CatThrowStorageError(hr, CZelCntrItem::GetStorageName(0).GetString());
}

std::vector<std::shared_ptr<CZelCntrItem>> GetKeptOleItems(const ReportFileContents& contents) {
    std::set<DWORD> named;
    PreOrderReportObjectIter it(contents.pReport);
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* pObject = dynamic_cast<AtOleObject*>(it.CurrentItem())) named.insert(pObject->GetItemNumber());
    std::vector<std::shared_ptr<CZelCntrItem>> kept;
    for (const auto& pItem : contents.items)
        if (named.erase(pItem->GetItemNumber()) != 0) kept.push_back(pItem);
    return kept;
}

void ReadOleItemStorages(IStorage* pStorage, ReportFileContents& contents) {
    for (const auto& pItem : contents.items) pItem->LoadStorage(pStorage);
}

HRESULT WriteOleItemStorages(IStorage* pStorage, const ReportFileContents& contents) {
    const std::vector<std::shared_ptr<CZelCntrItem>> kept = GetKeptOleItems(contents);
    // The storages of items that went (their objects were deleted).
    std::set<std::string> keptNames;
    for (const auto& pItem : kept) keptNames.insert(CZelCntrItem::GetStorageName(pItem->GetItemNumber()).GetString());
    std::vector<std::string> gone;
    IEnumSTATSTG* pEnum = nullptr;
    if (SUCCEEDED(pStorage->EnumElements(0, nullptr, 0, &pEnum)) && pEnum != nullptr) {
        STATSTG stat{};
        ULONG nFetched = 0;
        while (pEnum->Next(1, &stat, &nFetched) == S_OK && nFetched == 1) {
            const std::string name = stat.pwcsName != nullptr ? stat.pwcsName : "";
            CoTaskMemFree(stat.pwcsName);
            stat.pwcsName = nullptr;
            if (stat.type == STGTY_STORAGE && name.rfind("Embedding ", 0) == 0 && keptNames.count(name) == 0)
                gone.push_back(name);
        }
        pEnum->Release();
    }
    for (const std::string& name : gone) pStorage->DestroyElement(name.c_str());
    for (const auto& pItem : kept) {
        const HRESULT hr = pItem->SaveStorage(pStorage);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}
