// Flags, result codes and records of the structured-storage layer. The
// numeric values are those that compound-file code has always used, so values
// that callers store or compare keep their meaning.
//
// Element names and paths are UTF-8 text (the system's code page); there is
// no separate wide-character form.
#pragma once

#include "wintypes.h"

using OLECHAR = char;
using LPOLESTR = char*;
using LPCOLESTR = const char*;

// A null-terminated array of element names (names to exclude).
using SNB = char**;

// ---- Open and create modes (combinable flags) ----
constexpr DWORD STGM_READ = 0x00000000;
// Access is a number in the two low bits, not a set of flags. STGM_READ is 0, so `mode &
// STGM_READ` is never true; mask with STGM_ACCESS_MASK and compare.
constexpr DWORD STGM_WRITE = 0x00000001;
constexpr DWORD STGM_READWRITE = 0x00000002;
// Sharing is a numbered field as well. STGM_SHARE_DENY_READ (0x30) contains the bits of both
// STGM_SHARE_EXCLUSIVE (0x10) and STGM_SHARE_DENY_WRITE (0x20), so testing single bits would
// confuse them.
constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
constexpr DWORD STGM_PRIORITY = 0x00040000;
constexpr DWORD STGM_CREATE = 0x00001000;
constexpr DWORD STGM_CONVERT = 0x00020000;
// Zero values name the absence of a flag: no STGM_CREATE or STGM_CONVERT here, and no
// STGM_TRANSACTED for STGM_DIRECT. Neither can be found with a bit test.
constexpr DWORD STGM_FAILIFTHERE = 0x00000000;
constexpr DWORD STGM_DIRECT = 0x00000000;
constexpr DWORD STGM_TRANSACTED = 0x00010000;
constexpr DWORD STGM_NOSCRATCH = 0x00100000;
constexpr DWORD STGM_NOSNAPSHOT = 0x00200000;
constexpr DWORD STGM_DELETEONRELEASE = 0x04000000;
constexpr DWORD STGM_SIMPLE = 0x08000000;
constexpr DWORD STGM_DIRECT_SWMR = 0x00400000;

// For 0x00001012 this mask gives 2 (STGM_READWRITE), the share mask gives 0x10
// (STGM_SHARE_EXCLUSIVE), and the remaining 0x1000 is STGM_CREATE.
constexpr DWORD STGM_ACCESS_MASK = 0x00000003;
constexpr DWORD STGM_SHARE_MASK = 0x00000070;

// ---- Commit flags ----
constexpr DWORD STGC_DEFAULT = 0;
constexpr DWORD STGC_OVERWRITE = 1;
// Makes a commit fail with STG_E_NOTCURRENT when someone else has committed since the storage was
// opened.
constexpr DWORD STGC_ONLYIFCURRENT = 2;
constexpr DWORD STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4;
constexpr DWORD STGC_CONSOLIDATE = 8;

// ---- Element types ----
constexpr DWORD STGTY_STORAGE = 1;
// Types are plain numbers: 3 is STGTY_LOCKBYTES, not storage and stream together, so compare with
// ==.
constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STGTY_LOCKBYTES = 3;
constexpr DWORD STGTY_PROPERTY = 4;

// ---- Seek origins ----
constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

// ---- Stat flags ----
constexpr DWORD STATFLAG_DEFAULT = 0;
// Skips the name, which saves an allocation and leaves the caller nothing to free.
constexpr DWORD STATFLAG_NONAME = 1;
constexpr DWORD STATFLAG_NOOPEN = 2;

// ---- MoveElementTo flags ----
constexpr DWORD STGMOVE_MOVE = 0;
constexpr DWORD STGMOVE_COPY = 1;

// ---- Result codes ----
constexpr HRESULT ZelStgCode(std::uint32_t v) { return static_cast<HRESULT>(v); }

// In these codes the top bit marks failure, the next part (0x003) the storage facility, and the
// low 16 bits the error itself: 0x80030005 is storage error 5, access denied.
constexpr HRESULT STG_E_INVALIDFUNCTION = ZelStgCode(0x80030001u);
constexpr HRESULT STG_E_FILENOTFOUND = ZelStgCode(0x80030002u);
constexpr HRESULT STG_E_PATHNOTFOUND = ZelStgCode(0x80030003u);
constexpr HRESULT STG_E_TOOMANYOPENFILES = ZelStgCode(0x80030004u);
constexpr HRESULT STG_E_ACCESSDENIED = ZelStgCode(0x80030005u);
constexpr HRESULT STG_E_INVALIDHANDLE = ZelStgCode(0x80030006u);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = ZelStgCode(0x80030008u);
constexpr HRESULT STG_E_INVALIDPOINTER = ZelStgCode(0x80030009u);
constexpr HRESULT STG_E_NOMOREFILES = ZelStgCode(0x80030012u);
constexpr HRESULT STG_E_DISKISWRITEPROTECTED = ZelStgCode(0x80030013u);
constexpr HRESULT STG_E_SEEKERROR = ZelStgCode(0x80030019u);
constexpr HRESULT STG_E_WRITEFAULT = ZelStgCode(0x8003001Du);
constexpr HRESULT STG_E_READFAULT = ZelStgCode(0x8003001Eu);
constexpr HRESULT STG_E_SHAREVIOLATION = ZelStgCode(0x80030020u);
constexpr HRESULT STG_E_LOCKVIOLATION = ZelStgCode(0x80030021u);
// The result to expect when creating without STGM_CREATE over something that exists.
constexpr HRESULT STG_E_FILEALREADYEXISTS = ZelStgCode(0x80030050u);
constexpr HRESULT STG_E_INVALIDPARAMETER = ZelStgCode(0x80030057u);
constexpr HRESULT STG_E_MEDIUMFULL = ZelStgCode(0x80030070u);
constexpr HRESULT STG_E_PROPSETMISMATCHED = ZelStgCode(0x800300F0u);
constexpr HRESULT STG_E_ABNORMALAPIEXIT = ZelStgCode(0x800300FAu);
constexpr HRESULT STG_E_INVALIDHEADER = ZelStgCode(0x800300FBu);
constexpr HRESULT STG_E_INVALIDNAME = ZelStgCode(0x800300FCu);
constexpr HRESULT STG_E_UNKNOWN = ZelStgCode(0x800300FDu);
constexpr HRESULT STG_E_UNIMPLEMENTEDFUNCTION = ZelStgCode(0x800300FEu);
constexpr HRESULT STG_E_INVALIDFLAG = ZelStgCode(0x800300FFu);
constexpr HRESULT STG_E_INUSE = ZelStgCode(0x80030100u);
constexpr HRESULT STG_E_NOTCURRENT = ZelStgCode(0x80030101u);
// The object's transacted parent was reverted, so the object can only be released.
constexpr HRESULT STG_E_REVERTED = ZelStgCode(0x80030102u);
constexpr HRESULT STG_E_CANTSAVE = ZelStgCode(0x80030103u);
constexpr HRESULT STG_E_OLDFORMAT = ZelStgCode(0x80030104u);
constexpr HRESULT STG_E_OLDDLL = ZelStgCode(0x80030105u);
constexpr HRESULT STG_E_SHAREREQUIRED = ZelStgCode(0x80030106u);
constexpr HRESULT STG_E_NOTFILEBASEDSTORAGE = ZelStgCode(0x80030107u);
constexpr HRESULT STG_E_EXTANTMARSHALLINGS = ZelStgCode(0x80030108u);
constexpr HRESULT STG_E_DOCFILECORRUPT = ZelStgCode(0x80030109u);
constexpr HRESULT STG_E_BADBASEADDRESS = ZelStgCode(0x80030110u);
constexpr HRESULT STG_E_INCOMPLETE = ZelStgCode(0x80030201u);
constexpr HRESULT STG_E_TERMINATED = ZelStgCode(0x80030202u);

// The top bit is clear, so this is a success code. A caller that compares with S_OK instead of
// testing for failure would take a conversion for an error.
constexpr HRESULT STG_S_CONVERTED = 0x00030200;

// ---- Element description ----
struct STATSTG {
    // The caller owns the name. Copying the record copies only the pointer, so free it through one
    // copy.
    LPOLESTR pwcsName;  // allocated with CoTaskMemAlloc unless STATFLAG_NONAME; free with CoTaskMemFree
    DWORD type;         // STGTY_*
    // Meaningful for streams and byte arrays; a storage has no size of its own.
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    // Applies to storages, as do the state bits below; CLSID_NULL when no class was set.
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};
