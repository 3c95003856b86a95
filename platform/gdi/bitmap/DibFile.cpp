#include "DibFile.h"

#include "CArchive.h"
#include "CFile.h"
#include "DibBytes.h"
#include "Exceptions.h"
#include "NativePath.h"
#include "ZelTextIds.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The bytes after the file header of the regular file at the path (relative
// to the folder descriptor), or false when it has none. The file is opened
// without blocking and must be a regular file: a FIFO or a device named as a
// picture never holds the caller up. rOpened says whether a file was there
// to open.
bool ReadBitmapFileAt(int folder, const char* lpszPath, int nExtraFlags, std::vector<BYTE>& rDib, bool& rOpened) {
    rOpened = false;
    if (lpszPath == nullptr || *lpszPath == '\0') return false;
    const int fd = ::openat(folder, lpszPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | nExtraFlags);
    if (fd < 0) return false;
    rOpened = true;
    struct stat st {};
    bool bRead = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(kBitmapFileHeaderSize) &&
        static_cast<ULONGLONG>(st.st_size) - kBitmapFileHeaderSize <= kDibMaxBlockBytes) {
        std::vector<BYTE> bytes(static_cast<size_t>(st.st_size));
        size_t nDone = 0;
        while (nDone < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + nDone, bytes.size() - nDone);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            nDone += static_cast<size_t>(n);
        }
        if (nDone == bytes.size() && HasSignature(bytes.data())) {
            rDib.assign(bytes.begin() + kBitmapFileHeaderSize, bytes.end());
            bRead = true;
        }
    }
    ::close(fd);
    return bRead;
}

bool ReadBitmapFile(LPCTSTR lpszPath, std::vector<BYTE>& rDib, bool& rOpened) {
    // A stored Windows-form path is the system's path of that file.
    rOpened = false;
    if (lpszPath == nullptr || *lpszPath == '\0') return false;
    return ReadBitmapFileAt(AT_FDCWD, ZelNativePath(lpszPath).c_str(), 0, rDib, rOpened);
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

DibBlockPtr LoadDibFromFolderFile(const std::string& folder, const std::string& fileName) {
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos)
        return nullptr;
    const int fdFolder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder < 0) return nullptr;
    std::vector<BYTE> dib;
    bool bOpened = false;
    // The name is one component inside the folder, and a symbolic link there
    // is not followed out of it.
    const bool bRead = ReadBitmapFileAt(fdFolder, fileName.c_str(), O_NOFOLLOW, dib, bOpened);
    ::close(fdFolder);
    return bRead ? CheckedBlock(std::move(dib)) : nullptr;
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
