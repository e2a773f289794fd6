#include "common/libreriadinamica.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr LibreriaDinamica mancante("libtarvo-che-non-esiste.so.0");
constexpr LibreriaDinamica libc("libc.so.6");

std::size_t lunghezza(const char* testo) {
    TARVO_INOLTRA(libc, strlen, 0, testo);
}

std::size_t lunghezzamancante(const char* testo) {
    TARVO_INOLTRA(mancante, strlen, 12345, testo);
}

// A library that cannot be loaded gives its callers the failure value, not a crash; one that
// is there is called through.
TEST(LibreriaDinamica, CallsThroughOrGivesTheFailureValue) {
    EXPECT_EQ(lunghezza("fattura"), 7u);
    EXPECT_EQ(lunghezzamancante("fattura"), 12345u);
    EXPECT_EQ(mancante.cerca<decltype(std::strlen)>("strlen"), nullptr);
    EXPECT_EQ(libc.cerca<void()>("funzione_che_non_esiste_in_libc"), nullptr);
    EXPECT_NE(libc.cerca<decltype(std::strlen)>("strlen"), nullptr);
}

// A library that cannot be loaded tells why in the loader's words, naming the file; it is
// missing only when no file of its name is found, not when one is there that cannot be read or
// is no library.
TEST(LibreriaDinamica, TellsAMissingLibraryFromOneThatCannotBeLoaded) {
    char modello[] = "/tmp/tarvo-librerie-XXXXXX";
    ASSERT_NE(mkdtemp(modello), nullptr);
    const std::filesystem::path cartella(modello);
    // A folder under a library's name opens, and then its read fails.
    const std::string illeggibile = (cartella / "libilleggibile.so.1").string();
    std::filesystem::create_directory(illeggibile);
    const std::string testo = (cartella / "libtesto.so.1").string();
    std::ofstream(testo) << std::string(4096, 'x');
    struct Caso {
        std::string nome;
        bool assente;
        std::string motivo; // what the loader's words hold
    };
    const Caso casi[] = {
        {"libtarvo-che-non-esiste.so.0", true, std::strerror(ENOENT)},
        {(cartella / "libmancante.so.1").string(), true, std::strerror(ENOENT)},
        {illeggibile, false, std::strerror(EISDIR)},
        {testo, false, testo},
    };
    for (const Caso& c : casi) {
        const LibreriaDinamica libreria(c.nome.c_str());
        EXPECT_EQ(libreria.cerca<decltype(std::strlen)>("strlen"), nullptr) << c.nome;
        EXPECT_EQ(libreria.assente(), c.assente) << c.nome;
        const std::string motivo = libreria.motivo();
        EXPECT_TRUE(motivo.starts_with(c.nome + ": ")) << motivo;
        EXPECT_NE(motivo.find(c.motivo), std::string::npos) << motivo;
    }
    EXPECT_EQ(libc.motivo(), "");
    EXPECT_FALSE(libc.assente());
    std::filesystem::remove_all(cartella);
}

} // namespace
