#include "documenti.h"
#include "documents/documento.h"
#include "engine/faultvfs.h"
#include "salesreg/registrazione.h"
#include "support/guastomostrato.h"
#include "support/lettureguaste.h"
#include "support/sistemafile.h"
#include "withholding/ritenute.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>
#include <sqlite3.h>

namespace {

class DocumentoGuasto : public Documenti {
protected:
    // A withholding of 200.00 on 1,000.00 of fees paid to the supplier.
    static DatiRitenuta ritenuta() {
        DatiRitenuta d;
        d.data = QStringLiteral("15/03/2026");
        d.fornitore = fornitore;
        d.chiavefornitore = codicefornitore;
        d.vocecausale = QStringLiteral("A  prestazioni");
        d.lordo = d.imponibile = Importo::dacentesimi(100000);
        d.ritenuta = Importo::dacentesimi(20000);
        return d;
    }
};

// Every call of a document's issue that reaches the files fails in turn (a fee note issued and
// collected: the register rows, the collection, the movement and its balance, the due dates,
// the document and their counters): a save reported failed has left every archive and
// counter as before, one reported done is there once.
TEST_F(DocumentoGuasto, AFailedCallAnywhereStoresNothing) {
    messaggiotest::prendi();
    Contatori contati = contatori();
    std::vector<size_t> righe = quanti();
    double saldo = tutti<RecCc>("cc")[cassa].saldo;
    int emessi = 0;
    const faultvfs::Sweep sweep = faultvfs::sweep(
        folder(), {[&] {
                       DatiDocumento d = parcella();
                       d.numero = QString::number(12 + emessi);
                       d.incasso = true;
                       return registradocumento(d).esito == EsitoDocumento::Registrato;
                   },
                   [&](int code, int) {
                       EXPECT_EQ(contatori(), contati);
                       EXPECT_EQ(quanti(), righe);
                       EXPECT_EQ(tutti<RecCc>("cc")[cassa].saldo, saldo);
                       testsupport::salvataggionegato(code);
                   },
                   [&](int done) {
                       emessi = done;
                       EXPECT_EQ(contatori().xx, contati.xx + 1);
                       EXPECT_NEAR(tutti<RecCc>("cc")[cassa].saldo, saldo + 1168.8, 0.001);
                       // One document a save, each under its own number.
                       std::set<QString> numeri;
                       for (const auto& [chiave, x] : tutti<RecXx>("xx"))
                           numeri.insert(x.numero_fattura);
                       EXPECT_EQ(numeri.size(), static_cast<size_t>(done));
                       contati = contatori();
                       righe = quanti();
                       saldo = tutti<RecCc>("cc")[cassa].saldo;
                       testsupport::mostratidopoguasto(messaggiotest::prendi(), true);
                   }});
    EXPECT_GT(sweep.refused, 0);
}

// Each read of a document's issue fails in turn, its checks' lookups of the number and of the
// chart's entries and the save's of the VAT codes and the term among them: the user reads the
// disk's error, never that the number is taken or the account is not registered, and an issue
// not done stored nothing. Then the same for a withholding, whose save looks its payee up.
TEST_F(DocumentoGuasto, AFailedReadIsToldAsTheDisksErrorNotAsAFactAboutTheData) {
    const auto ritenute = [] {
        return testsupport::recordperchiave<RecKra>(nomeannoazienda(QStringLiteral("kra"))).size();
    };
    int fatti = 0;
    struct Caso {
        const char* nome;
        std::function<bool()> salva;
        std::function<std::vector<size_t>()> salvati;
    };
    const Caso casi[] = {
        {"document issued and collected",
         [&] {
             DatiDocumento d = parcella();
             d.numero = QString::number(12 + fatti);
             d.incasso = true;
             return registradocumento(d).esito == EsitoDocumento::Registrato;
         },
         [this] { return quanti(); }},
        {"withholding",
         [] { return registraritenuta(ritenuta()).esito == EsitoRitenuta::Registrata; },
         [&] { return std::vector<size_t>{ritenute()}; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::salvaconletture(
            folder(), c.salva, c.salvati,
            [&](const std::vector<size_t>& prima, const std::vector<size_t>& dopo) {
                ++fatti;
                EXPECT_NE(dopo, prima);
            });
        if (HasFailure()) return;
    }
}

// The folder sync after the journal's removal is the commit's last step: when the disk refuses
// it the registration is stored, so the save is answered done, once, with a warning that the
// disk reported an error, never "not saved" for a save that is there.
TEST_F(DocumentoGuasto, ASaveWhoseLastFolderSyncFailsIsDoneOnceWithAWarning) {
    const auto ritenute = [] {
        return testsupport::recordperchiave<RecKra>(nomeannoazienda(QStringLiteral("kra"))).size();
    };
    const auto registrazioni = [this] {
        std::set<QString> numeri;
        for (const auto& [chiave, riga] : tutti<RecIv>("iv"))
            numeri.insert(riga.numero_registrazione);
        return numeri.size();
    };
    const auto documenti = [this] { return tutti<RecXx>("xx").size(); };
    int numero = 12;
    struct Caso {
        const char* nome;
        std::function<bool()> salva;
        std::function<size_t()> salvati;
    };
    const Caso casi[] = {
        {"withholding",
         [] { return registraritenuta(ritenuta()).esito == EsitoRitenuta::Registrata; }, ritenute},
        {"fee note",
         [&] {
             DatiDocumento d = parcella();
             d.numero = QString::number(numero++);
             return registrafattura(fatturadadocumento(d)).esito == EsitoFattura::Registrata;
         },
         registrazioni},
        {"document issued and collected",
         [&] {
             DatiDocumento d = parcella();
             d.numero = QString::number(numero++);
             d.incasso = true;
             return registradocumento(d).esito == EsitoDocumento::Registrato;
         },
         documenti},
    };
    const QString journal = annolavoro + codiceazienda + QStringLiteral(".db-journal");
    for (const Caso& c : casi)
        for (const int errore : {EIO, ENOSPC}) {
            SCOPED_TRACE(std::string(c.nome) + ", errno " + std::to_string(errore));
            messaggiotest::prendi();
            const size_t prima = c.salvati();
            bool colpito = false;
            sistemafile::guastosincronizza(sistemafile::dopolarimozione(
                cartelladati.toStdString(), journal.toStdString(), errore, &colpito));
            const bool fatto = c.salva();
            sistemafile::guastosincronizza({});
            const QStringList mostrati = messaggiotest::prendi();
            ASSERT_TRUE(colpito) << "the save made no folder sync after its journal's removal";
            EXPECT_TRUE(fatto) << mostrati.join("|").toStdString();
            EXPECT_EQ(c.salvati(), prima + 1);
            EXPECT_TRUE(std::any_of(mostrati.begin(), mostrati.end(), [](const QString& m) {
                return m.startsWith(avvisoerroredisco());
            })) << mostrati.join("|").toStdString();
            EXPECT_FALSE(mostrati.contains("ERRORE DISCO") || mostrati.contains("DISCO PIENO"))
                << mostrati.join("|").toStdString();
            // The next save goes as any other.
            EXPECT_TRUE(c.salva()) << messaggiotest::prendi().join("|").toStdString();
            EXPECT_EQ(c.salvati(), prima + 2);
        }
}

} // namespace
