/*
 * Composes a telematic file of fixed-length records from the declarant's boxes and seven lists of
 * documents. generacomunicazione checks the boxes, then the characters, and finally lets
 * componicomunicazione hand the records one by one to the file: A, B, the D records of the lists,
 * E and Z. scrivicomunicazione runs the same composition into memory without those checks. The
 * table returned by liste() drives most of it: which cell feeds which field, how many rows fit in
 * a record, and the order of the lists, which the headings and the flags of record B must follow.
 */
#include "vatfile/comunicazione.h"

#include "common/codifica.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/tracciato.h"
#include "common/valore.h"

#include <QDir>
#include <QIODevice>
#include <array>
#include <cstring>
#include <functional>

namespace {

const QString maschera = QStringLiteral("__/__/____");
const QString riepilogativo = QStringLiteral("RIEPILOGATIVO");

bool vuoto(const QString& testo) {
    return senzablanchi(testo).isEmpty();
}

// "dd/mm/yyyy" as "ddmmyyyy": characters 1-2, 4-5 and the last four, whatever the box holds.
QString data8(const QString& casella) {
    // "05/03/2012" gives "05", "03" and "2012". Positions beyond the end yield nothing, so a short
    // or empty text is no error, but the result may then be shorter than 8.
    return casella.mid(0, 2) + casella.mid(3, 2) + casella.right(4);
}

// A date field of 8 that writes zeros for an empty box or one showing its mask.
QString dataozeri(const QString& casella) {
    if (vuoto(casella) || senzablanchi(casella) == maschera) return QStringLiteral("00000000");
    // A box holding just its slashes, "  /  /    ", is neither empty nor the mask; its digits come
    // out as 8 blanks, and those are turned into zeros too.
    const QString d = data8(casella);
    return vuoto(d) ? QStringLiteral("00000000") : d;
}

// The value of the digits a box starts with (the boxes of the protocol accept digits only).
long long cifreiniziali(const QString& testo) {
    const QString t = senzablanchi(testo);
    // Stops at 18 digits because any 18-digit number fits a long long, so the conversion cannot
    // overflow. "123a45" gives 123, and a text that starts with no digit gives 0.
    qsizetype n = 0;
    while (n < t.size() && n < 18 && t[n] >= QLatin1Char('0') && t[n] <= QLatin1Char('9'))
        ++n;
    return n == 0 ? 0 : t.left(n).toLongLong();
}

// cella returns a reference, so the empty answer must be an object that outlives the call.
const QString nessuna;

// A row may be shorter than its list's columns: a missing cell reads as empty, which aggiungi
// takes as nothing to write. The reference is valid as long as the row is, and colonna must not be
// negative.
const QString& cella(const QStringList& riga, int colonna) {
    return colonna < riga.size() ? riga[colonna] : nessuna;
}

// How a field of a list reaches its element.
enum class Forma {
    Testo,
    Maiuscolo,
    Numero,
    Data,
    Flag, // the cell is "X"
    Lettera,
    Codice,
    Lungo,        // upper-cased, continued past 16 characters
    Soglia,       // flag: the cell's number is above 999999
    Partita,      // text, unless the cell is "RIEPILOGATIVO"
    Riepilogo,    // flag: the cell is "RIEPILOGATIVO"
    Denominazione // the row's own text, "&&" undone, as a long text
};

// numero becomes the last three digits of the element code and colonna is the cell's index from 0.
// Two fields may read the same cell: in "FE" cell 5 gives both the amount of field 10 and the
// threshold flag of field 12.
struct Campo {
    int numero;
    int colonna;
    Forma forma;
};

// righe is a pointer to member, so one constant table serves whichever DatiComunicazione is being
// composed.
struct Lista {
    const char* tipo;
    int documenti; // per record
    std::vector<Campo> campi;
    RigheElenco DatiComunicazione::*righe;
    const char* nome; // as the messages name the list
};

// Fields 001 to 010 of the two lists of non-residents.
std::vector<Campo> persona(std::vector<Campo> altri) {
    // The cell numbers follow the ten headings that intestazionielenco puts first for these two
    // lists, so a list's own cells start at 10. Field 7 reads cell 0, the name of the row.
    std::vector<Campo> campi = {{1, 4, Forma::Lungo},         {2, 5, Forma::Lungo},
                                {3, 6, Forma::Data},          {4, 7, Forma::Lungo},
                                {5, 8, Forma::Maiuscolo},     {6, 9, Forma::Codice},
                                {7, 0, Forma::Denominazione}, {8, 2, Forma::Lungo},
                                {9, 3, Forma::Codice},        {10, 1, Forma::Lungo}};
    campi.insert(campi.end(), altri.begin(), altri.end());
    return campi;
}

// The position in this table is a list's number everywhere: intestazionielenco must keep the same
// order, and record B gives each list one column in this sequence. The first five lists never
// write cell 0, the name, which is there for the user. The table is built at the first call and
// then shared.
const std::vector<Lista>& liste() {
    static const std::vector<Lista> tabella = {
        {"FE",
         6,
         {{1, 1, Forma::Testo},
          {2, 2, Forma::Maiuscolo},
          {4, 7, Forma::Flag},
          {5, 9, Forma::Lettera},
          {6, 8, Forma::Flag},
          {8, 3, Forma::Data},
          {9, 4, Forma::Testo},
          {10, 5, Forma::Numero},
          {11, 6, Forma::Numero},
          {12, 5, Forma::Soglia}},
         &DatiComunicazione::XPLV1,
         "Elenco fatture emesse"},
        {"FR",
         6,
         {{1, 1, Forma::Partita},
          {2, 1, Forma::Riepilogo},
          {4, 2, Forma::Data},
          {5, 5, Forma::Flag},
          {6, 6, Forma::Flag},
          {7, 7, Forma::Flag},
          {8, 3, Forma::Numero},
          {9, 4, Forma::Numero},
          {10, 3, Forma::Soglia}},
         &DatiComunicazione::FXPLV1,
         "Elenco fatture ricevute"},
        {"NE",
         10,
         {{1, 1, Forma::Testo},
          {2, 2, Forma::Maiuscolo},
          {4, 3, Forma::Data},
          {5, 4, Forma::Testo},
          {6, 5, Forma::Numero},
          {7, 6, Forma::Numero},
          {8, 5, Forma::Soglia}},
         &DatiComunicazione::XPLV2,
         "Elenco note variazione emesse"},
        {"NR",
         10,
         {{1, 1, Forma::Testo},
          {3, 2, Forma::Data},
          {4, 3, Forma::Numero},
          {5, 4, Forma::Numero},
          {6, 3, Forma::Soglia}},
         &DatiComunicazione::XPLV6,
         "Elenco note variazione ricevute"},
        {"DF",
         10,
         {{1, 1, Forma::Maiuscolo},
          {2, 2, Forma::Data},
          {3, 3, Forma::Numero},
          {4, 4, Forma::Lettera},
          {5, 3, Forma::Soglia}},
         &DatiComunicazione::XPLV7,
         "Elenco operazioni senza fattura a residenti"},
        {"FN", 3,
         persona({{12, 10, Forma::Data},
                  {13, 11, Forma::Maiuscolo},
                  {14, 14, Forma::Lettera},
                  {15, 12, Forma::Numero},
                  {16, 13, Forma::Numero},
                  {17, 12, Forma::Soglia}}),
         &DatiComunicazione::XPLV8, "Elenco operazioni con soggetti non residenti"},
        {"SE", 3,
         persona({{11, 10, Forma::Maiuscolo},
                  {13, 11, Forma::Data},
                  {14, 12, Forma::Maiuscolo},
                  {15, 13, Forma::Numero},
                  {16, 14, Forma::Numero},
                  {17, 13, Forma::Soglia}}),
         &DatiComunicazione::XPLV9, "Elenco acquisti da non residenti"},
    };
    return tabella;
}

// Every text of the declarant, with the caption of its box in the window.
QString DatiDichiarante::*const testidichiarante[] = {
    &DatiDichiarante::text1,   &DatiDichiarante::text2,   &DatiDichiarante::text3,
    &DatiDichiarante::text1xx, &DatiDichiarante::Text9a,  &DatiDichiarante::Text9b,
    &DatiDichiarante::text500, &DatiDichiarante::text501, &DatiDichiarante::Combo500,
    &DatiDichiarante::text502, &DatiDichiarante::text503, &DatiDichiarante::text504,
    &DatiDichiarante::text10,  &DatiDichiarante::Text650, &DatiDichiarante::Text651,
    &DatiDichiarante::text7,   &DatiDichiarante::Text8,   &DatiDichiarante::combo2,
    &DatiDichiarante::text9,   &DatiDichiarante::Text601, &DatiDichiarante::Combo601,
    &DatiDichiarante::Text602, &DatiDichiarante::Text603, &DatiDichiarante::Text604,
    &DatiDichiarante::Text605, &DatiDichiarante::Text606, &DatiDichiarante::Combo602,
    &DatiDichiarante::Text607, &DatiDichiarante::Text608, &DatiDichiarante::Text609};
const char* const didascaliedichiarante[] = {
    "Codice fiscale",
    "Partita IVA",
    "Ragione sociale",
    "Codice attività ATECO",
    "Telefono",
    "Email",
    "Cognome",
    "Nome",
    "Sesso",
    "Data di nascita",
    "Comune di nascita",
    "Prov. di nascita",
    "Anno",
    "Protocollo comunicazione",
    "Protocollo documento",
    "Codice fiscale dell'intermediario che presenta la dichiarazione",
    "Numero di iscrizione all'albo del C.A.F.",
    "Impegno a trasmettere in via telematica la comunicazione",
    "Data dell'impegno",
    "Codice fiscale del dichiarante",
    "Codice carica",
    "Data inizio procedura",
    "Data fine procedura",
    "Denominazione",
    "Cognome del dichiarante",
    "Nome del dichiarante",
    "Sesso del dichiarante",
    "Data nascita",
    "Comune nasc.",
    "Prov. di nascita del dichiarante"};
// This catches a missing entry, not a swapped one. A new text has to go in at the same place in
// both arrays, or caratteredichiarante will name the wrong box.
static_assert(std::size(didascaliedichiarante) == std::size(testidichiarante));

// The declarant's texts with their control characters as blanks, so that every test of a box
// sees what the record will hold (the cells of the lists are taken so one by one).
DatiDichiarante dichiaranteleggibile(DatiDichiarante d) {
    // d is a copy, so the caller's texts stay as typed. Adding a text to testidichiarante is
    // enough to have it treated here.
    for (QString DatiDichiarante::*t : testidichiarante)
        d.*t = testocomunicabile(senzacontrollo(d.*t));
    return d;
}

// A text of the long form, upper-cased, as one or two values.
void lungo(RecordTelematico& r, const char* codice, const QString& testo) {
    // Both buffers are blanked before posalunga fills them. When it reports a continuation, two
    // elements with the same code follow each other; otherwise only the first is written.
    char valori[2][lunghezzavalore];
    std::memset(valori, ' ', sizeof valori);
    const int n = posalunga(valori[0], valori[1], testo) ? 2 : 1;
    for (int i = 0; i < n; ++i)
        if (char* v = r.elemento(codice)) std::memcpy(v, valori[i], lunghezzavalore);
}

// The element or elements (a continued long text) of one field of a row, when it gives any;
// the value is written straight into the record.
void aggiungi(RecordTelematico& r, const char* codice, const Campo& campo,
              const QStringList& riga) {
    const QString& inlista = cella(riga, campo.colonna);
    // No form writes anything for an empty cell, and many are.
    if (inlista.isEmpty()) return;
    const QString testo = testocomunicabile(inlista);
    QString copia;
    // c may look into testo or into copia, so both have to live until the end of the function.
    // copia stays empty when no changed copy of the text was needed, which is why the threshold
    // case chooses between them.
    const QStringView c = valorecella(testo, copia);
    // The flag goes in the last character of the value. The element is requested only when the
    // flag is set, so an unset one takes no room in the record.
    const auto flag = [&] {
        if (char* v = r.elemento(codice)) v[lunghezzavalore - 1] = '1';
    };
    // The flag forms are settled first because they write a fixed "1" and not the cell's text. The
    // remaining forms ask for an element only once there is something to put in it.
    switch (campo.forma) {
    case Forma::Flag:
        if (c == u"X") flag();
        return;
    // The limit itself is excluded: 999999 writes nothing, 999999,01 and 1000000 set the flag.
    case Forma::Soglia:
        // valoretesto passes over the blanks around the number itself.
        if (valoretesto(copia.isEmpty() ? testo : copia) > 999999.0) flag();
        return;
    case Forma::Riepilogo:
        if (c == riepilogativo) flag();
        return;
    default:
        break;
    }
    // A cell of blanks alone ends here. So does "RIEPILOGATIVO" in a Partita field, since the word
    // is no VAT number and the Riepilogo field on the same cell reports it as a flag.
    if (c.isEmpty() || (campo.forma == Forma::Partita && c == riepilogativo)) return;
    if (campo.forma == Forma::Lungo) return lungo(r, codice, c.toString().toUpper());
    if (campo.forma == Forma::Denominazione) {
        QString nome = c.toString().toUpper();
        // "ALFA && BETA" is written as "ALFA & BETA".
        nome.replace(QLatin1String("&&"), QLatin1String("&"));
        return lungo(r, codice, nome);
    }
    char* const v = r.elemento(codice);
    // Without an element there is nowhere to write, and the field is passed over.
    if (v == nullptr) return;
    switch (campo.forma) {
    case Forma::Testo:
    case Forma::Partita:
        return posatesto(v, c);
    case Forma::Maiuscolo:
        return posamaiuscolo(v, c);
    case Forma::Numero:
        return posanumero(v, c);
    case Forma::Data:
        return posadata(v, c);
    case Forma::Lettera:
        return posalettera(v, c);
    case Forma::Codice:
        return posacodice(v, c);
    default:
        return;
    }
}

using Codice = std::array<char, lunghezzaelemento - lunghezzavalore>;

// The element codes of a list: list type, position, field number, for every position.
std::vector<std::vector<Codice>> codicilista(const Lista& lista) {
    // codici[p][i] belongs to position p + 1 and to lista.campi[i]; aggiungi's caller relies on
    // the two indexes running together. Preparing the codes once per list spares building them
    // again for every row.
    std::vector<std::vector<Codice>> codici(lista.documenti);
    for (int p = 0; p < lista.documenti; ++p)
        for (const Campo& campo : lista.campi) {
            // List "FE", position 2 and field 10 give "FE002010". The copy takes just the
            // characters of the code, with no terminating zero, so its reader has to go by length.
            const QByteArray c = QByteArray(lista.tipo) +
                                 QByteArray::number(p + 1).rightJustified(3, '0') +
                                 QByteArray::number(campo.numero).rightJustified(3, '0');
            codici[p].emplace_back();
            std::memcpy(codici[p].back().data(), c.constData(), codici[p].back().size());
        }
    return codici;
}

// The start shared by records D and E: the type, the tax code in columns 2 to 17 and the module
// number in columns 18 to 25.
RecordTelematico testata(char tipo, const DatiDichiarante& d, int modulo) {
    RecordTelematico r(tipo);
    r.testo(2, 16, d.text1.toUpper());
    r.zeri(18, 8, modulo);
    return r;
}

QByteArray recorda(const DatiDichiarante& d) {
    RecordTelematico r('A');
    // A filled text7 is what makes an intermediary exist; recordb and controllacomunicazione use
    // the same test, and the three must agree.
    const bool intermediario = !vuoto(d.text7);
    r.testo(16, 5, QStringLiteral("NSP00"));
    r.testo(21, 2, intermediario ? QStringLiteral("10") : QStringLiteral("01"));
    // The sender is the intermediary if there is one, otherwise the signatory when Check1 is set,
    // otherwise the taxpayer.
    const QString& mittente = intermediario ? d.text7 : d.Check1 ? d.Text601 : d.text1;
    r.testo(23, 16, mittente.toUpper());
    r.testo(522, 4, QStringLiteral("0000"));
    r.testo(526, 4, QStringLiteral("0000"));
    r.testo(530, 3, QStringLiteral("F10"));
    return r.finish();
}

// With no separate signatory the code, the three dates and nothing else are written, as zeros; the
// function then returns without touching the text columns.
void firmatario(RecordTelematico& r, const DatiDichiarante& d) {
    if (!d.Check1) {
        r.testo(398, 2, QStringLiteral("00"));
        r.zeri(400, 8, 0);
        r.zeri(408, 8, 0);
        r.zeri(461, 8, 0);
        return;
    }
    r.testo(382, 16, d.Text601.toUpper());
    // The box holds a code followed by its wording, of which the first two characters are kept.
    r.testo(398, 2, d.Combo601.left(2));
    r.testo(400, 8, dataozeri(d.Text602));
    r.testo(408, 8, dataozeri(d.Text603));
    r.testo(416, 24, d.Text605.toUpper());
    r.testo(440, 20, d.Text606.toUpper());
    // The sex is written only with a surname. A signatory given by denomination alone leaves it
    // empty, whatever the box shows.
    r.testo(460, 1, vuoto(d.Text605) ? QString() : d.Combo602);
    r.testo(461, 8, dataozeri(d.Text607));
    r.testo(469, 40, d.Text608.toUpper());
    r.testo(509, 2, d.Text609.toUpper());
    r.testo(511, 60, d.Text604.toUpper());
}

QByteArray recordb(const DatiDichiarante& d, const DatiComunicazione& elenchi) {
    RecordTelematico r('B');
    const auto uno = [](bool si) { return si ? QStringLiteral("1") : QStringLiteral("0"); };
    r.testo(2, 16, d.text1.toUpper());
    r.zeri(18, 8, 1);
    // Option10 and its opposite fill columns 90 and 91, so exactly one of them is "1". The two
    // protocol numbers count only when Option10 is off; otherwise zeros are written even if the
    // boxes still hold digits.
    const bool sostitutiva = !d.Option10;
    r.testo(90, 1, uno(!sostitutiva));
    r.testo(91, 1, uno(sostitutiva));
    r.testo(92, 1, QStringLiteral("0"));
    r.zeri(93, 17, sostitutiva ? cifreiniziali(d.Text650) : 0);
    r.zeri(110, 6, sostitutiva ? cifreiniziali(d.Text651) : 0);
    r.testo(116, 5, QStringLiteral("01000"));
    // One flag per list, in the order of liste(): seven lists fill columns 121 to 127. Another
    // list in the table would run into the field at column 128.
    int colonna = 121;
    for (const Lista& lista : liste())
        r.testo(colonna++, 1, uno(!(elenchi.*lista.righe).empty()));
    r.testo(128, 2, QStringLiteral("01"));
    r.testo(130, 11, d.text2);
    r.testo(141, 6, d.text1xx);
    r.testo(147, 12, d.Text9a);
    r.testo(171, 50, d.Text9b);
    // Option1 decides between company and person. The details of the kind not chosen are left out,
    // even if their boxes are filled.
    const bool persona = !d.Option1;
    if (persona) {
        r.testo(221, 24, d.text500.toUpper());
        r.testo(245, 20, d.text501.toUpper());
        r.testo(265, 1, d.Combo500);
    }
    const QString nascita = data8(d.text502);
    // For a company this date is zeros and not blanks, unlike the personal texts around it.
    r.testo(266, 8, persona && !vuoto(nascita) ? nascita : QStringLiteral("00000000"));
    if (persona) {
        r.testo(274, 40, d.text503.toUpper());
        r.testo(314, 2, d.text504.toUpper());
    }
    if (d.Option1) r.testo(316, 60, d.text3.toUpper());
    r.testo(376, 4, d.text10);
    firmatario(r, d);
    const bool intermediario = !vuoto(d.text7);
    if (intermediario) r.testo(571, 16, d.text7.toUpper());
    const QString numero = intermediario ? d.Text8 : QString();
    // The test looks at the first five characters, the width of the field, so a text that starts
    // with five blanks also becomes zeros. Without an intermediary numero is empty and gives the
    // same result.
    r.testo(587, 5, vuoto(numero.left(5)) ? QStringLiteral("00000") : numero);
    // Only positions 1 and 2 of the box count; any other, or no intermediary, is written as 0.
    const int scelta =
        intermediario && (d.combo2posizione == 1 || d.combo2posizione == 2) ? d.combo2posizione : 0;
    r.zeri(592, 1, scelta);
    r.testo(594, 8, intermediario ? data8(d.text9) : QStringLiteral("00000000"));
    return r.finish();
}

// The rows of the invoices received, by whether they are summary documents.
int contafr(const RigheElenco& righe, bool riepiloghi) {
    // Rows with a blank cell 1 belong to neither count. With 5 ordinary rows, 2 marked
    // "RIEPILOGATIVO" and 1 blank, the two calls give 5 and 2.
    int n = 0;
    for (const QStringList& riga : righe) {
        QString copia;
        const QStringView c = valorecella(cella(riga, 1), copia);
        if (c.isEmpty()) continue;
        if ((c == riepilogativo) == riepiloghi) ++n;
    }
    return n;
}

QByteArray recorde(const DatiDichiarante& dichiarante, const DatiComunicazione& d) {
    RecordTelematico r = testata('E', dichiarante, 1);
    // Each total has its own code, and the invoices received have two, split by contafr. The other
    // totals are plain row counts, whatever the rows contain.
    const std::array<std::pair<const char*, long long>, 8> totali = {{
        {"TA004001", static_cast<long long>(d.XPLV1.size())},
        {"TA005001", contafr(d.FXPLV1, false)},
        {"TA005002", contafr(d.FXPLV1, true)},
        {"TA006001", static_cast<long long>(d.XPLV2.size())},
        {"TA007001", static_cast<long long>(d.XPLV6.size())},
        {"TA008001", static_cast<long long>(d.XPLV7.size())},
        {"TA009001", static_cast<long long>(d.XPLV8.size())},
        {"TA010001", static_cast<long long>(d.XPLV9.size())},
    }};
    // A total of zero is left out altogether, so an empty list leaves no trace in this record.
    for (const auto& [codice, conta] : totali)
        if (conta > 0)
            r.accoda(
                elementotelematico(QLatin1String(codice), formanumero(QString::number(conta))));
    return r.finish();
}

// recordd has to be the number of D records actually handed over, which componicomunicazione
// counts after each successful write.
QByteArray recordz(int recordd) {
    RecordTelematico r('Z');
    r.zeri(16, 9, 1);
    r.zeri(25, 9, 0);
    r.zeri(34, 9, recordd);
    r.zeri(43, 9, 1);
    return r.finish();
}

// The records one after the other to scrivi, each as soon as it is made (one record's
// memory for the whole file); false at the first that scrivi cannot take.
bool componicomunicazione(const DatiComunicazione& elenchi,
                          const std::function<bool(QByteArrayView)>& scrivi) {
    // The copy takes the declarant's part alone, so the lists are not duplicated; their rows are
    // still read from elenchi.
    const DatiDichiarante d = dichiaranteleggibile(elenchi);
    if (!scrivi(recorda(d)) || !scrivi(recordb(d, elenchi))) return false;
    // One D record is reused for the whole file. The tax code is formatted once here and then put
    // back as ready bytes, because each restart clears the record.
    RecordTelematico r = testata('D', d, 0);
    const QByteArray intestazione = r.finish().mid(1, 16); // columns 2-17 of every record
    int modulo = 0;
    int recordd = 0;
    // Starts the next D record. The module number grows across the lists and is not reset: 7 rows
    // in "FE" and 1 in "FR" give modules 1 and 2 for the first list and 3 for the second.
    const auto nuovo = [&] {
        r.ricomincia();
        r.byte(2, intestazione);
        r.zeri(18, 8, ++modulo);
    };
    for (const Lista& lista : liste()) {
        const RigheElenco& righe = elenchi.*lista.righe;
        if (righe.empty()) continue;
        const auto codici = codicilista(lista);
        nuovo();
        int posizione = 0;
        for (const QStringList& riga : righe) {
            // A full record is written when the next row arrives, not when its last place is
            // taken. With 6 rows per record the seventh row sends out the first record and takes
            // position 1 of a new one; with exactly 6 no empty record follows.
            if (++posizione > lista.documenti) {
                if (!scrivi(r.dati())) return false;
                ++recordd;
                nuovo();
                posizione = 1;
            }
            const auto& codiciposizione = codici[posizione - 1];
            for (size_t i = 0; i < lista.campi.size(); ++i)
                aggiungi(r, codiciposizione[i].data(), lista.campi[i], riga);
        }
        // Sends the last record of the list, which holds at least one row because empty lists were
        // skipped. Lists never share a record.
        if (!scrivi(r.dati())) return false;
        ++recordd;
    }
    // Z comes last because it needs the final count, and it is not attempted when E could not be
    // written.
    return scrivi(recorde(d, elenchi)) && scrivi(recordz(recordd));
}

} // namespace

QString controllacomunicazione(const DatiComunicazione& d) {
    // All the conditions below are worked out before the first is looked at, so each must hold up
    // on empty boxes. The order of the table is the order in which the user is told, one message
    // at a time; an empty result means that nothing is missing.
    const bool persona = !d.Option1;
    const bool intermediario = !vuoto(d.text7);
    const struct {
        bool fallisce;
        const char* messaggio;
    } controlli[] = {
        {vuoto(d.text1), "Non è stato inserito il codice fiscale. Il file non viene generato."},
        {vuoto(d.text2), "Non è stata inserita la partita iva"},
        {vuoto(d.text1xx), "Non è stata inserito il codice attività"},
        {vuoto(d.Text9a) && vuoto(d.Text9b),
         "E' richiesto l'inserimento del telefono o dell'email"},
        {d.Option1 && vuoto(d.text3), "Non è stata inserita la denominazione"},
        {persona && vuoto(d.text500), "Non è stato inserito il cognome"},
        {persona && vuoto(d.text501), "Non è stato inserito il nome"},
        {persona && senzablanchi(d.text502) == maschera, "Non è stata inserita la data di nascita"},
        {persona && vuoto(d.text503), "Non è stato inserito il comune di nascita"},
        {persona && vuoto(d.text504), "Non è stato inserita la provincia di nascita"},
        {intermediario && (vuoto(d.text9) || senzablanchi(d.text9) == maschera),
         "Non è stata inserita la data dell'impegno"},
        {intermediario && d.combo2.isEmpty(),
         "Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione"},
    };
    for (const auto& c : controlli)
        if (c.fallisce) return QString::fromUtf8(c.messaggio);
    // The file is named by these two boxes.
    for (const QChar c : senzablanchi(d.text1))
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return QStringLiteral("Il codice fiscale contiene caratteri non validi. Il file non "
                                  "viene generato.");
    // The year must be exactly four digits from 0 to 9: "12", "2012 " and "20a2" are refused. The
    // explicit range also shuts out digits of other scripts, which QChar::isDigit would accept.
    bool anno = d.text10.size() == 4;
    for (const QChar c : d.text10)
        anno = anno && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!anno)
        return QStringLiteral(
            "L'anno della comunicazione non è valido. Il file non viene generato.");
    return QString();
}

// The checks and the composition both pass texts through here, so a character is judged in the
// form in which it is written. Plain ASCII returns at once; otherwise a no-break space (U+00A0)
// becomes an ordinary blank and soft hyphens (U+00AD) disappear.
QString testocomunicabile(const QString& testo) {
    if (soloascii(testo)) return testo;
    QString t = composto(testo);
    t.replace(QChar(0x00A0), QLatin1Char(' '));
    t.remove(QChar(0x00AD));
    return t;
}

std::optional<CarattereFuoriPagina> caratteredichiarante(const DatiDichiarante& d, bool maiuscolo) {
    // Stops at the first box, in table order, with a character that cannot be represented, and
    // pairs that character with the caption at the same index.
    for (size_t i = 0; i < std::size(testidichiarante); ++i)
        if (const auto c =
                primononrappresentabile(testocomunicabile(d.*testidichiarante[i]), maiuscolo))
            return CarattereFuoriPagina{QStringLiteral("Dati contribuente, ") +
                                            QString::fromUtf8(didascaliedichiarante[i]),
                                        *c};
    return std::nullopt;
}

// Rows and columns are counted from 0, and the row is shown from 1: list 0, row 2, column 3 gives
// "Elenco fatture emesse, riga 3, Data reg.". A column outside the headings, or one whose heading
// is empty, is left out, while an invalid list number throws.
QString posizionecella(int lista, size_t riga, int colonna) {
    QString dove = QString::fromLatin1(liste().at(static_cast<size_t>(lista)).nome) +
                   QStringLiteral(", riga %1").arg(riga + 1);
    const auto& titoli = intestazionielenco(lista);
    if (colonna >= 0 && colonna < static_cast<int>(titoli.size()) && *titoli[colonna])
        dove += QStringLiteral(", ") + QString::fromUtf8(titoli[colonna]);
    return dove;
}

const std::vector<const char*>& intestazionielenco(int lista) {
    static const std::vector<const char*> anagrafe = {"Ragione sociale", "Indirizzo",
                                                      "Città sede",      "Codice stato",
                                                      "Cognome",         "Nome",
                                                      "Data nascita",    "Comune nascita",
                                                      "Prov. nascita",   "Codice stato domicilio"};
    // Puts the ten personal headings before a list's own, as persona expects for its cell numbers.
    const auto conanagrafe = [](std::vector<const char*> altre) {
        std::vector<const char*> c = anagrafe;
        c.insert(c.end(), altre.begin(), altre.end());
        return c;
    };
    // Same list order as liste(), and each heading sits at the index that Campo::colonna uses: in
    // the first list index 5 is "Imponibile", the cell read by fields 10 and 12. Moving a column
    // means changing both tables.
    static const std::array<std::vector<const char*>, 7> tabella = {{
        {"Nominativo", "P.IVA", "C.F.", "Data reg.", "N. fattura", "Imponibile", "Imposta",
         "IVA non esposta", "Autofattura", "Noleggio", "Registro", ""},
        {"Nominativo", "P.IVA", "Data reg.", "Imponibile", "Imposta", "IVA non esposta",
         "Reverse charge", "Autofattura", "Protocollo", "N. fattura", "Registro", ""},
        {"Nominativo", "P.IVA", "C.F.", "Data reg.", "N. nota", "Imponibile", "Imposta", "Registro",
         ""},
        {"Nominativo", "P.IVA", "Data reg.", "Imponibile", "Imposta", "Protocollo", "N. fattura",
         "Registro", ""},
        {"Nominativo", "C.F.", "Data", "Importo", "Noleggio/Leasing", ""},
        conanagrafe({"Data", "Numero", "Imponibile", "Imposta", "Noleggio/Leasing", ""}),
        conanagrafe({"Codice identificativo iva", "Data", "Numero", "Imponibile", "Imposta", ""}),
    }};
    return tabella.at(static_cast<size_t>(lista));
}

// The declarant's boxes are looked at before the lists. Every cell is tested, even one that no
// field writes, such as the name in the first five lists. The result is the message for the first
// unsuitable character, or an empty text.
QString caratterenoncomunicabile(const DatiComunicazione& d) {
    if (const auto c = caratteredichiarante(d, true))
        return messaggiocarattere(c->dove, c->carattere);
    const std::vector<Lista>& tutte = liste();
    for (size_t l = 0; l < tutte.size(); ++l) {
        const RigheElenco& righe = d.*tutte[l].righe;
        for (size_t r = 0; r < righe.size(); ++r)
            for (int k = 0; k < righe[r].size(); ++k)
                if (const auto c = primononrappresentabile(testocomunicabile(righe[r][k]), true))
                    return messaggiocarattere(posizionecella(static_cast<int>(l), r, k), *c);
    }
    return QString();
}

QByteArray scrivicomunicazione(const DatiComunicazione& dati) {
    // Works out the exact number of records to reserve the memory once. The 4 are A, B, E and Z;
    // each list adds its rows divided by the rows per record, rounded up: 7 rows at 6 per record
    // give (7 + 5) / 6 = 2.
    qsizetype record = 4;
    for (const Lista& lista : liste())
        record += (static_cast<qsizetype>((dati.*lista.righe).size()) + lista.documenti - 1) /
                  lista.documenti;
    QByteArray file;
    file.reserve(record * lunghezzarecordtelematico);
    componicomunicazione(dati, [&file](QByteArrayView r) {
        file.append(r);
        return true;
    });
    return file;
}

QString cartellacomunicazione() {
    return cartelladati + QStringLiteral("Spesometro");
}

// Tax code "abc123" and year "2012" give "ABC123-2012.spe". controllacomunicazione limits both
// boxes to letters and digits, so neither can bring a path separator into the name.
QString nomecomunicazione(const DatiDichiarante& d) {
    return senzablanchi(d.text1).toUpper() + QLatin1Char('-') + d.text10 + QStringLiteral(".spe");
}

QString percorsocomunicazione(const DatiDichiarante& d) {
    return cartellacomunicazione() + QLatin1Char('/') + nomecomunicazione(d);
}

QString generacomunicazione(const DatiComunicazione& d) {
    // The character check walks all the lists, so it runs only when the boxes are in order. Either
    // refusal is shown to the user and returns an empty path before any folder or file is touched.
    QString errore = controllacomunicazione(d);
    if (errore.isEmpty()) errore = caratterenoncomunicabile(d);
    if (!errore.isEmpty()) {
        messaggio(errore, 48, QString());
        return QString();
    }
    // mkpath also creates missing parent folders and succeeds if the folder is already there.
    QDir().mkpath(cartellacomunicazione());
    const QString percorso = percorsocomunicazione(d);
    // A write that takes fewer bytes than the record holds counts as failed: the composition stops
    // there and passes false on, so the caller gets an empty path.
    const auto scrivi = [&d](QIODevice& file) {
        return componicomunicazione(
            d, [&file](QByteArrayView r) { return file.write(r.data(), r.size()) == r.size(); });
    };
    return scrivifiletelematico(percorso, scrivi) ? percorso : QString();
}
