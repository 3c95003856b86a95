// Secrets kept in a catalog: user-class passwords and the database logon
// values of the classes.
//
// Passwords are kept only as salted one-way hashes (libsodium's password
// hashing), so a catalog file never lets anyone read a password back; a logon
// is checked with ZelVerifyPassword. Database logon values must be given back
// to the database layer, so they are sealed (authenticated encryption) with
// the installation's site key, which lives outside the catalog file: the one
// key file of ZelSiteKey.h (readable by its owner only, created on first use,
// its path a setting), which also seals the security service's secrets.
//
// Catalogs written by older programs hold both kinds of secret with each
// character XOR-ed with a one-byte mask (one mask for files before build
// 15927, another after). Those forms are only read here and are replaced by
// the hashed and sealed forms on the next save.
//
// Nothing here logs or shows a secret.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <string>

// The two one-byte masks of the old stored forms.
constexpr BYTE AT_SECRET_MASK_CURRENT = 0xA5;
constexpr BYTE AT_SECRET_MASK_OLD = 0x5A;

// Which form a secret or a record of secrets is kept in.
enum AtSecretForm : BYTE {
    AT_SECRET_MASKED_CURRENT = 0,  // XOR with the current mask (older files)
    AT_SECRET_MASKED_OLD = 1,      // XOR with the mask of files before 15927
    AT_SECRET_PROTECTED = 2,       // hashed (passwords) or sealed (logon values)
};

// XOR of every byte with the mask of the form (forms 0 and 1 only).
CString AtMaskSecret(const CString& text, AtSecretForm form);

// ---- passwords ----

// Passwords are hashed and verified by the security service's own hashing
// (ZelPasswordHash.h: ZelHashPassword, ZelVerifyPassword, and
// ZelSetPasswordHashStrength for tools and tests that make many classes).

// Constant-time comparison of two texts.
BOOL AtSecretsEqual(const CString& a, const CString& b);

// ---- sealed values ----

// The site key file (ZelSiteKeyFilePath): the path set with AtSetSiteKeyPath,
// else $ZEL_SITE_KEY_FILE, else the security setting "SiteKeyFile", else
// <config folder>/site.key.
std::string AtGetSiteKeyPath();
// Sets the key file for the whole process (ZelSetSiteKeyFilePath); empty or
// null goes back to the default path.
void AtSetSiteKeyPath(const char* lpszPath);

// Seals a text with the site key (creating the key file when there is none).
// The sealed form is an ASCII text ("sb1:" and hex, ZelSiteKey.h). FALSE when
// no key can be had or the text is longer than 4 KiB.
BOOL AtSealValue(const CString& plain, CString& rSealed);
// Opens a sealed text: the current form, or the older "zs1:" form (base64 of
// the same sealed box). FALSE when there is no key, another key sealed it or
// the text was changed.
BOOL AtOpenSealedValue(const CString& sealed, CString& rPlain);
