// CArchive: the framework's binary archive over a CFile, with the
// persistent-object stream format (object graphs with class records and
// back-references).
//
// Values are little-endian and keep their stored widths (int, LONG, UINT and
// DWORD are 4 bytes; bool is 1 byte). Reading past the end of the data throws
// CArchiveException::endOfFile; format errors throw CArchiveException with
// badIndex, badClass or badSchema. Every exception carries m_strFileName.
//
// Object stream format (one index counter shared by classes and objects;
// index 0 is the null object, the first class or object gets 1):
//   null object                      WORD 0x0000
//   reference, index < 0x7FFF        WORD index
//   reference, index >= 0x7FFF       WORD 0x7FFF, DWORD index
//   new class + new object           WORD 0xFFFF, WORD schema, WORD n, n name bytes, members
//   known class, index < 0x7FFF      WORD 0x8000 | index, members
//   known class, index >= 0x7FFF     WORD 0x7FFF, DWORD 0x80000000 | index, members
// A class record takes the next index, then its object the one after. The
// reader registers each object before its members are read, so members can
// refer back to their container.
//
// How the object protocol hooks together (a derived archive may override
// ReadObject/WriteObject and ReadTag and reuse the protected steps):
//   WriteObject(p): null -> WORD 0; already stored -> WriteObjectReference;
//     else WriteClass(p's class) (which refuses a class that is not
//     serializable), RegisterStored(p), p->Serialize(*this).
//   ReadObject(cls): ReadClass(cls, &schema, &obTag); a class -> CreateObject
//     (badClass when the class has no creation function),
//     RegisterLoadedObject, LoadObjectMembers(obj, schema); if that throws,
//     the half-read object is deleted and its table entry cleared. No class
//     -> LoadedObjectAt(obTag) (0 = null), badClass unless it is a cls.
//   ReadClass: ReadTag; 0xFFFF -> ReadClassRecord (name lookup, schema check)
//     and RegisterLoadedClass; a class tag -> LoadedClassAt; an object tag
//     is returned through pObTag (badIndex when pObTag is null).
//
// An archive that loads keeps its table true for as long as it lives: an
// object that ends on the archive's thread (whoever deletes it: its holder,
// a reader that refuses what it read, the caller clearing a failed read)
// leaves the table, so that a later reference to it is refused with
// badIndex and no clean-up of the archive ever meets an object that is
// gone. Every CObject's destructor tells the loading archives of its thread
// (ForgetEndedObject); a derived archive forgets its own records of the
// object in OnLoadedObjectEnded.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "Exceptions.h"
#include "wintypes.h"

#include <concepts>
#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

class CFile;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // The archive reads (load) or writes (store) pFile through a buffer of
    // nBufSize bytes (the caller's lpBuf when given; it must stay valid).
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes and detaches the file unless bNoFlushOnDelete was given or the
    // archive was closed or aborted; never throws.
    virtual ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_pBufCur == m_pBufMax; }
    CFile* GetFile() const { return m_pFile; }
    UINT GetMode() const { return m_nMode; }

    // The schema of the object being read; answers it once, then (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read answers the count read (fewer only at the end of the
    // data, never an exception for that); Write throws on a failing file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Reads exactly nCount bytes or throws endOfFile.
    void ReadExact(void* lpBuf, UINT nCount);
    // Store: writes the buffer to the file. Load: gives the unread buffered
    // bytes back to the file (its position becomes the archive's).
    void Flush();
    void Close();   // flushes, then detaches the file (the file stays open)
    void Abort();   // detaches the file without flushing

    // How many bytes are left to read: the buffered ones plus what the file
    // holds after its position; the maximum ULONGLONG when the file can not
    // tell. A reader that is about to allocate for a stored count checks it
    // first (see CheckBytesLeft).
    ULONGLONG BytesLeftHint() const;
    // Throws endOfFile unless at least nBytes are left (as far as known).
    void CheckBytesLeft(ULONGLONG nBytes) const;

    // Count form: WORD n below 0xFFFF, else WORD 0xFFFF then DWORD n.
    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    // Objects and classes (see the format above). Requesting a class that
    // is not serializable (schema 0xFFFF, e.g. CObject itself) throws
    // CNotSupportedException; pass null to accept any class.
    virtual CObject* ReadObject(const CRuntimeClass* pClassRequested);
    virtual void WriteObject(const CObject* pOb);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void WriteClass(const CRuntimeClass* pClassRef);
    void SerializeClass(const CRuntimeClass* pClassRef);  // WriteClass or ReadClass by direction
    // Gives the object the next index without writing or reading it, so that
    // later references to it are stored as references. Both sides take an
    // index every time, also for an object stored before (later references
    // name it by the new index): storing and loading then number alike.
    void MapObject(const CObject* pOb);

    // The object is gone: every archive that loads on this thread drops it
    // from its table (and OnLoadedObjectEnded lets it forget the rest).
    // Called by CObject's destructor; cheap while no archive loads.
    static void ForgetEndedObject(const CObject* pOb) noexcept;

    // Tuning calls of the framework; they change nothing here.
    void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128) { (void)nHashSize; (void)nBlockSize; }
    void SetLoadParams(UINT nGrowBy = 1024) { (void)nGrowBy; }

    // Values.
    CArchive& operator<<(BYTE by) { return WriteRaw(&by, 1); }
    CArchive& operator<<(char ch) { return WriteRaw(&ch, 1); }
    CArchive& operator<<(signed char ch) { return WriteRaw(&ch, 1); }
    CArchive& operator<<(WORD w) { return WriteRaw(&w, 2); }
    CArchive& operator<<(SHORT w) { return WriteRaw(&w, 2); }
    CArchive& operator<<(DWORD dw) { return WriteRaw(&dw, 4); }   // also UINT
    CArchive& operator<<(LONG l) { return WriteRaw(&l, 4); }      // also int
    CArchive& operator<<(LONGLONG n) { return WriteRaw(&n, 8); }
    CArchive& operator<<(ULONGLONG n) { return WriteRaw(&n, 8); }
    CArchive& operator<<(float f) { return WriteRaw(&f, 4); }
    CArchive& operator<<(double d) { return WriteRaw(&d, 8); }
    // Exactly bool (a pointer must not turn into a bool here).
    template <class T>
        requires std::same_as<T, bool>
    CArchive& operator<<(T b) {
        BYTE by = b ? 1 : 0;
        return WriteRaw(&by, 1);
    }

    CArchive& operator>>(BYTE& by) { return ReadRaw(&by, 1); }
    CArchive& operator>>(char& ch) { return ReadRaw(&ch, 1); }
    CArchive& operator>>(signed char& ch) { return ReadRaw(&ch, 1); }
    CArchive& operator>>(WORD& w) { return ReadRaw(&w, 2); }
    CArchive& operator>>(SHORT& w) { return ReadRaw(&w, 2); }
    CArchive& operator>>(DWORD& dw) { return ReadRaw(&dw, 4); }
    CArchive& operator>>(LONG& l) { return ReadRaw(&l, 4); }
    CArchive& operator>>(LONGLONG& n) { return ReadRaw(&n, 8); }
    CArchive& operator>>(ULONGLONG& n) { return ReadRaw(&n, 8); }
    CArchive& operator>>(float& f) { return ReadRaw(&f, 4); }
    CArchive& operator>>(double& d) { return ReadRaw(&d, 8); }
    CArchive& operator>>(bool& b);   // any nonzero byte is true

    friend CArchive& operator<<(CArchive& ar, const CObject* pOb) {
        ar.WriteObject(pOb);
        return ar;
    }
    friend CArchive& operator>>(CArchive& ar, CObject*& pOb) {
        pOb = ar.ReadObject(nullptr);
        return ar;
    }
    friend CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
        pOb = ar.ReadObject(nullptr);
        return ar;
    }

    // The path of the archive's file, for error reports.
    CString m_strFileName;
    // The document being read or written, for serializers that need it.
    CObject* m_pDocument = nullptr;

    // Tag values of the object stream.
    static constexpr WORD wNullTag = 0;
    static constexpr WORD wNewClassTag = 0xFFFF;
    static constexpr WORD wClassTag = 0x8000;
    static constexpr WORD wBigObjectTag = 0x7FFF;
    static constexpr DWORD dwBigClassTag = 0x80000000u;
    static constexpr DWORD nMaxMapCount = 0x3FFFFFFEu;
    static constexpr UINT nMaxClassNameLength = 64;  // a stored name must be shorter

protected:
    // One entry of the load table: exactly one of the pointers is set
    // (both are null for entry 0, the null object).
    struct LoadEntry {
        CObject* pObject = nullptr;
        CRuntimeClass* pClass = nullptr;
    };

    // Load side: index -> object or class, in stream order. m_loadTable[0]
    // is the null object; its size is the next index. An entry whose object
    // ended holds null.
    std::vector<LoadEntry> m_loadTable;
    // Load side: where each object of the table stands (an object mapped
    // twice stands twice), so that its end finds its entries at once.
    std::unordered_multimap<const CObject*, DWORD> m_loadedAt;
    // Told after pOb, an object that ended on this archive's thread while it
    // loads, left the table (also for an object the table no longer held).
    virtual void OnLoadedObjectEnded(const CObject* pOb) noexcept { (void)pOb; }
    // Store side: object or class pointer -> index.
    std::unordered_map<const void*, DWORD> m_storeMap;
    // Next index to give on the store side (starts at 1).
    DWORD m_nMapCount = 1;
    // Stored schema numbers of versionable classes whose stream schema
    // differs from the running class's.
    std::map<const CRuntimeClass*, UINT> m_schemaMap;
    // Schema of the object whose members are being read ((UINT)-1 outside).
    UINT m_nObjectSchema = static_cast<UINT>(-1);

    // Reads one tag, normalised: wTag == wNewClassTag for a new class
    // record (obTag unspecified); otherwise obTag holds the index, with
    // dwBigClassTag set for a class reference (0 = null object). An archive
    // with another tag layout overrides this.
    virtual void ReadTag(WORD& wTag, DWORD& obTag);
    // Reads schema, length and name after a wNewClassTag and finds the class
    // (badClass when the name is 64 bytes or longer or unknown); checks the
    // schema (badSchema unless equal or versionable; a versionable class's
    // stored schema is remembered in m_schemaMap); does not register it.
    CRuntimeClass* ReadClassRecord(UINT* pSchema);
    // Appends to the load table; badIndex when the table is full.
    DWORD RegisterLoadedObject(CObject* pOb);
    DWORD RegisterLoadedClass(CRuntimeClass* pClass);
    // Table lookups; badIndex when the index is outside the table or names
    // the other kind of entry. LoadedObjectAt(0) is null.
    CObject* LoadedObjectAt(DWORD nIndex) const;
    CRuntimeClass* LoadedClassAt(DWORD nIndex) const;
    // The schema a stream uses for a class: the remembered one or its own.
    UINT StoredSchemaOf(const CRuntimeClass* pClass) const;
    // Sets the object schema to nSchema, calls pOb->Serialize(*this), and
    // restores the previous schema (also when Serialize throws).
    void LoadObjectMembers(CObject* pOb, UINT nSchema);

    // Store side: the index of an object or class already stored, 0 if none.
    DWORD StoredIndexOf(const void* p) const;
    // Gives p the next index; badIndex when the counter is exhausted.
    DWORD RegisterStored(const void* p);
    void WriteObjectReference(DWORD nIndex);  // WORD index or 0x7FFF + DWORD
    void WriteClassReference(DWORD nIndex);   // WORD 0x8000|index or 0x7FFF + DWORD

    [[noreturn]] void ThrowArchive(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

    CArchive& WriteRaw(const void* p, UINT n);
    CArchive& ReadRaw(void* p, UINT n);

private:
    // The loading archives of this thread, the newest first.
    void StartWatchingEnds();
    void StopWatchingEnds() noexcept;
    void ForgetEnded(const CObject* pOb) noexcept;
    CArchive** m_ppNewestLoading = nullptr;  // the chain this archive is in, while it is
    CArchive* m_pOlderLoading = nullptr;

    void FillBuffer();
    void WriteOutBuffer();  // store: hands the buffered bytes to the file

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_ownBuffer;
    BYTE* m_pBufStart = nullptr;
    BYTE* m_pBufCur = nullptr;
    BYTE* m_pBufMax = nullptr;   // load: end of valid data; store: end of buffer
    size_t m_nBufSize = 0;
};
