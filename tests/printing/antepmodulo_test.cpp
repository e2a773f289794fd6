// Printing an issued document: the document, its client and its layout read from the archives,
// the values prepared for the codes, and every way the printing refuses.
#include "cartelladocumenti.h"
#include "common/errori.h"
#include "printing/stampamodulo.h"
#include "support/modale.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Fixture for printing through stampamodulo(): on top of the data folder it stores the layout
// "Prova" and sets the globals naming the document. A test stores a document with registra(),
// calls antep().stampamodulo(), then reads the messages in mostrati() and the jobs in stampati.
class StampaModulo : public CartellaDocumenti {
protected:
    void SetUp() override {
        // The base goes first because it creates the layout archives that registramodulo() writes
        // to just below.
        CartellaDocumenti::SetUp();
        // Ten body rows per page is the number the page counts in the tests rest on: 3 lines fill
        // one page, 12 take two, 25 take three.
        registramodulo(QStringLiteral("Prova"), moduloprova(10));
        tipodocumento = QStringLiteral("fv");
        chiavedocumento = QStringLiteral("00000001");
        // With both flags at 0 the document is read from the archive by its key and goes straight
        // to the printer; the tests on documents in memory set documentoinmemoria to 1.
        mostraanteprima = 0;
        documentoinmemoria = 0;
    }
    // Only the texts. Titles and styles need messaggiotest::mostrati(), which tests must call with
    // its qualifier because this name hides it inside the fixture.
    static QStringList mostrati() { return messaggiotest::testi(); }
};

TEST_F(StampaModulo, ADocumentFromTheArchivePrintsThroughItsLayout) {
    // 25 lines over 10 body rows make pages of 10, 10 and 5 lines.
    registra(chiavedocumento, parcella(25));
    antep().stampamodulo();
    EXPECT_TRUE(messaggiotest::mostrati().empty()) << mostrati().join("|").toStdString();
    // One entry for each job, holding its page count: a single job of three pages.
    EXPECT_EQ(stampati, std::vector<int>{3});
    // The queue lists the job by the document's kind, number and date.
    EXPECT_EQ(nomistampa, QStringList{"Fattura/parcella n. 00012 del 15/03/2026"});
    const auto pagine = testi();
    ASSERT_EQ(pagine.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        // QStringList::contains compares whole elements, so "1" is found only as the page number
        // of the [010] box and not inside "Prestazione 1" or an amount.
        EXPECT_TRUE(pagine[p].contains(QString::number(p + 1))) << p;
        EXPECT_TRUE(pagine[p].contains(QStringLiteral("Rossi Mario"))) << p;
        // The tail section belongs to the last page alone, while the head with page number and
        // client is repeated on each page.
        EXPECT_EQ(pagine[p].contains(QStringLiteral("FINE")), p == 2) << p;
    }
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Prestazione 1")));
    EXPECT_TRUE(pagine[2].contains(QStringLiteral("Prestazione 25")));
    // The fixed total of parcella(), 1220.0, through the tail's [100] box.
    EXPECT_TRUE(pagine[2].contains(QStringLiteral("1.220,00")));
    // The context of the codes can still be read after printing. It keeps the number with its
    // leading zeros and the date already turned from 20260315 into day, month and year.
    EXPECT_EQ(antep().contestocodici.numerodocumento, QStringLiteral("00012"));
    EXPECT_EQ(antep().contestocodici.datadocumento, QStringLiteral("15/03/2026"));
    // Printing must close each archive it opened, so the counts are back at zero once it returns.
    EXPECT_EQ(apertearchivio("xx"), 0);
    EXPECT_EQ(apertearchivio("modulo2"), 0);
    EXPECT_EQ(apertearchivio("modulo2c"), 0);
    EXPECT_EQ(apertearchivio("modulo2r"), 0);
}

TEST_F(StampaModulo, EachRefusalIsToldAndPrintsNothing) {
    struct Caso {
        const char* nome;
        QString modulo;
        QString cliente;
        QStringList attesi;
        QStringList titoli;
    };
    // Shown after the archive's own error when the client is looked up for a document read from
    // the archive, so that case expects two messages.
    const QString nontrovato =
        QStringLiteral("Non è stato trovato nel piano dei conti il nominativo corrispondente");
    // Each row spoils one thing and leaves the rest valid. A layout name of blanks counts as not
    // selected, whereas a name that has no record counts as not registered; the titles of these
    // two are empty.
    const Caso casi[] = {
        {"no layout name", "  ", cliente, {"Il modulo di stampa non risulta selezionato"}, {""}},
        {"unknown layout", "Altro", cliente, {"Il modulo di stampa non è registrato"}, {""}},
        {"unknown client",
         "Prova",
         "00099",
         {"Errore:  1\rOperazione: lettura dati\rArchivio: piano conti\rPosizione:  8236",
          nontrovato},
         {"Errore durante operazione sugli archivi", "Errore"}},
    };
    int n = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        messaggiotest::pulisci();
        // The keys run 00000001, 00000002, 00000003: registra() inserts and expects success, so
        // each case needs a key of its own.
        chiavedocumento = QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0'));
        RecXx xx = parcella(3, caso.modulo);
        // parcella() has already put in the valid client, which the case replaces here.
        xx.cliente = caso.cliente;
        registra(chiavedocumento, xx);
        antep().stampamodulo();
        EXPECT_EQ(mostrati(), caso.attesi);
        QStringList titoli;
        // Titles are gathered in the order shown, so that a case with two messages checks their
        // sequence as well.
        for (const auto& m : messaggiotest::mostrati()) {
            titoli << m.titolo;
            EXPECT_EQ(m.stile, 48);
        }
        EXPECT_EQ(titoli, caso.titoli);
        EXPECT_TRUE(stampati.empty());
        // A refusal leaves the printing halfway, and the layout archive must be closed on that way
        // out too.
        EXPECT_EQ(apertearchivio("modulo2"), 0);
    }
}

// A layout whose page leaves the split-payment notation no room (a grey background all over it)
// refuses a split-payment document, saying why, and prints the documents without one.
TEST_F(StampaModulo, ALayoutWithoutRoomForTheNotationRefusesOnlySplitPayment) {
    ModuloCaricato m = moduloprova(10);
    // The box starts at the corner and is 21 cm wide; with the height set next it spans the 21 x
    // 29.7 cm page. riquadroprova() itself sets no height.
    RecModulo2c fondo = riquadroprova(2, 0.0, 0.0, 21.0, QString());
    fondo.altezza = 29.7;
    fondo.colore_sfondo = 0xC0C0C0;
    // Placed at the front of the list, so the grey box comes before the fields it lies under.
    m.campi.insert(m.campi.begin(), fondo);
    registramodulo(QStringLiteral("Grigio"), m);
    const QString rifiuto = QStringLiteral(
        "Nel modulo di stampa \"Grigio\" non c'è posto per la dicitura \"Scissione dei "
        "pagamenti – art. 17-ter D.P.R. 633/1972\" senza coprire altri "
        "campi: il documento non è stato stampato.");
    // The refused document goes first: stampati gathers over the whole test, so it must still be
    // empty there and hold one entry of one page after the second turn.
    for (const bool split : {true, false}) {
        SCOPED_TRACE(split);
        messaggiotest::pulisci();
        RecXx xx = parcella(3, QStringLiteral("Grigio"));
        xx.split_payment = split ? 1 : 0;
        chiavedocumento = split ? QStringLiteral("00000001") : QStringLiteral("00000002");
        registra(chiavedocumento, xx);
        // The result tells whether the document was printed: false for the refusal, true for the
        // same document without split payment.
        EXPECT_EQ(antep().stampamodulo(), !split);
        // An assertion that stops the test here, since the style check below reads the first
        // message.
        ASSERT_EQ(mostrati(), split ? QStringList{rifiuto} : QStringList());
        if (split) {
            EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        }
        EXPECT_EQ(stampati, split ? std::vector<int>{} : std::vector<int>{1});
    }
}

TEST_F(StampaModulo, AClientMissingFromADocumentInMemoryIsToldOnce) {
    // A document in memory is taken from the global record letturaxx; nothing is stored under
    // chiavedocumento in this test.
    letturaxx = parcella(3);
    letturaxx.cliente = QStringLiteral("00099");
    documentoinmemoria = 1;
    antep().stampamodulo();
    // For a document read from the archive the same missing client gives two messages, the
    // archive's error and the refusal. Here only the one titled "Errore" may appear.
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, QStringLiteral("Errore"));
    EXPECT_TRUE(stampati.empty());
}

TEST_F(StampaModulo, ADocumentThatCannotBeReadIsReported) {
    // No document is stored under this key, so the read itself fails and its error is the whole
    // report.
    chiavedocumento = QStringLiteral("00000077");
    antep().stampamodulo();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              QStringLiteral("Errore:  1\rOperazione: lettura dati\rArchivio: documenti\r"
                             "Posizione:  8235"));
    EXPECT_TRUE(stampati.empty());
    // The documents archive was opened for the failed read and has to be closed all the same.
    EXPECT_EQ(apertearchivio("xx"), 0);
}

TEST_F(StampaModulo, AnUnknownKindIsRefused) {
    // A valid document is stored once and stays valid for all three kinds, which leaves the kind
    // as the only reason to refuse.
    registra(chiavedocumento, parcella(3));
    // "FV" is among the refused kinds because the comparison respects case: only the lower-case
    // "fv" is known.
    for (const char* tipo : {"zz", "", "FV"}) {
        messaggiotest::pulisci();
        tipodocumento = QString::fromLatin1(tipo);
        antep().stampamodulo();
        EXPECT_EQ(mostrati(), QStringList{QStringLiteral("Tipo di documento non previsto")})
            << tipo;
    }
    EXPECT_TRUE(stampati.empty());
}

TEST_F(StampaModulo, ALayoutWithoutBodyRowsIsRefused) {
    // Zero body rows would leave no place for any line of the document, so the layout is turned
    // down before anything is sent.
    ModuloCaricato m = moduloprova(0);
    registramodulo(QStringLiteral("Vuoto"), m);
    registra(chiavedocumento, parcella(3, QStringLiteral("Vuoto")));
    antep().stampamodulo();
    EXPECT_EQ(mostrati(), QStringList{QStringLiteral("Il modulo di stampa non ha righe centrali")});
    EXPECT_TRUE(stampati.empty());
}

TEST_F(StampaModulo, ADocumentWithoutClientPrintsNoOtherClient) {
    // letturapc is global and keeps the last client read. A document without client reads none, so
    // this leftover would show up in the [011] box if the record were not set aside.
    letturapc.descrizione = QStringLiteral("Cliente di prima");
    RecXx xx = parcella(3);
    xx.cliente.clear();
    registra(chiavedocumento, xx);
    antep().stampamodulo();
    EXPECT_TRUE(messaggiotest::mostrati().empty()) << mostrati().join("|").toStdString();
    EXPECT_EQ(stampati, std::vector<int>{1});
    const auto pagine = testi();
    // Three lines on ten rows give one page, which the checks below index.
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_FALSE(pagine[0].contains(QStringLiteral("Cliente di prima")));
    EXPECT_FALSE(pagine[0].contains(QStringLiteral("Rossi Mario")));
    // The lines of the document must still be there: only the client's data are missing from the
    // page.
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Prestazione 3")));
}

TEST_F(StampaModulo, ADocumentInMemoryCanOnlyBeLookedAt) {
    letturaxx = parcella(12);
    documentoinmemoria = 1;
    // Direct printing is asked for on purpose: for a document in memory stampamodulo() has to
    // override it and show the preview.
    mostraanteprima = 0;
    bool bloccato = true;
    // Starts at 0, so finding 2 pages afterwards also proves that the callback ran.
    int pagine = 0;
    // The first function opens the modal window and does not return until it is closed; the second
    // acts on the window while it is open.
    testsupport::rispondimodale<ANTEP>([] { antep().stampamodulo(); },
                                       [&](ANTEP* finestra) {
                                           // All three buttons must be off together, as nothing
                                           // may be sent to the printer from this preview.
                                           bloccato = !finestra->command1->isEnabled() &&
                                                      !finestra->Command2->isEnabled() &&
                                                      !finestra->Commad5->isEnabled();
                                           pagine = finestra->superficie().numeropagine();
                                           // This button ends the modal window and lets
                                           // stampamodulo() return; without the click the test
                                           // would wait.
                                           finestra->command3->click();
                                       });
    EXPECT_TRUE(bloccato);
    // Twelve lines on ten body rows take two pages.
    EXPECT_EQ(pagine, 2);
    // The flag was 0 before the call, so the printing itself turned the preview on and left it so.
    EXPECT_EQ(mostraanteprima, 1);
    EXPECT_TRUE(stampati.empty());
    EXPECT_FALSE(antepcaricato());
}

TEST_F(StampaModulo, TheLayoutIsReadUpToTheFirstMissingField) {
    // The archives stay open across the direct writes and the reads that follow, down to
    // chiudimodulo2().
    aprimodulo2();
    const QString nome = QStringLiteral("Buchi");
    RecModulo2 h;
    h.righe = 5;
    h.colonne = 3;
    // Colours are stored here with a fraction to see them rounded on reading: 255.4 gives 255,
    // 65280.6 gives 65281 and 16711679.5 gives 16711680.
    h.colore_bordi = 255.4;
    ASSERT_EQ(scrivirecord(hmodulo2, nome, h, vmx::PutInsert), 0);
    // Number 3 is left out. Fields are read by consecutive number, so reading stops there and
    // field 4 never reaches the layout.
    for (int n : {1, 2, 4}) {
        RecModulo2c c = riquadroprova(1, 1, 1, 1, QString::number(n));
        c.colore_carattere = 65280.6;
        ASSERT_EQ(scrivirecord(hmodulo2c, chiavecampomodulo(nome, n), c, vmx::PutInsert), 0);
    }
    // Columns behave differently from fields: the missing column 2 does not stop the reading, it
    // just stays at width 0 while column 3 is loaded in its own place.
    for (int c : {1, 3}) {
        RecModulo2r r;
        r.larghezza = c;
        r.colore_sfondo = 16711679.5;
        ASSERT_EQ(scrivirecord(hmodulo2r, chiavecolonnamodulo(nome, c), r, vmx::PutInsert), 0);
    }
    ModuloCaricato m;
    // The name as typed, with blanks around, reaches the stored key.
    EXPECT_TRUE(leggimodulo(QStringLiteral("  Buchi"), m));
    ASSERT_EQ(m.campi.size(), 2u);
    EXPECT_EQ(m.campi[1].testo, QStringLiteral("2"));
    EXPECT_EQ(m.corpo.colore_bordi, 255.0);
    EXPECT_EQ(m.campi[0].colore_carattere, 65281.0);
    EXPECT_EQ(m.colonne[1].larghezza, 1.0);
    EXPECT_EQ(m.colonne[2].larghezza, 0.0);
    EXPECT_EQ(m.colonne[3].larghezza, 3.0);
    EXPECT_EQ(m.colonne[3].colore_sfondo, 16711680.0);
    EXPECT_FALSE(leggimodulo(QStringLiteral("Nessuno"), m));
    EXPECT_EQ(m.campi.size(), 2u); // a failed read keeps the layout loaded before
    chiudimodulo2();
    // Names are cut to 40 characters for the key, so two names that agree in the first 40 share
    // one key.
    EXPECT_EQ(chiavemodulo(QString(45, QLatin1Char('x'))), QString(40, QLatin1Char('x')));
}

TEST_F(StampaModulo, NumberAndDateFollowTheKindAndTheDocumentsOwnSeries) {
    struct Caso {
        const char* tipo;
        const char* numero;
        int16_t sezionale;
        const char* atteso;
    };
    // With sezionale at 1 the invoice and the credit note lose the leading series digit: 20045
    // prints as 0045. With 0 the number 20123 stays whole. The "fp" kind ignores the flag, so
    // 2000012 is unchanged.
    const Caso casi[] = {
        {"fv", "00123", 0, "00123"},     {"fv", "20045", 1, "0045"},  {"fv", "20123", 0, "20123"},
        {"nc", "20007", 1, "0007"},      {"nc", "00007", 0, "00007"}, {"fp", "00012", 0, "00012"},
        {"fp", "2000012", 1, "2000012"}, {"bv", "7", 0, "7"},
    };
    for (const Caso& caso : casi) {
        RecXx xx;
        xx.sezionale = caso.sezionale;
        const QString numero = QString::fromLatin1(caso.numero);
        const QString data = QStringLiteral("20260315");
        const QString tipo = QString::fromLatin1(caso.tipo);
        // Each kind fills only its own pair of fields. Taking the number or date from another
        // kind's fields would give an empty text and fail the checks.
        if (tipo == "fv") xx.numero_fattura = numero, xx.data_fattura = data;
        if (tipo == "nc") xx.numero_nota_credito = numero, xx.data_nota_credito = data;
        if (tipo == "fp") xx.numero_proforma = numero, xx.data_proforma = data;
        if (tipo == "bv") xx.numero_bv = numero, xx.data_bv = data;
        ContestoCodici c;
        c.tipodocumento = tipo;
        // Fills the context from the record passed in, not from the global one.
        preparadocumento(c, xx);
        EXPECT_EQ(c.numerodocumento, QString::fromLatin1(caso.atteso)) << caso.tipo << caso.numero;
        EXPECT_EQ(c.datadocumento, QStringLiteral("15/03/2026")) << caso.tipo;
    }
}

TEST_F(StampaModulo, TheVatSummaryKeepsEachRowInItsPlace) {
    RecXx xx = parcella(1);
    ContestoCodici c;
    c.tipodocumento = QStringLiteral("fv");
    preparadocumento(c, xx);
    // The context carries the VAT rows and their totals; other codes take their values from this
    // global record.
    letturaxx = xx;
    // The context is captured by reference, so the same helper shows the new values after
    // preparadocumento() is called again below.
    const auto codice = [&c](const char* k) { return risolvicodice(QString::fromLatin1(k), c); };
    // Rows run with the code numbers: VAT codes from [106], rates from [111] and descriptions from
    // [116] go up by one a row, taxable amounts from [123] and taxes from [138] by three. Rate and
    // description come from the VAT table, as the document holds only the code "22".
    EXPECT_EQ(codice("[106]"), QStringLiteral("22"));
    EXPECT_EQ(codice("[111]"), QStringLiteral(" 22"));
    EXPECT_EQ(codice("[116]"), QStringLiteral("Iva 22%"));
    EXPECT_EQ(codice("[123]"), QStringLiteral("1.000,00"));
    EXPECT_EQ(codice("[138]"), QStringLiteral("220,00"));
    // Rows without a value print nothing at all, not a zero.
    for (const char* vuoto :
         {"[107]", "[108]", "[109]", "[112]", "[113]", "[114]", "[117]", "[118]", "[119]", "[126]",
          "[129]", "[132]", "[141]", "[144]", "[147]", "[110]", "[115]", "[120]"})
        EXPECT_EQ(codice(vuoto), QString()) << vuoto;
    EXPECT_EQ(codice("[096]"), QStringLiteral("1.000,00"));
    EXPECT_EQ(codice("[098]"), QStringLiteral("220,00"));

    // A first pension-fund contribution without expenses goes to row 3; row 2 stays empty.
    // A VAT code missing from the table still prints, without rate or description.
    xx.importo_cassa2 = 40.0;
    // "99" is not among the codes the fixture stores, while "10" below is, so the two rows show
    // both outcomes of the lookup.
    xx.codice_iva2 = QStringLiteral("99");
    xx.iva2 = 8.8;
    xx.importo_cassa3 = 20.0;
    xx.codice_iva3 = QStringLiteral("10");
    xx.iva3 = 2.0;
    preparadocumento(c, xx);
    // Nothing moves up to fill the gap: the row of the expenses stays empty although rows 3 and 4
    // are in use.
    EXPECT_EQ(codice("[107]"), QString());
    EXPECT_EQ(codice("[126]"), QString());
    EXPECT_EQ(codice("[108]"), QStringLiteral("99"));
    EXPECT_EQ(codice("[113]"), QString());
    EXPECT_EQ(codice("[118]"), QString());
    EXPECT_EQ(codice("[129]"), QStringLiteral("40,00"));
    EXPECT_EQ(codice("[144]"), QStringLiteral("8,80"));
    EXPECT_EQ(codice("[114]"), QStringLiteral(" 10"));
    EXPECT_EQ(codice("[119]"), QStringLiteral("Iva 10%"));
    EXPECT_EQ(codice("[132]"), QStringLiteral("20,00"));
    // The totals add up all the rows: 1000 + 40 + 20 = 1060 taxable, and 220 + 8.80 + 2 = 230.80
    // of tax.
    EXPECT_EQ(codice("[096]"), QStringLiteral("1.060,00"));
    EXPECT_EQ(codice("[098]"), QStringLiteral("230,80"));
}

} // namespace
