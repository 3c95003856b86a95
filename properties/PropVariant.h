// Typed property values as the property-set storage hands them in and out:
// the VARTYPE codes, the value record PROPVARIANT and the records it points
// to, and the ways to name a property (by id or by name).
//
// Wide characters are 16-bit (WCHAR is char16_t), as in the stored formats.
#pragma once

#include "wintypes.h"

using VARTYPE = std::uint16_t;
using PROPID = DWORD;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using VARIANT_BOOL = std::int16_t;
using DATE = double;
using FLOAT = float;
using DOUBLE = double;
using UCHAR = std::uint8_t;

// Value types; the numbers are part of every stored property set.
enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_FILETIME = 64,
    VT_BLOB = 65,
    VT_STREAM = 66,
    VT_STORAGE = 67,
    VT_STREAMED_OBJECT = 68,
    VT_STORED_OBJECT = 69,
    VT_BLOB_OBJECT = 70,
    VT_CF = 71,
    VT_CLSID = 72,
    VT_VERSIONED_STREAM = 73,
    VT_VECTOR = 0x1000,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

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
