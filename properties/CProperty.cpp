#include "CProperty.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

enum class Form { None, Fixed, Zero, String, WideString, Counted };

// How a scalar type is held; `width` is set for fixed-size types.
Form FormOf(DWORD type, DWORD& width) {
    width = 0;
    switch (type) {
    case VT_I2:
    case VT_BOOL:
        width = 2;
        return Form::Fixed;
    case VT_I4:
    case VT_R4:
    case VT_UI4:
        width = 4;
        return Form::Fixed;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_FILETIME:
        width = 8;
        return Form::Fixed;
    case VT_CLSID:
        width = 16;
        return Form::Fixed;
    case VT_VARIANT:
        return Form::Zero;
    case VT_BSTR:
    case VT_LPSTR:
    case VT_STREAM:
    case VT_STORAGE:
    case VT_STREAMED_OBJECT:
    case VT_STORED_OBJECT:
        return Form::String;
    case VT_LPWSTR:
        return Form::WideString;
    case VT_BLOB:
    case VT_BLOB_OBJECT:
    case VT_CF:
    case 73:
    case 74:
    case 75:
        return Form::Counted;
    default:
        return Form::None;
    }
}

DWORD ReadDword(const void* p) {
    DWORD v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A counted copy (32-bit length including the terminator, then the units)
// of a NUL-terminated string; NULL when it does not fit or memory is short.
template <typename Char>
std::uint8_t* MakeCounted(const Char* text) {
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    if (length + 1 > std::numeric_limits<DWORD>::max() / sizeof(Char) - 4) return nullptr;
    const DWORD count = static_cast<DWORD>(length + 1);
    auto* block = static_cast<std::uint8_t*>(std::malloc(4 + std::size_t{count} * sizeof(Char)));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &count, 4);
    std::memcpy(block + 4, text, std::size_t{count} * sizeof(Char));
    return block;
}

}  // namespace

CProperty::CProperty() { m_value.vt = VT_EMPTY; }

CProperty::CProperty(DWORD id, void* const value, DWORD type) {
    Set(id, value, type);
}

CProperty::~CProperty() { FreeValue(); }

void CProperty::SetName(const char* name) {
    try {
        m_name = name;
    } catch (...) {
        m_name.Empty();
    }
}

BOOL CProperty::Set(DWORD id, void* const value, DWORD type) {
    m_id = id;
    return Set(value, type);
}

BOOL CProperty::Set(void* const value, DWORD type) {
    SetType(type);
    return Set(value);
}

BOOL CProperty::Set(void* const value) {
    FreeValue();
    m_count = 0;
    m_size = 0;
    const DWORD type = GetType();
    if (value == nullptr || type == VT_EMPTY) return TRUE;

    m_count = 1;
    DWORD elementType = type;
    const std::uint8_t* source = static_cast<const std::uint8_t*>(value);
    std::uint8_t* converted = nullptr;
    std::uint64_t size = 0;
    DWORD elements = 1;
    const bool vector = (type & VT_VECTOR) != 0;
    if (vector) {
        elements = ReadDword(source);
        m_count = elements;
        elementType = type & ~DWORD{VT_VECTOR};
        size = 4;
    }

    DWORD width = 0;
    const Form form = FormOf(elementType, width);
    if (form == Form::None) {
        m_count = 0;
        return FALSE;
    }
    // Scalar strings arrive NUL-terminated and are held counted.
    if (!vector && form == Form::String) {
        converted = MakeCounted(static_cast<const char*>(value));
        if (converted == nullptr) return FALSE;
        source = converted;
    } else if (!vector && form == Form::WideString) {
        converted = MakeCounted(static_cast<const WCHAR*>(value));
        if (converted == nullptr) return FALSE;
        source = converted;
    }

    // Walk the elements to find the size of the whole block.
    constexpr std::uint64_t kLimit = std::numeric_limits<DWORD>::max();
    for (DWORD i = 0; i < elements && size <= kLimit; ++i) {
        switch (form) {
        case Form::Fixed:
            size += width;
            break;
        case Form::Zero:
            break;
        case Form::String:
        case Form::Counted:
            size += 4 + std::uint64_t{ReadDword(source + size)};
            break;
        case Form::WideString:
            size += 4 + 2 * std::uint64_t{ReadDword(source + size)};
            break;
        case Form::None:
            break;
        }
    }
    if (size > kLimit || AllocValue(static_cast<DWORD>(size)) == nullptr) {
        std::free(converted);
        m_count = 0;
        return FALSE;
    }
    std::memcpy(m_pValue, source, static_cast<std::size_t>(size));
    m_size = static_cast<DWORD>(size);
    std::free(converted);
    return TRUE;
}

void* CProperty::Get(DWORD* size) {
    if (m_pValue == nullptr) return nullptr;
    DWORD width = 0;
    const DWORD type = GetType();
    if (type & VT_VECTOR) return nullptr;
    void* result = nullptr;
    DWORD bytes = 0;
    switch (FormOf(type, width)) {
    case Form::Fixed:
        result = m_pValue, bytes = width;
        break;
    case Form::Zero:
        result = m_pValue, bytes = 0;
        break;
    case Form::String:
    case Form::Counted:
        result = static_cast<std::uint8_t*>(m_pValue) + 4, bytes = ReadDword(m_pValue);
        break;
    case Form::WideString:
        result = static_cast<std::uint8_t*>(m_pValue) + 4, bytes = 2 * ReadDword(m_pValue);
        break;
    case Form::None:
        return nullptr;
    }
    if (size != nullptr) *size = bytes;
    return result;
}

void* CProperty::Get() { return Get(nullptr); }

BOOL CProperty::FillPropVariant() {
    const VARTYPE vt = m_value.vt;
    std::memset(&m_value, 0, sizeof m_value);
    m_value.vt = vt;
    if (m_pValue == nullptr || (vt & VT_VECTOR)) return FALSE;
    auto* raw = static_cast<std::uint8_t*>(m_pValue);
    switch (vt) {
    case VT_I2:
    case VT_BOOL:
        std::memcpy(&m_value.iVal, raw, 2);
        return TRUE;
    case VT_I4:
    case VT_R4:
    case VT_UI4:
        std::memcpy(&m_value.lVal, raw, 4);
        return TRUE;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_FILETIME:
        std::memcpy(&m_value.hVal, raw, 8);
        return TRUE;
    case VT_LPSTR:
        m_value.pszVal = reinterpret_cast<char*>(raw + 4);
        return TRUE;
    case VT_LPWSTR:
        m_value.pwszVal = reinterpret_cast<WCHAR*>(raw + 4);
        return TRUE;
    case VT_CLSID:
        m_value.puuid = reinterpret_cast<CLSID*>(raw);
        return TRUE;
    case VT_BLOB:
    case VT_BLOB_OBJECT:
        m_value.blob.cbSize = ReadDword(raw);
        m_value.blob.pBlobData = raw + 4;
        return TRUE;
    case VT_CF: {
        // The stored data is the whole counted block, count first: the
        // record's size covers the format tag (4) and those 4 + n bytes.
        const DWORD n = ReadDword(raw);
        if (n > std::numeric_limits<DWORD>::max() - 8) return FALSE;
        m_clipData.cbSize = n + 8;
        m_clipData.ulClipFmt = -1;
        m_clipData.pClipData = raw;
        m_value.pclipdata = &m_clipData;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void* CProperty::AllocValue(DWORD n) {
    // Zero-byte values still get a block of their own, so "no value" stays
    // distinguishable from "an empty value".
    m_pValue = std::malloc(n == 0 ? 1 : n);
    return m_pValue;
}

void CProperty::FreeValue() {
    std::free(m_pValue);
    m_pValue = nullptr;
}
