/*
 * Turns short secrets into printable sealed text and back, with one key that is read from its file
 * again on each call. Sealing and opening both work out the key's path, read the file into a
 * holder that wipes itself, and then run libsodium's secretbox. Only sealing may go on to make a
 * key, and only when the file is absent. Opening from text checks the form, decodes the hex and
 * hands the bytes to the code that opens raw boxes. The path override is the one piece of state
 * kept between calls, guarded by a mutex.
 */
#include "ZelSiteKey.h"

#include "ZelAtomicFile.h"
#include "ZelConfigPaths.h"
#include "ZelPasswordHash.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"
#include "ZelSecurityCodes.h"

#include <sodium.h>

#include <sys/stat.h>

#include <array>
#include <mutex>
#include <vector>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kPrefix = "sb1:";
constexpr std::size_t kPrefixLength = 4;
using SiteKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

std::mutex g_pathMutex;
std::string g_pathOverride;

// Wipes the key when it goes out of scope.
struct KeyHolder {
    SiteKey key{};
    ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
};

// Tells an absent file apart from every other failure, because ZelSealSecret makes a new key on
// absence alone. An existing file that is refused must not lead there.
int ReadKeyFile(const std::string& path, SiteKey& key) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? ZEL_AS_NOT_FOUND : ZEL_AS_SECRET_UNAVAILABLE;
    struct stat st {};
    // Room for 64 hex digits, an optional line break and one spare byte. A longer file fills the
    // spare byte, so its length does not come to 64 and it is refused, not cut short.
    char text[2 * crypto_secretbox_KEYBYTES + 2] = {};
    ssize_t n = -1;
    // Type and mode are taken from the open descriptor, so they belong to the very file that is
    // read even if the path is renamed meanwhile. Mode 0640 leaves 040 under the mask, so nothing
    // is read and n stays -1.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) == 0) n = read(fd, text, sizeof text);
    close(fd);
    int result = ZEL_AS_SECRET_UNAVAILABLE;
    std::size_t length = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (length > 0 && text[length - 1] == '\n') --length;
    std::size_t decoded = 0;
    if (length == 2 * crypto_secretbox_KEYBYTES &&
        sodium_hex2bin(key.data(), key.size(), text, length, nullptr, &decoded, nullptr) == 0 &&
        decoded == key.size())
        result = ZEL_AS_OK;
    sodium_memzero(text, sizeof text);
    return result;
}

// Makes a new key file without ever replacing one that another process made
// at the same time: the key is written in full to a private file, then linked
// to its name (which fails when the name exists).
int CreateKeyFile(const std::string& path, SiteKey& key) {
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !ZelEnsureFolder(path.substr(0, slash)))
        return ZEL_AS_SECRET_UNAVAILABLE;
    randombytes_buf(key.data(), key.size());
    std::string hex(2 * key.size() + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
    // sodium_bin2hex ends its text with a null byte; that last place becomes the line break which
    // ReadKeyFile strips.
    hex.back() = '\n';
    unsigned char tag[8];
    randombytes_buf(tag, sizeof tag);
    char tagHex[2 * sizeof tag + 1];
    sodium_bin2hex(tagHex, sizeof tagHex, tag, sizeof tag);
    std::string temp = path + ".new-" + tagHex;
    bool written = ZelWriteFileAtomic(temp, hex);
    ZelWipeText(hex);
    if (!written) return ZEL_AS_SECRET_UNAVAILABLE;
    int linked = link(temp.c_str(), path.c_str());
    // Saved at once, since the unlink below may change errno.
    int linkError = errno;
    unlink(temp.c_str());
    if (linked == 0) return ZEL_AS_OK;
    // Another process made its key first. Its key replaces the one generated here, so both
    // processes seal with the same key.
    if (linkError == EEXIST) return ReadKeyFile(path, key);
    return ZEL_AS_SECRET_UNAVAILABLE;
}

}  // namespace

std::string ZelSiteKeyFilePath() {
    {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        if (!g_pathOverride.empty()) return g_pathOverride;
    }
    if (const char* env = std::getenv("ZEL_SITE_KEY_FILE"); env && *env) return env;
    if (auto setting = ZelRegReadString(HKEY_LOCAL_MACHINE, ZelGetProductFullRegistryKey() + "\\Security", "SiteKeyFile");
        setting && !setting->empty())
        return *setting;
    return ZelConfigFolder() + "/site.key";
}

void ZelSetSiteKeyFilePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_pathMutex);
    g_pathOverride = path;
}

bool ZelIsSealedSecretForm(const std::string& text) {
    // Text shorter than the prefix also fails here, so the subtraction below cannot wrap.
    if (text.compare(0, kPrefixLength, kPrefix) != 0) return false;
    std::size_t hexLength = text.size() - kPrefixLength;
    // An empty secret still has 24 bytes of nonce and 16 of MAC: 40 bytes, 80 digits, 84
    // characters with the prefix.
    if (hexLength % 2 != 0 || hexLength / 2 < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return false;
    // Matches the limit of 4096 bytes that ZelSealSecret puts on the plain text.
    if (hexLength / 2 > crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + 4096) return false;
    for (std::size_t i = kPrefixLength; i < text.size(); ++i) {
        char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

int ZelSealSecret(const std::string& plain, std::string& sealed) {
    sealed.clear();
    if (plain.size() > 4096) return ZEL_AS_BAD_ARGUMENT;
    if (!ZelSodiumReady()) return ZEL_AS_CRYPTO_FAILED;
    KeyHolder holder;
    std::string path = ZelSiteKeyFilePath();
    int result = ReadKeyFile(path, holder.key);
    if (result == ZEL_AS_NOT_FOUND) result = CreateKeyFile(path, holder.key);
    if (result != ZEL_AS_OK) return ZEL_AS_SECRET_UNAVAILABLE;

    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    unsigned char* nonce = box.data();
    // A fresh nonce for each seal, as the key stays the same; sealing one text twice therefore
    // gives two different results.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    if (crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                              holder.key.data()) != 0)
        return ZEL_AS_CRYPTO_FAILED;
    std::string hex(2 * box.size() + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), box.data(), box.size());
    hex.pop_back();
    sealed = kPrefix + hex;
    return ZEL_AS_OK;
}

int ZelOpenSecret(const std::string& sealed, std::string& plain) {
    plain.clear();
    if (!ZelIsSealedSecretForm(sealed) || !ZelSodiumReady()) return ZEL_AS_SECRET_UNAVAILABLE;
    std::size_t boxLength = (sealed.size() - kPrefixLength) / 2;
    std::vector<unsigned char> box(boxLength);
    std::size_t decoded = 0;
    if (sodium_hex2bin(box.data(), box.size(), sealed.data() + kPrefixLength, sealed.size() - kPrefixLength, nullptr,
                       &decoded, nullptr) != 0 ||
        decoded != boxLength)
        return ZEL_AS_SECRET_UNAVAILABLE;
    return ZelOpenSecretBox(box.data(), box.size(), plain);
}

int ZelOpenSecretBox(const unsigned char* box, std::size_t boxLength, std::string& plain) {
    plain.clear();
    if (box == nullptr || boxLength < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES || !ZelSodiumReady())
        return ZEL_AS_SECRET_UNAVAILABLE;
    KeyHolder holder;
    if (ReadKeyFile(ZelSiteKeyFilePath(), holder.key) != ZEL_AS_OK) return ZEL_AS_SECRET_UNAVAILABLE;
    // Cannot wrap, as shorter boxes were turned away above. A box of 45 bytes holds 5 bytes of
    // text.
    std::size_t plainLength = boxLength - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    std::string out(plainLength, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(out.data()), box + crypto_secretbox_NONCEBYTES,
                                   boxLength - crypto_secretbox_NONCEBYTES, box, holder.key.data()) != 0) {
        ZelWipeText(out);
        return ZEL_AS_SECRET_UNAVAILABLE;
    }
    plain = std::move(out);
    return ZEL_AS_OK;
}
