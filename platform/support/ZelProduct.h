// What the support library knows about the installed product: its names and
// version texts, where its files live and under which registry keys its
// settings are kept.
//
// Files (see also ZelConfigPaths.h):
//   program folder    the folder of the running executable (/proc/self/exe),
//                     or the folder given to ZelSupportInit
//   product INI       <config>/zelvorant.ini      (ordinal 5500)
//   programs INI      <config>/zelprog.ini        (the second INI file)
//   global INI        <machine>/zeldbdefs.ini     (database definitions, 5502)
//   support log       <config>/ZelSupport.log     (ordinal 102)
//   documentation     <program folder>/doc        (ordinal 5504)
//   support files     <program folder>/support    (ordinal 5505)
// with <config> = $XDG_CONFIG_HOME/zelvorant (or ~/.config/zelvorant) and
// <machine> = $ZEL_MACHINE_CONFIG (or <config>/machine).
//
// Registry keys (relative to HKEY_CURRENT_USER / HKEY_LOCAL_MACHINE):
//   maker             Software\Tavrin                 (holds "UserRegistration")
//   product           Software\Tavrin\Zelvorant       (ordinal 5503)
//   product sub-key   6.0                             (ordinal 5507)
//   so user settings  Software\Tavrin\Zelvorant\6.0\UserSettings
#pragma once

#include "wintypes.h"

#include <string>

// --- names and versions -------------------------------------------------
extern "C" {
const char* ZelGetProductName();       // "Zelvorant" (ordinal 1006)
const char* ZelGetVersionText();       // "6.0.15972", at most 11 characters (1012)
const char* ZelGetFileSignatureText(); // heads catalog, report and batch files (1013)
const char* ZelGetMakerName();         // "Tavrin"
}

// Version-information objects (ordinals 1000, 1002, 1004, 1006, 1010-1016).
// A null module or any module other than the resource library describes the
// program; the resource library's handle (ZelGetResourceModule) describes the
// loaded text resource, whose version is the one its table carries.
struct ZelVersionInfo;
ZelVersionInfo* ZelVersionInfoCreate(HMODULE module);           // 1000
void ZelVersionInfoDelete(ZelVersionInfo* info);                // 1002
DWORD ZelVersionInfoGetVersion(const ZelVersionInfo* info);     // 1004: MAKELONG(minor, major)
enum ZelVersionText : UINT {
    ZEL_VI_PRODUCT_NAME = 1006,
    ZEL_VI_COMPANY = 1010,
    ZEL_VI_COPYRIGHT = 1011,
    ZEL_VI_VERSION = 1012,
    ZEL_VI_FILE_SIGNATURE = 1013,
    ZEL_VI_BUILD = 1014,
    ZEL_VI_SUBTITLE = 1015,
    ZEL_VI_VERSION_SUFFIX = 1016,
};
// "" for a null object or an unknown text number.
const char* ZelVersionInfoGetText(const ZelVersionInfo* info, UINT which);

// --- product placeholders (ordinal 104) ---------------------------------
// "%PRODUCT%", "%VERSION%" and "%COMPANY%" become the product name, the
// version text and the maker's name; the rest of the text is unchanged.
void ZelReplaceProductPlaceholders(std::string& text);

// --- paths --------------------------------------------------------------
std::string ZelGetProgramFolder();        // no trailing slash
std::string ZelGetProgramsFolderSlash();  // the program folder with a trailing "/" (ordinal 5510)
std::string ZelGetProductIniPath();       // ordinal 5500
std::string ZelGetProgramsIniPath();      // the second INI file
std::string ZelGetGlobalIniPath();        // ordinal 5502
std::string ZelGetDocumentationFolder();  // ordinal 5504
std::string ZelGetSupportFolder();        // ordinal 5505
std::string ZelGetHelpFileBaseName();     // ordinal 5514: "Zelvorant"
std::string ZelGetResourceLibraryName();  // ordinal 5515: "libZelvorantRes.so"
std::string ZelGetSupportLogPath();

// Sets the program folder (ZelSupportInit does this); empty goes back to the
// folder of the running executable.
void ZelSetProgramFolder(const std::string& folder);

// --- registry key paths -------------------------------------------------
std::string ZelGetMakerRegistryKey();        // "Software\Tavrin"
std::string ZelGetProductRegistryKey();      // ordinal 5503
std::string ZelGetProductRegistrySubKey();   // ordinal 5507
std::string ZelGetProductFullRegistryKey();  // 5503 + "\" + 5507

// Ordinal 5509: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
std::string ZelClsidToText(const CLSID& clsid);
// Ordinal 5508: TRUE when the "Multiple Instances" value under
// HKEY_CLASSES_ROOT\<ProgID>\Settings is non-zero, the ProgID being the one
// registered for the class (HKEY_CLASSES_ROOT\CLSID\{...}\ProgID).
BOOL ZelAllowsMultipleInstances(const CLSID& appClsid);

// Ordinal 5519: the start mode the shell passed.
void ZelSetStartMode(int mode);
int ZelGetStartMode();

// --- log (ordinal 102) --------------------------------------------------
// Appends one line (time stamp, process id, text) to the support log; never
// shown to the user. Line breaks in the text are written as blanks.
extern "C" void ZelSupportLog(const char* text);
