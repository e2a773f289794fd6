// The worked invoice to a public body: the state typed through the window's operations and the
// file it must give, byte for byte.
#pragma once

#include "common/messaggio.h"
#include "common/shared.h"
#include "einvoice/daticedente.h"
#include "einvoice/operazioni.h"
#include "einvoice/statofattura.h"
#include "einvoice/tabelle.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace esempio {

// The file, one line each ended by CR LF; the header's end tag keeps its two blanks.
inline QByteArray fileatteso() {
    // The amounts hang together, so a change to one moves others: 2 × 500.00 less 10% is 900.00,
    // with the 50.00 of expenses 950.00; the fund's 4% of that is 38.00 and the 20% withheld
    // 190.00. On 988.00 the VAT is 206.36 + 11.00, and the payment is 988.00 - 190.00 = 798.00,
    // split payment leaving the VAT out of it. The same ì is plain UTF-8 in the register's name
    // and a numeric reference in the town: both forms are meant.
    const QString testo = QString::fromUtf8(R"xml(<?xml version="1.0" encoding="UTF-8" ?>
<p:FatturaElettronica versione="FPA12"
xmlns:ds="http://www.w3.org/2000/09/xmldsig#"
xmlns:p="http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2"
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<FatturaElettronicaHeader>
<DatiTrasmissione>
<IdTrasmittente>
<IdPaese>IT</IdPaese>
<IdCodice>01404480202</IdCodice>
</IdTrasmittente>
<ProgressivoInvio>00007</ProgressivoInvio>
<FormatoTrasmissione>FPA12</FormatoTrasmissione>
<CodiceDestinatario>UFABCD</CodiceDestinatario>
</DatiTrasmissione>
<CedentePrestatore>
<DatiAnagrafici>
<IdFiscaleIVA>
<IdPaese>IT</IdPaese>
<IdCodice>01404480202</IdCodice>
</IdFiscaleIVA>
<CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>
<Anagrafica>
<Nome>Mario</Nome>
<Cognome>Rossi</Cognome>
</Anagrafica>
<AlboProfessionale>Ordine degli Ingegneri di Forlì-Cesena</AlboProfessionale>
<ProvinciaAlbo>FC</ProvinciaAlbo>
<NumeroIscrizioneAlbo>1234</NumeroIscrizioneAlbo>
<DataIscrizioneAlbo>2001-03-05</DataIscrizioneAlbo>
<RegimeFiscale>RF01</RegimeFiscale>
</DatiAnagrafici>
<Sede>
<Indirizzo>Via Dante 3</Indirizzo>
<CAP>47121</CAP>
<Comune>Forl&#236;</Comune>
<Provincia>FC</Provincia>
<Nazione>IT</Nazione>
</Sede>
<Contatti>
<Telefono>0543123456</Telefono>
<Email>mario.rossi@example.it</Email>
</Contatti>
</CedentePrestatore>
<CessionarioCommittente>
<DatiAnagrafici>
<CodiceFiscale>00595000217</CodiceFiscale>
<Anagrafica>
<Denominazione>Comune di Forl&#236;; Settore Lavori Pubblici &#38; Ambiente</Denominazione>
</Anagrafica>
</DatiAnagrafici>
<Sede>
<Indirizzo>Piazza Saffi 8</Indirizzo>
<CAP>47121</CAP>
<Comune>Forl&#236;</Comune>
<Provincia>FC</Provincia>
<Nazione>IT</Nazione>
</Sede>
</CessionarioCommittente>
</FatturaElettronicaHeader>  
<FatturaElettronicaBody>
<DatiGenerali>
<DatiGeneraliDocumento>
<TipoDocumento>TD06</TipoDocumento>
<Divisa>EUR</Divisa>
<Data>2024-03-15</Data>
<Numero>7</Numero>
<DatiRitenuta>
<TipoRitenuta>RT01</TipoRitenuta>
<ImportoRitenuta>190.00</ImportoRitenuta>
<AliquotaRitenuta>20.00</AliquotaRitenuta>
<CausalePagamento>A</CausalePagamento>
</DatiRitenuta>
<DatiCassaPrevidenziale>
<TipoCassa>TC04</TipoCassa>
<AlCassa>4.00</AlCassa>
<ImportoContributoCassa>38.00</ImportoContributoCassa>
<ImponibileCassa>950.00</ImponibileCassa>
<AliquotaIVA>22.00</AliquotaIVA>
</DatiCassaPrevidenziale>
<ImportoTotaleDocumento>1015.36</ImportoTotaleDocumento>
<Causale>Prestazione professionale: verifica agibilit&#224; &#38; collaudo</Causale>
</DatiGeneraliDocumento>
<DatiOrdineAcquisto>
<RiferimentoNumeroLinea>1</RiferimentoNumeroLinea>
<IdDocumento>ORD-15</IdDocumento>
<Data>2024-02-01</Data>
<CodiceCUP>J11B15000000001</CodiceCUP>
<CodiceCIG>Z1A2B3C4D5</CodiceCIG>
</DatiOrdineAcquisto>
</DatiGenerali>
<DatiBeniServizi>
<DettaglioLinee>
<NumeroLinea>1</NumeroLinea>
<Descrizione>Verifica agibilit&#224; edificio scolastico</Descrizione>
<Quantita>2.00</Quantita>
<PrezzoUnitario>500.00</PrezzoUnitario>
<ScontoMaggiorazione>
<Tipo>SC</Tipo>
<Percentuale>10.00</Percentuale>
</ScontoMaggiorazione>
<PrezzoTotale>900.00</PrezzoTotale>
<AliquotaIVA>22.00</AliquotaIVA>
<Ritenuta>SI</Ritenuta>
</DettaglioLinee>
<DettaglioLinee>
<NumeroLinea>2</NumeroLinea>
<TipoCessionePrestazione>AC</TipoCessionePrestazione>
<Descrizione>Spese di trasferta</Descrizione>
<Quantita>1.00</Quantita>
<PrezzoUnitario>50.00</PrezzoUnitario>
<PrezzoTotale>50.00</PrezzoTotale>
<AliquotaIVA>22.00</AliquotaIVA>
<Ritenuta>SI</Ritenuta>
</DettaglioLinee>
<DatiRiepilogo>
<AliquotaIVA>22.00</AliquotaIVA>
<ImponibileImporto>938.00</ImponibileImporto>
<Imposta>206.36</Imposta>
<EsigibilitaIVA>S</EsigibilitaIVA>
</DatiRiepilogo>
<DatiRiepilogo>
<AliquotaIVA>22.00</AliquotaIVA>
<SpeseAccessorie>50.00</SpeseAccessorie>
<ImponibileImporto>50.00</ImponibileImporto>
<Imposta>11.00</Imposta>
<EsigibilitaIVA>S</EsigibilitaIVA>
</DatiRiepilogo>
</DatiBeniServizi>
<DatiPagamento>
<CondizioniPagamento>TP02</CondizioniPagamento>
<DettaglioPagamento>
<ModalitaPagamento>MP05</ModalitaPagamento>
<DataScadenzaPagamento>2024-04-14</DataScadenzaPagamento>
<ImportoPagamento>798.00</ImportoPagamento>
<IBAN>IT60X0542811101000000123456</IBAN>
</DettaglioPagamento>
</DatiPagamento>
<Allegati>
<NomeAttachment>relazione.txt</NomeAttachment>
<FormatoAttachment>TXT</FormatoAttachment>
<DescrizioneAttachment>Relazione tecnica</DescrizioneAttachment>
<Attachment>
YWJj
</Attachment>
</Allegati>
</FatturaElettronicaBody>
</p:FatturaElettronica>
)xml");
    QByteArray b;
    // The split drops the empty piece after the last line feed, which would otherwise add one more
    // CR LF; the 148 lines each get exactly one, the last included.
    for (const QString& l : testo.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        b += l.toUtf8() + "\r\n";
    return b;
}

// Finds a combo's position by the start of its entry, so the tests don't depend on the order of
// the lists; where several entries share the start, the first wins. ADD_FAILURE doesn't stop the
// test: the caller goes on with -1, the value that also means nothing chosen.
inline int indicedi(const QStringList& voci, const char* inizio) {
    for (int i = 0; i < voci.size(); ++i)
        if (voci[i].startsWith(QString::fromUtf8(inizio))) return i;
    ADD_FAILURE() << "no entry " << inizio;
    return -1;
}

// The company AB in 2024 with its invoice folders; the attachment "abc" in the data folder.
inline void preparacartelle() {
    // The year comes before the folders are made, since the invoice folder carries it in its name,
    // AB2024.
    annolavoro = QStringLiteral("2024");
    creacartellefatturepa();
    // The three bytes come out in the file as YWJj; the file object closes on return, so the text
    // is on disk before an invoice reads it.
    QFile f(cartelladati + QStringLiteral("relazione.txt"));
    f.open(QIODevice::WriteOnly);
    f.write("abc");
}

// The worked invoice, its rows added by the window's own operations.
inline StatoFattura fattura() {
    // Needs preparacartelle() first, because the attachment's path is built from cartelladati.
    // Option2 without Option1 makes the seller a natural person, so the file carries first name
    // and surname, and text3 doesn't appear in it.
    StatoFattura s;
    s.Option1 = false;
    s.Option2 = true;
    s.text2 = QStringLiteral("01404480202");
    s.text3 = QStringLiteral("Studio Tecnico Rossi");
    s.Text4a = QStringLiteral("Via Dante 3");
    s.text4 = QStringLiteral("47121");
    s.text5 = QString::fromUtf8("Forlì");
    s.text6 = QStringLiteral("FC");
    s.Text9a = QStringLiteral("0543123456");
    s.Text9b = QStringLiteral("mario.rossi@example.it");
    // Typed in lower case on purpose, as the recipient's code below: the file has both in
    // capitals.
    s.text1 = QStringLiteral("rssmra80a01h501u");
    s.text500 = QStringLiteral("Rossi");
    s.text501 = QStringLiteral("Mario");
    s.Text900 = QStringLiteral("01404480202");
    s.Text401 = QString::fromUtf8("Ordine degli Ingegneri di Forlì-Cesena");
    s.Text402 = QStringLiteral("1234");
    s.Text403 = QStringLiteral("FC");
    s.Text405 = QStringLiteral("05/03/2001");
    s.Combo1 = 0;

    s.Combo4 = indicedi(tipidocumento(), "Parcella");
    s.Text1n = QStringLiteral("7");
    s.Text210 = QStringLiteral("15/03/2024");
    s.Text200 = QStringLiteral("00595000217");
    s.Text201 = QString::fromUtf8("Comune di Forlì; Settore Lavori Pubblici & Ambiente");
    s.Text202 = QStringLiteral("Piazza Saffi 8");
    s.Text203 = QStringLiteral("47121");
    s.Text204 = QString::fromUtf8("Forlì");
    s.Text205 = QStringLiteral("FC");
    s.Text250 = QStringLiteral("ufabcd");
    s.Text220 = QString::fromUtf8("Prestazione professionale: verifica agibilità & collaudo");
    s.Check750 = true;
    s.Text750 = cartelladati + QStringLiteral("relazione.txt");
    s.Text751 = QStringLiteral("relazione.txt");
    s.Text752 = QStringLiteral("TXT");
    s.Text753 = QStringLiteral("Relazione tecnica");

    // Fills the row's boxes afresh for each call, so that a row doesn't depend on what the one
    // before left there. With Option5 on, the 10,00 comes out as a discount (SC); Check7 marks the
    // row as subject to withholding.
    const auto linea = [&s](const char* descrizione, const char* quantita, const char* prezzo,
                            const char* sconto, int tipo) {
        s.Text700 = QString::fromUtf8(descrizione);
        s.Text702 = QString::fromLatin1(quantita);
        s.Text703 = QString::fromLatin1(prezzo);
        s.Text704 = QString::fromLatin1(sconto);
        s.Option5 = true;
        s.Option6 = false;
        s.Text706 = QStringLiteral("22,00");
        s.Combo9 = tipo;
        s.Check7 = true;
        // The amount has to be worked out before the row is inserted: 2,00 × 500,00 less 10% puts
        // 900,00 in the first one.
        calcolaimportoriga(s);
        EXPECT_TRUE(inseriscirigafattura(s));
    };
    // With -1 the row has no type and the file leaves the element out; AC marks the second as
    // accessory expenses, which get a summary row of their own.
    linea("Verifica agibilità edificio scolastico", "2,00", "500,00", "10,00", -1);
    linea("Spese di trasferta", "1,00", "50,00", "", indicedi(tipiriga(), "AC"));

    s.Text600 = QStringLiteral("1");
    s.Text601 = QStringLiteral("ORD-15");
    s.Text602 = QStringLiteral("01/02/2024");
    s.Text605 = QStringLiteral("J11B15000000001");
    s.Text606 = QStringLiteral("Z1A2B3C4D5");
    inserisciriferimento(s, Riferimenti::Ordine);

    // The rules run after each tick and before the boxes that go with it are filled, the order a
    // hand at the window would follow.
    s.Check3 = true;
    applicaregole(s);
    s.Combo5 = indicedi(tipiritenuta(), "RT01");
    s.Text300 = QStringLiteral("190,00");
    s.text301 = QStringLiteral("20,00");
    s.Text302 = QStringLiteral("A");
    cambioritenuta(s);
    s.Check5 = true;
    applicaregole(s);
    s.Combo6 = indicedi(casseprevidenza(), "TC04");
    s.Text320 = QStringLiteral("4,00");
    s.Text322 = QStringLiteral("950,00");
    s.Text321 = QStringLiteral("38,00");
    s.Text323 = QStringLiteral("22,00");
    uscitacontributo(s, 0);
    uscitaaliquotacontributo(s, 0);
    // Must follow the rows and the fund, which it sums: 900,00 + 38,00 = 938,00 with 206,36 of
    // tax, and the 50,00 of expenses apart with 11,00. The messages left so far are then dropped.
    EXPECT_TRUE(caricariepilogo(s));
    messaggiotest::pulisci();

    s.Combo12 = indicedi(modalitapagamento(), "MP05");
    s.Text853 = QStringLiteral("14/04/2024");
    s.Text854 = QStringLiteral("798,00");
    // Typed in groups with blanks; the file has the IBAN without them.
    s.Text860 = QStringLiteral("IT60 X054 2811 1010 0000 0123 456");
    EXPECT_TRUE(inseriscipagamento(s));
    // The 7 is filled with zeros to five digits, 00007, both inside the file and in its name.
    s.Text990 = QStringLiteral("7");
    return s;
}

// Gives empty bytes for a file that can't be opened as well as for an empty one, so where the
// difference matters a test must ask QFile::exists too.
inline QByteArray leggi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Spelled out by hand rather than taken from percorsofilexml(), so that the naming code is
// measured against something other than itself.
inline QString percorsoatteso() {
    return cartelladati + QStringLiteral("FatturePA/AB2024/IT01404480202_00007.xml");
}

} // namespace esempio
