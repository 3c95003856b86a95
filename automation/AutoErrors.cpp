#include "AutoErrors.h"

#include "Vexil.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "AutoVariant.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "query/AtQuery.h"

namespace {

// The offset of the member under way (automation runs on the
// user-interface thread).
int g_nArgumentOffset = 0;

// Converts to vt unless the type is one of those taken directly.
BOOL Coerce(const VARIANT& v, VARTYPE vt, VARIANT& result) {
    return SUCCEEDED(VariantChangeType(result, v, vt)) ? TRUE : FALSE;
}

BOOL Refuse(int nPosition, BOOL bRaise) {
    if (bRaise) ThrowAutomationArgumentError(nPosition);
    return FALSE;
}

}  // namespace

void ThrowAutomationArgumentError(int nPosition, WORD nNumber) {
    if (nNumber == 0) nNumber = AUTO_ERROR_ARGUMENT;
    CString position;
    position.Format("%d", nPosition + g_nArgumentOffset);
    const char* inserts[1] = {position.GetString()};
    CString text;
    AfxFormatStrings(text, ZelGetString(nNumber), inserts, 1);
    ThrowAutomationError(nNumber, text);
}

void ThrowAutomationErrorWith(WORD nNumber, std::initializer_list<const char*> inserts) {
    const std::vector<const char*> pointers(inserts);
    CString text;
    AfxFormatStrings(text, ZelGetString(nNumber), pointers.data(), static_cast<int>(pointers.size()));
    ThrowAutomationError(nNumber, text);
}

void ThrowIfOutputFolderMissing(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return;
    ThrowAutomationErrorWith(IDS_AUTO_OUTPUT_FOLDER_MISSING, {folder.c_str()});
}

void ThrowIfOutputFileFolderMissing(const std::filesystem::path& file) { ThrowIfOutputFolderMissing(file.parent_path()); }

int GetAutomationArgumentOffset() { return g_nArgumentOffset; }
void AddAutomationArgumentOffset(int n) { g_nArgumentOffset += n; }
void SubtractAutomationArgumentOffset(int n) { g_nArgumentOffset -= n; }

BOOL IsArgumentPresent(const VARIANT* pArgument) {
    if (pArgument == nullptr) return FALSE;
    const VARTYPE vt = pArgument->GetValueType();
    if (vt == VT_ERROR) return FALSE;
    // The first four bytes of an integer value.
    if ((vt == VT_I4 || vt == VT_UI4 || vt == VT_INT || vt == VT_UINT) && pArgument->GetI4() == DISP_E_PARAMNOTFOUND)
        return FALSE;
    return TRUE;
}

BOOL ArgumentToShort(const VARIANT* pArgument, short* pOut, int nPosition, BOOL bRaise) {
    if (!IsArgumentPresent(pArgument)) return FALSE;
    if (pArgument->GetValueType() == VT_I2) {
        *pOut = pArgument->GetI2();
        return TRUE;
    }
    VARIANT r;
    if (!Coerce(*pArgument, VT_I2, r)) return Refuse(nPosition, bRaise);
    *pOut = r.GetI2();
    return TRUE;
}

BOOL ArgumentToLong(const VARIANT* pArgument, long* pOut, int nPosition, BOOL bRaise) {
    if (!IsArgumentPresent(pArgument)) return FALSE;
    const VARTYPE vt = pArgument->GetValueType();
    if (vt == VT_I4 || vt == VT_I2) {
        *pOut = vt == VT_I4 ? pArgument->GetI4() : pArgument->GetI2();
        return TRUE;
    }
    VARIANT r;
    if (!Coerce(*pArgument, VT_I4, r)) return Refuse(nPosition, bRaise);
    *pOut = r.GetI4();
    return TRUE;
}

BOOL ArgumentToBool(const VARIANT* pArgument, BOOL* pOut, int nPosition, BOOL bRaise) {
    if (!IsArgumentPresent(pArgument)) return FALSE;
    const VARTYPE vt = pArgument->GetValueType();
    if (vt == VT_BOOL) {
        *pOut = pArgument->GetI2();   // VARIANT_TRUE gives -1
        return TRUE;
    }
    if (vt == VT_I2) {
        *pOut = pArgument->GetI2() != 0 ? 1 : 0;
        return TRUE;
    }
    VARIANT r;
    if (!Coerce(*pArgument, VT_BOOL, r)) return Refuse(nPosition, bRaise);
    *pOut = r.GetI2();
    return TRUE;
}

BOOL ArgumentToString(const VARIANT* pArgument, CString* pOut, int nPosition, BOOL bRaise) {
    if (!IsArgumentPresent(pArgument)) return FALSE;
    if (pArgument->GetValueType() != VT_BSTR) return Refuse(nPosition, bRaise);
    *pOut = pArgument->GetBstr();
    return TRUE;
}

// A reference always leads to the value itself here, so following one
// reference to a VARIANT is what reading the argument does already.
BOOL GetShortArgument(const VARIANT* pArgument, short* pOut, int nPosition, BOOL bRaise) {
    return ArgumentToShort(pArgument, pOut, nPosition, bRaise);
}
BOOL GetLongArgument(const VARIANT* pArgument, long* pOut, int nPosition, BOOL bRaise) {
    return ArgumentToLong(pArgument, pOut, nPosition, bRaise);
}
BOOL GetBoolArgument(const VARIANT* pArgument, BOOL* pOut, int nPosition, BOOL bRaise) {
    return ArgumentToBool(pArgument, pOut, nPosition, bRaise);
}
BOOL GetStringArgument(const VARIANT* pArgument, CString* pOut, int nPosition, BOOL bRaise) {
    return ArgumentToString(pArgument, pOut, nPosition, bRaise);
}

AtQCol* GetQueryColumnArgument(AtQuery* pQuery, const VARIANT* pArgument, int nPosition, BOOL bAllowMissing) {
    if (!IsArgumentPresent(pArgument)) {
        if (bAllowMissing) return nullptr;
        ThrowAutomationArgumentError(nPosition);
    }
    AtQCol* pColumn = nullptr;
    if (pQuery != nullptr) {
        if (pArgument->GetValueType() == VT_BSTR) {
            if (!pArgument->GetBstr().IsEmpty()) pColumn = pQuery->FindColumnByName(pArgument->GetBstr(), 1, 0);
        } else {
            short n = 0;
            if (ArgumentToShort(pArgument, &n, nPosition, TRUE)) pColumn = pQuery->GetColumnAt(n);
        }
    }
    if (pColumn == nullptr) ThrowAutomationArgumentError(nPosition);
    return pColumn;
}

void EncodeTranslatedText(const CString& text, CString& out, TextTranslator pfnTranslate) {
    CString scrambled = text;
    pfnTranslate(scrambled, 1);
    out.Empty();
    for (int i = 0; i < scrambled.GetLength(); ++i) {
        const int n = static_cast<signed char>(scrambled[i]);
        CString group;
        // The sign, then the digits zero-padded to four characters in all.
        if (n < 0)
            group.Format("-%03d", -n);
        else
            group.Format("%04d", n);
        out += group;
    }
}

BOOL DecodeTranslatedText(const CString& digits, CString& out, TextTranslator pfnTranslate) {
    if (digits.GetLength() % 4 != 0) return FALSE;
    std::string bytes;
    for (int i = 0; i < digits.GetLength(); i += 4) {
        const CString group = digits.Mid(i, 4);
        char* pEnd = nullptr;
        const long n = std::strtol(group, &pEnd, 10);
        if (pEnd != static_cast<const char*>(group) + 4 || n < -128 || n > 255) return FALSE;
        bytes.push_back(static_cast<char>(n));
    }
    CString text(bytes.c_str(), static_cast<int>(bytes.size()));
    pfnTranslate(text, 2);
    out = text;
    return TRUE;
}

namespace {

// Any fixed value serves: the form must read the same in every copy.
constexpr DWORD kTransportSeed = 0x5A3C9E17u;

}  // namespace

void TranslateTransportText(CString& text, int nMode) {
    std::string bytes(text.GetString(), static_cast<size_t>(text.GetLength()));
    VexilContext context;
    deInitialize(kTransportSeed, &context);
    deTranslate(&context, nMode, reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    text = CString(bytes.c_str(), static_cast<int>(bytes.size()));
}
