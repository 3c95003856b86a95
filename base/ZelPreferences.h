// The preferences that the object base reads. Preferences are named by string
// numbers: the INI section and key of each are texts of the resource library,
// and the values live in the product INI file of the support library.
//
// The application's preference pages write the same keys; this header only
// reads them (and keeps the decimal separator the program runs with).
#pragma once

#include "CString.h"
#include "wintypes.h"

// One INI value into `rText`: the default text (empty when null) when the value
// is absent. A null file means the second INI file, a null section the default
// section (string IDS_DEFAULT_SECTION).
void PrefReadProfileString(CString& rText, LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault,
                           LPCTSTR lpszFile);

// The INI file that holds the section named by the string number.
CString PrefGetIniFileForSection(UINT nSectionId);

// A numbered preference: the value of key nKey in section nSection (both
// string numbers) of the section's INI file, the default when absent; and
// its writer (FALSE when the file cannot be written).
CString PrefReadNumbered(UINT nSection, UINT nKey, const char* lpszDefault);
BOOL PrefWriteNumbered(UINT nSection, UINT nKey, const char* lpszValue);

// The folder of the working files (section IDS_SECTION_INSTALLATION, key IDS_KEY_WORKING_FOLDER of the
// product INI), the program's own folder when none is set.
const CString& GetDefaultWorkingFolder();

// The default report folder (key IDS_KEY_REPORT_DIRECTORY of section IDS_SECTION_DIRECTORIES); empty when
// unset.
const CString& PrefGetReportDirectory();

// The folder of the program's temporary files: the folder named by key
// IDS_KEY_TEMP_DIRECTORY of section IDS_SECTION_DIRECTORIES when set, else
// the environment's TMPDIR, TEMP or TMP (the first that is set), else
// "/tmp".
CString PrefGetTempDirectory();

// The decimal separator of the user's number format ("." when the locale gives
// none). Read from the user's locale settings once, without changing the
// process locale; PrefSetDecimalSeparator replaces it (start-up, tests).
const CString& PrefGetDecimalSeparator();
void PrefSetDecimalSeparator(const char* lpszSeparator);

// The first character of preference IDS_KEY_ESCAPE_CHARACTER (section IDS_SECTION_OPTIONS), default '^'.
char PrefGetEscapeCharacter();

// The default extension of macro files (key IDS_KEY_MACRO_EXTENSION of section IDS_SECTION_MACROS, default
// string IDS_DEFAULT_MACRO_EXTENSION) and the command of the program that runs them (key
// IDS_KEY_MACRO_PROGRAM of section IDS_SECTION_MACROS, default string IDS_DEFAULT_MACRO_PROGRAM; empty when
// none is configured).
CString PrefGetMacroExtension();
CString PrefGetMacroProgram();

