// Salted password hashes (Argon2 through libsodium's crypto_pwhash_str): the
// stored form carries its own salt and cost, so a hash never equals or reveals
// the password and a changed cost setting still verifies older hashes.
#pragma once

#include <string>

// Starts libsodium once per process; false when it cannot start.
bool ZelSodiumReady();

// The cost of new hashes. Interactive is the product setting; Minimum exists
// so that tests building many users stay fast (it is still a salted hash).
enum class ZelHashStrength { Interactive, Minimum };
void ZelSetPasswordHashStrength(ZelHashStrength strength);

// Longest password accepted, in bytes.
inline constexpr std::size_t kZelMaxPasswordBytes = 1024;

// ZEL_AS_OK with the hash in `hash`; ZEL_AS_BAD_ARGUMENT for an empty or
// over-long password, ZEL_AS_CRYPTO_FAILED when hashing failed.
int ZelHashPassword(const std::string& password, std::string& hash);
// True only when `hash` is a well-formed hash of exactly this password.
bool ZelVerifyPassword(const std::string& hash, const std::string& password);
// Spends the time of one verification without a stored hash, so that an
// unknown user name is not told apart from a wrong password by its speed.
void ZelVerifyAgainstDummy(const std::string& password);

// Overwrites a text that held a secret before it is freed or reused.
void ZelWipeText(std::string& text);
