// Result codes and interface constants of the security service (Kestrin) and
// its common logon dialogs (Portalis).
//
// Every call answers an int: 0 for success, a negative code otherwise. The
// callers look at 0, -2 (cancelled, or "nothing more" for lists) and -3 (a new
// password was refused); the other codes tell apart why something was refused
// so that tests and logs can say it, and each of them grants nothing.
#pragma once

#include "wintypes.h"

enum ZelSecurityResult : int {
    ZEL_AS_OK = 0,
    ZEL_AS_ERROR = -1,                // a failure without a more precise code
    ZEL_AS_CANCELLED = -2,            // the user cancelled a dialog
    ZEL_AS_PASSWORD_REFUSED = -3,     // a password change was refused
    ZEL_AS_BAD_HANDLE = -10,          // not a live service handle, or a stale logon handle
    ZEL_AS_BAD_VERSION = -11,         // the caller's interface version is not ours
    ZEL_AS_BAD_ARGUMENT = -12,        // a null out pointer, an over-long text, ...
    ZEL_AS_STORE_MISSING = -13,       // the security file does not exist or cannot be read
    ZEL_AS_STORE_DAMAGED = -14,       // the security file cannot be read as a whole
    ZEL_AS_STORE_UNSAFE = -15,        // the security file may be changed by other users
    ZEL_AS_STORE_WRITE_FAILED = -16,  // the security file could not be replaced
    ZEL_AS_UNKNOWN_NAMESPACE = -20,
    ZEL_AS_LOGON_REFUSED = -21,       // unknown user or wrong password (deliberately one code)
    ZEL_AS_NOT_LOGGED_ON = -22,
    ZEL_AS_NOT_FOUND = -23,           // no such class, database or sign-on for this user
    ZEL_AS_ALREADY_EXISTS = -24,      // administration: the name is taken
    ZEL_AS_SECRET_UNAVAILABLE = -25,  // the site key is missing, unsafe, or does not open the secret
    ZEL_AS_CRYPTO_FAILED = -26,       // the crypto library could not start or hash
};

// A text the service hands back (names, descriptions, sign-on user ids and
// passwords) is at most this many bytes; the callers' buffers hold 256.
inline constexpr std::size_t kZelSecurityMaxText = 255;

// The interface version record: four 16-bit words passed as two 32-bit words.
// The words after the first are 1, 0x100 and 0x1000; the first is not looked at.
struct ZelAsInterfaceVersion {
    DWORD low = 0x00010000u;   // word 0 (free), word 1 = 1
    DWORD high = 0x10000100u;  // word 2 = 0x100, word 3 = 0x1000
};
inline constexpr DWORD kZelAsOptions = 0x20000001u;

// States that AS_GetAuthHandleInfo reports.
enum ZelAuthState : int {
    ZEL_AUTH_INITIALISED = 0,  // a live handle without a logon
    ZEL_AUTH_LOGGED_ON = 1,
};

// Modes of AS_CommonLogonEx and VAD_CommonLogonDatabaseEx.
enum ZelLogonMode : int {
    ZEL_LOGON_MODE_SILENT = 0,  // logon / stored sign-on; a dialog only where nothing is known yet
    ZEL_LOGON_MODE_SELECT = 1,  // user-class selection / sign-on dialog
};
