#include "ZelPasswordHash.h"

#include "ZelSecurityCodes.h"

#include <sodium.h>

#include <atomic>
#include <mutex>

namespace {

std::atomic<ZelHashStrength> g_strength{ZelHashStrength::Interactive};

void Limits(unsigned long long& ops, std::size_t& mem) {
    if (g_strength.load() == ZelHashStrength::Minimum) {
        ops = crypto_pwhash_OPSLIMIT_MIN;
        mem = crypto_pwhash_MEMLIMIT_MIN;
    } else {
        ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
        mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    }
}

}  // namespace

bool ZelSodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void ZelSetPasswordHashStrength(ZelHashStrength strength) { g_strength.store(strength); }

int ZelHashPassword(const std::string& password, std::string& hash) {
    hash.clear();
    if (password.empty() || password.size() > kZelMaxPasswordBytes) return ZEL_AS_BAD_ARGUMENT;
    if (!ZelSodiumReady()) return ZEL_AS_CRYPTO_FAILED;
    unsigned long long ops = 0;
    std::size_t mem = 0;
    Limits(ops, mem);
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0) return ZEL_AS_CRYPTO_FAILED;
    hash = out;
    return ZEL_AS_OK;
}

bool ZelVerifyPassword(const std::string& hash, const std::string& password) {
    if (!ZelSodiumReady()) return false;
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES || password.size() > kZelMaxPasswordBytes) return false;
    // crypto_pwhash_str_verify reads a NUL-terminated string of at most
    // crypto_pwhash_STRBYTES bytes; give it exactly that.
    char stored[crypto_pwhash_STRBYTES] = {};
    hash.copy(stored, hash.size());
    return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

void ZelVerifyAgainstDummy(const std::string& password) {
    static std::once_flag once;
    static std::string dummy;
    std::call_once(once, [] { ZelHashPassword("zel-dummy-password", dummy); });
    if (!dummy.empty()) (void)ZelVerifyPassword(dummy, password);
}

void ZelWipeText(std::string& text) {
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}
