/*
 * Turns a device-independent bitmap into a JPEG file through a table of decoded images kept behind
 * numeric handles. ImportDIB checks and decodes a bitmap into the table, SaveFile encodes the
 * stored pixels in memory and then writes them out, and DeleteImage drops the entry. The single
 * shared instance holds the table, the JPEG quality and the text of the last failure, which a
 * later success clears. ExportDibAsJpeg runs the whole sequence for one bitmap and releases its
 * handle whether or not the save worked.
 */
#include "ImagingBinding.h"

#include "platform/config/ZelAtomicFile.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

CImageGearDll* g_pInstance = nullptr;

// libjpeg reports a fatal error through error_exit, which must not return:
// it jumps back to the encoder's caller with the library's message.
struct JpegErrorManager {
    // Must stay the first member: JpegErrorExit receives a pointer to this base and casts it to
    // the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr pInfo) {
    auto* pManager = reinterpret_cast<JpegErrorManager*>(pInfo->err);
    (*pInfo->err->format_message)(pInfo, pManager->message);
    // The 1 makes setjmp in EncodeJpeg return a second time with a nonzero value, which leads into
    // its cleanup branch.
    std::longjmp(pManager->jump, 1);
}

// Warnings (corrupt data on reading) do not arise while encoding; they are
// not shown.
void JpegOutputMessage(j_common_ptr) {}

// Encodes the pixels as a baseline JPEG in memory. Every object with a
// destructor is made before setjmp, so that the jump skips none.
bool EncodeJpeg(const DibPixels& image, int nQuality, std::string& out, std::string& error) {
    jpeg_compress_struct info;
    JpegErrorManager errors;
    // Holds one scanline at three bytes per pixel and is reused for each row.
    std::vector<JSAMPLE> row(static_cast<size_t>(image.width) * 3);
    unsigned char* pBuffer = nullptr;
    unsigned long nBuffer = 0;

    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegErrorExit;
    errors.base.output_message = JpegOutputMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(pBuffer);
        error = errors.message;
        return false;
    }
    jpeg_create_compress(&info);
    // The library allocates the output buffer itself and enlarges it as needed, so both ways out
    // of this function release it with free.
    jpeg_mem_dest(&info, &pBuffer, &nBuffer);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after,
    // because the defaults would overwrite its tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, nQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height) {
        const uint32_t* pSrc = &image.rgb[static_cast<size_t>(info.next_scanline) * image.width];
        for (LONG x = 0; x < image.width; ++x) {
            // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts keep the
            // low byte. A pixel 0x00FF8040 gives 255, 128, 64.
            row[3 * x] = static_cast<JSAMPLE>(pSrc[x] >> 16);
            row[3 * x + 1] = static_cast<JSAMPLE>(pSrc[x] >> 8);
            row[3 * x + 2] = static_cast<JSAMPLE>(pSrc[x]);
        }
        JSAMPROW pRow = row.data();
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    // Buffer and length are final only after jpeg_finish_compress, and the copy must be taken
    // before the free below.
    out.assign(reinterpret_cast<const char*>(pBuffer), nBuffer);
    jpeg_destroy_compress(&info);
    std::free(pBuffer);
    return true;
}

const char* DibCheckText(DibCheck check) {
    switch (check) {
        case DibCheck::ok: return "no error";
        case DibCheck::tooShort: return "the bitmap is shorter than its header";
        case DibCheck::unknownHeader: return "the bitmap header has an unknown size";
        case DibCheck::badDimensions: return "the bitmap has no pixels or is too large";
        case DibCheck::badBitCount: return "the bitmap has an unknown bit count";
        case DibCheck::badCompression: return "the bitmap has an unknown compression";
        case DibCheck::badColorCount: return "the bitmap claims more colours than it can index";
        case DibCheck::colorTableTruncated: return "the bitmap's colour table is cut short";
        case DibCheck::bitsTruncated: return "the bitmap's pixels are cut short";
    }
    return "the bitmap is damaged";
}

}  // namespace

CImageGearDll& CImageGearDll::Instance() {
    if (g_pInstance == nullptr) g_pInstance = new CImageGearDll;
    return *g_pInstance;
}

// References obtained from Instance() dangle after this; the next Instance() call makes a new
// object with an empty image table.
void CImageGearDll::DestroyInstance() {
    delete g_pInstance;
    g_pInstance = nullptr;
}

int CImageGearDll::Fail(int nResult, const CString& text) {
    m_lastError = text;
    return nResult;
}

int CImageGearDll::Succeed() {
    m_lastError.Empty();
    return kImagingOk;
}

// Clamps to 1 through 100, so 0 becomes 1 and 250 becomes 100. SaveFile reads the value when it
// encodes, so images already imported are affected too.
void CImageGearDll::SetJpegQuality(int nQuality) { m_nQuality = nQuality < 1 ? 1 : nQuality > 100 ? 100 : nQuality; }

int CImageGearDll::ImportDIB(const DibBlock* pDib, HIGEAR* phImage) {
    if (phImage == nullptr) return Fail(kImagingBadArgument, "no address for the image handle");
    *phImage = 0;
    if (pDib == nullptr) return Fail(kImagingBadBitmap, "no bitmap");
    const DibCheck check = CheckDib(*pDib);
    if (check != DibCheck::ok) return Fail(kImagingBadBitmap, DibCheckText(check));
    DibPixels pixels;
    if (!DecodeDib(*pDib, pixels)) return Fail(kImagingBadBitmap, "the bitmap cannot be decoded");
    const HIGEAR hImage = m_nextHandle++;
    if (m_nextHandle == 0) m_nextHandle = 1;  // 0 stays the null handle
    m_images[hImage] = std::move(pixels);
    *phImage = hImage;
    return Succeed();
}

int CImageGearDll::DeleteImage(HIGEAR hImage) {
    if (m_images.erase(hImage) == 0) return Fail(kImagingBadHandle, "no image behind the handle");
    return Succeed();
}

int CImageGearDll::SaveFile(HIGEAR hImage, LPCTSTR lpszPath, int nFormat) {
    const auto it = m_images.find(hImage);
    if (it == m_images.end()) return Fail(kImagingBadHandle, "no image behind the handle");
    if (lpszPath == nullptr || *lpszPath == '\0') return Fail(kImagingBadArgument, "no file name");
    if (nFormat != kImagingFormatJpeg) {
        CString text;
        text.Format("file format %d is not written", nFormat);
        return Fail(kImagingBadFormat, text);
    }
    std::string jpeg, error;
    if (!EncodeJpeg(it->second, m_nQuality, jpeg, error)) return Fail(kImagingEncodeFailed, error.c_str());
    // Cleared so that a failed write that sets no errno reads "unknown error" instead of reporting
    // a stale cause.
    errno = 0;
    if (!ZelWriteFileAtomic(lpszPath, jpeg, ZelNewFileMode::Readable)) {
        CString text;
        text.Format("cannot write %s: %s", lpszPath, errno != 0 ? std::strerror(errno) : "unknown error");
        return Fail(kImagingWriteFailed, text);
    }
    return Succeed();
}

int ExportDibAsJpeg(const DibBlock* pDib, LPCTSTR lpszPath, CString* pError) {
    CImageGearDll& imaging = CImageGearDll::Instance();
    HIGEAR hImage = 0;
    int nResult = imaging.ImportDIB(pDib, &hImage);
    if (nResult == kImagingOk) {
        nResult = imaging.SaveFile(hImage, lpszPath, kImagingFormatJpeg);
        // Copied before DeleteImage, whose success would empty the stored text.
        const CString saveError = imaging.GetLastErrorText();
        imaging.DeleteImage(hImage);
        if (nResult != kImagingOk && pError != nullptr) *pError = saveError;
    } else if (pError != nullptr) {
        *pError = imaging.GetLastErrorText();
    }
    // Callers see only 0 or kJpegExportFailed; the particular reason travels in pError, which is
    // left untouched on success.
    return nResult == kImagingOk ? 0 : kJpegExportFailed;
}
