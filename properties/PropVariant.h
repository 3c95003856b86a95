// Typed property values as the property-set storage hands them in and out:
// the value record PROPVARIANT and the records it points
// to, and the ways to name a property (by id or by name). The VARTYPE codes
// are in VarTypes.h.
//
// Wide characters are 16-bit (WCHAR is char16_t), as in the stored formats.
#pragma once

#include "VarTypes.h"
#include "wintypes.h"

using PROPID = DWORD;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using VARIANT_BOOL = std::int16_t;
using DATE = double;
using FLOAT = float;
using DOUBLE = double;
using UCHAR = std::uint8_t;


// Property ids with a fixed meaning in every section.
constexpr PROPID PID_DICTIONARY = 0;
constexpr PROPID PID_CODEPAGE = 1;
constexpr PROPID PID_FIRST_USABLE = 2;
constexpr PROPID PID_LOCALE = 0x80000000u;
constexpr PROPID PID_BEHAVIOR = 0x80000003u;

// The code page every set written here declares: strings are UTF-8.
constexpr WORD CP_UTF8 = 65001;
constexpr WORD CP_WINUNICODE = 1200;

// Currency: a 64-bit integer scaled by 10000.
union CY {
    struct {
        DWORD Lo;
        LONG Hi;
    } s;
    LONGLONG int64;
};

struct BLOB {
    ULONG cbSize;
    BYTE* pBlobData;
};

// Clipboard data: cbSize counts the format tag and the data bytes together.
struct CLIPDATA {
    ULONG cbSize;
    LONG ulClipFmt;
    BYTE* pClipData;
};

struct PROPVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        CHAR cVal;
        UCHAR bVal;
        SHORT iVal;
        USHORT uiVal;
        LONG lVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
        LARGE_INTEGER hVal;
        ULARGE_INTEGER uhVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        FILETIME filetime;
        CLSID* puuid;
        CLIPDATA* pclipdata;
        BLOB blob;
        LPSTR pszVal;
        LPWSTR pwszVal;
    };
};

// How a property is named in a read or write: by id or by name. Names are
// UTF-8 text, like the element names of the storage layer.
constexpr ULONG PRSPEC_LPWSTR = 0;
constexpr ULONG PRSPEC_PROPID = 1;

struct PROPSPEC {
    ULONG ulKind;
    union {
        PROPID propid;
        const char* lpwstr;
    };
};

// One entry of a property enumeration. The name (NULL when the property has
// none) belongs to the caller, who frees it with CoTaskMemFree.
struct STATPROPSTG {
    char* lpwstrName;
    PROPID propid;
    VARTYPE vt;
};
