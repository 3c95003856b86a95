// A settings store with the shape and return codes of the Windows registry:
// hierarchical keys named by backslash paths, values of string, DWORD and
// binary type, key and value names that compare ignoring (ASCII) case.
//
// Scopes and where they are kept (one readable text file per scope, replaced
// atomically on every change):
//   HKEY_CURRENT_USER   ZelConfigFolder()/registry.txt
//   HKEY_LOCAL_MACHINE  ZelMachineConfigFolder()/registry.txt
//   HKEY_CLASSES_ROOT   the subtree "Software\Classes" of HKEY_CURRENT_USER
// Each scope is cached in memory and re-read when its file changes on disk.
// Writing to HKEY_LOCAL_MACHINE works where its folder is writable; otherwise
// the write answers ERROR_ACCESS_DENIED.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>
#include <vector>

struct ZelRegKey;
using HKEY = ZelRegKey*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

// The predefined roots; handles are never freed.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

// Results (Win32 error codes).
#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2L
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5L
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif

// Value types.
#ifndef REG_NONE
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#endif

// Access rights: only read versus write is told apart.
#ifndef KEY_READ
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F
#endif
#ifndef REG_OPTION_NON_VOLATILE
#define REG_OPTION_NON_VOLATILE 0
#endif
#ifndef REG_CREATED_NEW_KEY
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2
#endif

// Opens an existing key below `key` (subKey null or "" opens the key itself
// again). ERROR_FILE_NOT_FOUND when it does not exist.
LONG ZelRegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Opens or creates the key and its missing parents; disposition (may be null)
// tells which.
LONG ZelRegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR cls, DWORD options, REGSAM access,
                       void* security, PHKEY result, DWORD* disposition);
LONG ZelRegCloseKey(HKEY key);

// Reads a value (name null or "" is the key's default value). data null asks
// for the size only; a too small buffer gives ERROR_MORE_DATA with the needed
// size in *dataSize. String values count and copy their terminating NUL.
LONG ZelRegQueryValueEx(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LONG ZelRegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG ZelRegDeleteValue(HKEY key, LPCSTR valueName);
// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED otherwise, as on
// Windows); ZelRegDeleteTree deletes a key with everything below it.
LONG ZelRegDeleteKey(HKEY key, LPCSTR subKey);
LONG ZelRegDeleteTree(HKEY key, LPCSTR subKey);

// Enumeration by index in creation order; ERROR_NO_MORE_ITEMS past the end.
// *nameSize is the buffer size in, the name length (without NUL) out.
LONG ZelRegEnumKeyEx(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved, LPSTR cls,
                     DWORD* clsSize, FILETIME* lastWrite);
LONG ZelRegEnumValue(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* dataSize);

// --- std::string conveniences over the calls above ---------------------
// Reads a REG_SZ / REG_EXPAND_SZ value of root\path.
std::optional<std::string> ZelRegReadString(HKEY root, const std::string& path, const std::string& valueName);
std::optional<DWORD> ZelRegReadDword(HKEY root, const std::string& path, const std::string& valueName);
// Creates the key when needed. True on success.
bool ZelRegWriteString(HKEY root, const std::string& path, const std::string& valueName, const std::string& value);
bool ZelRegWriteDword(HKEY root, const std::string& path, const std::string& valueName, DWORD value);
std::vector<std::string> ZelRegSubKeyNames(HKEY root, const std::string& path);
std::vector<std::string> ZelRegValueNames(HKEY root, const std::string& path);

// Forgets the cached scopes (tests that change XDG_CONFIG_HOME between cases).
void ZelRegResetCache();
