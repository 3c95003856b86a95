// The formatted form of a picture (InRepBMP) and of an OLE object
// (InOleObject) for one page and row.
//
// A picture instance shows the DIB of a bitmap-library entry, placed into
// its own rectangle by its layout object's scale mode and keep-aspect
// option (ComputePlacement), or, without a bitmap, a placeholder: a
// rectangle with a text centred in it. The entry belongs to the library;
// the instance of a query-column picture holds one use of it, given back
// when the instance goes.
//
// There is no OLE on this system: an OLE object's instance draws the
// picture its server cached in the item (a bitmap), or a placeholder with
// the item's number when the item is damaged or its picture a metafile,
// or the object's name when it has no item.
//
// Stored form (the in-memory snapshots of pages): the instance part, then
// the entry, the library and the source kind, each as a raw value. Writing
// an instance with an entry lists the archive's file as a holder of the
// entry, so that the library keeps the entry while the snapshot exists.
//
// User-interface thread only.
#pragma once

#include "output/instances/InRepObj.h"
#include "platform/gdi/bitmap/DeviceBitmap.h"
#include "platform/gdi/bitmap/DibBlock.h"
#include "platform/gdi/bitmap/DibPalette.h"

#include <memory>

class AtOleObject;
class AtRepBMP;
class BMPEntry;
class BMPLib;

// Where a bitmap of w x h pixels (the ratio of its sides) goes in a picture
// at x, y of W x H, all but the pixels in logical units (wLogical x hLogical
// is the bitmap's size on the DC):
//   scale mode 0: at its own size, (x, y, x + wLogical, y + hLogical), and
//     rbClip says the drawing is clipped to the picture;
//   scaling, keeping the aspect: as wide or as high as the picture allows,
//     at the top-left corner;
//   scaling without it: (x, y, x + W, y + H).
// FALSE, and an empty target, for a bitmap with a side of 0.
BOOL ComputePicturePlacement(int nScaleMode, int nKeepAspect, const SIZE& pixels, const SIZE& logical,
                             const POINT& position, const SIZE& size, RECT& rTarget, BOOL& rbClip);

class InRepBMP : public InRepObj {
    DECLARE_SERIAL(InRepBMP)
public:
    InRepBMP() = default;
    // Formatting: the instance of the picture for the row with the report's
    // library (not owned; null outside a report).
    InRepBMP(CDC* pDC, AtRepBMP* pPicture, const POINT& position, DWORD dwKey, InRepObj* pParent, BMPLib* pLibrary);
    ~InRepBMP() override;

    void Serialize(MFCArchive& ar) override;

    // Pictures (kinds 2 and 8) when the entry holds a bitmap.
    BOOL SupportsContentKind(WORD wKind) override;
    // The bitmap placed by ComputePlacement, or the placeholder.
    void DrawInterior(CDC* pDC) override;
    // A cell with the image of the entry's picture file (written once per
    // run; anchored or linked for the column table of contents); an empty
    // cell without a bitmap (InPictureHtml.cpp).
    void WriteHtmlCell(IHtmlOutput& writer) override;

    // Stores the entry; a file picture (source kind 0) keeps it as its own
    // cached entry, so that later instances reuse the loaded file.
    void SetEntry(BMPEntry* pEntry);
    BMPEntry* GetEntry() const { return m_pEntry; }
    BMPLib* GetLibrary() const { return m_pLibrary; }
    int GetSourceKind() const { return m_nSource; }
    // The entry's bitmap, null without one.
    const DibBlock* GetDib() const;

    // The source rectangle (the whole bitmap, in pixels) and the target
    // rectangle (logical) of the bitmap in a picture at position of size
    // (ComputePicturePlacement with the layout object's modes); scale mode 0
    // narrows the DC's clipping to the picture. FALSE for no bitmap, or one
    // with a side of 0.
    BOOL ComputePlacement(CDC* pDC, const DibBlock* pDib, RECT& rSource, RECT& rTarget, const POINT& position,
                          const SIZE& size);
    // With a bitmap: a copy of it, a device bitmap of it and a palette of its
    // colour table (null when the table is empty); answers 1. Otherwise all
    // three are null and the answer is 0.
    int GetPictureData(DibBlockPtr& rCopy, DeviceBitmap& rBitmap, std::unique_ptr<DibPalette>& rPalette) const;
    // Writes the bitmap as a JPEG file at the path (the published page's
    // picture file). 0, or the export's error (kJpegExportFailed) with
    // *pError saying why; a picture without a bitmap is such an error.
    int WriteJpeg(LPCTSTR lpszPath, CString* pError = nullptr) const;

private:
    BMPEntry* m_pEntry = nullptr;  // not owned
    BMPLib* m_pLibrary = nullptr;  // not owned
    int m_nSource = 0;
};

class InOleObject : public InRepObj {
    DECLARE_SERIAL(InOleObject)
public:
    InOleObject() = default;
    InOleObject(CDC* pDC, AtOleObject* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent);

    // The item's cached picture, or a placeholder.
    void DrawInterior(CDC* pDC) override;
    // A cell with the image of the instance rendered into a new picture
    // file.
    void WriteHtmlCell(IHtmlOutput& writer) override;
};

// The placeholder of a picture or OLE object without content: the rectangle
// in the DC's current pen and brush, the text centred in it on one line.
void DrawInstancePlaceholder(CDC& dc, const RECT& rect, const CString& text);

// Installs the factory through which pictures and OLE objects make these
// instances (called by InstallInstanceServices).
void InstallPictureInstanceServices();

// Renders the instance on a white ground at the screen's resolution and
// writes it as a JPEG file at the path (the published page's picture of an
// OLE object or a chart). 0, or kJpegExportFailed with *pError saying why.
int WriteInstanceJpeg(InRepObj& instance, LPCTSTR lpszPath, CString* pError = nullptr);
