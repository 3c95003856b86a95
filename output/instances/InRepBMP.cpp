/*
 * Draws, stores and exports the two kinds of instance that show a picture: a bitmap held by a
 * library entry, and the cached picture of an OLE item. For bitmaps, GetDib decides whether there
 * is a usable one, and ComputePlacement turns its pixel size into the rectangle DrawInterior
 * stretches it to. Both kinds fall back to one shared placeholder drawing. Entries are only
 * pointed to; a query-column picture gives back one use when destroyed, so reading one from an
 * archive must add one.
 */
#include "output/instances/InRepBMP.h"

#include "layout/bitmaps/BMPEntry.h"
#include "layout/bitmaps/BMPLib.h"
#include "layout/model/AtOleObject.h"
#include "layout/model/AtPictureInstances.h"
#include "layout/model/AtRepBMP.h"
#include "output/bitmaps/ImagingBinding.h"

#include "ArchiveMode.h"
#include "CArchive.h"
#include "GdiDC.h"
#include "GdiObjects.h"
#include "MFCArchive.h"
#include "WindowsMetafile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

IMPLEMENT_SERIAL(InRepBMP, InRepObj, 0)
IMPLEMENT_SERIAL(InOleObject, InRepObj, 0)

namespace {

// a * b / c rounded to the nearest, in 64 bits; c is never 0 here.
LONG MulDivRounded(LONG a, LONG b, LONG c) {
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = std::llabs(c) / 2;
    // Division truncates toward zero, so half the divisor is first added away from zero, whatever
    // the signs. 7 * 1 / 2 becomes (7 + 1) / 2 = 4, and -7 * 1 / 2 becomes (-7 - 1) / 2 = -4.
    const int64_t q = (product >= 0) == (c > 0) ? (product + (c > 0 ? half : -half)) / c
                                                : (product - (c > 0 ? half : -half)) / c;
    return static_cast<LONG>(q);
}

}  // namespace

// Works the fit out from plain numbers, without a DC. A 200 x 100 pixel bitmap keeping its aspect
// in a 300 x 300 picture has aspects of 200 against 100, so the width fills and the height is 300
// * 100 / 200 = 150. A 100 x 200 one has 50 against 100, so the height fills and the width becomes
// 150.
BOOL ComputePicturePlacement(int nScaleMode, int nKeepAspect, const SIZE& pixels, const SIZE& logical,
                             const POINT& position, const SIZE& size, RECT& rTarget, BOOL& rbClip) {
    const LONG x = position.x, y = position.y, W = size.cx, H = size.cy;
    // Set before any test, so that a FALSE leaves an empty rectangle at the position and no
    // clipping request.
    rTarget = RECT{x, y, x, y};
    rbClip = FALSE;
    // A bitmap without pixels has no aspect to keep (and nothing to draw).
    if (pixels.cx <= 0 || pixels.cy <= 0) return FALSE;
    // The logical size takes no account of W and H, so the target may reach past the picture and
    // the caller has to clip.
    if (nScaleMode == 0) {
        rTarget = RECT{x, y, x + logical.cx, y + logical.cy};
        rbClip = TRUE;
        return TRUE;
    }
    if (nKeepAspect == 0) {
        rTarget = RECT{x, y, x + W, y + H};
        return TRUE;
    }
    // A picture without room shows nothing of the bitmap.
    if (W <= 0 || H <= 0) return TRUE;
    // The integer percentages of the two aspects decide which side fills
    // the picture; the pixels give the bitmap's aspect exactly.
    if (MulDivRounded(pixels.cx, 100, pixels.cy) < MulDivRounded(W, 100, H))
        rTarget = RECT{x, y, x + MulDivRounded(H, pixels.cx, pixels.cy), y + H};
    else
        rTarget = RECT{x, y, x + W, y + MulDivRounded(W, pixels.cy, pixels.cx)};
    return TRUE;
}

// ---------------------------------------------------------------- InRepBMP

InRepBMP::InRepBMP(CDC* pDC, AtRepBMP* pPicture, const POINT& position, DWORD dwKey, InRepObj* pParent,
                   BMPLib* pLibrary)
    : InRepObj(pDC, pPicture, position, dwKey, pParent), m_pLibrary(pLibrary), m_nSource(pPicture->GetSourceKind()) {}

// Nothing is released when the library is null. SetEntry takes no use itself, so the one given
// back here was counted by whoever supplied the entry, or by Serialize on reading.
InRepBMP::~InRepBMP() {
    // A query-column picture's instance holds one use of its entry; the
    // other kinds' entries belong to the layout object.
    if (m_nSource == PICTURE_SOURCE_COLUMN && m_pEntry != nullptr && m_pLibrary != nullptr)
        m_pLibrary->ReleaseEntry(m_pEntry);
}

// Only the pointer is replaced: no use is added for the new entry and none is given back for the
// old one.
void InRepBMP::SetEntry(BMPEntry* pEntry) {
    m_pEntry = pEntry;
    auto* pPicture = dynamic_cast<AtRepBMP*>(GetLayoutObject());
    if (pPicture != nullptr && pPicture->GetSourceKind() == PICTURE_SOURCE_FILE && pPicture->GetEntry() != pEntry)
        pPicture->SetEntry(pEntry);
}

// A block that fails CheckDib counts as no bitmap, so drawing, copying and exporting need only
// allow for null.
const DibBlock* InRepBMP::GetDib() const {
    const DibBlock* pDib = m_pEntry != nullptr ? m_pEntry->GetBitmap() : nullptr;
    return pDib != nullptr && CheckDib(*pDib) == DibCheck::ok ? pDib : nullptr;
}

BOOL InRepBMP::SupportsContentKind(WORD wKind) { return (wKind == 2 || wKind == 8) && GetDib() != nullptr; }

BOOL InRepBMP::ComputePlacement(CDC* pDC, const DibBlock* pDib, RECT& rSource, RECT& rTarget, const POINT& position,
                                const SIZE& size) {
    rSource = RECT{0, 0, 0, 0};
    rTarget = RECT{position.x, position.y, position.x, position.y};
    if (pDib == nullptr || CheckDib(*pDib) != DibCheck::ok) return FALSE;
    const SIZE pixels{GetDibWidth(*pDib), GetDibHeight(*pDib)};
    rSource = RECT{0, 0, pixels.cx, pixels.cy};
    SIZE logical = pixels;
    if (pDC != nullptr) pDC->DPtoLP(&logical);
    AtRepObj* pObject = GetLayoutObject();
    // Without a layout object both modes are 1, which scales the bitmap and keeps its aspect.
    const int nScaleMode = pObject != nullptr ? pObject->GetPictureMode() : 1;
    const int nKeepAspect = pObject != nullptr ? pObject->GetPictureOption() : 1;
    BOOL bClip = FALSE;
    if (!ComputePicturePlacement(nScaleMode, nKeepAspect, pixels, logical, position, size, rTarget, bClip))
        return FALSE;
    // The narrowed clipping stays on the DC after the return; a caller that draws more must save
    // the DC before and restore it after, as DrawInterior does.
    if (bClip && pDC != nullptr)
        pDC->IntersectClipRect(position.x, position.y, position.x + size.cx, position.y + size.cy);
    return TRUE;
}

void InRepBMP::DrawInterior(CDC* pDC) {
    const DibBlock* pDib = GetDib();
    const int nSaved = pDC->SaveDC();
    RECT source{}, target{};
    if (pDib != nullptr && ComputePlacement(pDC, pDib, source, target, GetPosition(), GetSize())) {
        // Drawing is in true colour: the library's palette changes nothing.
        pDC->StretchDIBits(target.left, target.top, target.right - target.left, target.bottom - target.top,
                           source.left, source.top, source.right - source.left, source.bottom - source.top, *pDib);
    } else {
        DrawInstancePlaceholder(*pDC, GetBounds(), ZelGetString(IDS_PICTURE_PLACEHOLDER));
    }
    pDC->RestoreDC(nSaved);
}

int InRepBMP::GetPictureData(DibBlockPtr& rCopy, DeviceBitmap& rBitmap, std::unique_ptr<DibPalette>& rPalette) const {
    rCopy.reset();
    rBitmap.reset();
    rPalette.reset();
    const DibBlock* pDib = GetDib();
    if (pDib == nullptr) return 0;
    rCopy = DuplicateGlobalBlock(pDib);
    rBitmap = ConvertDibToBitmap(*pDib);
    auto pPalette = std::make_unique<DibPalette>();
    if (BuildDibPalette(*pDib, *pPalette)) rPalette = std::move(pPalette);
    return 1;
}

int InRepBMP::WriteJpeg(LPCTSTR lpszPath, CString* pError) const { return ExportDibAsJpeg(GetDib(), lpszPath, pError); }

void InRepBMP::Serialize(MFCArchive& ar) {
    InRepObj::Serialize(ar);
    if (ar.IsStoring()) {
        // The snapshot keeps the entry alive in the library until it goes
        // (BMPLib::RemoveHolder with the same file).
        if (m_pEntry != nullptr) m_pEntry->AddHolder(ar.GetArchive().GetFile());
        // Raw addresses mean something only within this process and while the entry and the
        // library exist. The order entry, library, source kind is the one the reading half
        // expects.
        ar.WriteRawPointer(m_pEntry);
        ar.WriteRawPointer(m_pLibrary);
        ar.WriteDWord(static_cast<LONG>(m_nSource));
        return;
    }
    // Everything is read into locals first: if a read throws, the instance has not taken an entry
    // whose use was never counted.
    auto* pEntry = static_cast<BMPEntry*>(ar.ReadRawPointer());
    auto* pLibrary = static_cast<BMPLib*>(ar.ReadRawPointer());
    LONG nSource = 0;
    ar.ReadDWord(nSource);
    m_pEntry = pEntry;
    m_pLibrary = pLibrary;
    m_nSource = static_cast<int>(nSource);
    // The snapshot kept the entry alive; the copy read from it holds a use
    // of its own, which its destructor gives back.
    if (m_nSource == PICTURE_SOURCE_COLUMN && m_pEntry != nullptr) m_pEntry->AddUse();
}

// ---------------------------------------------------------------- InOleObject

InOleObject::InOleObject(CDC* pDC, AtOleObject* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent)
    : InRepObj(pDC, pObject, position, dwKey, pParent) {}

namespace {

CString FormatOleLabel(UINT nFormat, const CString& insert) {
    const CString format = ZelGetString(nFormat);
    const char* inserts[1] = {insert.GetString()};
    CString label;
    AfxFormatStrings(label, format.GetString(), inserts, 1);
    return label;
}

}  // namespace

// The tests run from the best content to the least: a sound bitmap, a metafile that plays, the
// item's number, then the object's name. Playing the metafile is itself the test, so one that
// fails goes on to the numbered placeholder.
void InOleObject::DrawInterior(CDC* pDC) {
    auto* pObject = dynamic_cast<AtOleObject*>(GetLayoutObject());
    const OleItemPicture* pPicture = pObject != nullptr ? pObject->GetItemPicture().get() : nullptr;
    const int nSaved = pDC->SaveDC();
    const RECT bounds = GetBounds();
    if (pPicture != nullptr && pPicture->kind == OleItemPicture::Kind::dib && CheckDib(pPicture->dib) == DibCheck::ok) {
        // The server drew its picture to the item's rectangle: it fills the
        // object, as the item's extent follows the object's size.
        const DibBlock& dib = pPicture->dib;
        pDC->StretchDIBits(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, 0, 0,
                           GetDibWidth(dib), GetDibHeight(dib), dib);
    } else if (pPicture != nullptr && pPicture->kind == OleItemPicture::Kind::metafile &&
               PlayWindowsMetafile(*pDC, pPicture->metafile, bounds)) {
        // The server's metafile, its window stretched over the object.
    } else if (pPicture != nullptr && pPicture->kind != OleItemPicture::Kind::none) {
        CString number;
        number.Format("%lu", static_cast<unsigned long>(pObject->GetItemNumber()));
        const UINT nFormat =
            pPicture->kind == OleItemPicture::Kind::metafile ? IDS_OLE_ITEM_METAFILE : IDS_OLE_ITEM_DAMAGED;
        DrawInstancePlaceholder(*pDC, bounds, FormatOleLabel(nFormat, number));
    } else {
        DrawInstancePlaceholder(*pDC, bounds,
                                FormatOleLabel(IDS_OLE_OBJECT_PLACEHOLDER,
                                               pObject != nullptr ? pObject->GetName() : CString()));
    }
    pDC->RestoreDC(nSaved);
}

// ---------------------------------------------------------------- shared

void DrawInstancePlaceholder(CDC& dc, const RECT& rect, const CString& text) {
    dc.Rectangle(rect);
    RECT textRect = rect;
    // The background mode is left changed; both DrawInterior methods above restore the whole DC
    // afterwards.
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text.GetString(), text.GetLength(), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

int WriteInstanceJpeg(InRepObj& instance, LPCTSTR lpszPath, CString* pError) {
    // The instance's own rectangle at the screen's resolution, as the page
    // shows it at 100 %.
    const POINT position = instance.GetPosition();
    SIZE device = instance.GetSize();
    std::unique_ptr<CDC> pScreen = CDC::CreateScreenInformation();
    pScreen->SetMapMode(MM_LOMETRIC);
    pScreen->LPtoDP(&device);
    // MM_LOMETRIC counts 0.1 mm with y upwards, so the height can come back negative. A size of
    // 254 is one inch, which is 96 pixels at 96 dpi; a size of 0 still makes an image of one
    // pixel.
    const int width = std::max(1, std::abs(static_cast<int>(device.cx)));
    const int height = std::max(1, std::abs(static_cast<int>(device.cy)));
    std::unique_ptr<CDC> pImage = CDC::CreateImage(width, height, pScreen->GetDeviceCaps(LOGPIXELSX));
    SetTenthMillimetreMapping(*pImage);
    // The image begins at (0, 0), so the instance is drawn there and then put back at its place on
    // the page.
    instance.SetPosition(POINT{0, 0});
    instance.Draw(pImage.get());
    instance.SetPosition(position);
    DibBlockPtr pDib = pImage->CopyToDib();
    return ExportDibAsJpeg(pDib.get(), lpszPath, pError);
}

// ---------------------------------------------------------------- factory

namespace {

class PictureInstanceFactory : public IPictureInstanceFactory {
public:
    // The instance comes from new and is kept nowhere here, so the caller must give it an owner,
    // such as a frame that deletes its children.
    InRepObj* CreatePictureInstance(CDC* pDC, AtRepBMP* pPicture, const POINT& position, DWORD dwRow,
                                    InRepObj* pParent, BMPLib* pLibrary, BMPEntry* pEntry, const SIZE* pSize) override {
        auto* pInstance = new InRepBMP(pDC, pPicture, position, dwRow, pParent, pLibrary);
        pInstance->SetEntry(pEntry);
        // Applied after construction, so a given size replaces the one the layout object supplied;
        // null keeps that one.
        if (pSize != nullptr) pInstance->SetSize(*pSize);
        return pInstance;
    }
    InRepObj* CreateOleInstance(CDC* pDC, AtOleObject* pObject, const POINT& position, DWORD dwRow,
                                InRepObj* pParent) override {
        return new InOleObject(pDC, pObject, position, dwRow, pParent);
    }
};

PictureInstanceFactory g_pictureInstanceFactory;

}  // namespace

void InstallPictureInstanceServices() { PictureInstanceFactoryService::Install(&g_pictureInstanceFactory); }
