#include "DibFile.h"

#include "CArchive.h"
#include "CFile.h"
#include "DibBytes.h"
#include "Exceptions.h"
#include "ZelTextIds.h"

#include <cstring>

namespace {

// What StoreDib writes for a block: its DIB byte size when it is a DIB,
// else all of it.
size_t StoredSize(const DibBlock& dib) {
    DibLayout layout;
    if (CheckDib(dib, &layout) == DibCheck::ok) return layout.bitsOffset + layout.imageSize;
    return dib.GetSize();
}

DibBlockPtr CheckedBlock(std::vector<BYTE> bytes) {
    if (CheckDib(bytes.data(), bytes.size()) != DibCheck::ok) return nullptr;
    return std::make_unique<DibBlock>(std::move(bytes));
}

bool HasSignature(const BYTE* pHeader) { return dibbytes::U16(pHeader) == kBitmapFileSignature; }

// The file's bytes after its file header, or false when it has none.
bool ReadBitmapFile(LPCTSTR lpszPath, std::vector<BYTE>& rDib, bool& rOpened) {
    rOpened = false;
    CFile file;
    if (lpszPath == nullptr || !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return false;
    rOpened = true;
    try {
        const ULONGLONG nLength = file.GetLength();
        BYTE header[kBitmapFileHeaderSize];
        if (nLength < kBitmapFileHeaderSize || nLength - kBitmapFileHeaderSize > kDibMaxBlockBytes ||
            file.Read(header, sizeof header) != sizeof header || !HasSignature(header))
            return false;
        rDib.assign(static_cast<size_t>(nLength - kBitmapFileHeaderSize), 0);
        return file.Read(rDib.data(), static_cast<UINT>(rDib.size())) == rDib.size();
    } catch (CException&) {
        return false;
    }
}

}  // namespace

UINT ValidateBitmapFile(LPCTSTR lpszPath) {
    if (lpszPath == nullptr || *lpszPath == '\0') return IDS_BITMAP_NO_PATH;
    std::vector<BYTE> dib;
    bool bOpened = false;
    if (ReadBitmapFile(lpszPath, dib, bOpened)) {
        return CheckDib(dib.data(), dib.size()) == DibCheck::ok ? 0 : IDS_BITMAP_NOT_BITMAP;
    }
    return bOpened ? IDS_BITMAP_NOT_BITMAP : IDS_FILE_NOT_WRITABLE;
}

DibBlockPtr LoadDibFromBitmapFile(LPCTSTR lpszPath) {
    std::vector<BYTE> dib;
    bool bOpened = false;
    if (!ReadBitmapFile(lpszPath, dib, bOpened)) return nullptr;
    return CheckedBlock(std::move(dib));
}

DibBlockPtr LoadDibFromBitmapBytes(const BYTE* pBytes, size_t nBytes) {
    if (pBytes == nullptr || nBytes < kBitmapFileHeaderSize || !HasSignature(pBytes) ||
        nBytes - kBitmapFileHeaderSize > kDibMaxBlockBytes)
        return nullptr;
    return CheckedBlock(std::vector<BYTE>(pBytes + kBitmapFileHeaderSize, pBytes + nBytes));
}

void StoreDib(CFile& file, const DibBlock* pDib) {
    const size_t nSize = pDib != nullptr ? StoredSize(*pDib) : 0;
    BYTE count[4];
    dibbytes::PutU32(count, static_cast<DWORD>(nSize));
    file.Write(count, sizeof count);
    file.Flush();
    if (nSize != 0) file.Write(pDib->GetData(), static_cast<UINT>(nSize));
}

void StoreDib(CArchive& ar, const DibBlock* pDib) {
    const size_t nSize = pDib != nullptr ? StoredSize(*pDib) : 0;
    ar << static_cast<DWORD>(nSize);
    if (nSize != 0) ar.Write(pDib->GetData(), static_cast<UINT>(nSize));
}

DibBlockPtr LoadDib(CFile& file) {
    BYTE count[4];
    if (file.Read(count, sizeof count) != sizeof count) return nullptr;
    const DWORD nSize = dibbytes::U32(count);
    if (nSize == 0 || nSize > kDibMaxBlockBytes) return nullptr;
    const ULONGLONG nPosition = file.GetPosition();
    const ULONGLONG nLength = file.GetLength();
    if (nPosition > nLength || nLength - nPosition < nSize) return nullptr;
    std::vector<BYTE> bytes(nSize);
    if (file.Read(bytes.data(), nSize) != nSize) return nullptr;
    return CheckedBlock(std::move(bytes));
}

DibBlockPtr LoadDib(CArchive& ar) {
    DWORD nSize = 0;
    ar >> nSize;
    if (nSize == 0) return nullptr;
    if (nSize > kDibMaxBlockBytes) {
        CString name;
        if (ar.GetFile() != nullptr) name = ar.GetFile()->GetFilePath();
        AfxThrowArchiveException(CArchiveException::badIndex, name);
    }
    ar.CheckBytesLeft(nSize);
    std::vector<BYTE> bytes(nSize);
    ar.ReadExact(bytes.data(), nSize);
    return CheckedBlock(std::move(bytes));
}
