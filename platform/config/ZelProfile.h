// Profile strings in INI files, with the semantics of the Windows private
// profile calls. `file` is resolved by ZelResolveIniPath: a bare name lives in
// the user's config folder, an absolute path stays where it is.
//
// Two forms:
//  - the std::string calls (ZelProfileRead...), which have no length limit;
//  - the buffer calls (ZelGetPrivateProfile...), which fill a caller's buffer of
//    `size` bytes and truncate exactly as the Windows calls do; use these
//    where the caller's code relies on a fixed buffer (e.g. 4096 bytes).
// Every write reads the file afresh, changes the one line and replaces the file
// atomically; lines it does not touch are kept byte for byte. Writes from
// threads of one process are serialised; separate processes are not locked
// against each other.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// --- std::string form ---------------------------------------------------
std::optional<std::string> ZelProfileRead(const char* file, const std::string& section, const std::string& key);
std::string ZelProfileReadString(const char* file, const std::string& section, const std::string& key,
                                 const std::string& defaultValue = std::string());
// The integer rules of GetPrivateProfileInt (see ZelParseProfileInt).
int ZelProfileReadInt(const char* file, const std::string& section, const std::string& key, int defaultValue);
std::vector<std::string> ZelProfileSectionNames(const char* file);
std::vector<std::string> ZelProfileKeyNames(const char* file, const std::string& section);
std::vector<std::pair<std::string, std::string>> ZelProfileSection(const char* file, const std::string& section);
// value nullopt deletes the key. False when the file cannot be written.
bool ZelProfileWrite(const char* file, const std::string& section, const std::string& key,
                     const std::optional<std::string>& value);
bool ZelProfileDeleteSection(const char* file, const std::string& section);

// Leading blanks, an optional sign, then "0x" hex or decimal digits; stops at
// the first other character; no digits gives 0.
int ZelParseProfileInt(const std::string& text);

// --- Windows buffer form ------------------------------------------------
// section null: all section names; key null: all key names of the section;
// each name NUL-terminated and the list ended by a second NUL. Returns the
// number of bytes copied without the final NUL; when the buffer is too small
// the result is truncated and size - 1 (a single value) or size - 2 (a list)
// is returned. A null default is empty; trailing blanks of the default are
// dropped.
DWORD ZelGetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                                 LPCSTR file);
UINT ZelGetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
// "key=value" strings of the section, as a NUL-separated list.
DWORD ZelGetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file);
DWORD ZelGetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR file);
// key null deletes the section, value null deletes the key. All three null is
// a flush request and succeeds.
BOOL ZelWritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// Replaces the section by a NUL-separated, double-NUL-ended list of
// "key=value" strings; null data deletes the section.
BOOL ZelWritePrivateProfileSection(LPCSTR section, LPCSTR data, LPCSTR file);
