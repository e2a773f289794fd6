// The texts a document sent to the printer carries, page after page, for the tests that read
// what a print would show.
#pragma once

#include "common/messaggio.h"
#include "common/shared.h"
#include "common/tracciato.h"
#include "printing/ANTEP.h"
#include "printing/pagine.h"
#include "printing/superficie.h"
#include "printing/uscita.h"
#include "support/datafolder.h"
#include "support/sistemafile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace testsupport {

inline QStringList testidocumento(const Documento& documento) {
    QStringList righe;
    for (const Pagina& p : documento.pagine)
        for (const ElementoPagina& e : p.elementi)
            if (const auto* t = std::get_if<TestoPagina>(&e)) righe << t->testo;
    return righe;
}

// The texts placed on a page (from 1) of a form printout at x, y whole millimetres from the
// page's corner.
inline QStringList testiamm(const Superficie& s, int pagina, int x, int y) {
    QStringList testi;
    for (const TestoPagina& t : s.testipagina(pagina))
        if (std::abs(t.x - x * 56.7) < 0.01 && std::abs(t.y - y * 56.7) < 0.01) testi << t.testo;
    return testi;
}

// The cache key of the picture drawn on a page (from 1), 0 for none.
inline qint64 immaginepagina(const Superficie& s, int pagina) {
    for (const auto& e : s.documento().pagine.at(pagina - 1).elementi)
        if (const auto* i = std::get_if<ImmaginePagina>(&e)) return i->immagine.cacheKey();
    return 0;
}

// A form printout's test: a data folder, the messages recorded, the printer replaced by the
// list of the documents sent to it, and the printout's surface read by position.
class StampaModelloTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        messaggiotest::attiva();
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        uscita::servizi().invia = [this](QPrinter&, const Documento& d) {
            stampati.push_back(d);
            return uscita::Invio::Accettato;
        };
    }
    void TearDown() override {
        uscita::ripristina();
        messaggiotest::disattiva();
        DataFolderTest::TearDown();
    }

    // A file of the given bytes in a folder, made when missing; answers its path.
    static QString salvafile(const QString& cartella, const QByteArray& contenuto,
                             const QString& nome) {
        QDir().mkpath(cartella);
        const QString percorso = cartella + QLatin1Char('/') + nome;
        QFile file(percorso);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
        return percorso;
    }

    // A file the printout refused: one message of the exclamation style, with that text (any
    // when empty) and title, and nothing composed. Callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void rifiutato(const QString& messaggio, const QString& titolo) {
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        const auto m = messaggiotest::mostrati()[0];
        if (!messaggio.isEmpty()) {
            EXPECT_EQ(m.testo, messaggio);
        }
        EXPECT_FALSE(m.testo.isEmpty());
        EXPECT_EQ(m.stile, 48);
        EXPECT_EQ(m.titolo, titolo);
        messaggiotest::pulisci();
        EXPECT_EQ(antep().superficie().stato(), StatoDocumento::Nessuno);
        EXPECT_FALSE(antep().superficie().anteprima());
    }

    // A file grown with copies of its last record past 40,000 bytes, so that its reads go on
    // past the first buffer of 16 KB through lines the printout passes over.
    static QByteArray oltreilbuffer(QByteArray contenuto) {
        const QByteArray ultima = contenuto.right(lunghezzarecordtelematico);
        while (contenuto.size() < 40000)
            contenuto += ultima;
        return contenuto;
    }

    // The file's reads failing from its first byte and past the first buffer of 16 KB: each
    // time the printout answers `errore` and tells the disk's error with the path, and nothing
    // reaches the printer.
    template <class Stampa, class Esito>
    void guastolettura(const QString& percorso, Stampa stampa, Esito errore) {
        const std::string nome = QFile::encodeName(percorso).toStdString();
        for (const long long da : {0LL, 16384LL}) {
            SCOPED_TRACE(da);
            sistemafile::guastolettura([&](const std::string& p, long long posizione) {
                return p == nome && posizione >= da ? EIO : 0;
            });
            const Esito esito = stampa();
            sistemafile::guastolettura(nullptr);
            EXPECT_EQ(esito, errore);
            ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
            const auto m = messaggiotest::mostrati()[0];
            messaggiotest::pulisci();
            EXPECT_EQ(m.testo, QStringLiteral("Impossibile leggere il file ") +
                                   QDir::toNativeSeparators(percorso) +
                                   QStringLiteral(": errore di lettura o scrittura sul disco"));
            EXPECT_EQ(m.stile, 48);
            EXPECT_EQ(m.titolo, QStringLiteral("Errore"));
            EXPECT_EQ(antep().superficie().stato(), StatoDocumento::Nessuno);
        }
        EXPECT_TRUE(stampati.empty());
    }

    // The texts placed at x, y millimetres on a page (from 1).
    QStringList a(int pagina, int x, int y) const { return testiamm(s, pagina, x, y); }
    qint64 immagine(int pagina) const { return immaginepagina(s, pagina); }

    Superficie s;
    std::vector<Documento> stampati;
};

} // namespace testsupport
