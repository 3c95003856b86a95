// The header record of a catalog file: a raw byte record (not an archive) in
// its own stream, read before anything else of the file.
//
// Layout, little-endian, no padding:
//     0  12  writer version text (NUL-terminated, NUL-padded)
//    12   2  format version (build number)
//    14 100  description (NUL-terminated, NUL-padded)
//   114   4  creation time (seconds since 1970, UTC): the catalog's stamp
//   118   4  modification time
//   122   4  update time (the master's modification time at the last update)
//   126 516  reserved block, carried as opaque bytes      (from 15173)
//   642   1  lock mark, non-zero = locked                  (from 15922)
//   643   4  namespace length N                           (from 15934)
//   647   N  namespace bytes, no terminator; scrambled     (from 15969)
// Older files end where their version stops; the missing fields read as
// zero, unlocked and empty.
//
// The namespace is scrambled with a seed that is a setting (key string
// IDS_KEY_NAMESPACE_SEED in section string IDS_SECTION_OPTIONS of the product INI file, with the default
// text string IDS_DEFAULT_NAMESPACE_SEED), so that a site can choose its own.
#pragma once

#include "CString.h"
#include "CTime.h"
#include "StorageInterfaces.h"
#include "wintypes.h"

#include <cstddef>
#include <vector>

class CatFileHeader {
public:
    static constexpr size_t nVersionTextSize = 12;
    static constexpr size_t nDescriptionSize = 100;
    static constexpr size_t nReservedSize = 516;
    static constexpr size_t nFixedPartSize = 126;  // up to and including the update time
    static constexpr size_t nNameSpaceLengthOffset = 643;

    CatFileHeader() { Reset(); }

    // Version text and description empty, format version and times 0; the
    // reserved block, lock mark and namespace are left as they are.
    void Reset();
    // Every field zero and the namespace empty.
    void Clear();

    const char* GetVersionText() const { return m_szVersionText; }
    // Cut to 11 characters.
    void SetVersionText(const char* lpszText);
    WORD GetVersion() const { return m_wVersion; }
    void SetVersion(WORD wVersion) { m_wVersion = wVersion; }
    const char* GetDescription() const { return m_szDescription; }
    // Cut to 99 characters (whole characters of the code page).
    void SetDescription(const char* lpszText);
    CTime GetCreateTime() const { return m_createTime; }
    void SetCreateTime(CTime t) { m_createTime = t; }
    CTime GetModificationTime() const { return m_modificationTime; }
    void SetModificationTime(CTime t) { m_modificationTime = t; }
    CTime GetUpdateTime() const { return m_updateTime; }
    void SetUpdateTime(CTime t) { m_updateTime = t; }
    const BYTE* GetReserved() const { return m_reserved; }
    BYTE* GetReserved() { return m_reserved; }
    BYTE GetLockMark() const { return m_bLockMark; }
    void SetLockMark(BYTE bMark) { m_bLockMark = bMark; }
    const CString& GetNameSpace() const { return m_strNameSpace; }
    void SetNameSpace(const CString& strNameSpace) { m_strNameSpace = strNameSpace; }

    // The record as the current build writes it (namespace scrambled with
    // the seed; the namespace held here stays plain).
    std::vector<BYTE> ToBytes(DWORD dwSeed) const;
    // Fills the record from stored bytes, with the version gates. FALSE when
    // the bytes end inside a field that the format version says is there, or
    // the namespace length exceeds the bytes present: the record is then
    // damaged, and the fields after the last whole one are unchanged. With
    // bRestoreNameSpace FALSE the namespace is kept in its stored form.
    BOOL FromBytes(const BYTE* pBytes, size_t nSize, DWORD dwSeed, BOOL bRestoreNameSpace = TRUE);

    // Writes the record into the stream at its position; throws
    // CFileException when the stream refuses.
    void Write(IStream* pStream) const;
    // Reads the whole stream and fills the record (FromBytes with the seed
    // setting). FALSE for a damaged record; throws CFileException when the
    // stream cannot be read.
    BOOL Read(IStream* pStream, BOOL bRestoreNameSpace = TRUE);

    // The namespace seed setting (see above).
    static DWORD GetNameSpaceSeed();

    friend bool operator==(const CatFileHeader& a, const CatFileHeader& b);

private:
    char m_szVersionText[nVersionTextSize];
    WORD m_wVersion;
    char m_szDescription[nDescriptionSize];
    CTime m_createTime;
    CTime m_modificationTime;
    CTime m_updateTime;
    BYTE m_reserved[nReservedSize];
    BYTE m_bLockMark;
    CString m_strNameSpace;
};
