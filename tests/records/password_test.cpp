#include "common/password.h"

#include <gtest/gtest.h>

namespace {

struct Vettore {
    const char* chiave;
    const char* sale;
    int iterazioni;
    int lunghezza;
    const char* esadecimale;
};

// Published PBKDF2-HMAC-SHA256 vectors, among them keys longer than one block.
TEST(Pbkdf2, GivesThePublishedKeys) {
    const Vettore vettori[] = {
        {"password", "salt", 1, 32,
         "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, 32,
         "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, 32,
         "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
    };
    for (const Vettore& v : vettori)
        EXPECT_EQ(pbkdf2sha256(v.chiave, v.sale, v.iterazioni, v.lunghezza).toHex().toStdString(),
                  v.esadecimale)
            << v.chiave << " " << v.iterazioni;
    EXPECT_TRUE(pbkdf2sha256("password", "salt", 0, 32).isEmpty());
}

// A form stored by an earlier version of the program (made with another PBKDF2 implementation)
// still verifies: the company register keeps such forms.
TEST(Pbkdf2, AFormStoredEarlierStillVerifies) {
    const QString forma = QStringLiteral("pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw==$"
                                         "SBrVYSpwmTLoFwnPBmvtE3JmIK1VHoSKmNzymAp4O+A=");
    EXPECT_TRUE(verificapassword(forma, QStringLiteral(" Città € ")));
    EXPECT_FALSE(verificapassword(forma, QStringLiteral("Citta €")));
}

} // namespace
