// Sealed logon values share the installation's one site key, and values in
// the older "zs1:" form still open.
#include "AdminTestSupport.h"
#include "ZelSecurityCodes.h"
#include "ZelSiteKey.h"

#include <sodium.h>

#include <fstream>
#include <iterator>

namespace {

// Checks that the catalog's sealing functions and the security service open each other's values,
// which works only while both use the same key file. The fixture also builds a value in the older
// form directly with libsodium, using the key read from that file. That value must open, and
// damaged or foreign texts must be refused.
class SecretsTest : public AdminTest {
protected:
    // A value in the older form: base64 of nonce and box, sealed with the
    // key of the site key file (hex text).
    std::string OlderForm(const std::string& plain) {
        // The key file must already exist, so a test has to seal something before it calls this.
        std::ifstream in(AtGetSiteKeyPath());
        std::string hex((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        unsigned char key[crypto_secretbox_KEYBYTES];
        size_t keyLength = 0;
        // The newline in the ignore list lets the hex text end with a line break.
        EXPECT_EQ(sodium_hex2bin(key, sizeof key, hex.data(), hex.size(), "\n", &keyLength, nullptr), 0);
        EXPECT_EQ(keyLength, sizeof key);
        // The layout is nonce, authentication tag and text. For "tiger-older" that is 24 + 16 + 11
        // = 51 bytes.
        std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
        randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), box.data(), key);
        std::vector<char> text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL));
        sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
        return std::string("zs1:") + text.data();
    }
};

TEST_F(SecretsTest, CatalogAndSecurityServiceUseOneSiteKey) {
    EXPECT_EQ(AtGetSiteKeyPath(), m_dir + "/site.key");
    EXPECT_EQ(ZelSiteKeyFilePath(), AtGetSiteKeyPath());
    CString sealed;
    ASSERT_TRUE(AtSealValue("tiger", sealed));
    EXPECT_TRUE(ZelIsSealedSecretForm(std::string(sealed)));
    std::string plain;
    ASSERT_EQ(ZelOpenSecret(std::string(sealed), plain), ZEL_AS_OK);
    EXPECT_EQ(plain, "tiger");

    std::string byService;
    ASSERT_EQ(ZelSealSecret("scott", byService), ZEL_AS_OK);
    CString back;
    ASSERT_TRUE(AtOpenSealedValue(CString(byService.c_str()), back));
    EXPECT_EQ(std::string(back), "scott");
}

TEST_F(SecretsTest, OlderFormStillOpensAndDamageIsRefused) {
    CString first;
    ASSERT_TRUE(AtSealValue("x", first));   // makes the key file
    const std::string older = OlderForm("tiger-older");
    CString plain;
    ASSERT_TRUE(AtOpenSealedValue(CString(older.c_str()), plain));
    EXPECT_EQ(std::string(plain), "tiger-older");

    std::string changed = older;
    // Index 10 lies behind the four-character prefix, inside the encoded nonce. Choosing between
    // two letters makes sure the text really changes.
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    // "zs1:QUJD" is well-formed base64 but holds only three bytes, fewer than nonce and tag need.
    const std::string refused[] = {changed, "zs1:", "zs1:!!!", "zs1:QUJD", "sb1:00", "tiger", ""};
    for (const std::string& text : refused) {
        EXPECT_FALSE(AtOpenSealedValue(CString(text.c_str()), plain)) << text;
        // On the first pass plain still holds "tiger-older", so this proves that a refusal empties
        // the output.
        EXPECT_TRUE(plain.IsEmpty()) << text;
    }
}

}  // namespace
