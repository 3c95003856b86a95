// The archive layer: every catalog stream, report body, undo snapshot,
// clipboard transfer and in-memory copy is an object graph written and read
// through MFCArchive.
//
// MFCArchive keeps the framework's persistent-object stream format (see
// CArchive.h for the records; one index counter shared by classes and
// objects, null = WORD 0, references by index, class records by name and
// schema, large indices through WORD 0x7FFF + DWORD) and adds:
//   - every object goes through ZelObject::Serialize(MFCArchive&);
//   - tags are read through ReadObjectTag, which OldMFCArchive replaces to
//     read the 32-bit tags of the oldest catalogs;
//   - a stored object can be loaded into an object that already exists
//     (ReadObjectInto);
//   - typed helpers for fixed-width values, 16-bit geometry (checked),
//     strings, times, collections, owned lists and pooled strings;
//   - raw pointers for the in-memory archive modes.
//
// Errors while reading are CArchiveException (thrown by value) carrying the
// archive's file name: badIndex (5) for a reference or class index the table
// does not hold, an object tag where a class was required, or the counter
// overflow; badClass (6) for an unknown class name, a class not derived from
// the requested one or an object of the wrong kind; badSchema (7) for a
// non-versionable class stored with another schema; endOfFile for data that
// ends early or a count that the remaining bytes can not hold. Nothing is
// allocated on the strength of a stored count before the bytes for it are
// known to be there. Exceptions pass through the archive unchanged; whoever
// made the archive closes or abandons it.
//
// An archive is made over an open file, used in one direction, closed and
// destroyed; object numbering and the string pool live as long as it does.
#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CArchive.h"
#include "CObject.h"
#include "CString.h"
#include "CTime.h"
#include "Geometry.h"
#include "wintypes.h"

class CFile;
class CObList;
class IZelCatalogInUse;
class IZelLoadingReport;
class CObArray;
class CUIntArray;

// The archive as model code sees it: a CObject whose CArchive part is what
// framework code receives, so that a CArchive& can be turned back into the
// archive that contains it. MFCArchive and OldMFCArchive answer with this
// runtime class.
class IArchive : public CObject, public CArchive {
    DECLARE_DYNAMIC(IArchive)
public:
    IArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~IArchive() override;

    // Reads one object record: a new object of (a class derived from)
    // pClassRequested, or one already read. Null for the null record.
    CObject* ReadObject(const CRuntimeClass* pClassRequested) override = 0;
    // Like ReadObject, but a new-object record is loaded into pObject
    // (registered under the new index) and pObject is answered; a reference
    // answers the referenced object and leaves pObject untouched.
    virtual CObject* ReadObjectInto(const CRuntimeClass* pClassRequested, CObject* pObject) = 0;
    // Writes the null record, a reference, or the class record and members.
    void WriteObject(const CObject* pOb) override = 0;

    // The file this archive reads, as the build gates see it (BuildGates.h):
    // the report whose body it reads, or the catalog whose contents it reads,
    // set by whoever opens the archive over that file. Neither is owned;
    // both are null for an archive that writes, that works in memory or that
    // reads a file of its own kind (a cache), whose stored forms are today's.
    void SetLoadingReport(const IZelLoadingReport* pReport) { m_pLoadingReport = pReport; }
    const IZelLoadingReport* GetLoadingReport() const { return m_pLoadingReport; }
    void SetCatalogRead(const IZelCatalogInUse* pCatalog) { m_pCatalogRead = pCatalog; }
    const IZelCatalogInUse* GetCatalogRead() const { return m_pCatalogRead; }

private:
    const IZelLoadingReport* m_pLoadingReport = nullptr;
    const IZelCatalogInUse* m_pCatalogRead = nullptr;
};

class MFCArchive : public IArchive {
public:
    // How deeply object records may nest while reading (an object whose
    // members hold a new object whose members hold ...). Legitimate graphs
    // stay far below it; a damaged or hostile stream that nests deeper is
    // refused with CArchiveException generic before the stack runs out.
    static constexpr int nMaxRecordNesting = 1000;

    // nMode: CArchive::store (0) or CArchive::load (1), optionally with
    // CArchive::bNoFlushOnDelete (2); callers pass 4096 and no buffer.
    MFCArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~MFCArchive() override;

    // The inner framework archive (what framework Serialize calls receive).
    CArchive& GetArchive() { return *this; }

    // ---- objects ----
    CObject* ReadObject(const CRuntimeClass* pClassRequested = nullptr) override;
    CObject* ReadObjectInto(const CRuntimeClass* pClassRequested, CObject* pObject) override;
    void WriteObject(const CObject* pOb) override;

    // Like ReadObject and ReadObjectInto, for a requested kind that may be a
    // class that is not serializable itself (an abstract base declared
    // dynamic): the record may be of any class derived from pKind (badClass
    // otherwise, before anything is created). Null pKind accepts any class.
    CObject* ReadObjectOfKind(const CRuntimeClass* pKind);
    CObject* ReadObjectOfKindInto(const CRuntimeClass* pKind, CObject* pObject);

    // Ownership claims, for members that own what they read. The stream
    // format lets one object appear in many places; which of them owns it
    // is the classes' business. A damaged stream could make two owners of
    // one object (and so a double delete), or make an object own one of the
    // objects that contain it (freed twice when the read fails). So every
    // member that owns what it reads claims it, in one of two ways:
    //   - a sole owner (it deletes the object) through ClaimOwnership or
    //     ReadOwnedObject: refused when the object was claimed before in
    //     this archive, in either way;
    //   - a counted holder (it keeps one reference of a ZelObject and
    //     releases it) through ReadCountedObject: refused when a sole owner
    //     claimed the object; any number of counted holders may share it.
    // Either claim is refused for an object whose record is still being
    // read when it owns the claimer (every record read since its own was
    // claimed by its reader): the object would own its owner. Refusals throw CArchiveException
    // badIndex. Null is never claimed. A new object read through
    // ReadOwnedObject or ReadCountedObject is claimed before its members
    // are read, so nothing inside it can own it; read the root of a graph
    // with ReadOwnedObject as well, since its caller owns it.
    void ClaimOwnership(const CObject* pOb);
    // TRUE when the object was claimed in this archive (in either way).
    BOOL IsClaimed(const CObject* pOb) const { return pOb != nullptr && m_owned.count(pOb) != 0; }
    // ReadObjectOfKind, then ClaimOwnership of the result.
    CObject* ReadOwnedObject(const CRuntimeClass* pKind = nullptr);
    // ReadObjectOfKind for a counted holder: the object (a ZelObject, else
    // badClass) comes with one reference that is the caller's, the load
    // reference of a new object or one added for a shared one.
    CObject* ReadCountedObject(const CRuntimeClass* pKind);
    // A mark of how far the read has come, and whether an object was made
    // by a record read after the mark. A reader that refuses what it read
    // may free the objects made since its own mark that nobody claimed:
    // nothing read before it can hold them.
    size_t GetLoadMark() const { return m_loadTable.size(); }
    BOOL IsLoadedSince(size_t nMark, const CObject* pOb) const;
    // A read whose every object has an owner that claims it (a catalog
    // stream), told before the first record: an object that a record made
    // and no owner claimed (and that no caller loaded into) is reachable
    // from nothing that anybody frees, as a parent written in full inside
    // its child. When a record fails, such objects made inside it are freed
    // after the record's own object, the last made first (they own nothing
    // but what they claimed). At the end of the read RefuseUnclaimedObjects
    // frees those left in the same way and refuses the read with badIndex;
    // the objects the caller got stay the caller's to free. A reader that
    // keeps an unclaimed object in such a read drops it when its own read
    // fails (IsEveryObjectOwned), so that it is freed once.
    void SetEveryObjectOwned() { m_bEveryObjectOwned = TRUE; }
    BOOL IsEveryObjectOwned() const { return m_bEveryObjectOwned; }
    // The same rule for the objects of one kind only (and of kinds derived
    // from it), in a read where other objects may stay unclaimed by design
    // (a report stream, whose prompts are held by proxies): an object of
    // the kind that a record made and no owner claimed is freed when a
    // record around it fails, and left for RefuseUnclaimedObjects or
    // DropUnclaimedObjects at the end of the read.
    void RequireOwnerOfKind(const CRuntimeClass* pKind) { m_ownedKinds.push_back(pKind); }
    void RefuseUnclaimedObjects();
    // Frees what RefuseUnclaimedObjects would refuse, without refusing: for
    // a reader whose read failed after it freed what it had been given.
    void DropUnclaimedObjects() noexcept;
    // Hands the caller what RefuseUnclaimedObjects would refuse, the last
    // made first, and forgets them: for a reader that frees them itself
    // with what they carry that the archive does not know of.
    std::vector<CObject*> TakeUnclaimedObjects() noexcept;
    // TRUE when pOb was written to this archive before (or is being
    // written now), so that writing it again stores only a reference.
    BOOL IsStored(const CObject* pOb) const { return pOb != nullptr && StoredIndexOf(pOb) != 0; }

    // Like ReadObjectOfKind, and tells whether the record made a new object
    // (whose load reference is the caller's: ZelObject gave it one) or named
    // one read before (a reference the caller must not take over).
    CObject* ReadSharedObject(const CRuntimeClass* pKind, BOOL& bCreated);
    // The archive forgets pOb (a reader is about to delete an object it
    // read and does not keep): a later reference to it is refused with
    // badIndex instead of answering a freed object.
    void ForgetObject(const CObject* pOb) noexcept;

    // Reads one tag: wTag is CArchive::wNewClassTag when a new class record
    // follows; otherwise obTag holds the index, with CArchive::dwBigClassTag
    // set for a class reference (0 is the null object).
    virtual void ReadObjectTag(WORD& wTag, DWORD& obTag);
    // Registers pOb at the next index, makes nSchema the current object
    // schema, lets pOb read its members through the inner archive and
    // restores the previous schema.
    virtual void LoadObject(CObject* pOb, UINT nSchema);

    // ---- values (signed and unsigned forms store the same bytes) ----
    void WriteByte(BYTE by) { *this << by; }
    void WriteByte(char ch) { *this << ch; }
    void WriteByte(signed char ch) { *this << ch; }
    void ReadByte(BYTE& by) { *this >> by; }
    void ReadByte(char& ch) { *this >> ch; }
    void ReadByte(signed char& ch) { *this >> ch; }
    BYTE ReadByte();

    void WriteWord(WORD w) { *this << w; }
    void WriteWord(SHORT w) { *this << w; }
    void ReadWord(WORD& w) { *this >> w; }
    void ReadWord(SHORT& w) { *this >> w; }
    WORD ReadWord();

    void WriteDWord(DWORD dw) { *this << dw; }
    void WriteDWord(LONG l) { *this << l; }
    void ReadDWord(DWORD& dw) { *this >> dw; }
    void ReadDWord(LONG& l) { *this >> l; }
    DWORD ReadDWord();

    // The framework's own operators (the object tags use these).
    void InsertWord(WORD w) { CArchive::operator<<(w); }
    void ExtractWord(WORD& w) { CArchive::operator>>(w); }
    void InsertDWord(DWORD dw) { CArchive::operator<<(dw); }
    void ExtractDWord(DWORD& dw) { CArchive::operator>>(dw); }

    // Two bytes: the low 16 bits of a 32-bit value; zero-extended on reading.
    void WriteUInt16(UINT n) { *this << static_cast<WORD>(n & 0xFFFFu); }
    void ReadUInt16(UINT& n);
    void ReadUInt16(int& n);
    UINT ReadUInt16();

    // One byte; TRUE is stored as 1 and any non-zero byte reads as TRUE.
    void WriteBool(BOOL b);
    void ReadBool(BOOL& b);
    void ReadBool(bool& b);
    BOOL ReadBool();

    // The framework's CString form (length prefix, then the bytes).
    void WriteString(const CString& s);
    void ReadString(CString& s);
    CString ReadString();

    // DWORD seconds since 1 January 1970.
    void WriteTime(const CTime& t);
    void ReadTime(CTime& t);

    // Signed 16-bit coordinates. Writing checks every coordinate first: one
    // outside -32768..32767 shows the loss-of-data message, writes nothing
    // and throws CUserException (the user has been told). Reading
    // sign-extends.
    void WriteRect16(const RECT& rect);
    void ReadRect16(RECT& rect);
    void WritePoint16(const POINT& point);
    void ReadPoint16(POINT& point);
    void WriteSize16(const SIZE& size);
    void ReadSize16(SIZE& size);

    // ---- pooled strings ----
    // Empty: BYTE 0. First time: the next pool number (from 1) and BYTE 1 +
    // the CString form. Again: BYTE 0x80+n (n <= 126), BYTE 0x80 + BYTE n
    // (n <= 255), or BYTE 0xFF + WORD n. Once all 65535 numbers are taken,
    // further new texts are written in full each time (BYTE 1 + text) and
    // numbered no more, on both sides. Reading an undefined number or an
    // unknown lead byte throws CArchiveException badIndex.
    void WriteSharedString(const CString& s);
    void ReadSharedString(CString& s);

    // ---- raw pointers of the in-memory archive modes ----
    // A pointer as 8 bytes (the machine's width). Only for archives that the
    // same running program reads back: refused with CNotSupportedException
    // in archive mode 0 (files), on both sides.
    void WriteRawPointer(const void* p);
    void* ReadRawPointer();
    template <class T>
    void ReadRawPointer(T*& p) {
        p = static_cast<T*>(ReadRawPointer());
    }

protected:
    // Routes the framework's tag reading through ReadObjectTag.
    void ReadTag(WORD& wTag, DWORD& obTag) final;

private:
    // The common road of the object reads: pClassRequested goes to ReadClass
    // (with its not-serializable rule), pKind is checked afterwards; pInto
    // null creates a new object; claim claims the object read for a sole
    // owner or a counted holder (see ClaimOwnership).
    enum class Claim { None, Sole, Counted };
    CObject* ReadRecord(const CRuntimeClass* pClassRequested, const CRuntimeClass* pKind, CObject* pInto,
                        Claim claim);
    // The claim of a counted holder on an object read before (see
    // ReadCountedObject): checked, recorded, and one reference added.
    void ClaimCounted(CObject* pOb);
    // badIndex when pOb's record is still being read and pOb owns the
    // record being read now.
    void RefuseObjectBeingRead(const CObject* pOb) const;
    // Load-table entries from nEntry on no longer name their objects (and
    // their ownership claims are dropped): those objects are being freed.
    void ForgetObjectsFrom(size_t nEntry) noexcept;
    // A new object of pClass for a record being read (badClass when the
    // class has no creation function, CMemoryException when it fails).
    CObject* CreateForRecord(const CRuntimeClass* pClass);
    // The object a reference names, checked against the requested class.
    CObject* ReferencedObject(DWORD obTag, const CRuntimeClass* pClassRequested);
    // Shows the message and throws CUserException when a coordinate does not
    // fit 16 bits.
    void Check16(const LONG* pValues, int nCount, const char* lpszTypeName);
    // The values as 16-bit numbers after Check16; reading fills the values
    // only once all of them are read.
    template <std::size_t N>
    void WriteValues16(const LONG (&values)[N], const char* lpszTypeName);
    template <std::size_t N>
    void ReadValues16(LONG (&values)[N]);

    // Frees the elements that the list's own records made in the load-table
    // range [nFrom, nTo) (a list whose record failed), nested plain lists
    // with theirs; the list is left empty.
    void FreeElementsOfFailedList(CObList& list, size_t nFrom, size_t nTo) noexcept;
    // The objects made in the load-table range [nFrom, end) that nobody
    // claimed or loaded into, the last made first (see SetEveryObjectOwned).
    std::vector<CObject*> UnclaimedObjectsFrom(size_t nFrom) const;
    // TRUE when an unclaimed object of pOb's kind is an orphan (every
    // object, or the kinds named by RequireOwnerOfKind).
    BOOL MustHaveOwner(const CObject* pOb) const;
    // Frees such objects, each once, the table forgetting them first
    // (MarkForFreeing, then FreeMarkedObjects).
    void FreeUnclaimedObjects(const std::vector<CObject*>& objects) noexcept;
    // The table forgets the objects and they are marked to be freed; a
    // marked object that ends before its turn (another object's clean-up
    // freed it) loses its mark.
    void MarkForFreeing(const std::vector<CObject*>& objects) noexcept;
    // Frees each object that still holds its mark.
    void FreeMarkedObjects(const std::vector<CObject*>& objects) noexcept;
    // An object that ended while this archive reads: its claims and marks go.
    void OnLoadedObjectEnded(const CObject* pOb) noexcept override;

    std::unordered_map<const CObject*, Claim> m_owned;  // objects claimed by an owner, and how
    // Objects a record made. Only these can be left unclaimed: an object a
    // caller loaded a record into, or one its holder mapped (a member object
    // that references name), belongs to whoever holds it.
    std::unordered_set<const CObject*> m_made;
    std::unordered_set<const CObject*> m_toFree;  // see MarkForFreeing
    std::vector<const CRuntimeClass*> m_ownedKinds;  // see RequireOwnerOfKind
    BOOL m_bEveryObjectOwned = FALSE;                    // see SetEveryObjectOwned
    // The objects whose records are being read, outermost first, each with
    // whether its reader owns it (a claimed new object, or one loaded into).
    std::vector<std::pair<const CObject*, bool>> m_reading;
    std::vector<size_t> m_recordEnds;            // load index -> the table size when its record ended
    int m_nRecordNesting = 0;                    // object records being read, outermost included
    BOOL m_bLastRecordCreated = FALSE;           // the last record read made a new object
    std::map<WORD, CString> m_sharedLoad;        // pool number -> text
    std::map<CString, WORD> m_sharedStore;       // text -> pool number
    WORD m_nSharedCount = 0;                     // last pool number given
};

// Reads the tags of single-stream catalogs of format versions 15119 to 15359:
// every tag is one DWORD. 0xFFFFFFFF: a new class record follows. Otherwise
// bit 31 set is a class reference, clear an object reference (0 is null),
// and the index is (bits 16..30) * 16254 + (bits 0..15).
class OldMFCArchive : public MFCArchive {
public:
    OldMFCArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    void ReadObjectTag(WORD& wTag, DWORD& obTag) override;
    // The index an old-format tag names (without the class bit).
    static DWORD OldTagIndex(DWORD dwTag);
};

// ---- free forms ----

// WriteObject; answers the archive.
MFCArchive& ArchiveWriteObject(MFCArchive& ar, const CObject* pOb);
// ReadObject with no requested class, into pOb; answers the archive.
MFCArchive& ExtractObject(MFCArchive& ar, CObject*& pOb);

// Typed extraction: an object of class T (or derived); T may be a class that
// is not serializable itself (see ReadObjectOfKind).
template <class T>
T* ReadTypedObject(MFCArchive& ar) {
    return static_cast<T*>(ar.ReadObjectOfKind(T::GetThisClass()));
}
// Typed extraction for an owning member (see ReadOwnedObject).
template <class T>
T* ReadTypedOwnedObject(MFCArchive& ar) {
    return static_cast<T*>(ar.ReadOwnedObject(T::GetThisClass()));
}
// Typed extraction for a counted holder (see ReadCountedObject).
template <class T>
T* ReadTypedCountedObject(MFCArchive& ar) {
    return static_cast<T*>(ar.ReadCountedObject(T::GetThisClass()));
}
// Typed extraction into an existing object (see ReadObjectInto); answers the
// object that the record names.
template <class T>
T* ReadTypedObjectInto(MFCArchive& ar, T* pObject) {
    return static_cast<T*>(ar.ReadObjectOfKindInto(T::GetThisClass(), pObject));
}

// ---- collections ----

// Storing: the count (count form), then one object record per element.
// Loading: the count, then one ReadObject (no requested class) per element,
// appended to the list.
// With bElementsOwned, loading claims each element (ClaimOwnership) before
// it joins the list.
// With pKind, loading reads each element as an object of pKind
// (ReadObjectOfKind: a record of another class is refused with badClass
// before anything is made) and refuses a null element with badClass: no
// element of the list is null or of a foreign class, so its users may cast
// what they find. Every list whose elements a stream decides should say
// their kind.
void SerializeObList(MFCArchive& ar, CObList& list, BOOL bElementsOwned = FALSE, const CRuntimeClass* pKind = nullptr);
// SerializeObList for a list that holds a counted reference of each element:
// loading reads each element with ReadCountedObject(pKind).
void SerializeCountedObList(MFCArchive& ar, CObList& list, const CRuntimeClass* pKind);
// Storing: the count, then WriteObject per element. Loading: the array takes
// the count as its size and is filled with ReadObject results.
void SerializeObArray(MFCArchive& ar, CObArray& array);
// The count, then the elements as raw 4-byte values.
void SerializeUIntArray(MFCArchive& ar, CUIntArray& array);
// The object's own framework Serialize with the inner archive, without any
// object record (string lists and arrays, double-word arrays, ...).
void CallSerialize(MFCArchive& ar, CObject& ob);
void CallSerialize(MFCArchive& ar, CObject* pOb);  // null does nothing

// A list owned by the object being serialized. Writing: null writes the null
// record; otherwise the class record of the list's class (the list takes no
// object index) and SerializeObList. Reading: a class record must name
// CObList or a class derived from it; a new CObList (block size 10) is
// stored in pList before its elements are read (so a failure leaves the
// partial list with the caller); the null record gives null; a reference to
// an earlier object gives null, shows "CObList pointer reference not
// expected" and throws CNotSupportedException.
void WriteOwnedObList(MFCArchive& ar, const CObList* pList);
// With bElementsOwned the elements are claimed as they are read, with pKind
// each must be an object of that kind (see SerializeObList).
void ReadOwnedObList(MFCArchive& ar, CObList*& pList, BOOL bElementsOwned = FALSE, const CRuntimeClass* pKind = nullptr);
