/*
 * Moves property sets between the streams of a storage and an in-memory form that callers read and
 * change. StgCreatePropSetStg hands out the object whose Open and Create read a stream, decode it
 * and pass the result to a PropertyStorage. That object serves reads, writes and enumeration from
 * memory until Commit encodes the whole set and rewrites the stream. Values cross between
 * PROPVARIANT and StoredValue as deep copies, so caller and set share no memory. Because two
 * FMTIDs can live in one stream, the set in memory keeps every section and the code picks its own
 * by FMTID.
 */
#include "PropertySetStorage.h"

#include "PropertySetCodec.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "value records are copied byte for byte into the little-endian stored form");

using namespace metafold;

namespace {

// Property-set streams are small; anything larger is not one.
constexpr ULONGLONG kMaxStreamSize = 16u * 1024u * 1024u;

// Both FMTIDs map to the same stream name, so a stream that exists does not prove that the wanted
// section does. Create uses this to decide whether the old contents must be decoded and kept.
bool IsSharedStream(const FMTID& fmtid) {
    return fmtid == FMTID_DocSummaryInformation || fmtid == FMTID_UserDefinedProperties;
}

// Folds ASCII letters alone: "Title" equals "TITLE", while the UTF-8 bytes of accented letters
// must match exactly. The length test comes first, so the loop can index both strings up to n.
bool EqualNoCase(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// The copy belongs to the caller, who frees it with CoTaskMemFree. Null means that memory ran out,
// since even an empty name takes one byte for its terminator.
char* CopyName(const std::string& name) {
    auto* copy = static_cast<char*>(CoTaskMemAlloc(name.size() + 1));
    if (copy != nullptr) std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

// Reads the whole stream of a property set. S_OK with the bytes,
// STG_E_FILENOTFOUND when the storage has no such stream.
HRESULT ReadStream(IStorage* storage, const std::string& name, std::vector<std::uint8_t>& bytes) {
    ZelComPtr<IStream> stream;
    HRESULT hr = storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put());
    if (FAILED(hr)) return hr;
    STATSTG stat{};
    hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr)) return hr;
    // Tested before the buffer is sized, so an oversized stream costs no allocation and the cast
    // to ULONG below cannot cut the length short.
    if (stat.cbSize.QuadPart > kMaxStreamSize) return STG_E_INVALIDHEADER;
    bytes.resize(static_cast<std::size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    hr = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    if (FAILED(hr)) return hr;
    // A read may deliver fewer bytes than Stat announced; trimming keeps the zero filling of the
    // buffer from reaching the decoder as content.
    bytes.resize(read);
    return S_OK;
}

HRESULT WriteStream(IStorage* storage, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ZelComPtr<IStream> stream;
    // STGM_CREATE replaces a stream of the same name, so no tail of a longer earlier version stays
    // behind the new bytes.
    HRESULT hr = storage->CreateStream(name.c_str(), STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                       stream.Put());
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    if (FAILED(hr)) return hr;
    // A short write can come with a success code, so the count is compared as well before the
    // stream counts as saved.
    return written == bytes.size() ? S_OK : STG_E_WRITEFAULT;
}

// The stored form of a value record; FALSE for a type without one.
bool ToStoredValue(const PROPVARIANT& v, StoredValue& out) {
    out = StoredValue{};
    out.type = v.vt;
    if (v.vt == VT_EMPTY || v.vt == VT_NULL) return true;
    if (v.vt == VT_CLSID) {
        if (v.puuid == nullptr) return false;
        // The fields in their stored (little-endian) order.
        out.bytes.resize(16);
        std::memcpy(out.bytes.data(), &v.puuid->Data1, 4);
        std::memcpy(out.bytes.data() + 4, &v.puuid->Data2, 2);
        std::memcpy(out.bytes.data() + 6, &v.puuid->Data3, 2);
        std::memcpy(out.bytes.data() + 8, v.puuid->Data4, 8);
        return true;
    }
    if (const std::size_t width = FixedValueSize(v.vt); width != 0) {
        // The scalar members of the record's union start at the same address, so cVal serves as
        // the start of each of them and the width alone decides how many bytes are taken: four for
        // a 32-bit integer, for instance.
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v.cVal);
        out.bytes.assign(p, p + width);
        return true;
    }
    switch (v.vt) {
    case VT_LPSTR:
        if (v.pszVal == nullptr) return false;
        out.text = v.pszVal;
        return true;
    case VT_LPWSTR:
        if (v.pwszVal == nullptr) return false;
        out.wideText = v.pwszVal;
        return true;
    case VT_BLOB:
    case VT_BLOB_OBJECT:
        // An empty blob may come with a null pointer; only a size without data is refused.
        if (v.blob.cbSize != 0 && v.blob.pBlobData == nullptr) return false;
        out.bytes.assign(v.blob.pBlobData, v.blob.pBlobData + v.blob.cbSize);
        return true;
    case VT_CF:
        // The record's size counts the format tag and the data bytes.
        if (v.pclipdata == nullptr || v.pclipdata->cbSize < 4) return false;
        if (v.pclipdata->cbSize > 4 && v.pclipdata->pClipData == nullptr) return false;
        out.clipFormat = v.pclipdata->ulClipFmt;
        // The four bytes of the format tag are taken off here and added back in ToPropVariant: a
        // record with cbSize 10 stores 6 data bytes and reads back with cbSize 10.
        out.bytes.assign(v.pclipdata->pClipData, v.pclipdata->pClipData + (v.pclipdata->cbSize - 4));
        return true;
    default:
        return false;
    }
}

// A value record holding a copy of the stored value; VT_EMPTY for types
// without an in-memory form here. FALSE when memory runs out.
bool ToPropVariant(const StoredValue& s, PROPVARIANT& v) {
    std::memset(&v, 0, sizeof v);
    // The cleared record is already VT_EMPTY, so an undecoded value counts as success. The type is
    // set further down only after the allocations have succeeded, which leaves a failed record
    // empty and fit for PropVariantClear.
    if (!s.decoded) return true;
    if (s.type == VT_CLSID) {
        auto* id = static_cast<CLSID*>(CoTaskMemAlloc(sizeof(CLSID)));
        if (id == nullptr) return false;
        // Relies on a decoded VT_CLSID value holding exactly 16 bytes: 4, 2, 2 and 8, the mirror
        // of the copy in ToStoredValue.
        std::memcpy(&id->Data1, s.bytes.data(), 4);
        std::memcpy(&id->Data2, s.bytes.data() + 4, 2);
        std::memcpy(&id->Data3, s.bytes.data() + 6, 2);
        std::memcpy(id->Data4, s.bytes.data() + 8, 8);
        v.vt = VT_CLSID;
        v.puuid = id;
        return true;
    }
    if (FixedValueSize(s.type) != 0) {
        v.vt = s.type;
        // The length comes from the stored bytes, so a decoded scalar must hold exactly its fixed
        // width; more would run past the member it belongs to.
        std::memcpy(&v.cVal, s.bytes.data(), s.bytes.size());
        return true;
    }
    switch (s.type) {
    case VT_EMPTY:
    case VT_NULL:
        v.vt = s.type;
        return true;
    case VT_LPSTR: {
        char* text = static_cast<char*>(CoTaskMemAlloc(s.text.size() + 1));
        if (text == nullptr) return false;
        std::memcpy(text, s.text.c_str(), s.text.size() + 1);
        v.vt = VT_LPSTR;
        v.pszVal = text;
        return true;
    }
    case VT_LPWSTR: {
        auto* text = static_cast<WCHAR*>(CoTaskMemAlloc((s.wideText.size() + 1) * sizeof(WCHAR)));
        if (text == nullptr) return false;
        std::memcpy(text, s.wideText.c_str(), (s.wideText.size() + 1) * sizeof(WCHAR));
        v.vt = VT_LPWSTR;
        v.pwszVal = text;
        return true;
    }
    case VT_BLOB:
    case VT_BLOB_OBJECT: {
        // At least one byte is requested, so a null result can only mean that memory ran out and
        // not that the blob is empty.
        auto* data = static_cast<BYTE*>(CoTaskMemAlloc(s.bytes.empty() ? 1 : s.bytes.size()));
        if (data == nullptr) return false;
        if (!s.bytes.empty()) std::memcpy(data, s.bytes.data(), s.bytes.size());
        v.vt = s.type;
        v.blob.cbSize = static_cast<ULONG>(s.bytes.size());
        v.blob.pBlobData = data;
        return true;
    }
    case VT_CF: {
        auto* clip = static_cast<CLIPDATA*>(CoTaskMemAlloc(sizeof(CLIPDATA)));
        auto* data = static_cast<BYTE*>(CoTaskMemAlloc(s.bytes.empty() ? 1 : s.bytes.size()));
        // Both allocations are tried before either is checked. CoTaskMemFree accepts null, so one
        // cleanup covers the failure of either or both.
        if (clip == nullptr || data == nullptr) {
            CoTaskMemFree(clip);
            CoTaskMemFree(data);
            return false;
        }
        if (!s.bytes.empty()) std::memcpy(data, s.bytes.data(), s.bytes.size());
        clip->cbSize = static_cast<ULONG>(s.bytes.size() + 4);
        clip->ulClipFmt = s.clipFormat;
        clip->pClipData = data;
        v.vt = VT_CF;
        v.pclipdata = clip;
        return true;
    }
    default:
        return true;
    }
}

// The reference counting and interface query every object here shares: each
// answers IUnknown and its one interface, and deletes itself on the last
// release, after OnFinalRelease.
template <class Interface, const IID& kIid>
class RefCounted : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == kIid) {
            *ppv = this;
            // The pointer handed out carries its own reference, which the caller must release.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // The count after the decrement is kept in a local because the member is gone once the
        // object has deleted itself.
        const ULONG left = --refs_;
        if (left == 0) {
            // Runs while the derived object is still whole, which a virtual call from a base
            // destructor would not give. An override must not take and release a reference to this
            // object: the count is already zero, so that release would delete it a second time.
            OnFinalRelease();
            delete this;
        }
        return left;
    }

protected:
    virtual void OnFinalRelease() {}

private:
    // Starts at one, the reference of whoever called new; the creating methods pass it on to their
    // caller without another AddRef. The count is a plain integer, so calls from several threads
    // need serializing outside.
    ULONG refs_ = 1;
};

// Walks a snapshot of ids, types and names. Later writes to the property storage do not show in
// it, and it stays usable after that storage is gone.
class PropertyEnumerator final : public RefCounted<IEnumSTATPROPSTG, IID_IEnumSTATPROPSTG> {
public:
    struct Entry {
        PROPID id;
        VARTYPE type;
        std::string name;
        bool named;
    };
    explicit PropertyEnumerator(std::vector<Entry> entries, std::size_t position = 0)
        : entries_(std::move(entries)), position_(position) {}

    HRESULT Next(ULONG celt, STATPROPSTG* rgelt, ULONG* pceltFetched) override {
        if (rgelt == nullptr) return E_POINTER;
        ULONG fetched = 0;
        while (fetched < celt && position_ < entries_.size()) {
            const Entry& e = entries_[position_];
            STATPROPSTG& out = rgelt[fetched];
            out.propid = e.id;
            out.vt = e.type;
            out.lpwstrName = nullptr;
            // An unnamed property keeps its null name, so a null from CopyName is a failure only
            // for an entry that has one.
            if (e.named && (out.lpwstrName = CopyName(e.name)) == nullptr) {
                for (ULONG i = 0; i < fetched; ++i) CoTaskMemFree(rgelt[i].lpwstrName);
                if (pceltFetched) *pceltFetched = 0;
                return STG_E_INSUFFICIENTMEMORY;
            }
            ++fetched;
            ++position_;
        }
        if (pceltFetched) *pceltFetched = fetched;
        // Asking for 4 entries with 3 left fills 3 and answers S_FALSE; asking for 0 answers S_OK.
        return fetched == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG celt) override {
        const std::size_t left = entries_.size() - position_;
        // Clamping keeps the position from passing the end, so the subtraction above cannot wrap.
        // With 5 entries and position 3, skipping 4 moves to 5 and answers S_FALSE.
        position_ += std::min<std::size_t>(celt, left);
        return celt <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    // The clone gets its own copy of the entries and starts at the current position, after which
    // the two move independently.
    HRESULT Clone(IEnumSTATPROPSTG** ppenum) override {
        if (ppenum == nullptr) return E_POINTER;
        *ppenum = new (std::nothrow) PropertyEnumerator(entries_, position_);
        return *ppenum ? S_OK : STG_E_INSUFFICIENTMEMORY;
    }

private:
    std::vector<Entry> entries_;
    std::size_t position_ = 0;
};

class PropertyStorage final : public RefCounted<IPropertyStorage, IID_IPropertyStorage> {
public:
    // The set passed in must contain a section for fmtid, because Section() dereferences the
    // look-up unchecked. Open tests for it and Create adds it.
    PropertyStorage(IStorage* storage, const FMTID& fmtid, StoredPropertySet set, bool writable)
        : storage_(storage, true), fmtid_(fmtid), set_(std::move(set)), committed_(set_), writable_(writable) {}

    // Unsaved changes are committed when the last reference goes.
    void OnFinalRelease() override {
        // A destructor path has nobody to report to, so the result of this commit is dropped.
        // Callers who need to know whether the save worked must call Commit themselves.
        if (dirty_) Commit(STGC_DEFAULT);
    }

    HRESULT ReadMultiple(ULONG cpspec, const PROPSPEC rgpspec[], PROPVARIANT rgpropvar[]) override {
        if (cpspec == 0) return S_FALSE;
        if (rgpspec == nullptr || rgpropvar == nullptr) return E_POINTER;
        try {
            bool found = false;
            for (ULONG i = 0; i < cpspec; ++i) {
                // Emptied before the look-up, so a missing property leaves VT_EMPTY and the
                // cleanup below can clear this record too.
                std::memset(&rgpropvar[i], 0, sizeof rgpropvar[i]);
                const PROPID id = Resolve(rgpspec[i]);
                // The dictionary is not among the properties, so asking for id 0 finds nothing,
                // like an unknown name.
                const StoredProperty* p = id == PID_ILLEGAL ? nullptr : Section().Find(id);
                if (p == nullptr) continue;
                if (!ToPropVariant(p->value, rgpropvar[i])) {
                    for (ULONG k = 0; k <= i; ++k) PropVariantClear(&rgpropvar[k]);
                    return STG_E_INSUFFICIENTMEMORY;
                }
                // Set for each property that exists, even one whose type has no in-memory form and
                // whose record therefore stays VT_EMPTY.
                found = true;
            }
            return found ? S_OK : S_FALSE;
        } catch (const std::bad_alloc&) {
            for (ULONG k = 0; k < cpspec; ++k) PropVariantClear(&rgpropvar[k]);
            return STG_E_INSUFFICIENTMEMORY;
        }
    }

    HRESULT WriteMultiple(ULONG cpspec, const PROPSPEC rgpspec[], const PROPVARIANT rgpropvar[],
                          PROPID propidNameFirst) override {
        if (!writable_) return STG_E_ACCESSDENIED;
        if (cpspec == 0) return S_OK;
        if (rgpspec == nullptr || rgpropvar == nullptr) return E_POINTER;
        try {
            // Everything is checked on a copy first, so a refused value
            // leaves the set as it was.
            StoredSection section = Section();
            // Later entries see what earlier ones did to the copy. A new name given twice in one
            // call is added once, the second entry finds its id, and the last value wins.
            for (ULONG i = 0; i < cpspec; ++i) {
                StoredValue value;
                if (!ToStoredValue(rgpropvar[i], value)) return STG_E_INVALIDPARAMETER;
                PROPID id = PID_ILLEGAL;
                if (rgpspec[i].ulKind == PRSPEC_PROPID) {
                    id = rgpspec[i].propid;
                } else if (rgpspec[i].ulKind == PRSPEC_LPWSTR) {
                    const char* name = rgpspec[i].lpwstr;
                    if (name == nullptr || *name == '\0') return STG_E_INVALIDPARAMETER;
                    id = FindName(section, name);
                    if (id == PID_ILLEGAL) {
                        // The caller's starting id is raised to the first usable one, so a
                        // generated id cannot fall on the dictionary or the code page.
                        id = FreeId(section, std::max<PROPID>(propidNameFirst, PID_FIRST_USABLE));
                        if (id == PID_ILLEGAL) return STG_E_INVALIDPARAMETER;
                        section.dictionary.emplace_back(id, name);
                    }
                } else {
                    return STG_E_INVALIDPARAMETER;
                }
                if (id == PID_DICTIONARY || id == PID_ILLEGAL) return STG_E_INVALIDPARAMETER;
                // 65001 is 0xFDE9, stored as the bytes E9 FD, and 0xE9 | 0xFD00 gives 65001 again.
                // Read as a signed 16-bit number it would be -535, hence the comparison by
                // unsigned bytes. The type is tested first so that both bytes are there.
                if (id == PID_CODEPAGE &&
                    (value.type != VT_I2 || (value.bytes[0] | (value.bytes[1] << 8)) != CP_UTF8))
                    return STG_E_INVALIDPARAMETER;
                if (StoredProperty* existing = section.Find(id))
                    existing->value = std::move(value);
                else
                    section.properties.push_back({id, std::move(value)});
            }
            // The single point where the call takes effect: every refusal above returns before it
            // and drops the copy. The stream itself changes at the next commit.
            Section() = std::move(section);
            dirty_ = true;
            return S_OK;
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }

    HRESULT DeleteMultiple(ULONG cpspec, const PROPSPEC rgpspec[]) override {
        if (!writable_) return STG_E_ACCESSDENIED;
        if (cpspec != 0 && rgpspec == nullptr) return E_POINTER;
        StoredSection& section = Section();
        for (ULONG i = 0; i < cpspec; ++i) {
            const PROPID id = Resolve(rgpspec[i]);
            // Unknown names and ids are passed over without an error. The code page stays because
            // the section's 8-bit strings are declared through it.
            if (id == PID_ILLEGAL || id == PID_DICTIONARY || id == PID_CODEPAGE) continue;
            std::erase_if(section.properties, [id](const StoredProperty& p) { return p.id == id; });
            // The name goes with the value; a name left behind would keep the id taken in FreeId
            // and would still be found by FindName.
            std::erase_if(section.dictionary, [id](const auto& e) { return e.first == id; });
            dirty_ = true;
        }
        return S_OK;
    }

    HRESULT ReadPropertyNames(ULONG cpropid, const PROPID rgpropid[], char* rglpwstrName[]) override {
        if (cpropid != 0 && (rgpropid == nullptr || rglpwstrName == nullptr)) return E_POINTER;
        bool found = false;
        for (ULONG i = 0; i < cpropid; ++i) {
            rglpwstrName[i] = nullptr;
            for (const auto& [id, name] : Section().dictionary) {
                if (id != rgpropid[i]) continue;
                rglpwstrName[i] = CopyName(name);
                if (rglpwstrName[i] == nullptr) {
                    // Names already handed out are freed and their slots set to null, so a failed
                    // call leaves the caller nothing to free and no stale pointers.
                    for (ULONG k = 0; k < i; ++k) CoTaskMemFree(std::exchange(rglpwstrName[k], nullptr));
                    return STG_E_INSUFFICIENTMEMORY;
                }
                found = true;
                break;
            }
        }
        return found ? S_OK : S_FALSE;
    }

    HRESULT Commit(DWORD) override {
        if (!writable_) return STG_E_ACCESSDENIED;
        try {
            std::vector<std::uint8_t> bytes;
            // Encoding finishes before the stream is opened, so a value that cannot be encoded,
            // such as one kept with decoded false, leaves the stored stream untouched.
            if (!EncodePropertySet(set_, bytes)) return STG_E_INVALIDPARAMETER;
            // In a shared stream both sections are written, the other one as it was when this
            // object was opened or created.
            const HRESULT hr = WriteStream(storage_.Get(), PropertySetStreamName(fmtid_), bytes);
            if (FAILED(hr)) return hr;
            // Updated after the write has succeeded, so Revert goes back to what the stream holds
            // and a failed commit leaves the changes pending.
            committed_ = set_;
            dirty_ = false;
            return S_OK;
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }

    HRESULT Revert() override {
        try {
            // Works in memory alone and restores the whole set. Clearing the dirty flag afterwards
            // also stops the final release from writing.
            set_ = committed_;
            dirty_ = false;
            return S_OK;
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }

    HRESULT Enum(IEnumSTATPROPSTG** ppenum) override {
        if (ppenum == nullptr) return E_POINTER;
        *ppenum = nullptr;
        try {
            std::vector<PropertyEnumerator::Entry> entries;
            const StoredSection& section = Section();
            for (const StoredProperty& p : section.properties) {
                // The type is the stored one, so a property that ReadMultiple returns as VT_EMPTY
                // for lack of an in-memory form is still listed with its real type.
                PropertyEnumerator::Entry e{p.id, p.value.type, {}, false};
                for (const auto& [id, name] : section.dictionary)
                    if (id == p.id) e.name = name, e.named = true;
                entries.push_back(std::move(e));
            }
            *ppenum = new PropertyEnumerator(std::move(entries));
            return S_OK;
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }

private:
    // Looked up anew on each call, so the result stays right after Revert or a write replaces the
    // contents. The section exists from construction on and no method here removes it.
    StoredSection& Section() { return *set_.Find(fmtid_); }

    static PROPID FindName(const StoredSection& section, const char* name) {
        for (const auto& [id, stored] : section.dictionary)
            if (EqualNoCase(stored, name)) return id;
        return PID_ILLEGAL;
    }

    // The first id from `first` on that neither a property nor a name uses.
    static PROPID FreeId(const StoredSection& section, PROPID first) {
        // Names are checked as well as properties, since a dictionary entry may stand without a
        // value. From 10 on, with a property 10 and a mere name 11, the result is 12. A start at
        // or above PID_LOCALE yields PID_ILLEGAL.
        for (PROPID id = first; id < PID_LOCALE; ++id) {
            const bool named = std::any_of(section.dictionary.begin(), section.dictionary.end(),
                                           [id](const auto& e) { return e.first == id; });
            if (!named && section.Find(id) == nullptr) return id;
        }
        return PID_ILLEGAL;
    }

    // Turns a caller's id or name into an id without adding anything, unlike WriteMultiple. Ids
    // pass through unchecked, so callers must deal with reserved ones themselves.
    PROPID Resolve(const PROPSPEC& propSpec) {
        if (propSpec.ulKind == PRSPEC_PROPID) return propSpec.propid;
        if (propSpec.ulKind == PRSPEC_LPWSTR && propSpec.lpwstr != nullptr) return FindName(Section(), propSpec.lpwstr);
        return PID_ILLEGAL;
    }

    ZelComPtr<IStorage> storage_;
    FMTID fmtid_;
    // The whole stream: both sections when the set shares its stream.
    StoredPropertySet set_;
    // The set as last read or written, for Revert. It must stay declared after set_, because the
    // constructor copies it from that member, and members are initialized in declaration order.
    StoredPropertySet committed_;
    bool writable_;
    // Set by writes and deletions, cleared by Commit and Revert; it decides whether the final
    // release writes the stream.
    bool dirty_ = false;
};

// Holds no set itself: each call reads the stream afresh, and each PropertyStorage it creates
// works on its own copy of the contents.
class PropertySetStorage final : public RefCounted<IPropertySetStorage, IID_IPropertySetStorage> {
public:
    explicit PropertySetStorage(IStorage* storage) : storage_(storage, true) {}


    HRESULT Create(REFFMTID rfmtid, const CLSID* pclsid, DWORD grfFlags, DWORD grfMode,
                   IPropertyStorage** ppprstg) override {
        if (ppprstg == nullptr) return E_POINTER;
        *ppprstg = nullptr;
        if ((grfFlags & PROPSETFLAG_NONSIMPLE) != 0) return STG_E_INVALIDFLAG;
        if ((grfMode & STGM_SHARE_MASK) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
        if ((grfMode & STGM_ACCESS_MASK) == STGM_READ) return STG_E_INVALIDFLAG;
        try {
            const std::string name = PropertySetStreamName(rfmtid);
            StoredPropertySet set;
            std::vector<std::uint8_t> bytes;
            const bool exists = SUCCEEDED(ReadStream(storage_.Get(), name, bytes));
            if (exists && IsSharedStream(rfmtid)) {
                // Keep the other section of the shared stream (a damaged
                // stream is replaced as a whole).
                StoredPropertySet old;
                if (DecodePropertySet(bytes.data(), bytes.size(), old)) set = std::move(old);
            }
            // A stream of its own counts as the set, whatever its contents. In a shared stream the
            // section must be there: with only the document summary stored, the user-defined set
            // can be created without STGM_CREATE.
            const bool present = exists && (!IsSharedStream(rfmtid) || set.Find(rfmtid) != nullptr);
            if (present && (grfMode & STGM_CREATE) == 0) return STG_E_FILEALREADYEXISTS;

            StoredSection fresh;
            fresh.fmtid = rfmtid;
            if (rfmtid == FMTID_UserDefinedProperties) {
                // The user-defined properties are always the second section.
                std::erase_if(set.sections, [](const StoredSection& s) {
                    return s.fmtid != FMTID_DocSummaryInformation;
                });
                // The user-defined section may not stand first, so an empty document summary is
                // put in front when there is none.
                if (set.sections.empty()) {
                    StoredSection first;
                    first.fmtid = FMTID_DocSummaryInformation;
                    set.sections.push_back(std::move(first));
                }
                // Drops further document-summary sections a stream might hold, so the new section
                // lands at index 1.
                set.sections.resize(1);
                set.sections.push_back(std::move(fresh));
            } else if (rfmtid == FMTID_DocSummaryInformation) {
                std::erase_if(set.sections, [](const StoredSection& s) {
                    return s.fmtid != FMTID_UserDefinedProperties;
                });
                // Any old document summary was just removed, and inserting at the front keeps a
                // surviving user-defined section behind the new one.
                set.sections.insert(set.sections.begin(), std::move(fresh));
            } else {
                set = StoredPropertySet{};
                set.sections.push_back(std::move(fresh));
            }
            // The class id belongs to the stream header, so in a shared stream the new value
            // applies to both sections.
            set.classId = pclsid ? *pclsid : CLSID_NULL;

            auto* storage = new PropertyStorage(storage_.Get(), rfmtid, std::move(set), true);
            // Writes the empty set at once, so it exists in the storage even if the caller stores
            // nothing, and a failure shows here rather than at the final release.
            const HRESULT hr = storage->Commit(STGC_DEFAULT);
            if (FAILED(hr)) {
                // Nothing has marked the object dirty yet, so this release deletes it without
                // trying the failed write again.
                storage->Release();
                return hr;
            }
            *ppprstg = storage;
            return S_OK;
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }

    HRESULT Open(REFFMTID rfmtid, DWORD grfMode, IPropertyStorage** ppprstg) override {
        if (ppprstg == nullptr) return E_POINTER;
        *ppprstg = nullptr;
        if ((grfMode & STGM_SHARE_MASK) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
        try {
            std::vector<std::uint8_t> bytes;
            HRESULT hr = ReadStream(storage_.Get(), PropertySetStreamName(rfmtid), bytes);
            if (FAILED(hr)) return hr;
            StoredPropertySet set;
            if (!DecodePropertySet(bytes.data(), bytes.size(), set)) return STG_E_INVALIDHEADER;
            // A sound shared stream may hold just the other section; the set is then reported as
            // missing, not as damaged.
            if (set.Find(rfmtid) == nullptr) return STG_E_FILENOTFOUND;
            // Fixed for the life of the object: a set opened for reading refuses WriteMultiple,
            // DeleteMultiple and Commit.
            const bool writable = (grfMode & STGM_ACCESS_MASK) != STGM_READ;
            *ppprstg = new PropertyStorage(storage_.Get(), rfmtid, std::move(set), writable);
            return S_OK;
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }

    HRESULT Delete(REFFMTID rfmtid) override {
        try {
            const std::string name = PropertySetStreamName(rfmtid);
            // Other sets lose their whole stream. For the document summary that includes the
            // user-defined section stored with it.
            if (rfmtid != FMTID_UserDefinedProperties) return storage_->DestroyElement(name.c_str());
            // Only the second section goes; the document summary stays.
            std::vector<std::uint8_t> bytes;
            HRESULT hr = ReadStream(storage_.Get(), name, bytes);
            if (FAILED(hr)) return hr;
            StoredPropertySet set;
            if (!DecodePropertySet(bytes.data(), bytes.size(), set)) return STG_E_INVALIDHEADER;
            if (set.Find(rfmtid) == nullptr) return STG_E_FILENOTFOUND;
            std::erase_if(set.sections, [&](const StoredSection& s) { return s.fmtid == rfmtid; });
            // The byte buffer is reused: the old contents were decoded into the set above and are
            // no longer needed.
            if (!EncodePropertySet(set, bytes)) return STG_E_INVALIDPARAMETER;
            return WriteStream(storage_.Get(), name, bytes);
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }

private:
    ZelComPtr<IStorage> storage_;
};

}  // namespace

// Reads nothing from the storage, so success says nothing about which sets exist. The caller owns
// the returned reference.
HRESULT StgCreatePropSetStg(IStorage* pStorage, DWORD, IPropertySetStorage** ppPropSetStg) {
    if (ppPropSetStg == nullptr) return E_POINTER;
    *ppPropSetStg = nullptr;
    if (pStorage == nullptr) return E_INVALIDARG;
    *ppPropSetStg = new (std::nothrow) PropertySetStorage(pStorage);
    return *ppPropSetStg ? S_OK : STG_E_INSUFFICIENTMEMORY;
}

// The counterpart of ToPropVariant: each type that function allocates memory for needs a case
// here, with the same allocator. Clearing a record twice is harmless, because the first call
// leaves it VT_EMPTY.
HRESULT PropVariantClear(PROPVARIANT* pvar) {
    if (pvar == nullptr) return E_INVALIDARG;
    switch (pvar->vt) {
    case VT_LPSTR:
        CoTaskMemFree(pvar->pszVal);
        break;
    case VT_LPWSTR:
        CoTaskMemFree(pvar->pwszVal);
        break;
    case VT_CLSID:
        CoTaskMemFree(pvar->puuid);
        break;
    case VT_BLOB:
    case VT_BLOB_OBJECT:
        CoTaskMemFree(pvar->blob.pBlobData);
        break;
    case VT_CF:
        // The data block is reached through the CLIPDATA record, so it has to be freed before the
        // record itself.
        if (pvar->pclipdata != nullptr) CoTaskMemFree(pvar->pclipdata->pClipData);
        CoTaskMemFree(pvar->pclipdata);
        break;
    // Scalars and empty records own no memory, and zeroing them below is enough.
    default:
        break;
    }
    std::memset(pvar, 0, sizeof *pvar);
    return S_OK;
}
