// A data folder with what printing an issued document reads: VAT codes, a chart of accounts
// with one client, the issued documents of the year and the layout archives; the printer is
// replaced by a counter of the documents sent to it.
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "printing/ANTEP.h"
#include "printing/moduli.h"
#include "printing/uscita.h"
#include "support/cartellaazienda.h"
#include "support/record.h"

#include <QPrinter>
#include <QString>
#include <QStringList>
#include <vector>

// A test text is fixed text, or a code when it looks like one ("[010]").
template <typename R> void contenutoprova(R& r, const QString& testo) {
    // The first character decides: "[010]" goes to codice with contenuto 1, "FINE" goes to testo
    // with contenuto 2. The other member is left as it was, empty in a new record.
    const bool codice = testo.startsWith(QLatin1Char('['));
    r.contenuto = codice ? 1 : 2;
    (codice ? r.codice : r.testo) = testo;
}

// A body column of a test layout in Courier New 10 on white.
inline RecModulo2r colonnaprova(double larghezza, const QString& testo,
                                const QString& allineamento) {
    // Only the width, the font, the alignment and the content are set. Colours other than the
    // background and the font's styles keep the record's defaults.
    RecModulo2r c;
    c.larghezza = larghezza;
    c.carattere = QStringLiteral("Courier New");
    c.dimensione = QStringLiteral("10");
    c.allineamento = allineamento;
    c.colore_sfondo = 0xFFFFFF;
    contenutoprova(c, testo);
    return c;
}

// A box of a test layout.
inline RecModulo2c riquadroprova(int16_t sezione, double x, double y, double larghezza,
                                 const QString& testo, const QString& allineamento = "Sinistra") {
    RecModulo2c c;
    // Kind 1 is a box and kind 2, used by lineaprova(), a line. Section 1 is the head and 2 the
    // tail. The height is not set here; a test that needs one sets it on the result.
    c.tipo = 1;
    c.sezione = sezione;
    c.posizione_x = x;
    c.posizione_y = y;
    c.larghezza = larghezza;
    c.carattere = QStringLiteral("Courier New");
    c.dimensione = QStringLiteral("10");
    c.bordi = QStringLiteral("Nessuno");
    c.allineamento = allineamento;
    c.colore_sfondo = 0xFFFFFF;
    contenutoprova(c, testo);
    return c;
}

// A horizontal line from 2 to 19 cm at the given height: both ends share the same y.
inline RecModulo2c lineaprova(int16_t sezione, double y) {
    RecModulo2c c;
    c.tipo = 2;
    c.sezione = sezione;
    c.linea_x1 = 2.0;
    c.linea_x2 = 19.0;
    c.linea_y1 = c.linea_y2 = y;
    c.linea_spessore = 0.5;
    c.linea_colore = 255;
    return c;
}

// Head: the page number, a fixed text, the client and a line; body: description, amount and
// a fixed-text column; tail: the document total, a fixed text and a line. Two fields that are
// never drawn (an unknown kind, no place).
inline ModuloCaricato moduloprova(int righe) {
    ModuloCaricato m;
    // The rows of the body are the one thing that varies between test layouts; they decide how
    // many document lines go on a page, and 0 gives a layout that printing refuses.
    m.corpo.righe = static_cast<int16_t>(righe);
    m.corpo.colonne = 3;
    m.corpo.posizione_x = 2.0;
    m.corpo.posizione_y = 8.0;
    m.corpo.bordi = QStringLiteral("Tutti");
    // The order matters to the statement after the list, which reaches the field "MAI" by its
    // index.
    m.campi = {
        riquadroprova(1, 17.0, 1.0, 2.0, QStringLiteral("[010]"), QStringLiteral("Destra")),
        riquadroprova(1, 2.0, 1.0, 8.0, QStringLiteral("INTESTAZIONE")),
        riquadroprova(1, 11.0, 3.0, 8.0, QStringLiteral("[011]")),
        lineaprova(1, 7.5),
        riquadroprova(2, 15.0, 27.0, 4.0, QStringLiteral("[100]"), QStringLiteral("Destra")),
        riquadroprova(2, 2.0, 27.0, 4.0, QStringLiteral("FINE")),
        lineaprova(2, 26.5),
        riquadroprova(1, 2.0, 5.0, 4.0, QStringLiteral("MAI")),
        riquadroprova(0, 2.0, 6.0, 4.0, QStringLiteral("NESSUNO")),
    };
    // Index 7 is "MAI": kind 3 is neither box nor line. The next field, "NESSUNO", is a proper box
    // in section 0, which is neither head nor tail.
    m.campi[7].tipo = 3;
    // Columns are counted from 1, and index 0 is not filled. The widths 10 + 3 + 2 make a body of
    // 15 cm starting at x = 2.
    m.colonne[1] = colonnaprova(10.0, QStringLiteral("[050]"), QStringLiteral("Sinistra"));
    m.colonne[2] = colonnaprova(3.0, QStringLiteral("[051]"), QStringLiteral("Destra"));
    m.colonne[3] = colonnaprova(2.0, QStringLiteral("*"), QStringLiteral("Centro"));
    return m;
}

// Base of the printing tests. SetUp() fills the archives and redirects the printer, the static
// helpers build and store documents and layouts, and TearDown() clears the global records, which
// would otherwise pass from one test to the next.
class CartellaDocumenti : public testsupport::CartellaAzienda {
protected:
    // The key of the one client stored in the chart of accounts, and the client parcella() puts on
    // a document. Tests use "00099" for a client that does not exist.
    static inline const QString cliente = QStringLiteral("00010");

    CartellaDocumenti() : CartellaAzienda("2026") {}

    void SetUp() override {
        CartellaAzienda::SetUp();
        marginesinistro = marginealto = QStringLiteral("15mm");
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 10;
        letturadataz.ragione_sociale = QStringLiteral("Studio Bianchi");
        letturadataz.indirizzo = QStringLiteral("Via Roma 1");
        letturadataz.citta = QStringLiteral("Torino");
        letturadataz.partita_iva = QStringLiteral("01234567890");

        // Creation comes before opening: VAT codes and layouts are archives of the installation,
        // accounts and documents belong to the company's year.
        ASSERT_EQ(creaarchivio<RecCiva>(nomeinstallazione("civa")), 0);
        ASSERT_EQ(creaarchivio<RecPc>(nomeannoazienda("pc")), 0);
        ASSERT_EQ(creaarchivio<RecXx>(nomeannoazienda("xx"), 32768), 0);
        ASSERT_EQ(creaarchivio<RecModulo2>(nomeinstallazione("modulo2")), 0);
        ASSERT_EQ(creaarchivio<RecModulo2c>(nomeinstallazione("modulo2c")), 0);
        ASSERT_EQ(creaarchivio<RecModulo2r>(nomeinstallazione("modulo2r")), 0);
        // The VAT codes and the accounts stay open until TearDown(), since the writes below go
        // through their handles. Documents and layouts are opened only for the time of a write, so
        // that the tests can expect their open count to be zero.
        apriciva(0);
        ASSERT_EQ(statoarchivio, 0);
        apripc(0);
        ASSERT_EQ(statoarchivio, 0);
        // The first argument is the record's key and the second the VAT code that documents carry;
        // the two differ, as in "0" and "22".
        aliquota(QStringLiteral("0"), QStringLiteral("22"), 22.0, QStringLiteral("Iva 22%"));
        aliquota(QStringLiteral("01"), QStringLiteral("10"), 10.0, QStringLiteral("Iva 10%"));

        RecPc c;
        c.descrizione = QStringLiteral("Rossi Mario");
        c.indirizzo = QStringLiteral("Corso Francia 10");
        c.cap = QStringLiteral("10100");
        c.citta = QStringLiteral("Torino");
        c.provincia = QStringLiteral("TO");
        c.partita_iva = QStringLiteral("09876543210");
        c.codice_fiscale = QStringLiteral("RSSMRA70A01L219X");
        c.mastro = QStringLiteral("00001");
        c.tipo = QStringLiteral("c");
        ASSERT_EQ(scrivirecord(hpc, cliente, c, vmx::PutInsert), 0);

        // One made-up printer, so that printing does not depend on those installed on the machine.
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        // Takes the place of the real sending: it notes the number of pages and the job's name,
        // then answers that the job was accepted. It captures the fixture, so TearDown() must
        // restore the services before the fixture is destroyed.
        uscita::servizi().invia = [this](QPrinter& stampante, const Documento& d) {
            stampati.push_back(static_cast<int>(d.pagine.size()));
            nomistampa << stampante.docName();
            return uscita::Invio::Accettato;
        };
    }

    void TearDown() override {
        chiudipc(0);
        chiudiciva(0);
        // The preview window is kept between calls, so one left loaded by the test is unloaded
        // here, and the next test starts without its pages.
        if (antepcaricato()) antep().scarica();
        uscita::ripristina();
        // These globals outlive the fixture. They are reset by hand so that no client, document or
        // flag leaks into the next test.
        letturaxx = RecXx{};
        letturapc = RecPc{};
        letturadataz = RecDataz{};
        tipodocumento.clear();
        chiavedocumento.clear();
        mostraanteprima = documentoinmemoria = 0;
        DataFolderTest::TearDown();
    }

    static void aliquota(const QString& chiave, const QString& codice, double percentuale,
                         const QString& descrizione) {
        // ASSERT_EQ returns from this helper alone: on a failure the test is marked as failed, yet
        // the caller goes on.
        ASSERT_EQ(scrivirecord(hciva, chiave,
                               testsupport::aliquotaiva(codice, percentuale, descrizione),
                               vmx::PutInsert),
                  0);
    }

    // A fee note of the client with the given lines, through the layout named.
    static RecXx parcella(int righe, const QString& modulo = QStringLiteral("Prova")) {
        RecXx xx;
        xx.numero_fattura = QStringLiteral("00012");
        xx.data_fattura = QStringLiteral("20260315");
        xx.cliente = cliente;
        xx.modulo = modulo;
        // Lines are counted from 1, and line i is worth 10 times i.
        for (int i = 1; i <= righe; ++i) {
            xx.righe_descrizione[i] = QStringLiteral("Prestazione %1").arg(i);
            xx.righe_importo[i] = 10.0 * i;
        }
        // The totals are fixed and do not follow the lines: three lines add up to 60, yet the
        // document still says 1000 plus 220 of VAT, 1220 in all.
        xx.imponibile0 = 1000.0;
        xx.codice_iva0 = QStringLiteral("22");
        xx.iva0 = 220.0;
        xx.totale_documento = 1220.0;
        return xx;
    }

    static void registra(const QString& chiave, const RecXx& xx) {
        // Opens and closes around the one insert, leaving the open count as it was. The key must
        // be new, because the write is an insert.
        aprixx();
        ASSERT_EQ(scrivirecord(hxx, chiave, xx, vmx::PutInsert), 0);
        chiudixx();
    }

    static void registramodulo(const QString& nome, const ModuloCaricato& modulo) {
        // Writes the whole layout in one call and closes the archives again, so printing has to
        // open them itself.
        aprimodulo2();
        ASSERT_EQ(scrivimodulo(nome, modulo), 0);
        chiudimodulo2();
    }

    // What the surface of the preview window holds, page by page, as texts.
    static std::vector<QStringList> testi() {
        std::vector<QStringList> pagine;
        const Superficie& s = antep().superficie();
        // Pages are numbered from 1 on the surface but from 0 in the result: page 1 is pagine[0].
        for (int p = 1; p <= s.numeropagine(); ++p) {
            QStringList t;
            for (const TestoPagina& testo : s.testipagina(p))
                t << testo.testo;
            pagine.push_back(t);
        }
        return pagine;
    }

    // One entry for each job sent, with its number of pages; it stays empty when printing is
    // refused.
    std::vector<int> stampati;
    QStringList nomistampa; // the jobs' names in the printer's queue
    // Keeps the recording of messages active for the fixture's whole life, so that tests can read
    // what was shown.
    messaggiotest::Ambito gancio;
};
