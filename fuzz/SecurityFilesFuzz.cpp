// libFuzzer target for the security file and the site key file. The first
// byte chooses what the rest is:
//   0: the text of the security file, read whole or refused; a file read
//      is written again to the same text, and read from that text again to
//      the same store; its sealed definitions are opened (or refused);
//   1: the contents of the site key file (mode 0600): a secret sealed with
//      it opens to what was sealed, and a secret sealed with another key
//      does not open;
//   2: a sealed secret (text form) and, as it stands, a sealed box, opened
//      with the site key: what does not open leaves nothing behind.
// Nothing crashes, leaks or over-reads. The seed corpus is
// fuzz/seeds/security_files_fuzz.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ZelSecurityCodes.h"
#include "ZelSecurityStore.h"
#include "ZelSiteKey.h"

namespace {

std::string g_keyPath;
std::string g_goodKey;       // the hex of a valid key
std::string g_sealedByGood;  // "secret" sealed with it

void WriteKey(const std::string& text) {
    unlink(g_keyPath.c_str());
    std::ofstream(g_keyPath, std::ios::binary) << text;
    chmod(g_keyPath.c_str(), 0600);
}

void CheckStore(const std::string& text) {
    ZelSecurityStore store;
    if (ZelParseSecurityStore(text, store) != ZEL_AS_OK) {
        if (!store.namespaces.empty() || !store.defaultNamespace.empty()) std::abort();
        return;
    }
    const std::string written = ZelFormatSecurityStore(store);
    ZelSecurityStore again;
    if (ZelParseSecurityStore(written, again) != ZEL_AS_OK) std::abort();
    if (ZelFormatSecurityStore(again) != written) std::abort();
    for (const ZelSecNamespace& ns : store.namespaces) {
        if (store.FindNamespace(ns.name) == nullptr) std::abort();
        for (const ZelSecDatabase& database : ns.databases) {
            std::string definition;
            (void)ZelOpenDatabaseDefinition(database, definition);
        }
    }
}

void CheckKeyFile(const std::string& text) {
    WriteKey(text);
    std::string plain;
    const int nOpened = ZelOpenSecret(g_sealedByGood, plain);
    if (nOpened == ZEL_AS_OK && plain != "secret") std::abort();
    if (nOpened != ZEL_AS_OK && !plain.empty()) std::abort();
    std::string sealed;
    if (ZelSealSecret("another", sealed) == ZEL_AS_OK) {
        if (!ZelIsSealedSecretForm(sealed)) std::abort();
        std::string back;
        if (ZelOpenSecret(sealed, back) != ZEL_AS_OK || back != "another") std::abort();
    }
    WriteKey(g_goodKey);
}

void CheckSealed(const std::string& text) {
    std::string plain;
    if (ZelOpenSecret(text, plain) != ZEL_AS_OK && !plain.empty()) std::abort();
    std::string fromBox;
    if (ZelOpenSecretBox(reinterpret_cast<const unsigned char*>(text.data()), text.size(), fromBox) != ZEL_AS_OK &&
        !fromBox.empty())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/zel-securityfuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    setenv("XDG_CONFIG_HOME", folder, 1);
    g_keyPath = std::string(folder) + "/site.key";
    ZelSetSiteKeyFilePath(g_keyPath);
    // A key made by the program itself, kept for the inputs to come back to.
    if (ZelSealSecret("secret", g_sealedByGood) != ZEL_AS_OK) std::abort();
    std::ifstream in(g_keyPath, std::ios::binary);
    std::getline(in, g_goodKey);
    if (g_goodKey.empty()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: CheckStore(text); break;
        case 1: CheckKeyFile(text); break;
        default: CheckSealed(text); break;
    }
    return 0;
}
