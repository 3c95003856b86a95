// Property sets kept in the streams of a compound-file storage: the
// property-set storage of a storage, and the property storage of one set.
//
// Each set lives in the stream named after its FMTID (PropertySetStream-
// Name); the DocumentSummaryInformation set and the user-defined properties
// share one stream as its first and second section. A property storage
// holds its set in memory and writes the whole stream on Commit (and on its
// final Release when something changed and was not committed). Every set
// written here declares code page 65001: 8-bit strings and names are UTF-8.
#pragma once

#include "PropVariant.h"
#include "StorageInterfaces.h"

// Flags of IPropertySetStorage::Create. ANSI sets hold 8-bit strings; every
// set written here does, whatever the flags say.
constexpr DWORD PROPSETFLAG_DEFAULT = 0;
constexpr DWORD PROPSETFLAG_NONSIMPLE = 1;
constexpr DWORD PROPSETFLAG_ANSI = 2;

// A property that does not exist, returned by failed name look-ups.
constexpr PROPID PID_ILLEGAL = 0xFFFFFFFFu;

inline constexpr IID IID_IPropertySetStorage = {0x0000013A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPropertyStorage = {0x00000138, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IEnumSTATPROPSTG = {0x00000139, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IEnumSTATPROPSTG : public IUnknown {
public:
    // S_OK when celt entries were returned, S_FALSE when fewer.
    virtual HRESULT Next(ULONG celt, STATPROPSTG* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumSTATPROPSTG** ppenum) = 0;
};

class IPropertyStorage : public IUnknown {
public:
    // Fills each value record with a copy of the property's value (free it
    // with PropVariantClear), VT_EMPTY for a missing property or one of a
    // type without an in-memory form. S_FALSE when none was found.
    virtual HRESULT ReadMultiple(ULONG cpspec, const PROPSPEC rgpspec[], PROPVARIANT rgpropvar[]) = 0;
    // Stores copies of the values. A name not yet in the dictionary gets the
    // first free id from propidNameFirst on. All or nothing: a value of a
    // type without a stored form answers STG_E_INVALIDPARAMETER and changes
    // nothing. The code page cannot be changed from 65001.
    virtual HRESULT WriteMultiple(ULONG cpspec, const PROPSPEC rgpspec[], const PROPVARIANT rgpropvar[],
                                  PROPID propidNameFirst) = 0;
    virtual HRESULT DeleteMultiple(ULONG cpspec, const PROPSPEC rgpspec[]) = 0;
    // Names of the ids (CoTaskMemAlloc'ed, NULL for an id without a name);
    // S_FALSE when none has a name.
    virtual HRESULT ReadPropertyNames(ULONG cpropid, const PROPID rgpropid[], char* rglpwstrName[]) = 0;
    // Writes the whole stream into the storage.
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    // Drops the changes since the last commit.
    virtual HRESULT Revert() = 0;
    // The properties (the dictionary aside) in stored order.
    virtual HRESULT Enum(IEnumSTATPROPSTG** ppenum) = 0;
};

class IPropertySetStorage : public IUnknown {
public:
    // A new, empty set for the FMTID; an existing one is replaced (the other
    // section of a shared stream stays). The mode must be
    // STGM_SHARE_EXCLUSIVE with write access; STGM_CREATE is needed to
    // replace an existing set (else STG_E_FILEALREADYEXISTS).
    virtual HRESULT Create(REFFMTID rfmtid, const CLSID* pclsid, DWORD grfFlags, DWORD grfMode,
                           IPropertyStorage** ppprstg) = 0;
    // The existing set: STG_E_FILENOTFOUND when the storage does not hold
    // it, STG_E_INVALIDHEADER when its stream is damaged.
    virtual HRESULT Open(REFFMTID rfmtid, DWORD grfMode, IPropertyStorage** ppprstg) = 0;
    virtual HRESULT Delete(REFFMTID rfmtid) = 0;
};

// The property-set storage of a storage (which it keeps referenced).
HRESULT StgCreatePropSetStg(IStorage* pStorage, DWORD reserved, IPropertySetStorage** ppPropSetStg);

// Frees what a value record filled by ReadMultiple points to and empties it.
// Records that a caller filled with its own pointers must not be cleared.
HRESULT PropVariantClear(PROPVARIANT* pvar);
