#include "AtSecrets.h"

#include "Exceptions.h"
#include "ZelSecurityCodes.h"
#include "ZelSiteKey.h"

#include <sodium.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The older sealed form: this prefix, then base64 of the nonce followed by
// the box, sealed with the site key. Still read; new values take the site
// key's own form.
constexpr char kOlderSealedPrefix[] = "zs1:";
constexpr size_t kOlderSealedPrefixLength = sizeof(kOlderSealedPrefix) - 1;

// Copies the bytes of a CString into a string that is wiped when it goes.
struct WipedText {
    std::string text;
    explicit WipedText(const CString& s) : text(static_cast<LPCTSTR>(s), static_cast<size_t>(s.GetLength())) {}
    WipedText() = default;
    ~WipedText() { sodium_memzero(text.data(), text.size()); }
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
};

void EnsureSodium() {
    if (sodium_init() < 0) AfxThrowMemoryException();
}

}  // namespace

CString AtMaskSecret(const CString& text, AtSecretForm form) {
    const BYTE mask = form == AT_SECRET_MASKED_OLD ? AT_SECRET_MASK_OLD : AT_SECRET_MASK_CURRENT;
    std::string bytes(static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()));
    for (char& c : bytes) c = static_cast<char>(static_cast<BYTE>(c) ^ mask);
    CString result(bytes.data(), static_cast<int>(bytes.size()));
    sodium_memzero(bytes.data(), bytes.size());
    return result;
}

BOOL AtSecretsEqual(const CString& a, const CString& b) {
    if (a.GetLength() != b.GetLength()) return FALSE;
    if (a.GetLength() == 0) return TRUE;
    return sodium_memcmp(static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(b), static_cast<size_t>(a.GetLength())) == 0;
}

std::string AtGetSiteKeyPath() { return ZelSiteKeyFilePath(); }

void AtSetSiteKeyPath(const char* lpszPath) { ZelSetSiteKeyFilePath(lpszPath != nullptr ? lpszPath : ""); }

BOOL AtSealValue(const CString& plain, CString& rSealed) {
    WipedText clear(plain);
    std::string sealed;
    if (ZelSealSecret(clear.text, sealed) != ZEL_AS_OK) return FALSE;
    rSealed = CString(sealed.c_str());
    return TRUE;
}

BOOL AtOpenSealedValue(const CString& sealed, CString& rPlain) {
    rPlain.Empty();
    const size_t nText = static_cast<size_t>(sealed.GetLength());
    const char* text = static_cast<LPCTSTR>(sealed);
    WipedText plain;
    if (nText >= kOlderSealedPrefixLength && std::memcmp(text, kOlderSealedPrefix, kOlderSealedPrefixLength) == 0) {
        EnsureSodium();
        // The decoded bytes are never more than the text; nothing is
        // allocated on the strength of anything stored.
        std::vector<unsigned char> box(nText);
        size_t nBox = 0;
        if (sodium_base642bin(box.data(), box.size(), text + kOlderSealedPrefixLength, nText - kOlderSealedPrefixLength,
                              nullptr, &nBox, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
            return FALSE;
        if (ZelOpenSecretBox(box.data(), nBox, plain.text) != ZEL_AS_OK) return FALSE;
    } else if (ZelOpenSecret(std::string(text, nText), plain.text) != ZEL_AS_OK) {
        return FALSE;
    }
    rPlain = CString(plain.text.data(), static_cast<int>(plain.text.size()));
    return TRUE;
}
