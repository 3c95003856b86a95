/*
 * Looks up settings by string number through the store from PrefCreate, and puts a fallback in
 * place of missing or, for some, empty values. Writing goes past that store, straight to the INI
 * file the store names for the section. The decimal separator comes from the locale instead and is
 * kept in one static that its getter and setter share.
 */
#include "ZelPreferences.h"

#include "PrefStore.h"

#include "ZelProfile.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

#include <string>

namespace {


// The radix character of the user's number format, read through a locale
// object of its own so that the process locale stays as it is.
CString ReadLocaleDecimalSeparator() {
    CString separator(".");
    // The empty name selects the locale set in the environment; when that cannot be loaded the
    // result is null and "." stays.
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (loc != static_cast<locale_t>(nullptr)) {
        const char* radix = nl_langinfo_l(RADIXCHAR, loc);
        // The text is copied before freelocale, because radix points into data that belongs to
        // loc.
        if (radix != nullptr && radix[0] != '\0') separator = radix;
        freelocale(loc);
    }
    return separator;
}

struct DecimalSeparator {
    bool loaded = false;
    CString text;
};

DecimalSeparator& TheDecimalSeparator() {
    static DecimalSeparator separator;
    return separator;
}

}  // namespace

void PrefReadProfileString(CString& rText, LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault,
                           LPCTSTR lpszFile) {
    rText = PrefCreate().ReadProfileString(lpszSection, lpszKey, lpszDefault, lpszFile);
}

CString PrefReadNumbered(UINT nSection, UINT nKey, const char* lpszDefault) {
    // The store takes the key first and the section last, the reverse of this function's own
    // order.
    return PrefCreate().ReadStringById(nKey, lpszDefault, nSection);
}

BOOL PrefWriteNumbered(UINT nSection, UINT nKey, const char* lpszValue) {
    return ZelWritePrivateProfileString(ZelGetString(nSection), ZelGetString(nKey), lpszValue,
                                        PrefGetIniFileForSection(nSection));
}

CString PrefGetIniFileForSection(UINT nSectionId) { return PrefCreate().GetIniFileForSection(nSectionId); }

const CString& GetDefaultWorkingFolder() {
    // Callers get a reference to this one string, which the next call overwrites; copy it to keep
    // an earlier value.
    static CString folder;
    CString programFolder(ZelGetProgramFolder());
    PrefReadProfileString(folder, ZelGetString(IDS_SECTION_INSTALLATION), ZelGetString(IDS_KEY_WORKING_FOLDER),
                          programFolder, ZelGetProductIniPath().c_str());
    // The default above covers an absent key; this covers a key that is present with an empty
    // value.
    if (folder.IsEmpty()) folder = programFolder;
    return folder;
}

const CString& PrefGetReportDirectory() {
    static CString folder;
    folder = PrefReadNumbered(IDS_SECTION_DIRECTORIES, IDS_KEY_REPORT_DIRECTORY, "");
    return folder;
}

CString PrefGetTempDirectory() {
    CString folder = PrefReadNumbered(IDS_SECTION_DIRECTORIES, IDS_KEY_TEMP_DIRECTORY, "");
    if (!folder.IsEmpty()) return folder;
    // An empty variable counts as unset: with TMPDIR empty and TEMP=/var/t the answer is /var/t.
    for (const char* lpszVariable : {"TMPDIR", "TEMP", "TMP"}) {
        const char* lpszValue = std::getenv(lpszVariable);
        if (lpszValue != nullptr && *lpszValue != '\0') return CString(lpszValue);
    }
    return CString("/tmp");
}

const CString& PrefGetDecimalSeparator() {
    DecimalSeparator& separator = TheDecimalSeparator();
    if (!separator.loaded) {
        separator.text = ReadLocaleDecimalSeparator();
        separator.loaded = true;
    }
    return separator.text;
}

void PrefSetDecimalSeparator(const char* lpszSeparator) {
    DecimalSeparator& separator = TheDecimalSeparator();
    separator.text = (lpszSeparator != nullptr && lpszSeparator[0] != '\0') ? lpszSeparator : ".";
    // Set here too, so that a separator installed before the first read is not replaced by the
    // locale's.
    separator.loaded = true;
}

char PrefGetEscapeCharacter() {
    CString text = PrefReadNumbered(IDS_SECTION_OPTIONS, IDS_KEY_ESCAPE_CHARACTER, "^");
    // Only the first byte counts, so "~x" gives '~'; the check keeps an empty value from being
    // indexed.
    return text.IsEmpty() ? '^' : text[0];
}

CString PrefGetMacroExtension() {
    return PrefReadNumbered(IDS_SECTION_MACROS, IDS_KEY_MACRO_EXTENSION, ZelGetString(IDS_DEFAULT_MACRO_EXTENSION));
}

CString PrefGetMacroProgram() {
    return PrefReadNumbered(IDS_SECTION_MACROS, IDS_KEY_MACRO_PROGRAM, ZelGetString(IDS_DEFAULT_MACRO_PROGRAM));
}

