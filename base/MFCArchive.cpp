// The archive layer: object records through the system's serializers, typed
// values, checked 16-bit geometry, pooled strings and raw pointers.
#include "MFCArchive.h"

#include <algorithm>
#include <cstring>

#include "ArchiveMode.h"
#include "CollLists.h"
#include "ZelMessageHook.h"
#include "ZelObject.h"

IMPLEMENT_DYNAMIC(IArchive, CObject)

IArchive::IArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : CArchive(pFile, nMode, nBufSize, lpBuf) {}

IArchive::~IArchive() = default;

MFCArchive::MFCArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : IArchive(pFile, nMode, nBufSize, lpBuf) {}

MFCArchive::~MFCArchive() = default;

// ---- objects ----

namespace {
// Keeps an object on the stack of records being read for as long as it lives.
class ReadingGuard {
public:
    ReadingGuard(std::vector<std::pair<const CObject*, bool>>& rStack, const CObject* pOb, bool bOwned)
        : m_rStack(rStack) {
        m_rStack.emplace_back(pOb, bOwned);
    }
    ~ReadingGuard() { m_rStack.pop_back(); }
    ReadingGuard(const ReadingGuard&) = delete;
    ReadingGuard& operator=(const ReadingGuard&) = delete;

private:
    std::vector<std::pair<const CObject*, bool>>& m_rStack;
};

// Counts one level of record nesting for as long as it lives.
class NestingGuard {
public:
    explicit NestingGuard(int& rDepth) : m_rDepth(rDepth) { ++m_rDepth; }
    ~NestingGuard() { --m_rDepth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& m_rDepth;
};
}  // namespace

void MFCArchive::ReadTag(WORD& wTag, DWORD& obTag) {
    ReadObjectTag(wTag, obTag);
}

void MFCArchive::ReadObjectTag(WORD& wTag, DWORD& obTag) {
    CArchive::ReadTag(wTag, obTag);
}

void MFCArchive::LoadObject(CObject* pOb, UINT nSchema) {
    const DWORD nIndex = RegisterLoadedObject(pOb);
    LoadObjectMembers(pOb, nSchema);
    if (m_recordEnds.size() <= nIndex) m_recordEnds.resize(nIndex + 1, 0);
    m_recordEnds[nIndex] = m_loadTable.size();
}

void MFCArchive::FreeElementsOfFailedList(CObList& list, size_t nFrom, size_t nTo) noexcept {
    // The elements made by the list's own records: made inside its record,
    // owned by no claimer, and not made inside another element's record
    // (such an object belongs to that element, which frees it).
    std::vector<std::pair<CObject*, size_t>> made;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CObject* pElement = list.GetNext(pos);
        if (pElement == nullptr || m_owned.count(pElement) != 0) continue;
        for (size_t i = nFrom; i < nTo && i < m_loadTable.size(); ++i) {
            if (m_loadTable[i].pObject != pElement) continue;
            bool bSeen = false;
            for (const auto& entry : made) bSeen = bSeen || entry.first == pElement;
            if (!bSeen) made.emplace_back(pElement, i);
            break;
        }
    }
    list.RemoveAll();
    const auto endOf = [&](size_t nIndex) { return nIndex < m_recordEnds.size() ? m_recordEnds[nIndex] : nIndex + 1; };
    for (const auto& [pElement, nIndex] : made) {
        bool bInside = false;
        for (const auto& other : made)
            bInside = bInside || (other.second < nIndex && nIndex < endOf(other.second));
        if (bInside) continue;
        // An element an earlier one freed (its holder deleted it) has left
        // the table.
        if (m_loadTable[nIndex].pObject != pElement) continue;
        if (pElement->GetRuntimeClass() == RUNTIME_CLASS(CObList)) {
            auto* pNested = static_cast<CObList*>(pElement);
            FreeElementsOfFailedList(*pNested, nIndex + 1, endOf(nIndex));
            delete pNested;
        } else if (auto* pCounted = dynamic_cast<ZelObject*>(pElement)) {
            pCounted->Release();
        } else {
            delete pElement;
        }
    }
}

CObject* MFCArchive::CreateForRecord(const CRuntimeClass* pClass) {
    // A class without a creation function can not come from a stream.
    if (pClass->m_pfnCreateObject == nullptr) ThrowArchive(CArchiveException::badClass);
    CObject* pOb = pClass->CreateObject();
    if (pOb == nullptr) AfxThrowMemoryException();
    return pOb;
}

CObject* MFCArchive::ReferencedObject(DWORD obTag, const CRuntimeClass* pClassRequested) {
    CObject* pOb = LoadedObjectAt(obTag);
    if (pOb != nullptr && pClassRequested != nullptr && !pOb->IsKindOf(pClassRequested))
        ThrowArchive(CArchiveException::badClass);
    return pOb;
}

CObject* MFCArchive::ReadRecord(const CRuntimeClass* pClassRequested, const CRuntimeClass* pKind,
                                CObject* pInto, Claim claim) {
    if (!IsLoading()) ThrowArchive(CArchiveException::writeOnly);
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClass = ReadClass(pClassRequested, &nSchema, &obTag);
    if (pClass == nullptr) {
        CObject* pOb = ReferencedObject(obTag, pKind != nullptr ? pKind : pClassRequested);
        if (claim == Claim::Sole) ClaimOwnership(pOb);
        if (claim == Claim::Counted) ClaimCounted(pOb);
        m_bLastRecordCreated = FALSE;
        return pOb;
    }
    if (pKind != nullptr && !pClass->IsDerivedFrom(pKind)) ThrowArchive(CArchiveException::badClass);
    // A class that can not be written can not have been written: whatever
    // names one is not a stream of this program.
    if (pClass->m_wSchema == ZEL_NOT_SERIALIZABLE_SCHEMA) ThrowArchive(CArchiveException::badClass);
    if (m_nRecordNesting >= nMaxRecordNesting) ThrowArchive(CArchiveException::generic);
    NestingGuard nesting(m_nRecordNesting);

    if (pInto != nullptr) {
        // The members that follow were written by an object of pClass; only
        // an object of that kind can read them.
        if (!pInto->IsKindOf(pClass)) ThrowArchive(CArchiveException::badClass);
        const size_t nEntry = m_loadTable.size();
        try {
            // The caller owns what it loads into.
            ReadingGuard reading(m_reading, pInto, true);
            LoadObject(pInto, nSchema);
        } catch (...) {
            // The object stays the caller's, half read; the table keeps no
            // road to it or to what was read into it.
            const std::vector<CObject*> unclaimed = UnclaimedObjectsFrom(nEntry + 1);
            MarkForFreeing(unclaimed);
            ForgetObjectsFrom(nEntry);
            FreeMarkedObjects(unclaimed);
            throw;
        }
        return pInto;
    }

    CObject* pOb = CreateForRecord(pClass);
    // Only an object with a count can be held by counting.
    if (claim == Claim::Counted && dynamic_cast<ZelObject*>(pOb) == nullptr) {
        delete pOb;
        ThrowArchive(CArchiveException::badClass);
    }
    m_made.insert(pOb);
    // Claimed before its members are read, so that nothing inside it can
    // claim it too (an object owning itself). Its load reference is the
    // counted holder's.
    if (claim != Claim::None) m_owned[pOb] = claim;
    const size_t nEntry = m_loadTable.size();
    try {
        ReadingGuard reading(m_reading, pOb, claim != Claim::None);
        LoadObject(pOb, nSchema);
    } catch (...) {
        // The half-read object belongs to nobody and goes, with whatever it
        // owns; a plain list owns nothing, yet the elements read into it
        // are reachable through it alone. The table forgets every object
        // registered since it began, so that a reader that goes on after
        // catching can only get a badIndex, never a freed object.
        // In a read whose every object is claimed, the unclaimed objects
        // made inside the record (a plain list's elements among them) go
        // after it: nothing but the archive can reach them.
        const std::vector<CObject*> unclaimed = UnclaimedObjectsFrom(nEntry + 1);
        // Marked first: the half-read object's own clean-up may free some
        // of them (a holder deleting what it never claimed), and each goes
        // once.
        MarkForFreeing(unclaimed);
        if (!m_bEveryObjectOwned && pOb->GetRuntimeClass() == RUNTIME_CLASS(CObList)) {
            // The orphans of a kind that must be owned go below, once.
            auto* pList = static_cast<CObList*>(pOb);
            for (CObject* pOrphan : unclaimed) {
                if (POSITION at = pList->Find(pOrphan)) pList->RemoveAt(at);
            }
            FreeElementsOfFailedList(*pList, nEntry + 1, m_loadTable.size());
        }
        ForgetObjectsFrom(nEntry);
        m_owned.erase(pOb);
        m_made.erase(pOb);
        if (pOb->GetRuntimeClass() == RUNTIME_CLASS(CObList)) static_cast<CObList*>(pOb)->RemoveAll();
        delete pOb;
        FreeMarkedObjects(unclaimed);
        throw;
    }
    m_bLastRecordCreated = TRUE;
    return pOb;
}

CObject* MFCArchive::ReadSharedObject(const CRuntimeClass* pKind, BOOL& bCreated) {
    CObject* pOb = ReadRecord(nullptr, pKind, nullptr, Claim::None);
    bCreated = pOb != nullptr && m_bLastRecordCreated;
    return pOb;
}

BOOL MFCArchive::IsLoadedSince(size_t nMark, const CObject* pOb) const {
    if (pOb == nullptr) return FALSE;
    for (size_t i = nMark; i < m_loadTable.size(); ++i) {
        if (m_loadTable[i].pObject == pOb) return TRUE;
    }
    return FALSE;
}

std::vector<CObject*> MFCArchive::UnclaimedObjectsFrom(size_t nFrom) const {
    std::vector<CObject*> unclaimed;
    for (size_t i = m_loadTable.size(); i-- > std::max<size_t>(nFrom, 1);) {
        CObject* pOb = m_loadTable[i].pObject;
        if (pOb == nullptr || m_owned.count(pOb) != 0 || m_made.count(pOb) == 0 || !MustHaveOwner(pOb)) continue;
        unclaimed.push_back(pOb);
    }
    return unclaimed;
}

void MFCArchive::MarkForFreeing(const std::vector<CObject*>& objects) noexcept {
    // The table forgets them first, so that nothing reaches them through
    // it; the mark stays until each is freed or ends on its own.
    for (CObject* pOb : objects) {
        ForgetObject(pOb);
        m_toFree.insert(pOb);
    }
}

void MFCArchive::FreeMarkedObjects(const std::vector<CObject*>& objects) noexcept {
    // Nothing owns them, so each is freed once, with what it claimed; one
    // that another's clean-up freed before its turn has lost its mark. A
    // plain list owns none of its elements.
    for (CObject* pOb : objects) {
        if (m_toFree.erase(pOb) == 0) continue;
        if (pOb->GetRuntimeClass() == RUNTIME_CLASS(CObList)) {
            auto* pList = static_cast<CObList*>(pOb);
            pList->RemoveAll();
            delete pList;
        } else if (auto* pCounted = dynamic_cast<ZelObject*>(pOb)) {
            pCounted->Release();
        } else {
            delete pOb;
        }
    }
}

BOOL MFCArchive::MustHaveOwner(const CObject* pOb) const {
    if (m_bEveryObjectOwned) return TRUE;
    for (const CRuntimeClass* pKind : m_ownedKinds) {
        if (pOb->IsKindOf(pKind)) return TRUE;
    }
    return FALSE;
}

void MFCArchive::FreeUnclaimedObjects(const std::vector<CObject*>& objects) noexcept {
    MarkForFreeing(objects);
    FreeMarkedObjects(objects);
}

void MFCArchive::DropUnclaimedObjects() noexcept { FreeUnclaimedObjects(UnclaimedObjectsFrom(1)); }

std::vector<CObject*> MFCArchive::TakeUnclaimedObjects() noexcept {
    std::vector<CObject*> unclaimed = UnclaimedObjectsFrom(1);
    for (CObject* pOb : unclaimed) ForgetObject(pOb);
    return unclaimed;
}

void MFCArchive::RefuseUnclaimedObjects() {
    const std::vector<CObject*> unclaimed = UnclaimedObjectsFrom(1);
    if (unclaimed.empty()) return;
    FreeUnclaimedObjects(unclaimed);
    ThrowArchive(CArchiveException::badIndex);
}

void MFCArchive::ForgetObject(const CObject* pOb) noexcept {
    if (pOb == nullptr) return;
    const auto [first, last] = m_loadedAt.equal_range(pOb);
    for (auto it = first; it != last; ++it) {
        if (m_loadTable[it->second].pObject == pOb) m_loadTable[it->second].pObject = nullptr;
    }
    m_loadedAt.erase(first, last);
    m_owned.erase(pOb);
    m_made.erase(pOb);
}

void MFCArchive::OnLoadedObjectEnded(const CObject* pOb) noexcept {
    m_owned.erase(pOb);
    m_made.erase(pOb);
    m_toFree.erase(pOb);
}

void MFCArchive::ForgetObjectsFrom(size_t nEntry) noexcept {
    for (size_t i = nEntry; i < m_loadTable.size(); ++i) {
        if (m_loadTable[i].pObject != nullptr) {
            m_owned.erase(m_loadTable[i].pObject);
            m_made.erase(m_loadTable[i].pObject);
            m_loadTable[i].pObject = nullptr;
        }
    }
}

CObject* MFCArchive::ReadObject(const CRuntimeClass* pClassRequested) {
    return ReadRecord(pClassRequested, nullptr, nullptr, Claim::None);
}

CObject* MFCArchive::ReadObjectInto(const CRuntimeClass* pClassRequested, CObject* pObject) {
    return ReadRecord(pClassRequested, nullptr, pObject, Claim::None);
}

CObject* MFCArchive::ReadObjectOfKind(const CRuntimeClass* pKind) {
    return ReadRecord(nullptr, pKind, nullptr, Claim::None);
}

CObject* MFCArchive::ReadObjectOfKindInto(const CRuntimeClass* pKind, CObject* pObject) {
    return ReadRecord(nullptr, pKind, pObject, Claim::None);
}

void MFCArchive::RefuseObjectBeingRead(const CObject* pOb) const {
    // The records being read from pOb's own down to the current one: when
    // each of them was claimed by its reader, pOb owns the current reader,
    // which would own its owner. A record read without a claim (a
    // non-owning reference written in full, as a join link naming its
    // node) breaks the chain.
    for (size_t i = m_reading.size(); i-- > 0;) {
        if (m_reading[i].first == pOb) ThrowArchive(CArchiveException::badIndex);
        if (!m_reading[i].second) return;
    }
}

void MFCArchive::ClaimOwnership(const CObject* pOb) {
    if (pOb == nullptr) return;
    RefuseObjectBeingRead(pOb);
    if (!m_owned.emplace(pOb, Claim::Sole).second) ThrowArchive(CArchiveException::badIndex);
}

void MFCArchive::ClaimCounted(CObject* pOb) {
    if (pOb == nullptr) return;
    auto* pCounted = dynamic_cast<ZelObject*>(pOb);
    if (pCounted == nullptr) ThrowArchive(CArchiveException::badClass);
    RefuseObjectBeingRead(pOb);
    // A sole owner deletes the object whatever its count: a holder that
    // counted on it would be left with a freed object.
    const auto it = m_owned.find(pOb);
    if (it != m_owned.end() && it->second == Claim::Sole) ThrowArchive(CArchiveException::badIndex);
    m_owned[pOb] = Claim::Counted;
    pCounted->AddRef();
}

CObject* MFCArchive::ReadOwnedObject(const CRuntimeClass* pKind) {
    return ReadRecord(nullptr, pKind, nullptr, Claim::Sole);
}

CObject* MFCArchive::ReadCountedObject(const CRuntimeClass* pKind) {
    return ReadRecord(nullptr, pKind, nullptr, Claim::Counted);
}

void MFCArchive::WriteObject(const CObject* pOb) {
    if (!IsStoring()) ThrowArchive(CArchiveException::readOnly);
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    if (DWORD nIndex = StoredIndexOf(pOb)) {
        WriteObjectReference(nIndex);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    RegisterStored(pOb);
    // Reaches Serialize(MFCArchive&) of system objects (ZelObject forwards)
    // and the framework's own Serialize of anything else.
    const_cast<CObject*>(pOb)->Serialize(GetArchive());
}

// ---- values ----

BYTE MFCArchive::ReadByte() {
    BYTE by = 0;
    *this >> by;
    return by;
}

WORD MFCArchive::ReadWord() {
    WORD w = 0;
    *this >> w;
    return w;
}

DWORD MFCArchive::ReadDWord() {
    DWORD dw = 0;
    *this >> dw;
    return dw;
}

void MFCArchive::ReadUInt16(UINT& n) {
    WORD w = 0;
    *this >> w;
    n = w;
}

void MFCArchive::ReadUInt16(int& n) {
    WORD w = 0;
    *this >> w;
    n = w;
}

UINT MFCArchive::ReadUInt16() {
    UINT n = 0;
    ReadUInt16(n);
    return n;
}

void MFCArchive::WriteBool(BOOL b) {
    // One byte. Values that only differ above the low byte must not turn
    // TRUE into FALSE, so a non-zero value with a zero low byte stores 1.
    BYTE by = static_cast<BYTE>(static_cast<UINT>(b) & 0xFFu);
    if (b != 0 && by == 0) by = 1;
    *this << by;
}

void MFCArchive::ReadBool(BOOL& b) {
    BYTE by = 0;
    *this >> by;
    b = by != 0 ? TRUE : FALSE;
}

void MFCArchive::ReadBool(bool& b) {
    BYTE by = 0;
    *this >> by;
    b = by != 0;
}

BOOL MFCArchive::ReadBool() {
    BOOL b = FALSE;
    ReadBool(b);
    return b;
}

void MFCArchive::WriteString(const CString& s) {
    GetArchive() << s;
}

void MFCArchive::ReadString(CString& s) {
    GetArchive() >> s;
}

CString MFCArchive::ReadString() {
    CString s;
    ReadString(s);
    return s;
}

void MFCArchive::WriteTime(const CTime& t) {
    GetArchive() << t;
}

void MFCArchive::ReadTime(CTime& t) {
    GetArchive() >> t;
}

// ---- 16-bit geometry ----

void MFCArchive::Check16(const LONG* pValues, int nCount, const char* lpszTypeName) {
    for (int i = 0; i < nCount; ++i) {
        if (pValues[i] < -32768 || pValues[i] > 32767) {
            CString text;
            text.Format("Loss of data, due to 16-bit representation of an '%s' value while serializing.",
                        lpszTypeName);
            ZelShowMessageText(text, ZEL_MESSAGE_STYLE_ERROR);
            AfxThrowUserException();
        }
    }
}

template <std::size_t N>
void MFCArchive::WriteValues16(const LONG (&values)[N], const char* lpszTypeName) {
    Check16(values, static_cast<int>(N), lpszTypeName);
    for (LONG v : values) *this << static_cast<SHORT>(v);
}

template <std::size_t N>
void MFCArchive::ReadValues16(LONG (&values)[N]) {
    SHORT read[N] = {};
    for (SHORT& v : read) *this >> v;
    for (std::size_t i = 0; i < N; ++i) values[i] = read[i];
}

void MFCArchive::WriteRect16(const RECT& rect) {
    const LONG values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    WriteValues16(values, "CRect");
}

void MFCArchive::ReadRect16(RECT& rect) {
    LONG values[4] = {};
    ReadValues16(values);
    rect.left = values[0];
    rect.top = values[1];
    rect.right = values[2];
    rect.bottom = values[3];
}

void MFCArchive::WritePoint16(const POINT& point) {
    const LONG values[2] = {point.x, point.y};
    WriteValues16(values, "CPoint");
}

void MFCArchive::ReadPoint16(POINT& point) {
    LONG values[2] = {};
    ReadValues16(values);
    point.x = values[0];
    point.y = values[1];
}

void MFCArchive::WriteSize16(const SIZE& size) {
    const LONG values[2] = {size.cx, size.cy};
    WriteValues16(values, "CSize");
}

void MFCArchive::ReadSize16(SIZE& size) {
    LONG values[2] = {};
    ReadValues16(values);
    size.cx = values[0];
    size.cy = values[1];
}

// ---- pooled strings ----

namespace {
constexpr BYTE kSharedEmpty = 0x00;
constexpr BYTE kSharedNew = 0x01;
constexpr BYTE kSharedByteRef = 0x80;  // alone: a BYTE number follows; 0x81..0xFE: number in the low bits
constexpr BYTE kSharedWordRef = 0xFF;  // a WORD number follows
constexpr WORD kSharedMax = 0xFFFF;
}  // namespace

void MFCArchive::WriteSharedString(const CString& s) {
    if (s.IsEmpty()) {
        *this << kSharedEmpty;
        return;
    }
    auto it = m_sharedStore.find(s);
    if (it == m_sharedStore.end()) {
        if (m_nSharedCount < kSharedMax) {
            ++m_nSharedCount;
            m_sharedStore.emplace(s, m_nSharedCount);
        }
        *this << kSharedNew;
        WriteString(s);
        return;
    }
    const WORD n = it->second;
    if (n <= 126) {
        *this << static_cast<BYTE>(kSharedByteRef + n);
    } else if (n <= 255) {
        *this << kSharedByteRef;
        *this << static_cast<BYTE>(n);
    } else {
        *this << kSharedWordRef;
        *this << n;
    }
}

void MFCArchive::ReadSharedString(CString& s) {
    BYTE lead = 0;
    *this >> lead;
    WORD n = 0;
    if (lead == kSharedEmpty) {
        s.Empty();
        return;
    }
    if (lead == kSharedNew) {
        CString text;
        ReadString(text);
        if (m_nSharedCount < kSharedMax) {
            ++m_nSharedCount;
            m_sharedLoad[m_nSharedCount] = text;
        }
        s = text;
        return;
    }
    if (lead == kSharedByteRef) {
        BYTE by = 0;
        *this >> by;
        n = by;
    } else if (lead == kSharedWordRef) {
        *this >> n;
    } else if (lead > kSharedByteRef) {
        n = static_cast<WORD>(lead & 0x7F);
    } else {
        ThrowArchive(CArchiveException::badIndex);  // 0x02..0x7F start no record
    }
    auto it = m_sharedLoad.find(n);
    if (it == m_sharedLoad.end()) ThrowArchive(CArchiveException::badIndex);
    s = it->second;
}

// ---- raw pointers ----

static_assert(sizeof(void*) == sizeof(ULONGLONG), "raw pointers are stored as 8 bytes");

void MFCArchive::WriteRawPointer(const void* p) {
    // A pointer means nothing outside this process; it must never reach a file.
    if (GetArchiveMode() == ZEL_ARCHIVE_FILE) AfxThrowNotSupportedException();
    ULONGLONG v = 0;
    std::memcpy(&v, &p, sizeof p);
    *this << v;
}

void* MFCArchive::ReadRawPointer() {
    if (GetArchiveMode() == ZEL_ARCHIVE_FILE) AfxThrowNotSupportedException();
    ULONGLONG v = 0;
    *this >> v;
    void* p = nullptr;
    std::memcpy(&p, &v, sizeof p);
    return p;
}

// ---- old-format tags ----

OldMFCArchive::OldMFCArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : MFCArchive(pFile, nMode, nBufSize, lpBuf) {}

DWORD OldMFCArchive::OldTagIndex(DWORD dwTag) {
    return ((dwTag >> 16) & 0x7FFFu) * 16254u + (dwTag & 0xFFFFu);
}

void OldMFCArchive::ReadObjectTag(WORD& wTag, DWORD& obTag) {
    DWORD dwTag = 0;
    ExtractDWord(dwTag);
    if (dwTag == 0xFFFFFFFFu) {
        wTag = wNewClassTag;
        obTag = 0;
        return;
    }
    wTag = wNullTag;  // anything but the new-class tag: obTag says the rest
    obTag = OldTagIndex(dwTag) | (dwTag & dwBigClassTag);
}

// ---- free forms ----

MFCArchive& ArchiveWriteObject(MFCArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
}

MFCArchive& ExtractObject(MFCArchive& ar, CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}
