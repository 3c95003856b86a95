// Secrets of the security file (database sign-on passwords) are kept sealed
// with crypto_secretbox under a site key, never in clear.
//
// The site key is 32 random bytes, written as hex in a key file that is made
// on first use with mode 0600. Its path: $ZEL_SITE_KEY_FILE when set, else the
// setting "SiteKeyFile" (REG_SZ) under HKEY_LOCAL_MACHINE
// <product key>\<version>\Security, else ZelConfigFolder() + "/site.key".
// A key file that others may read or write, or that is not a plain file, is
// refused: nothing is sealed or opened with it.
//
// Sealed form: "sb1:" followed by the hex of nonce + ciphertext (with its MAC).
#pragma once

#include <string>

std::string ZelSiteKeyFilePath();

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
