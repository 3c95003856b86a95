// Secrets of the security file (database sign-on passwords) are kept sealed
// with crypto_secretbox under a site key, never in clear.
//
// The site key is the one key of this installation for secrets kept outside
// their files (this file's sign-on passwords, a catalog's logon values, the
// security texts of database definitions); this is the only code that makes,
// checks and reads it. It is 32 random bytes, written as hex in a key file
// that is made on first use with mode 0600. Its path: the one the process set
// with ZelSetSiteKeyFilePath, else $ZEL_SITE_KEY_FILE when set, else the
// setting "SiteKeyFile" (REG_SZ) under HKEY_LOCAL_MACHINE
// <product key>\<version>\Security, else ZelConfigFolder() + "/site.key".
// A key file that others may read or write, or that is not a plain file, is
// refused: nothing is sealed or opened with it.
//
// Sealed form: "sb1:" followed by the hex of nonce + ciphertext (with its MAC).
#pragma once

#include <cstddef>
#include <string>

std::string ZelSiteKeyFilePath();
// Sets the key file for this process (tools and tests); empty goes back to
// the environment, the setting and the default.
void ZelSetSiteKeyFilePath(const std::string& path);

// True for text of the sealed form (syntax only; says nothing of the key).
bool ZelIsSealedSecretForm(const std::string& text);

// Seals `plain`; creates the key file when there is none yet.
// ZEL_AS_OK, ZEL_AS_SECRET_UNAVAILABLE (key file unsafe or cannot be made),
// ZEL_AS_CRYPTO_FAILED.
int ZelSealSecret(const std::string& plain, std::string& sealed);
// Opens a sealed secret; never creates a key. Any failure (no key file, an
// unsafe one, another key, a changed ciphertext) answers
// ZEL_AS_SECRET_UNAVAILABLE and leaves `plain` empty.
int ZelOpenSecret(const std::string& sealed, std::string& plain);
// Opens the bytes of a box sealed with the site key (nonce followed by the
// ciphertext with its MAC), for callers that keep older text forms of it.
// Same answers as ZelOpenSecret; never creates a key.
int ZelOpenSecretBox(const unsigned char* box, std::size_t length, std::string& plain);
