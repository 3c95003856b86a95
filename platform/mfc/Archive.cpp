// CArchive: buffered values over a CFile and the persistent-object format.
#include "CArchive.h"

#include "CFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf) : m_pFile(pFile), m_nMode(nMode) {
    if (pFile == nullptr) AfxThrowInvalidArgException();
    // Raised before the cast to size_t, so a zero or negative size becomes 128 as well, not a huge
    // unsigned number.
    if (nBufSize < 128) nBufSize = 128;  // small buffers only cost calls
    m_nBufSize = static_cast<size_t>(nBufSize);
    if (lpBuf != nullptr) {
        m_pBufStart = static_cast<BYTE*>(lpBuf);
    } else {
        // Sized once: the buffer pointers point into this vector, and a later resize could leave
        // them dangling.
        m_ownBuffer.resize(m_nBufSize);
        m_pBufStart = m_ownBuffer.data();
    }
    m_pBufCur = m_pBufStart;
    // The end pointer has two meanings. When loading it marks the end of the bytes read so far, so
    // the buffer starts empty; when storing it marks the end of the space, so the buffer starts
    // with all its room free.
    m_pBufMax = IsLoading() ? m_pBufStart : m_pBufStart + m_nBufSize;
    m_strFileName = pFile->GetFilePath();
    m_loadTable.emplace_back();  // index 0: the null object
    // Comes last because a constructor that throws gets no destructor call: an archive linked in
    // before a throwing step would leave a dangling pointer in the thread's chain.
    if (IsLoading()) StartWatchingEnds();
}

CArchive::~CArchive() {
    StopWatchingEnds();
    // With bNoFlushOnDelete set, or after Close or Abort, nothing is flushed here, and bytes still
    // in the buffer are dropped.
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (...) {
            // A destructor must not throw; whoever needs the outcome calls Close.
        }
    }
    Abort();
}

// Hands out the schema once: a second call within the same Serialize gets UINT(-1).
// LoadObjectMembers sets the value before each object's members are read.
UINT CArchive::GetObjectSchema() {
    UINT n = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return n;
}

// Keeps the unread bytes by moving them to the front and reads behind them. With a 128-byte buffer
// and 3 bytes left, it asks the file for up to 125 more. It reports no end of file; callers see
// that from the buffer still being empty.
void CArchive::FillBuffer() {
    if (m_pFile == nullptr) ThrowArchive(CArchiveException::generic);
    size_t left = static_cast<size_t>(m_pBufMax - m_pBufCur);
    if (left > 0 && m_pBufCur != m_pBufStart) std::memmove(m_pBufStart, m_pBufCur, left);
    m_pBufCur = m_pBufStart;
    m_pBufMax = m_pBufStart + left;
    UINT want = static_cast<UINT>(m_nBufSize - left);
    UINT got = want ? m_pFile->Read(m_pBufMax, want) : 0;
    m_pBufMax += got;
}

// Returns fewer bytes than asked for only when the file delivers no more; ReadExact turns that
// into an exception.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (!IsLoading()) ThrowArchive(CArchiveException::writeOnly);
    if (nMax == 0) return 0;
    if (m_pFile == nullptr) ThrowArchive(CArchiveException::generic);
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    // First what the buffer holds.
    size_t inBuf = static_cast<size_t>(m_pBufMax - m_pBufCur);
    size_t take = std::min<size_t>(inBuf, nMax);
    if (take) {
        std::memcpy(out, m_pBufCur, take);
        m_pBufCur += take;
        done += static_cast<UINT>(take);
    }
    // Large remainders go straight to the file; small ones through the buffer.
    while (done < nMax) {
        UINT rest = nMax - done;
        // The buffer is empty whenever this point is reached, so reading past it keeps the bytes
        // in order. With a 4096-byte buffer holding 100 bytes, a request for 5000 copies 100 and
        // reads the other 4900 directly; if the file gives just 4000 of them, the last 900 go
        // through the buffer.
        if (rest >= m_nBufSize) {
            UINT got = m_pFile->Read(out + done, rest);
            if (got == 0) break;
            done += got;
        } else {
            FillBuffer();
            size_t avail = static_cast<size_t>(m_pBufMax - m_pBufCur);
            if (avail == 0) break;
            size_t n = std::min<size_t>(avail, rest);
            std::memcpy(out + done, m_pBufCur, n);
            m_pBufCur += n;
            done += static_cast<UINT>(n);
        }
    }
    return done;
}

void CArchive::ReadExact(void* lpBuf, UINT nCount) {
    if (Read(lpBuf, nCount) != nCount) ThrowArchive(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (IsLoading()) ThrowArchive(CArchiveException::readOnly);
    if (nMax == 0) return;
    if (m_pFile == nullptr) ThrowArchive(CArchiveException::generic);
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    size_t room = static_cast<size_t>(m_pBufMax - m_pBufCur);
    if (nMax <= room) {
        std::memcpy(m_pBufCur, in, nMax);
        m_pBufCur += nMax;
        return;
    }
    // Older bytes must reach the file before a large block is written directly. With 100 of 128
    // bytes used, a write of 50 does not fit the 28 left, so the 100 go out and the 50 start the
    // empty buffer.
    WriteOutBuffer();
    if (nMax >= m_nBufSize) {
        m_pFile->Write(in, nMax);
    } else {
        std::memcpy(m_pBufCur, in, nMax);
        m_pBufCur += nMax;
    }
}

CArchive& CArchive::WriteRaw(const void* p, UINT n) {
    // Values are stored little-endian, the machine's own order.
    Write(p, n);
    return *this;
}

CArchive& CArchive::ReadRaw(void* p, UINT n) {
    // Needed before the shortcut below: in a storing archive the distance between the two pointers
    // is free room, and would pass for data to read.
    if (!IsLoading()) ThrowArchive(CArchiveException::writeOnly);
    if (static_cast<size_t>(m_pBufMax - m_pBufCur) >= n) {
        std::memcpy(p, m_pBufCur, n);
        m_pBufCur += n;
        return *this;
    }
    ReadExact(p, n);
    return *this;
}

CArchive& CArchive::operator>>(bool& b) {
    // Read through a byte because a stream can hold any value here, and a bool may hold nothing
    // but 0 or 1. Every non-zero byte counts as true.
    BYTE by = 0;
    ReadRaw(&by, 1);
    b = by != 0;
    return *this;
}

void CArchive::WriteOutBuffer() {
    // Callers make sure that the file is still attached. The count has to be taken before the
    // reset, and because of the reset a retry after a failed write does not send the same bytes
    // twice.
    size_t n = static_cast<size_t>(m_pBufCur - m_pBufStart);
    m_pBufCur = m_pBufStart;  // the bytes leave the buffer even if the write fails
    if (n) m_pFile->Write(m_pBufStart, static_cast<UINT>(n));
}

void CArchive::Flush() {
    if (m_pFile == nullptr) return;
    if (IsStoring()) {
        WriteOutBuffer();
        m_pFile->Flush();
    } else {
        size_t left = static_cast<size_t>(m_pBufMax - m_pBufCur);
        // The file has been read ahead of the caller, so it is moved back over the unread bytes.
        // After 4096 bytes were buffered and 1000 used, it steps back 3096, and whoever uses the
        // file next continues where the archive stopped.
        if (left) m_pFile->Seek(-static_cast<LONGLONG>(left), CFile::current);
        m_pBufCur = m_pBufMax = m_pBufStart;
    }
}

// Detaches the file but does not close it. If Flush throws, the file stays attached, and the
// destructor tries once more unless Abort is called first.
void CArchive::Close() {
    if (m_pFile == nullptr) return;
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort() { m_pFile = nullptr; }

// The file's position is already past the buffered bytes, so both parts are added: length 5000,
// position 4096 and 1000 bytes unread give 904 + 1000 = 1904. A file that can not tell its length
// or position yields the largest value.
ULONGLONG CArchive::BytesLeftHint() const {
    ULONGLONG buffered = IsLoading() ? static_cast<ULONGLONG>(m_pBufMax - m_pBufCur) : 0;
    if (m_pFile == nullptr) return buffered;
    try {
        ULONGLONG len = m_pFile->GetLength();
        ULONGLONG pos = m_pFile->GetPosition();
        return buffered + (len > pos ? len - pos : 0);
    } catch (...) {
        return std::numeric_limits<ULONGLONG>::max();
    }
}

// Refuses a size that the stream can not hold. Where the hint is unknown every size passes, so the
// reads that follow must still detect the end themselves.
void CArchive::CheckBytesLeft(ULONGLONG nBytes) const {
    if (nBytes > BytesLeftHint()) ThrowArchive(CArchiveException::endOfFile);
}

DWORD_PTR CArchive::ReadCount() {
    WORD wCount = 0;
    *this >> wCount;
    // The word 0xFFFF is an escape for a 32-bit count that follows, not a count itself.
    if (wCount != 0xFFFF) return wCount;
    DWORD dwCount = 0;
    *this >> dwCount;
    return dwCount;
}

void CArchive::WriteCount(DWORD_PTR dwCount) {
    // 65534 fits the short form; 65535 would look like the escape, so it takes six bytes, as 70000
    // does.
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        if (dwCount > 0xFFFFFFFFu) ThrowArchive(CArchiveException::generic);
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(dwCount);
    }
}

// ---- object protocol: store side ----

DWORD CArchive::StoredIndexOf(const void* p) const {
    auto it = m_storeMap.find(p);
    // Zero means "not stored yet", and WriteClass and WriteObject test for it, so no entry may be
    // given index 0.
    return it == m_storeMap.end() ? 0 : it->second;
}

// Classes and objects draw their numbers from one counter, just as they share one table on the
// load side. Storing the same pointer again gives it a new, later number.
DWORD CArchive::RegisterStored(const void* p) {
    if (m_nMapCount > nMaxMapCount) ThrowArchive(CArchiveException::badIndex);
    DWORD n = m_nMapCount++;
    m_storeMap[p] = n;
    return n;
}

void CArchive::WriteObjectReference(DWORD nIndex) {
    if (nIndex < wBigObjectTag) {
        *this << static_cast<WORD>(nIndex);
    } else {
        *this << wBigObjectTag;
        *this << nIndex;
    }
}

void CArchive::WriteClassReference(DWORD nIndex) {
    if (nIndex < wBigObjectTag) {
        *this << static_cast<WORD>(wClassTag | nIndex);
    } else {
        *this << wBigObjectTag;
        *this << static_cast<DWORD>(dwBigClassTag | nIndex);
    }
}

// The first use of a class writes tag, schema, name length and the name without its terminator;
// later uses write just its index. A name that is too long is refused before any byte goes out, by
// the same limit that ReadClassRecord applies.
void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    if (!IsStoring()) ThrowArchive(CArchiveException::readOnly);
    if (pClassRef == nullptr || pClassRef->m_wSchema == ZEL_NOT_SERIALIZABLE_SCHEMA)
        AfxThrowNotSupportedException();
    if (DWORD n = StoredIndexOf(pClassRef)) {
        WriteClassReference(n);
        return;
    }
    size_t len = std::strlen(pClassRef->m_lpszClassName);
    if (len >= nMaxClassNameLength) AfxThrowNotSupportedException();
    *this << wNewClassTag;
    *this << static_cast<WORD>(pClassRef->GetSchemaNumber());
    *this << static_cast<WORD>(len);
    Write(pClassRef->m_lpszClassName, static_cast<UINT>(len));
    RegisterStored(pClassRef);
}

void CArchive::WriteObject(const CObject* pOb) {
    if (!IsStoring()) ThrowArchive(CArchiveException::readOnly);
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    if (DWORD n = StoredIndexOf(pOb)) {
        WriteObjectReference(n);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // The order is part of the format: class first, then object, as ReadObject registers them. The
    // object needs its number before its members are written, so that a member pointing back to it
    // becomes a reference and a cycle does not recurse without end.
    RegisterStored(pOb);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Gives an object that was not read or written through the archive an index. Storing and loading
// code must call it at the same point, or all later indexes shift. A null pointer takes no index
// on either side.
void CArchive::MapObject(const CObject* pOb) {
    if (pOb == nullptr) return;
    if (IsStoring()) {
        RegisterStored(pOb);
    } else {
        RegisterLoadedObject(const_cast<CObject*>(pOb));
    }
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

// ---- object protocol: load side ----

void CArchive::ReadTag(WORD& wTag, DWORD& obTag) {
    *this >> wTag;
    if (wTag == wNewClassTag) {
        obTag = 0;
    } else if (wTag == wBigObjectTag) {
        *this >> obTag;
    } else {
        // Moves the class bit of the short form to the top of a double word, so that both forms
        // look alike to ReadClass. With a class tag of 0x8000, as in MFC's format, the word 0x8005
        // becomes 0x80000005, which is class 5.
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag & 0xFFFFu);
    }
}

DWORD CArchive::RegisterLoadedObject(CObject* pOb) {
    if (m_loadTable.size() > nMaxMapCount) ThrowArchive(CArchiveException::badIndex);
    LoadEntry e;
    e.pObject = pOb;
    const DWORD nIndex = static_cast<DWORD>(m_loadTable.size());
    // Finds the table entries of an object from its address, for ForgetEnded. One object can have
    // several entries if it was mapped more than once.
    m_loadedAt.emplace(pOb, nIndex);
    m_loadTable.push_back(e);
    return nIndex;
}

// ---- the ends of loaded objects ----

namespace {
// Archives that load, over all threads: while there are none an object's end
// costs one load of this counter.
std::atomic<int> g_nLoadingArchives{0};
// Head of this thread's chain of loading archives, linked through m_pOlderLoading. Being per
// thread, it needs no lock.
thread_local CArchive* t_pNewestLoading = nullptr;
}  // namespace

void CArchive::StartWatchingEnds() {
    m_ppNewestLoading = &t_pNewestLoading;
    m_pOlderLoading = t_pNewestLoading;
    t_pNewestLoading = this;
    // Relaxed order is enough: the counter guards no data, and a thread sees its own increments in
    // any case.
    g_nLoadingArchives.fetch_add(1, std::memory_order_relaxed);
}

void CArchive::StopWatchingEnds() noexcept {
    if (m_ppNewestLoading == nullptr) return;
    // Archives normally end newest first; one that outlives a newer one is
    // taken out of the middle. The chain is that of the thread the archive
    // was made on.
    for (CArchive** ppLink = m_ppNewestLoading; *ppLink != nullptr; ppLink = &(*ppLink)->m_pOlderLoading) {
        if (*ppLink == this) {
            *ppLink = m_pOlderLoading;
            break;
        }
    }
    // Null marks the archive as not watching, so a second call does not lower the counter again.
    m_ppNewestLoading = nullptr;
    g_nLoadingArchives.fetch_sub(1, std::memory_order_relaxed);
}

void CArchive::ForgetEndedObject(const CObject* pOb) noexcept {
    if (g_nLoadingArchives.load(std::memory_order_relaxed) == 0) return;
    for (CArchive* pArchive = t_pNewestLoading; pArchive != nullptr; pArchive = pArchive->m_pOlderLoading)
        pArchive->ForgetEnded(pOb);
}

// Without this a later reference in the stream would return a dangling pointer. The entry is
// emptied, not removed, because the indexes behind it must not move; LoadedObjectAt then throws
// badIndex for it. Dropping the address matters too, since a new object may be created at the same
// place.
void CArchive::ForgetEnded(const CObject* pOb) noexcept {
    const auto [first, last] = m_loadedAt.equal_range(pOb);
    for (auto it = first; it != last; ++it) {
        // An entry holds its object or, once the object went, null.
        LoadEntry& entry = m_loadTable[it->second];
        if (entry.pObject == pOb) entry.pObject = nullptr;
    }
    m_loadedAt.erase(first, last);
    OnLoadedObjectEnded(pOb);
}

DWORD CArchive::RegisterLoadedClass(CRuntimeClass* pClass) {
    if (m_loadTable.size() > nMaxMapCount) ThrowArchive(CArchiveException::badIndex);
    LoadEntry e;
    e.pClass = pClass;
    m_loadTable.push_back(e);
    return static_cast<DWORD>(m_loadTable.size() - 1);
}

CObject* CArchive::LoadedObjectAt(DWORD nIndex) const {
    if (nIndex == 0) return nullptr;
    // A class entry has no object, so an index that leads to a class fails here just like one
    // beyond the table.
    if (nIndex >= m_loadTable.size() || m_loadTable[nIndex].pObject == nullptr)
        ThrowArchive(CArchiveException::badIndex);
    return m_loadTable[nIndex].pObject;
}

CRuntimeClass* CArchive::LoadedClassAt(DWORD nIndex) const {
    if (nIndex == 0 || nIndex >= m_loadTable.size() || m_loadTable[nIndex].pClass == nullptr)
        ThrowArchive(CArchiveException::badIndex);
    return m_loadTable[nIndex].pClass;
}

// The map holds a class only when its stream schema differs from the program's; otherwise both
// numbers are the same.
UINT CArchive::StoredSchemaOf(const CRuntimeClass* pClass) const {
    auto it = m_schemaMap.find(pClass);
    return it != m_schemaMap.end() ? it->second : pClass->GetSchemaNumber();
}

CRuntimeClass* CArchive::ReadClassRecord(UINT* pSchema) {
    WORD wSchema = 0, nLen = 0;
    *this >> wSchema;
    *this >> nLen;
    // A length equal to the limit is refused too, which leaves room for the terminator in the
    // array below.
    if (nLen >= nMaxClassNameLength) ThrowArchive(CArchiveException::badClass);
    char name[nMaxClassNameLength] = {};
    ReadExact(name, nLen);
    name[nLen] = '\0';
    if (std::strlen(name) != nLen) ThrowArchive(CArchiveException::badClass);  // embedded NUL
    CRuntimeClass* pClass = CRuntimeClass::FromName(name);
    if (pClass == nullptr) ThrowArchive(CArchiveException::badClass);
    // A different schema is accepted just for versionable classes. It is remembered because later
    // objects of the class carry an index and no schema.
    if (pClass->GetSchemaNumber() != wSchema) {
        if (!pClass->IsVersionable()) ThrowArchive(CArchiveException::badSchema);
        m_schemaMap[pClass] = wSchema;
    }
    if (pSchema) *pSchema = wSchema;
    return pClass;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
    if (!IsLoading()) ThrowArchive(CArchiveException::writeOnly);
    if (pClassRefRequested != nullptr && pClassRefRequested->m_wSchema == ZEL_NOT_SERIALIZABLE_SCHEMA)
        AfxThrowNotSupportedException();
    WORD wTag = 0;
    DWORD obTag = 0;
    ReadTag(wTag, obTag);
    CRuntimeClass* pClass = nullptr;
    UINT nSchema = 0;
    if (wTag == wNewClassTag) {
        pClass = ReadClassRecord(&nSchema);
        // Registered right after its record, before any object of the class, to match the
        // numbering of WriteClass.
        RegisterLoadedClass(pClass);
    } else if (obTag & dwBigClassTag) {
        pClass = LoadedClassAt(obTag & ~dwBigClassTag);
        nSchema = StoredSchemaOf(pClass);
    } else {
        // An object reference (or null) where a class was expected.
        if (pObTag == nullptr) ThrowArchive(CArchiveException::badIndex);
        *pObTag = obTag;
        // Null is not a failure here: the caller finds the object's index in pObTag. A caller that
        // passed no pObTag accepts nothing but a class, and gets the exception above.
        return nullptr;
    }
    if (pClassRefRequested != nullptr && !pClass->IsDerivedFrom(pClassRefRequested))
        ThrowArchive(CArchiveException::badClass);
    if (pSchema) *pSchema = nSchema;
    if (pObTag) *pObTag = obTag;
    return pClass;
}

void CArchive::LoadObjectMembers(CObject* pOb, UINT nSchema) {
    // Objects nest, so the outer schema is kept and put back. If an object of schema 3 reads a
    // member of schema 1 before asking for its own, it still gets 3 afterwards.
    UINT nOld = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        m_nObjectSchema = nOld;
        throw;
    }
    m_nObjectSchema = nOld;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRequested) {
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClass = ReadClass(pClassRequested, &nSchema, &obTag);
    if (pClass == nullptr) {
        // Index 0 gives null. Any other index gives an object handed out before, so the same
        // pointer can be returned many times and must not be deleted once per call.
        CObject* pOb = LoadedObjectAt(obTag);
        if (pOb != nullptr && pClassRequested != nullptr && !pOb->IsKindOf(pClassRequested))
            ThrowArchive(CArchiveException::badClass);
        return pOb;
    }
    // A class that can not be created can not come from a stream.
    if (pClass->m_pfnCreateObject == nullptr) ThrowArchive(CArchiveException::badClass);
    CObject* pOb = pClass->CreateObject();
    if (pOb == nullptr) AfxThrowMemoryException();
    DWORD nIndex = 0;
    try {
        // Registered before its members are read, so that they can refer back to it, and so that
        // its index comes before those of the objects inside it, as in WriteObject.
        nIndex = RegisterLoadedObject(pOb);
        LoadObjectMembers(pOb, nSchema);
    } catch (...) {
        // The half-read object belongs to nobody; the stream is unusable
        // from here, so its table entry goes with it.
        if (nIndex != 0 && nIndex < m_loadTable.size()) m_loadTable[nIndex].pObject = nullptr;
        delete pOb;
        throw;
    }
    return pOb;
}
