/*
 * Turns the state of the invoice window into a FatturaPA XML file and saves it. generafilexml sets
 * the order: check the state, read the attachment within the room left, build the bytes, hold them
 * against the schema, write the file, then store the seller data. scrivifattura passes one
 * Scrittore through the section functions, so the order of their calls is the order of the
 * elements in the file. The Scrittore also notes which page or list row each line came from, and
 * testoerroreschema uses those notes to tell the user where a refused element belongs.
 */
#include "einvoice/filexml.h"

#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "einvoice/calcoli.h"
#include "einvoice/daticedente.h"
#include "einvoice/schemafattura.h"
#include "einvoice/tabelle.h"

#include <QDir>
#include <QFile>
#include <cerrno>

namespace {

// The letters and the sign written as their numeric references in the escaped elements.
const QString lettere = QString::fromUtf8("ÀÁÈÉÌÍÒÓÙÚàáèéìíòóùú°");

// An index outside the list, such as -1 for no choice, gives an empty text. What follows depends
// on the caller: foglia then writes an empty element, senonvuoto none.
QString voce(const QStringList& voci, int indice) {
    return indice >= 0 && indice < voci.size() ? voci[indice] : QString();
}

// A row may be shorter than the list has columns; a cell it lacks counts as empty.
QString cella(const QStringList& riga, int colonna) {
    return colonna < riga.size() ? riga[colonna].trimmed() : QString();
}

// Two decimals and a point, from the value: 1234,5 -> "1234.50".
QString importoxml(Importo valore) {
    // The value comes in ten-thousandths, so 1234.5 is 12345000 and gives 123450 cents. The sign
    // is set apart because whole units alone would lose it: -50 cents divide to 0 units, yet must
    // give "-0.50".
    const int64_t centesimi = valore.arrotondato().diecimillesimi() / 100;
    const int64_t assoluto = centesimi < 0 ? -centesimi : centesimi;
    return QStringLiteral("%1%2.%3")
        .arg(centesimi < 0 ? QStringLiteral("-") : QString())
        .arg(assoluto / 100)
        .arg(assoluto % 100, 2, 10, QLatin1Char('0'));
}

QString data(const QString& testo) {
    return dataconlineette(testo.trimmed());
}

// A date can be blank in two ways, as an empty text or as datavuota. Callers test this before
// data(), which would rearrange either one into something that is no date.
bool datapiena(const QString& testo) {
    return !testo.trimmed().isEmpty() && testo != datavuota;
}

// Gathers the text of the file and, when asked, a parallel list of origins. The current origin
// holds until the next call of origine, so a section sets it before writing its lines.
class Scrittore {
public:
    // Where the lines that follow come from: a page of the window, or a row of one of its lists.
    void origine(const QString& dove) { origine_ = dove; }
    void linea(const QString& t) {
        testo_ += t;
        testo_ += QLatin1String("\r\n");
        // One origin is added for each call, in the same step as the text, so that the place in
        // the list follows the place in the file. Writing to testo_ by another way would break
        // that match.
        if (origini_) origini_->push_back(origine_);
    }
    void linea(const char* t) { linea(QString::fromLatin1(t)); }
    // A leaf element; escaped also writes the accented letters as references.
    void foglia(const char* nome, const QString& valore, bool escaped = false) {
        // The value is always encoded here, so callers pass it raw; encoding it beforehand would
        // turn its "&" into a reference twice.
        const QString n = QString::fromLatin1(nome);
        linea(QLatin1Char('<') + n + QLatin1Char('>') + codificacaratteri(valore, escaped) +
              QLatin1String("</") + n + QLatin1Char('>'));
    }
    // Leaves the element out altogether, where foglia would write an empty pair of tags.
    void senonvuoto(const char* nome, const QString& valore, bool escaped = false) {
        if (!valore.isEmpty()) foglia(nome, valore, escaped);
    }
    QByteArray byte() const { return testo_.toUtf8(); }
    // The list belongs to the caller and must outlive the writing; null means that no origins are
    // kept.
    void registraorigini(std::vector<QString>* origini) { origini_ = origini; }

private:
    QString testo_;
    QString origine_;
    std::vector<QString>* origini_ = nullptr;
};

// Shared by seller and customer. The country is fixed to IT, and only the street and the town have
// their accented letters written as references.
void sede(Scrittore& w, const QString& indirizzo, const QString& cap, const QString& comune,
          const QString& provincia) {
    w.linea("<Sede>");
    w.senonvuoto("Indirizzo", indirizzo, true);
    w.senonvuoto("CAP", cap);
    w.senonvuoto("Comune", comune, true);
    w.senonvuoto("Provincia", provincia);
    w.linea("<Nazione>IT</Nazione>");
    w.linea("</Sede>");
}

// Writes the sending data, the seller and the customer. The order of the calls is that of the
// schema, which refuses elements out of sequence, so a new element has to go in at its place
// there.
void intestazione(Scrittore& w, const StatoFattura& s) {
    w.origine(QStringLiteral("Dati del cedente/prestatore"));
    w.linea("<FatturaElettronicaHeader>");
    w.linea("<DatiTrasmissione>");
    w.linea("<IdTrasmittente>");
    w.linea("<IdPaese>IT</IdPaese>");
    w.foglia("IdCodice", s.Text900.trimmed().toUpper());
    w.linea("</IdTrasmittente>");
    // Dividing the ten-thousandths by 10000 drops the decimals, and the number is padded to five
    // digits: 7 becomes "00007". nomefilexml works it out in the same way, so a change here must
    // be made there too.
    w.foglia("ProgressivoInvio",
             QStringLiteral("%1").arg(valorecasella(s.Text990).diecimillesimi() / 10000, 5, 10,
                                      QLatin1Char('0')));
    w.linea("<FormatoTrasmissione>FPA12</FormatoTrasmissione>");
    w.foglia("CodiceDestinatario", s.Text250.trimmed().toUpper());
    if (!s.Text9z.isEmpty() || !s.Text9t.isEmpty()) {
        w.linea("<ContattiTrasmittente>");
        w.senonvuoto("Telefono", s.Text9t);
        w.senonvuoto("Email", s.Text9z, true);
        w.linea("</ContattiTrasmittente>");
    }
    w.linea("</DatiTrasmissione>");

    w.linea("<CedentePrestatore>");
    w.linea("<DatiAnagrafici>");
    w.linea("<IdFiscaleIVA>");
    w.linea("<IdPaese>IT</IdPaese>");
    w.foglia("IdCodice", s.text2.trimmed());
    w.linea("</IdFiscaleIVA>");
    if (!s.text1.trimmed().isEmpty()) w.foglia("CodiceFiscale", s.text1.trimmed().toUpper());
    w.linea("<Anagrafica>");
    // The schema takes either a company name or a first name with a surname, never both.
    if (s.Option1) {
        w.foglia("Denominazione", s.text3, true);
    } else {
        w.foglia("Nome", s.text501, true);
        w.foglia("Cognome", s.text500, true);
    }
    w.linea("</Anagrafica>");
    w.senonvuoto("AlboProfessionale", s.Text401);
    // The province stands before the registration number because the schema has them in that
    // order, though the boxes are numbered the other way round.
    w.senonvuoto("ProvinciaAlbo", s.Text403);
    w.senonvuoto("NumeroIscrizioneAlbo", s.Text402);
    if (datapiena(s.Text405)) w.foglia("DataIscrizioneAlbo", data(s.Text405));
    // Only the first four characters of the chosen entry go into the file; the rest is for the
    // reader of the list.
    w.foglia("RegimeFiscale", voce(regimifiscali(), s.Combo1).left(4));
    w.linea("</DatiAnagrafici>");
    sede(w, s.Text4a, s.text4, s.text5, s.text6);
    // Either the office or the number is enough to open the block. A share capital of zero is left
    // out, not written as "0.00".
    if (!s.Text451.isEmpty() || !s.Text452.isEmpty()) {
        w.linea("<IscrizioneREA>");
        w.senonvuoto("Ufficio", s.Text452);
        w.senonvuoto("NumeroREA", s.Text451);
        if (valorecasella(s.Text453) != Importo{})
            w.foglia("CapitaleSociale", importoxml(valorecasella(s.Text453)));
        w.senonvuoto("SocioUnico", voce(sociounico(), s.Combo2).left(2));
        w.senonvuoto("StatoLiquidazione", voce(statoliquidazione(), s.Combo3).left(2));
        w.linea("</IscrizioneREA>");
    }
    if (!s.Text9b.isEmpty() || !s.Text9a.isEmpty()) {
        w.linea("<Contatti>");
        w.senonvuoto("Telefono", s.Text9a);
        w.senonvuoto("Email", s.Text9b, true);
        w.linea("</Contatti>");
    }
    w.senonvuoto("RiferimentoAmministrazione", s.Text9c, true);
    w.linea("</CedentePrestatore>");

    w.origine(QStringLiteral("Dati fattura e dati committente"));
    w.linea("<CessionarioCommittente>");
    w.linea("<DatiAnagrafici>");
    // The VAT number and the tax code are independent here: each is written when its box is
    // filled.
    if (!s.Text200a.isEmpty()) {
        w.linea("<IdFiscaleIVA>");
        w.linea("<IdPaese>IT</IdPaese>");
        w.foglia("IdCodice", s.Text200a.trimmed());
        w.linea("</IdFiscaleIVA>");
    }
    if (!s.Text200.trimmed().isEmpty()) w.foglia("CodiceFiscale", s.Text200.trimmed().toUpper());
    w.linea("<Anagrafica>");
    w.foglia("Denominazione", s.Text201, true);
    w.linea("</Anagrafica>");
    w.linea("</DatiAnagrafici>");
    sede(w, s.Text202, s.Text203, s.Text204, s.Text205);
    w.linea("</CessionarioCommittente>");
    const QString emittente = voce(soggettoemittente(), s.Combo13).trimmed();
    if (!emittente.isEmpty()) w.foglia("SoggettoEmittente", emittente.left(2));
    w.linea("</FatturaElettronicaHeader>  ");
}

// One pension fund block as the window holds it. The texts are references into the StatoFattura,
// so a Cassa must not outlive it; datigenerali builds one just for the call.
struct Cassa {
    bool spunta;
    int tipo;
    const QString &aliquota, &contributo, &imponibile, &iva;
    bool ritenuta;
    int natura;
};

void cassa(Scrittore& w, const Cassa& c) {
    if (!c.spunta) return;
    w.linea("<DatiCassaPrevidenziale>");
    w.foglia("TipoCassa", voce(casseprevidenza(), c.tipo).left(4));
    w.foglia("AlCassa", importoxml(valorecasella(c.aliquota)));
    w.foglia("ImportoContributoCassa", importoxml(valorecasella(c.contributo)));
    // A zero taxable amount is left out, while the rates and the contribution are written even at
    // zero, as "0.00".
    if (valorecasella(c.imponibile) != Importo{})
        w.foglia("ImponibileCassa", importoxml(valorecasella(c.imponibile)));
    w.foglia("AliquotaIVA", importoxml(valorecasella(c.iva)));
    if (c.ritenuta) w.linea("<Ritenuta>SI</Ritenuta>");
    w.senonvuoto("Natura", codicenatura(voce(nature(), c.natura)));
    w.linea("</DatiCassaPrevidenziale>");
}

// The four lists of references share one column layout, so only the element name and the name
// shown to the user differ. Each row gives one block, and rows are counted from 1 in the origin:
// the first order is "Ordine, riga 1".
void riferimenti(Scrittore& w, const char* blocco, const char* elenco, const Righe& righe) {
    const QString nome = QString::fromLatin1(blocco);
    for (size_t i = 0; i < righe.size(); ++i) {
        const QStringList& r = righe[i];
        w.origine(QStringLiteral("%1, riga %2").arg(QString::fromUtf8(elenco)).arg(i + 1));
        w.linea(QLatin1Char('<') + nome + QLatin1Char('>'));
        w.senonvuoto("RiferimentoNumeroLinea", cella(r, 0));
        w.senonvuoto("IdDocumento", cella(r, 1));
        if (datapiena(cella(r, 2))) w.foglia("Data", data(cella(r, 2)));
        w.senonvuoto("NumItem", cella(r, 3));
        w.senonvuoto("CodiceCommessaConvenzione", cella(r, 4));
        w.senonvuoto("CodiceCUP", cella(r, 5));
        w.senonvuoto("CodiceCIG", cella(r, 6));
        w.linea(QLatin1String("</") + nome + QLatin1Char('>'));
    }
}

// Writes the document's general data, then the lists of linked documents. The origin changes
// several times on the way, because neighbouring elements are filled in on different pages of the
// window.
void datigenerali(Scrittore& w, const StatoFattura& s) {
    w.origine(QStringLiteral("Dati fattura e dati committente"));
    w.linea("<DatiGenerali>");
    w.linea("<DatiGeneraliDocumento>");
    // Here the code is read from the end of the entry, unlike the withholding or payment lists,
    // where it is at the start.
    w.foglia("TipoDocumento", voce(tipidocumento(), s.Combo4).right(4));
    w.linea("<Divisa>EUR</Divisa>");
    w.foglia("Data", data(s.Text210));
    // Only the whole part of the number counts. With Check2, a prefix "A" and the number 12 give
    // "A00012"; without it, the number stands alone as "12".
    const qint64 numero = valorecasella(s.Text1n).diecimillesimi() / 10000;
    w.foglia("Numero", s.Check2
                           ? s.Text2n + QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'))
                           : QString::number(numero));
    w.origine(QStringLiteral("R.A./Bollo/Cassa prev."));
    if (s.Check3) {
        w.linea("<DatiRitenuta>");
        w.foglia("TipoRitenuta", voce(tipiritenuta(), s.Combo5).left(4));
        w.foglia("ImportoRitenuta", importoxml(valorecasella(s.Text300)));
        w.foglia("AliquotaRitenuta", importoxml(valorecasella(s.text301)));
        w.foglia("CausalePagamento", s.Text302.trimmed(), true);
        w.linea("</DatiRitenuta>");
    }
    if (s.Check4) {
        w.linea("<DatiBollo>");
        w.linea("<BolloVirtuale>SI</BolloVirtuale>");
        w.foglia("ImportoBollo", importoxml(valorecasella(s.Text311)));
        w.linea("</DatiBollo>");
    }
    // The values must follow the order of the fields of Cassa: the four texts have the same type,
    // so swapping two would still compile and put amounts into the wrong elements.
    cassa(w, {s.Check5, s.Combo6, s.Text320, s.Text321, s.Text322, s.Text323, s.Check5a, s.Combo7});
    cassa(w, {s.Check5w, s.Combo6w, s.Text320w, s.Text321w, s.Text322w, s.Text323w, s.Check5aw,
              s.Combo7w});
    // The total stands amid the general data in the file but belongs to the summary page, so the
    // origin is switched for this one element and then set back.
    w.origine(QStringLiteral("Riepilogo"));
    w.foglia("ImportoTotaleDocumento", importoxml(valorecasella(s.Text966)));
    w.origine(QStringLiteral("Dati fattura e dati committente"));
    w.senonvuoto("Causale", s.Text220, true);
    if (s.Check8) w.linea("<Art73>SI</Art73>");
    w.linea("</DatiGeneraliDocumento>");
    riferimenti(w, "DatiOrdineAcquisto", "Ordine", s.XPLV1);
    riferimenti(w, "DatiContratto", "Contratto", s.XPLV2);
    riferimenti(w, "DatiConvenzione", "Convenzione", s.XPLV3);
    riferimenti(w, "DatiFattureCollegate", "Fattura collegata", s.XPLV5);
    // This list has its own columns, with the number first and the date second, so riferimenti
    // cannot serve it.
    for (size_t i = 0; i < s.XPLV8.size(); ++i) {
        const QStringList& r = s.XPLV8[i];
        w.origine(QStringLiteral("DDT, riga %1").arg(i + 1));
        w.linea("<DatiDDT>");
        w.senonvuoto("NumeroDDT", cella(r, 0));
        if (datapiena(cella(r, 1))) w.foglia("DataDDT", data(cella(r, 1)));
        w.senonvuoto("RiferimentoNumeroLinea", cella(r, 2));
        w.linea("</DatiDDT>");
    }
    w.linea("</DatiGenerali>");
}

// Writes the invoice lines first and the summary rows by VAT rate after them. The column numbers
// are those of the window's lists, which are not in the order of the elements.
void beniservizi(Scrittore& w, const StatoFattura& s) {
    w.linea("<DatiBeniServizi>");
    int numero = 0;
    for (const QStringList& r : s.XPLV4) {
        // numero is still the count of the lines before this one, hence the + 1; NumeroLinea below
        // raises it, so message and file show the same number.
        w.origine(QStringLiteral("Riga fattura %1").arg(numero + 1));
        w.linea("<DettaglioLinee>");
        w.foglia("NumeroLinea", QString::number(++numero));
        w.senonvuoto("TipoCessionePrestazione", cella(r, 11).left(2));
        w.senonvuoto("Descrizione", cella(r, 0), true);
        if (!cella(r, 2).isEmpty()) w.foglia("Quantita", importoxml(leggicella(cella(r, 2))));
        w.senonvuoto("UnitaMisura", cella(r, 1));
        if (datapiena(cella(r, 8))) w.foglia("DataInizioPeriodo", data(cella(r, 8)));
        if (datapiena(cella(r, 9))) w.foglia("DataFinePeriodo", data(cella(r, 9)));
        w.foglia("PrezzoUnitario", importoxml(leggicella(cella(r, 3))));
        const QString genere = cella(r, 14);
        // "1" makes a discount and "2" a surcharge; with anything else the block is left out.
        if (genere == QLatin1String("1") || genere == QLatin1String("2")) {
            w.linea("<ScontoMaggiorazione>");
            w.foglia("Tipo",
                     genere == QLatin1String("1") ? QStringLiteral("SC") : QStringLiteral("MG"));
            w.foglia("Percentuale", importoxml(leggicella(cella(r, 4))));
            w.linea("</ScontoMaggiorazione>");
        }
        w.foglia("PrezzoTotale", importoxml(leggicella(cella(r, 5))));
        w.foglia("AliquotaIVA", importoxml(leggicella(cella(r, 6))));
        w.senonvuoto("Ritenuta", cella(r, 10));
        w.senonvuoto("Natura", codicenatura(cella(r, 7)));
        w.senonvuoto("RiferimentoAmministrazione", cella(r, 12), true);
        w.linea("</DettaglioLinee>");
    }
    for (size_t i = 0; i < s.XPLV6.size(); ++i) {
        const QStringList& r = s.XPLV6[i];
        w.origine(QStringLiteral("Riga riepilogo %1").arg(i + 1));
        w.linea("<DatiRiepilogo>");
        const Importo aliquota = leggicella(cella(r, 0));
        w.foglia("AliquotaIVA", importoxml(aliquota));
        w.senonvuoto("Natura", codicenatura(cella(r, 1)));
        if (!cella(r, 2).isEmpty())
            w.foglia("SpeseAccessorie", importoxml(leggicella(cella(r, 2))));
        w.foglia("ImponibileImporto", importoxml(leggicella(cella(r, 3))));
        w.foglia("Imposta", importoxml(leggicella(cella(r, 4))));
        // The rate is compared after rounding, in step with what is written: one that shows as
        // "0.00" carries no EsigibilitaIVA.
        if (aliquota.arrotondato() != Importo{}) {
            if (s.Check10) w.linea("<EsigibilitaIVA>D</EsigibilitaIVA>");
            if (s.Check10x) w.linea("<EsigibilitaIVA>S</EsigibilitaIVA>");
        }
        w.senonvuoto("RiferimentoNormativo", cella(r, 5));
        w.linea("</DatiRiepilogo>");
    }
    w.linea("</DatiBeniServizi>");
}

// Writes one payment block whose terms hold for all its rows, then one detail for each row. An
// empty cell leaves its element out.
void pagamento(Scrittore& w, const StatoFattura& s) {
    w.origine(QStringLiteral("Pagamento"));
    w.linea("<DatiPagamento>");
    w.foglia("CondizioniPagamento", voce(condizionipagamento(), s.Combo11).left(4));
    for (size_t i = 0; i < s.XPLV7.size(); ++i) {
        const QStringList& r = s.XPLV7[i];
        w.origine(QStringLiteral("Pagamento %1").arg(i + 1));
        w.linea("<DettaglioPagamento>");
        // The payee comes first in the file although its column is the second one.
        w.senonvuoto("Beneficiario", cella(r, 1));
        w.senonvuoto("ModalitaPagamento", cella(r, 0).left(4));
        // Both helpers test the cell before converting it, so that an empty date or amount yields
        // no element instead of a malformed or made-up value.
        const auto datase = [&](const char* nome, int colonna) {
            if (datapiena(cella(r, colonna))) w.foglia(nome, data(cella(r, colonna)));
        };
        const auto importose = [&](const char* nome, int colonna) {
            if (!cella(r, colonna).isEmpty())
                w.foglia(nome, importoxml(leggicella(cella(r, colonna))));
        };
        datase("DataRiferimentoTerminiPagamento", 2);
        w.senonvuoto("GiorniTerminiPagamento", cella(r, 3));
        datase("DataScadenzaPagamento", 4);
        importose("ImportoPagamento", 5);
        w.senonvuoto("CodUfficioPostale", cella(r, 6));
        w.senonvuoto("CognomeQuietanzante", cella(r, 7), true);
        w.senonvuoto("NomeQuietanzante", cella(r, 8), true);
        w.senonvuoto("CFQuietanzante", cella(r, 9).toUpper());
        w.senonvuoto("TitoloQuietanzante", cella(r, 10), true);
        // An IBAN is often typed in groups: "it60 x05" becomes "IT60X05", as the schema allows no
        // blanks in it.
        w.senonvuoto("IBAN", cella(r, 11).remove(QLatin1Char(' ')).toUpper());
        importose("ScontoPagamentoAnticipato", 12);
        datase("DataLimitePagamentoAnticipato", 13);
        importose("PenalitaPagamentiRitardati", 14);
        datase("DataDecorrenzaPenale", 15);
        w.senonvuoto("CodicePagamento", cella(r, 16));
        w.linea("</DettaglioPagamento>");
    }
    w.linea("</DatiPagamento>");
}

// The largest file of an invoice the exchange system takes.
constexpr qint64 massimofilesdi = 5LL * 1024 * 1024;

// The bytes an attachment of n bytes takes in the file as base64, 57 bytes to a line of 76
// characters and its end.
qint64 lunghezzabase64(qint64 n) {
    // The first term rounds up to whole groups of three bytes, the second to whole lines. 57 bytes
    // take 76 + 2 = 78; 58 bytes take 80 + 4 = 84, as a second line begins. Nothing takes 0.
    return (n + 2) / 3 * 4 + (n + 56) / 57 * 2;
}

// The most bytes an attachment can have in a file of senza bytes without it, for the file to
// stay within what the exchange system takes; -1 when not even an empty one fits.
qint64 massimoallegato(qint64 senza) {
    if (senza > massimofilesdi) return -1;
    // Whole lines first, 57 bytes in 78 characters; then what the last, shorter line holds.
    qint64 n = (massimofilesdi - senza) / 78 * 57;
    // With 84 bytes of room n starts at 57 and climbs to 60, because 58, 59 and 60 bytes all take
    // 84; 61 would take 88. The start is already within a line of the answer, so the loop is
    // short.
    while (senza + lunghezzabase64(n + 1) <= massimofilesdi)
        ++n;
    return n;
}

// The base64 text of the attachment appended to the file, 76 characters a line: encoded a
// block of whole lines at a time (57 bytes give 76 characters), straight into the file.
void base64(QByteArray& file, const QByteArray& allegato) {
    constexpr qsizetype riga = 57;
    // A block must stay a multiple of 57. Since 57 is divisible by 3, no "=" padding appears
    // before the very end, and each block ends with a full line, so the pieces join as if encoded
    // at once.
    constexpr qsizetype blocco = riga * 1024;
    for (qsizetype i = 0; i < allegato.size(); i += blocco) {
        const qsizetype n = std::min(blocco, allegato.size() - i);
        // fromRawData does not copy: it points into allegato, which is left unchanged while the
        // block is encoded.
        const QByteArray codice = QByteArray::fromRawData(allegato.constData() + i, n).toBase64();
        for (qsizetype j = 0; j < codice.size(); j += 76) {
            // Only the last piece can be shorter than 76 characters. It gets its line end too,
            // which lunghezzabase64 counts on.
            file.append(codice.constData() + j, std::min<qsizetype>(76, codice.size() - j));
            file.append("\r\n", 2);
        }
    }
}

} // namespace

// Goes through the source character by character, so the "&" of a reference just written is not
// encoded again, as it could be with replacements one after another. With accenti, "è" becomes
// "&#232;"; without, it stays as it is and goes out as UTF-8.
QString codificacaratteri(const QString& valore, bool accenti) {
    QString t;
    t.reserve(valore.size() + 8);
    for (const QChar c : valore) {
        if (c == u'&')
            t += QLatin1String("&#38;");
        else if (c == u'<')
            t += QLatin1String("&lt;");
        else if (c == u'>')
            t += QLatin1String("&gt;");
        else if (accenti && lettere.contains(c))
            t += QStringLiteral("&#%1;").arg(c.unicode());
        else
            t += c;
    }
    return t;
}

// Cuts by position, so the text must be ten characters, day first: "05/03/2024" becomes
// "2024-03-05". Nothing is checked here.
QString dataconlineette(const QString& d) {
    return d.right(4) + QLatin1Char('-') + d.mid(3, 2) + QLatin1Char('-') + d.left(2);
}

// The number is padded to five digits but not cut when longer: 7 ends the name with "_00007.xml".
// The same state always gives the same name, so generating an invoice again replaces its file.
QString nomefilexml(const StatoFattura& s) {
    const qint64 progressivo = valorecasella(s.Text990).diecimillesimi() / 10000;
    return QStringLiteral("IT") + s.Text900.trimmed().toUpper() + QLatin1Char('_') +
           QStringLiteral("%1").arg(progressivo, 5, 10, QLatin1Char('0')) + QStringLiteral(".xml");
}

QString percorsofilexml(const StatoFattura& s) {
    return cartellafatture() + QLatin1Char('/') + nomefilexml(s);
}

// With Check750 off the attachment is ignored. Called with an empty attachment, it gives the size
// of all the rest, which generafilexml needs before it reads the real one.
QByteArray scrivifattura(const StatoFattura& s, const QByteArray& allegato, bool foglio,
                         std::vector<QString>* origini) {
    Scrittore w;
    // Must come before the first line, or every origin would be off by the lines already written.
    w.registraorigini(origini);
    w.linea(R"(<?xml version="1.0" encoding="UTF-8" ?>)");
    if (foglio)
        w.linea(
            QStringLiteral(R"(<?xml-stylesheet type="text/xsl" href="%1" ?>)").arg(fogliostile));
    // The root's start tag runs over four lines and closes on the last. No origin is set yet, so
    // these lines get an empty one and testoerroreschema falls back to its default page.
    w.linea(R"(<p:FatturaElettronica versione="FPA12")");
    w.linea(R"(xmlns:ds="http://www.w3.org/2000/09/xmldsig#")");
    w.linea(R"(xmlns:p="http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2")");
    w.linea(R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)");
    intestazione(w, s);
    w.linea("<FatturaElettronicaBody>");
    datigenerali(w, s);
    beniservizi(w, s);
    pagamento(w, s);
    if (!s.Check750) {
        w.linea("</FatturaElettronicaBody>");
        w.linea("</p:FatturaElettronica>");
        return w.byte();
    }
    w.origine(QStringLiteral("Dati fattura e dati committente"));
    w.linea("<Allegati>");
    w.senonvuoto("NomeAttachment", s.Text751);
    w.senonvuoto("FormatoAttachment", s.Text752);
    w.senonvuoto("DescrizioneAttachment", s.Text753);
    w.linea("<Attachment>");
    // The closing lines go through a second writer because the base64 text is put straight into
    // the bytes between. Neither is noted in origini, so an error found there lies past the end of
    // the list and is given the default page, which is the one set for the attachment above.
    Scrittore coda;
    coda.linea("</Attachment>");
    coda.linea("</Allegati>");
    coda.linea("</FatturaElettronicaBody>");
    coda.linea("</p:FatturaElettronica>");
    QByteArray file = w.byte();
    const QByteArray fine = coda.byte();
    // Room for the whole lines at 78 bytes each, with 80 more for a last shorter line, which takes
    // at most 78; so the large buffer need not be moved while it grows.
    file.reserve(file.size() + allegato.size() / 57 * 78 + 80 + fine.size());
    base64(file, allegato);
    file.append(fine);
    return file;
}

// Answers an empty text on success, otherwise the reason for the user.
QString salvaatomico(const QString& percorso, const QByteArray& byte) {
    FileSicuro file(percorso);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // A short write counts as a failure. The reason is taken before cancelWriting, so that it is
    // the one of the write.
    if (file.write(byte) != byte.size()) {
        const QString errore = file.errorString();
        file.cancelWriting();
        return errore;
    }
    if (!salvafile(file)) return file.errorString();
    return {};
}

QString testoerroreschema(const ErroreSchema& e, const std::vector<QString>& origini) {
    // With neither a line nor an element there is nothing to point at, so the message stays
    // general.
    if (e.riga == 0 && e.elemento.isEmpty())
        return QStringLiteral("Il file non è conforme allo schema FatturaPA 1.2.2");
    const size_t riga = e.riga > 0 ? static_cast<size_t>(e.riga - 1) : 0;
    const QString dove = riga < origini.size() && !origini[riga].isEmpty()
                             ? origini[riga]
                             : QStringLiteral("Dati fattura e dati committente");
    QString testo = dove + QStringLiteral(": l'elemento ") + e.elemento;
    // Null means that there is no value to show; an empty one is still shown, as ("").
    if (!e.valore.isNull()) testo += QStringLiteral(" (\"") + e.valore + QStringLiteral("\")");
    return testo + QStringLiteral(" non è accettato dallo schema FatturaPA 1.2.2");
}

// Each step that fails shows its own message and ends the work with NonScritto, and the invoice
// file is not touched until all the checks have passed. SenzaDatiCedente is the halfway case: the
// invoice is saved, the seller data is not.
EsitoXml generafilexml(StatoFattura& s) {
    if (const std::optional<Rifiuto> r = controllafattura(s)) {
        messaggio(r->testo, 48, QString());
        return EsitoXml::NonScritto;
    }
    const QString percorso = percorsofilexml(s);
    // Looked up once and used for both builds below, so that the size measured without the
    // attachment fits the file finally written.
    const bool foglio = QFile::exists(cartellafatture() + QLatin1Char('/') + fogliostile);
    QByteArray allegato;
    // The room for the attachment depends on the rest of the invoice, so the file is first built
    // without it and its size gives massimoallegato the limit for reading.
    if (s.Check750) {
        const QString nome = s.Text750.trimmed();
        // An invoice the exchange system would discard for its size is refused before the file
        // is read, or as soon as a file that grew in between shows it. The file is looked at
        // once opened, never by its name before: another could be put there in between.
        FileLetto letto =
            leggifileproprio(nome, massimoallegato(scrivifattura(s, {}, foglio).size()));
        // A path naming no file is the last check; a file that cannot be read, an error.
        if (letto.mancante || letto.codice == ENOTDIR || letto.nonordinario) {
            messaggio(QStringLiteral("Il file da allegare non è leggibile: ") + nome, 48,
                      QString());
            return EsitoXml::NonScritto;
        }
        if (letto.oltre) {
            messaggio(QStringLiteral("Il file da allegare è troppo grande: con esso il file della "
                                     "fattura supera i 5 MB che il Sistema di Interscambio "
                                     "accetta: ") +
                          nome,
                      48, QString());
            return EsitoXml::NonScritto;
        }
        if (!letto.dati) {
            messaggio(letto.errore, 48, QStringLiteral("Errore"));
            return EsitoXml::NonScritto;
        }
        // Moved rather than copied, as the attachment can be several megabytes.
        allegato = std::move(*letto.dati);
    }
    std::vector<QString> origini;
    // The final build, this time with the origins, which match only these bytes and are needed if
    // the schema refuses them.
    const QByteArray file = scrivifattura(s, allegato, foglio, &origini);
    // Whatever the schema refuses is refused here, named by where it comes from.
    if (const std::optional<ErroreSchema> e = controllaschema(file)) {
        messaggio(testoerroreschema(*e, origini), 48, QString());
        return EsitoXml::NonScritto;
    }
    const QString errore = salvaatomico(percorso, file);
    if (!errore.isEmpty()) {
        messaggio(errore, 48, QStringLiteral("Errore"));
        return EsitoXml::NonScritto;
    }
    // Set before the seller data is saved, so the window shows where the invoice went even if that
    // last step fails.
    s.LabelXXX = QStringLiteral("il file è stato salvato nella cartella: ") +
                 QDir::toNativeSeparators(percorso);
    // A failure here does not undo the invoice file; it only costs the next invoice its prefilled
    // seller data, and the user is told so.
    if (const QString cedente = salvadaticedente(s); !cedente.isEmpty()) {
        messaggio(cedente + QStringLiteral(".\rIl file xml è stato salvato, ma i dati del "
                                           "cedente/prestatore non sono stati salvati."),
                  48, QStringLiteral("Errore"));
        return EsitoXml::SenzaDatiCedente;
    }
    return EsitoXml::Scritto;
}
