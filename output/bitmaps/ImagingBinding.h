// The imaging binding: DIBs turned into JPEG files for published pages.
//
// The binding keeps the calling convention its callers were written for: a
// DIB is imported as an image behind a handle, the image is saved to a path
// in a file format given by its code, and the handle is deleted. Every
// operation answers 0 for success and an error code of its own otherwise,
// with a text that says why (GetLastErrorText). Images are encoded with
// libjpeg-turbo, in this process.
//
// One binding per process, created on first use and destroyed when the
// application exits. User-interface thread only.
#pragma once

#include "CString.h"
#include "platform/gdi/bitmap/DibBlock.h"
#include "platform/gdi/bitmap/DibPixels.h"
#include "wintypes.h"

#include <map>

// The handle of an imported image; 0 is none.
using HIGEAR = DWORD;

// The file format code of JPEG files.
constexpr int kImagingFormatJpeg = 21;

// Results of the operations.
constexpr int kImagingOk = 0;
constexpr int kImagingBadBitmap = 1;      // no DIB, or one that fails CheckDib
constexpr int kImagingBadHandle = 2;      // no image behind the handle
constexpr int kImagingBadFormat = 3;      // a file format this binding does not write
constexpr int kImagingEncodeFailed = 4;   // the encoder refused the image
constexpr int kImagingWriteFailed = 5;    // the file could not be written
constexpr int kImagingBadArgument = 6;    // a null handle address or path

class CImageGearDll {
public:
    // The one binding, created on first call.
    static CImageGearDll& Instance();
    // Deletes the binding (with any images left) and forgets it.
    static void DestroyInstance();

    // Decodes the DIB into a new image and sets *phImage to its handle.
    int ImportDIB(const DibBlock* pDib, HIGEAR* phImage);
    // Frees the image.
    int DeleteImage(HIGEAR hImage);
    // Writes the image to the path in the file format: JPEG (21) only. The
    // file is written in full to a temporary file beside it and renamed over
    // the path; on failure the path is left as it was.
    int SaveFile(HIGEAR hImage, LPCTSTR lpszPath, int nFormat);

    // Why the last operation that failed did so; empty after a success.
    const CString& GetLastErrorText() const { return m_lastError; }
    // Images imported and not deleted yet.
    int GetImageCount() const { return static_cast<int>(m_images.size()); }

    // The JPEG quality, 1 to 100 (75 unless changed).
    void SetJpegQuality(int nQuality);
    int GetJpegQuality() const { return m_nQuality; }

private:
    CImageGearDll() = default;
    ~CImageGearDll() = default;
    CImageGearDll(const CImageGearDll&) = delete;
    CImageGearDll& operator=(const CImageGearDll&) = delete;

    int Fail(int nResult, const CString& text);
    int Succeed();

    std::map<HIGEAR, DibPixels> m_images;
    HIGEAR m_nextHandle = 1;
    int m_nQuality = 75;
    CString m_lastError;
};

// What the HTML writer throws when a picture cannot be written.
constexpr int kJpegExportFailed = 3;

// Writes the DIB as a JPEG file at the path through the binding (import,
// save as JPEG, delete). Answers 0, or kJpegExportFailed when the DIB is
// missing or damaged or the file could not be written; *pError (when given)
// then says why.
int ExportDibAsJpeg(const DibBlock* pDib, LPCTSTR lpszPath, CString* pError = nullptr);
