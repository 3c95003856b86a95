/*
 * Handles secrets in three ways: a reversible one-byte XOR mask, a one-way password hash, and
 * authenticated encryption under a key kept in a site file. Sealing and opening each load that key
 * afresh through LoadSiteKey and wipe it on return; only sealing may create the file. The hash
 * cost and the key path override are plain globals without a lock, so they should be set before
 * other threads call in.
 */
#include "AtSecrets.h"

#include "Exceptions.h"
#include "ResourceTextOr.h"
#include "ZelConfigPaths.h"
#include "ZelPreferences.h"

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// The sealed form: this prefix, then base64 of nonce followed by the box.
constexpr char kSealedPrefix[] = "zs1:";
// sizeof also counts the terminating NUL, so this is 5 - 1 = 4 characters.
constexpr size_t kSealedPrefixLength = sizeof(kSealedPrefix) - 1;

constexpr UINT IDS_SECTION_OPTIONS = 37209;
constexpr UINT IDS_KEY_SITE_KEY_FILE = 37980;

// 1 selects libsodium's minimum cost, 0 its interactive cost. Only new hashes are affected,
// because a stored hash carries its own parameters.
int g_nHashCost = 0;
// While this is empty, the path comes from the preferences or the configuration folder.
std::string g_siteKeyPath;

void EnsureSodium() {
    // sodium_init answers 1 when the library is already set up, so repeated calls are fine and
    // only a negative result is an error.
    if (sodium_init() < 0) AfxThrowMemoryException();
}

// Wipes the key bytes when the holder goes.
struct SiteKey {
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    SiteKey() { sodium_memzero(bytes, sizeof bytes); }
    ~SiteKey() { sodium_memzero(bytes, sizeof bytes); }
    SiteKey(const SiteKey&) = delete;
    SiteKey& operator=(const SiteKey&) = delete;
};

// read may deliver fewer bytes than asked, so the loop goes on until n is used up. End of file
// before that counts as failure; an interrupted call is simply repeated.
BOOL ReadAll(int fd, unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return FALSE;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return TRUE;
}

// A short write advances p and continues with the rest, so TRUE means that all n bytes were handed
// to the kernel.
BOOL WriteAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return FALSE;
        p += put;
        n -= static_cast<size_t>(put);
    }
    return TRUE;
}

// Reads the key file; with bCreate a missing file is made (exclusively, mode
// 0600, so two programs starting at once agree on one key). A key file that
// others may read is refused: the key would no longer protect anything.
BOOL LoadSiteKey(SiteKey& key, BOOL bCreate) {
    EnsureSodium();
    const std::string path = AtGetSiteKeyPath();
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT && bCreate) {
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0) ZelEnsureFolder(path.substr(0, slash));
        // The key is written in full under a name of this process and only then linked to the
        // final name, so a reader of the final name does not meet a half-written key.
        const std::string temp = path + ".new" + std::to_string(::getpid());
        int wfd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (wfd < 0) return FALSE;
        randombytes_buf(key.bytes, sizeof key.bytes);
        // The bytes are flushed before the final name exists; otherwise a crash could leave a key
        // file without its content.
        const BOOL bWritten = WriteAll(wfd, key.bytes, sizeof key.bytes) && ::fsync(wfd) == 0;
        ::close(wfd);
        // link() refuses to replace a key that another process made meanwhile.
        const BOOL bLinked = bWritten && ::link(temp.c_str(), path.c_str()) == 0;
        ::unlink(temp.c_str());
        if (bLinked) return TRUE;
        // Losing the race to another process is no failure: the file is opened again and its key
        // replaces the random bytes generated above.
        if (!bWritten || errno != EEXIST) return FALSE;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) return FALSE;
    struct stat st;
    // The checks use the open descriptor, so they concern the very file that is read next. The
    // mask 077 picks the group and other bits: 0600 leaves 0 and passes, 0640 leaves 040 and is
    // refused.
    BOOL bOk = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) == 0 &&
               st.st_size == static_cast<off_t>(sizeof key.bytes) && ReadAll(fd, key.bytes, sizeof key.bytes);
    ::close(fd);
    return bOk;
}

}  // namespace

// XOR undoes itself, so the same call with the same form both masks and unmasks. The result is
// built with an explicit length because a character equal to the mask turns into NUL.
CString AtMaskSecret(const CString& text, AtSecretForm form) {
    const BYTE mask = form == AT_SECRET_MASKED_OLD ? AT_SECRET_MASK_OLD : AT_SECRET_MASK_CURRENT;
    std::string bytes(static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()));
    for (char& c : bytes) c = static_cast<char>(static_cast<BYTE>(c) ^ mask);
    CString result(bytes.data(), static_cast<int>(bytes.size()));
    sodium_memzero(bytes.data(), bytes.size());
    return result;
}

// A null password is hashed as the empty one. The text holds a random salt, so hashing one
// password twice gives different texts; compare through AtVerifyPasswordHash, not by equality.
CString AtHashPassword(const char* lpszPassword) {
    EnsureSodium();
    const char* p = lpszPassword != nullptr ? lpszPassword : "";
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops =
        g_nHashCost == 1 ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = g_nHashCost == 1 ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, p, std::strlen(p), ops, mem) != 0) AfxThrowMemoryException();
    return CString(out);
}

BOOL AtVerifyPasswordHash(const CString& hash, const char* lpszPassword) {
    EnsureSodium();
    const char* p = lpszPassword != nullptr ? lpszPassword : "";
    // The library reads a NUL-terminated text of at most STRBYTES.
    if (hash.GetLength() <= 0 || hash.GetLength() >= static_cast<int>(crypto_pwhash_STRBYTES)) return FALSE;
    // The zero fill supplies the terminator: the length check above leaves room for at least one
    // NUL after the copied text.
    char stored[crypto_pwhash_STRBYTES] = {};
    std::memcpy(stored, static_cast<LPCTSTR>(hash), static_cast<size_t>(hash.GetLength()));
    return crypto_pwhash_str_verify(stored, p, std::strlen(p)) == 0;
}

void AtSetPasswordHashCost(int nCost) { g_nHashCost = nCost == 1 ? 1 : 0; }

// Texts of equal length are compared in a time that does not depend on where they differ. Two
// empty texts are equal.
BOOL AtSecretsEqual(const CString& a, const CString& b) {
    if (a.GetLength() != b.GetLength()) return FALSE;
    if (a.GetLength() == 0) return TRUE;
    return sodium_memcmp(static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(b), static_cast<size_t>(a.GetLength())) == 0;
}

// The override wins, then the configured preference, then the default name in the configuration
// folder.
std::string AtGetSiteKeyPath() {
    if (!g_siteKeyPath.empty()) return g_siteKeyPath;
    CString configured;
    PrefReadProfileString(configured, ZelLoadTextOr(IDS_SECTION_OPTIONS, "Options"),
                          ZelLoadTextOr(IDS_KEY_SITE_KEY_FILE, "CatalogSiteKeyFile"), "",
                          PrefGetIniFileForSection(IDS_SECTION_OPTIONS));
    if (!configured.IsEmpty()) return std::string(static_cast<LPCTSTR>(configured));
    return ZelConfigFolder() + "/catalog-site.key";
}

// Null or an empty text removes the override.
void AtSetSiteKeyPath(const char* lpszPath) { g_siteKeyPath = lpszPath != nullptr ? lpszPath : ""; }

// The box is laid out as nonce, authentication tag, ciphertext. For 10 plain bytes that is 24 + 16
// + 10 = 50 bytes, which become 68 base64 characters, or 72 with the prefix.
BOOL AtSealValue(const CString& plain, CString& rSealed) {
    SiteKey key;
    if (!LoadSiteKey(key, TRUE)) return FALSE;
    const size_t nPlain = static_cast<size_t>(plain.GetLength());
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + nPlain);
    // Each call draws a new nonce, so sealing one value twice gives different texts. Repeating a
    // nonce under the same key would break the encryption.
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(plain)), nPlain, box.data(),
                          key.bytes);
    std::vector<char> text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL));
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    rSealed = kSealedPrefix;
    rSealed += text.data();
    return TRUE;
}

// rPlain is emptied before sealed is read, so the two must not be the same object. Every FALSE
// return leaves rPlain empty.
BOOL AtOpenSealedValue(const CString& sealed, CString& rPlain) {
    rPlain.Empty();
    const size_t nText = static_cast<size_t>(sealed.GetLength());
    if (nText < kSealedPrefixLength || std::memcmp(static_cast<LPCTSTR>(sealed), kSealedPrefix, kSealedPrefixLength) != 0)
        return FALSE;
    EnsureSodium();
    // The decoded bytes are never more than the text; nothing is allocated on
    // the strength of anything stored.
    std::vector<unsigned char> box(nText);
    size_t nBox = 0;
    if (sodium_base642bin(box.data(), box.size(), static_cast<LPCTSTR>(sealed) + kSealedPrefixLength,
                          nText - kSealedPrefixLength, nullptr, &nBox, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return FALSE;
    // Without this check the unsigned subtraction for nPlain would wrap around to a huge size.
    if (nBox < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return FALSE;
    SiteKey key;
    // No key is created here: a new random key could not open a value sealed under another one.
    if (!LoadSiteKey(key, FALSE)) return FALSE;
    const size_t nPlain = nBox - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    // The extra byte keeps the buffer non-empty when the sealed value was an empty text.
    std::vector<unsigned char> plain(nPlain + 1);
    if (crypto_secretbox_open_easy(plain.data(), box.data() + crypto_secretbox_NONCEBYTES,
                                   nBox - crypto_secretbox_NONCEBYTES, box.data(), key.bytes) != 0)
        return FALSE;
    rPlain = CString(reinterpret_cast<const char*>(plain.data()), static_cast<int>(nPlain));
    sodium_memzero(plain.data(), plain.size());
    return TRUE;
}
