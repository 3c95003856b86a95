#include "view/ClipboardCommands.h"

#include "ArchiveMode.h"
#include "CFile.h"
#include "ClipboardFormats.h"
#include "MFCArchive.h"
#include "NotBuilt.h"
#include "ZelClipboard.h"
#include "ZelTextIds.h"

#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "query/mediators/ClipboardHeader.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/DropRebind.h"
#include "view/PlacingHandlers.h"
#include "view/ReportViewInput.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The size of a frame that takes pasted text, and of one that takes pasted
// text segments.
constexpr SIZE kPastedTextSize{600, 600};
constexpr SIZE kPastedSegmentsSize{100, 100};

UINT ReportObjectFormat() { return ZelRegisterClipboardFormat(kReportObjectClipboardFormat); }
UINT TextSegFormat() { return ZelRegisterClipboardFormat(kTextSegClipboardFormat); }

bool IsOwnFormat(UINT nFormat) { return nFormat == ReportObjectFormat() || nFormat == TextSegFormat(); }
bool IsPictureFormat(UINT nFormat) { return nFormat == CF_DIB || nFormat == CF_BITMAP; }

// A load archive over the bytes in the transfer mode; the caller reads.
template <class Fn>
void ReadTransfer(const ClipboardData::Bytes& bytes, Fn&& read) {
    CMemFile file;
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
    MFCArchive ar(&file, CArchive::load, 4096);
    read(ar);
}

// The objects a read made that nobody owns go with the objects read, and
// with the column copies that only they carry.
void FreeWithStrays(NewObjects& objects, MFCArchive& ar) {
    for (CObject* pStray : ar.TakeUnclaimedObjects()) objects.emplace_back(static_cast<AtRepObj*>(pStray));
    DiscardReadObjects(objects);
}

// The header and the objects or segments behind it. FALSE for damaged
// data (nothing is kept); TRUE with nothing when the header does not fit.
// Every report object of the data is a pasted one or owned by one: a copy
// lets go of the objects its alignments name outside what it copied, so a
// report object that only a reference names, with no owner, comes from
// damaged data, which is refused with all it made.
BOOL ReadOwnFormat(const ClipboardData::Bytes& bytes, bool bTextSegments, AtRepFr& report, NewObjects& rObjects) {
    NewObjects objects;
    try {
        BOOL bFits = FALSE;
        ReadTransfer(bytes, [&](MFCArchive& ar) {
            CClipboardHeader header;
            header.Serialize(ar);
            bFits = ClipboardHeaderFits(report, header);
            if (!bFits) return;
            ar.RequireOwnerOfKind(AtRepObj::GetThisClass());
            try {
                const DWORD_PTR nCount = ar.ReadCount();
                // Every record takes a byte at least: a larger count is damage.
                if (nCount > bytes.size()) AfxThrowArchiveException(CArchiveException::badIndex);
                if (bTextSegments) {
                    auto pFrame = std::make_unique<AtTextFr>(kPastedSegmentsSize);
                    for (DWORD_PTR i = 0; i < nCount; ++i)
                        if (auto* pSegment =
                                static_cast<AtTextSeg*>(ar.ReadOwnedObject(AtTextSeg::GetThisClass())))
                            pFrame->AddSegment(pSegment);
                    objects.push_back(std::move(pFrame));
                } else {
                    for (DWORD_PTR i = 0; i < nCount; ++i)
                        if (auto* pObject =
                                static_cast<AtRepObj*>(ar.ReadOwnedObject(AtRepObj::GetThisClass())))
                            objects.emplace_back(pObject);
                }
                const std::vector<CObject*> strays = ar.TakeUnclaimedObjects();
                if (!strays.empty()) {
                    for (CObject* pStray : strays) objects.emplace_back(static_cast<AtRepObj*>(pStray));
                    AfxThrowArchiveException(CArchiveException::badIndex);
                }
            } catch (...) {
                FreeWithStrays(objects, ar);
                throw;
            }
        });
    } catch (const ZelNotBuiltException&) {
        throw;
    } catch (const CException&) {
        return FALSE;
    }
    for (auto& pObject : objects) rObjects.push_back(std::move(pObject));
    return TRUE;
}

// A text frame of the text up to its first NUL; a line break in it makes
// the frame wrap over several lines.
std::unique_ptr<AtRepObj> TextFrameOf(const ClipboardData::Bytes& bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::string text(bytes.begin(), end);
    auto pFrame = std::make_unique<AtTextFr>(kPastedTextSize);
    pFrame->AddSegment(new AtTextTxt(CString(text.c_str())));
    if (text.find_first_of("\r\n") != std::string::npos) {
        pFrame->SetWordWrap(TRUE);
        pFrame->SetMultiLine(TRUE);
    }
    return pFrame;
}

// Hands the objects to a placing tool; none installs nothing.
void InstallPasteTool(ReportViewInput& input, NewObjects objects) {
    if (objects.empty()) return;
    input.SetHandler(std::make_unique<DropHdlr>(input, kInsertPaste, std::move(objects), kCursorPaste));
}

}  // namespace

// ---- Clear, Cut, Copy ----

bool CanCutCopyClear(const ViewCommandTarget& target) { return target.HasSelection(); }

void DeleteSelection(const ViewCommandTarget& target, UINT nTextId) {
    const std::vector<AtRepObj*> selected = target.SelectedObjects();
    if (selected.empty()) return;
    CObList deleted;
    for (AtRepObj* pObject : selected) deleted.AddTail(pObject);
    target.PushUndo(nTextId, TRUE);
    target.Selection().Clear();
    target.Report().RemoveDeleted(deleted);
    target.UpdateAllViews(kHintResized);
}

BOOL CopySelectionToClipboard(const ViewCommandTarget& target, IZelClipboard& clipboard, IViewClipboardHost& host) {
    const std::vector<AtRepObj*> selected = target.SelectedObjects();
    if (selected.empty()) return TRUE;
    ClipboardData data;
    try {
        if (!host.RenderSelection(selected, data) || data.IsEmpty()) return FALSE;
    } catch (const ZelNotBuiltException&) {
        throw;
    } catch (const CException&) {
        return FALSE;
    }
    return clipboard.Put(data);
}

void OnEditCopy(const ViewCommandTarget& target, IZelClipboard& clipboard, IViewClipboardHost& host) {
    if (!CopySelectionToClipboard(target, clipboard, host)) host.ShowMessage(IDS_VIEW_COPY_FAILED);
}

void OnEditCut(const ViewCommandTarget& target, IZelClipboard& clipboard, IViewClipboardHost& host) {
    // The objects go only once they are safe on the clipboard.
    if (!CopySelectionToClipboard(target, clipboard, host)) {
        host.ShowMessage(IDS_VIEW_COPY_FAILED);
        return;
    }
    DeleteSelection(target, kUndoCut);
}

void OnEditClear(const ViewCommandTarget& target) { DeleteSelection(target, kUndoClear); }

// ---- Paste ----

BOOL ClipboardHeaderFits(AtRepFr& report, const CClipboardHeader& header) {
    ReportQueryMediator* pMediator = report.GetQueryMediator();
    return header.IsAcceptedBy(pMediator != nullptr ? pMediator->GetQuery() : nullptr);
}

bool CanPaste(const ViewCommandTarget& target, IZelClipboard& clipboard) {
    if (!target.Document().IsLayoutEditAllowed() || !clipboard.CanOpen()) return false;
    if (clipboard.IsFormatAvailable(CF_DIB) || clipboard.IsFormatAvailable(CF_BITMAP) ||
        clipboard.IsFormatAvailable(CF_TEXT))
        return true;
    ClipboardData::Bytes bytes;
    if (!clipboard.Take(ReportObjectFormat(), bytes)) return false;
    BOOL bFits = FALSE;
    try {
        ReadTransfer(bytes, [&](MFCArchive& ar) {
            CClipboardHeader header;
            header.Serialize(ar);
            bFits = ClipboardHeaderFits(target.Report(), header);
        });
    } catch (const ZelNotBuiltException&) {
        throw;
    } catch (const CException&) {
        return false;
    }
    return bFits != FALSE;
}

bool CanPasteSpecial(const ViewCommandTarget& target, IZelClipboard& clipboard) {
    if (!target.Document().IsLayoutEditAllowed() || !clipboard.CanOpen()) return false;
    for (UINT nFormat : {CF_METAFILEPICT, CF_DIB, CF_BITMAP, CF_TEXT})
        if (clipboard.IsFormatAvailable(nFormat)) return true;
    return false;
}

BOOL ReadDroppedObjects(UINT nFormat, const ClipboardData& data, AtRepFr& report, NewObjects& rObjects) {
    if (nFormat != 0 && !data.Has(nFormat)) return FALSE;
    if (!rObjects.empty()) return TRUE;
    const UINT nTextSeg = TextSegFormat();
    const UINT nReportObject = ReportObjectFormat();
    if (nFormat == 0 || IsOwnFormat(nFormat)) {
        // A format the user chose is the one read; any format prefers the
        // text segments.
        UINT nOwn = 0;
        if (nFormat != 0) nOwn = nFormat;
        else if (data.Has(nTextSeg)) nOwn = nTextSeg;
        else if (data.Has(nReportObject)) nOwn = nReportObject;
        if (nOwn != 0) return ReadOwnFormat(*data.Get(nOwn), nOwn == nTextSeg, report, rObjects);
    }
    if ((nFormat == 0 || nFormat == CF_TEXT) && data.Has(CF_TEXT)) {
        rObjects.push_back(TextFrameOf(*data.Get(CF_TEXT)));
        return TRUE;
    }
    if ((nFormat == 0 || IsPictureFormat(nFormat)) && (data.Has(CF_DIB) || data.Has(CF_BITMAP))) {
        // A picture becomes an entry of the report's bitmap library once it
        // is placed; a damaged bitmap pastes nothing.
        const ClipboardData::Bytes& bytes = *data.Get(data.Has(CF_DIB) ? CF_DIB : CF_BITMAP);
        auto pDib = std::make_unique<DibBlock>(std::vector<BYTE>(bytes.begin(), bytes.end()));
        DibLayout layout;
        if (CheckDib(*pDib, &layout) != DibCheck::ok) return FALSE;
        // Its size on the page: a bitmap pixel a screen pixel (96 to the inch).
        const SIZE size{static_cast<LONG>(layout.width * 254 / 96), static_cast<LONG>(layout.height * 254 / 96)};
        auto pPicture = std::make_unique<AtRepBMP>(size);
        pPicture->TakePastedBitmap(std::move(pDib));
        rObjects.push_back(std::move(pPicture));
        return TRUE;
    }
    return FALSE;
}

namespace {

// The clipboard's formats that a paste reads, with their bytes.
ClipboardData TakeReadable(IZelClipboard& clipboard) {
    ClipboardData data;
    for (UINT nFormat : {TextSegFormat(), ReportObjectFormat(), CF_TEXT, CF_DIB, CF_BITMAP}) {
        ClipboardData::Bytes bytes;
        if (clipboard.Take(nFormat, bytes)) data.Set(nFormat, std::move(bytes));
    }
    return data;
}

}  // namespace

void OnEditPaste(const ViewCommandTarget& target, ReportViewInput& input, IZelClipboard& clipboard,
                 IViewClipboardHost& host) {
    if (!clipboard.CanOpen()) return;
    NewObjects objects;
    if (!ReadDroppedObjects(0, TakeReadable(clipboard), target.Report(), objects)) {
        host.ShowMessage(IDS_VIEW_PASTE_FAILED);
        return;
    }
    InstallPasteTool(input, std::move(objects));
}

std::vector<PasteSpecialChoice> PasteSpecialChoices(const ViewCommandTarget& target, IZelClipboard& clipboard) {
    std::vector<PasteSpecialChoice> choices;
    if (CanPaste(target, clipboard)) {
        if (clipboard.IsFormatAvailable(ReportObjectFormat()))
            choices.push_back({ReportObjectFormat(), IDS_PASTE_OWN_FORMAT});
        if (clipboard.IsFormatAvailable(TextSegFormat())) choices.push_back({TextSegFormat(), IDS_PASTE_OWN_FORMAT});
    }
    for (UINT nPicture : {CF_DIB, CF_BITMAP})
        if (clipboard.IsFormatAvailable(nPicture)) choices.push_back({nPicture, 0});
    if (clipboard.IsFormatAvailable(CF_TEXT)) choices.push_back({CF_TEXT, IDS_PASTE_TEXT_FORMAT});
    return choices;
}

void OnEditPasteSpecial(const ViewCommandTarget& target, ReportViewInput& input, IZelClipboard& clipboard,
                        IViewClipboardHost& host, IPasteSpecialDialog& dialog) {
    const std::vector<PasteSpecialChoice> choices = PasteSpecialChoices(target, clipboard);
    if (choices.empty()) return;
    UINT nFormat = 0;
    if (!dialog.Choose(choices, nFormat)) return;
    const bool bOffered =
        std::any_of(choices.begin(), choices.end(), [&](const PasteSpecialChoice& c) { return c.nFormat == nFormat; });
    NewObjects objects;
    if (!bOffered || !ReadDroppedObjects(nFormat, TakeReadable(clipboard), target.Report(), objects)) {
        host.ShowMessage(IDS_VIEW_PASTE_FAILED);
        return;
    }
    InstallPasteTool(input, std::move(objects));
}
