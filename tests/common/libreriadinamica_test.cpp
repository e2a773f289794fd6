#include "common/libreriadinamica.h"

#include <cstring>
#include <gtest/gtest.h>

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

} // namespace
