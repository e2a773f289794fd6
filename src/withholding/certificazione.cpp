/*
 * Checks the data of a single certification and writes it as the file of fixed-position records to
 * be sent. generacertificazione leads the way: controllacertificazione and
 * caratterenoncertificabile may refuse the data, then scrivicertificazione builds the whole
 * content in memory, and only then is the file written. The content is a record A, a record B, a D
 * for each recipient, followed by an H unless it is a cancellation, and a closing Z with the
 * counts. The rows are addressed by column number throughout, so the column tables here and the
 * code that fills the rows have to agree.
 */
#include "withholding/certificazione.h"

#include "common/codifica.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/tracciato.h"

#include <QDir>
#include <QFile>

namespace {

const QString maschera = QStringLiteral("__/__/____");

bool vuoto(const QString& testo) {
    return senzablanchi(testo).isEmpty();
}

// A box that was never filled may hold its mask instead of nothing, and both count as no date.
bool senzadata(const QString& casella) {
    return vuoto(casella) || senzablanchi(casella) == maschera;
}

// "dd/mm/yyyy" as "ddmmyyyy": characters 1-2, 4-5 and the last four.
QString data8(const QString& casella) {
    // 05/03/2016 becomes 05032016. The positions are fixed, so day and month need their two digits
    // each.
    return casella.mid(0, 2) + casella.mid(3, 2) + casella.right(4);
}

// The digits of a box (its box accepts digits only) right-aligned in larghezza with zeros; a
// longer number keeps its leftmost digits, so the field keeps its width.
QString zeritesto(const QString& testo, int larghezza) {
    // With a width of 6, 1234 gives 001234, 12345678 gives 123456 and an empty box gives six
    // zeros.
    QString cifre;
    for (const QChar c : testo)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) cifre += c;
    return cifre.left(larghezza).rightJustified(larghezza, QLatin1Char('0'));
}

// A row shorter than the tables expect reads as if its missing cells were empty.
QString cella(const QStringList& riga, int colonna) {
    return colonna < riga.size() ? riga[colonna] : QString();
}

enum class Forma { Testo, Maiuscolo, Numero, Data, Lungo };

// A blank value adds no element at all, so the callers can pass every box and cell without testing
// it first.
void elemento(RecordTelematico& r, const char* codice, const QString& valore, Forma forma) {
    if (vuoto(valore)) return;
    const QByteArray c(codice);
    switch (forma) {
    case Forma::Testo:
        r.accoda(c, formatesto(valore));
        break;
    case Forma::Maiuscolo:
        r.accoda(c, formamaiuscolo(valore));
        break;
    case Forma::Numero:
        r.accoda(c, formanumero(valore.toUpper()));
        break;
    case Forma::Data:
        r.accoda(c, formadata(valore));
        break;
    case Forma::Lungo:
        // A long text may come back in several pieces, and each is added as an element of its own
        // under the same code.
        for (const QByteArray& v : formelunghe(valore.toUpper()))
            r.accoda(c, v);
        break;
    }
}

// The recipient's fields of record D: code, column of the row, form.
struct Campo {
    const char* codice;
    int colonna;
    Forma forma;
};

// The cells of the Parts' tables are numbered from 1: cell n is column n - 1 of the list.
const Campo campipercipiente[] = {
    {"DA002001", 0, Forma::Testo},      {"DA002002", 1, Forma::Lungo},
    {"DA002003", 2, Forma::Lungo},      {"DA002004", 3, Forma::Maiuscolo},
    {"DA002005", 4, Forma::Data},       {"DA002006", 5, Forma::Lungo},
    {"DA002007", 6, Forma::Maiuscolo},  {"DA002008", 7, Forma::Maiuscolo},
    {"DA002009", 8, Forma::Numero},     {"DA002020", 9, Forma::Lungo},
    {"DA002021", 10, Forma::Maiuscolo}, {"DA002022", 11, Forma::Maiuscolo},
    {"DA002023", 12, Forma::Lungo},     {"DA002024", 13, Forma::Maiuscolo},
    {"DA002025", 14, Forma::Maiuscolo}, {"DA002030", 15, Forma::Maiuscolo},
    {"DA002040", 16, Forma::Maiuscolo}, {"DA002041", 17, Forma::Lungo},
    {"DA002042", 18, Forma::Lungo},     {"DA002044", 19, Forma::Numero},
};

// Record H: AU001001 the causal (column 20), AU001002 the year (21), AU001003 the flag of the
// advance payment (22), then AU001004 to AU001023 the amounts of columns 23 to 42.
constexpr int colonnacausale = 20;
constexpr int colonnaanno = 21;
constexpr int colonnaanticipo = 22;
constexpr int primoimporto = 23;
constexpr int ultimoimporto = 42;

// The start that records D and H have in common. The fields follow each other without gaps: 2 + 16
// = 18, 18 + 8 = 26, 26 + 16 = 42, and 42 + 5 = 47 is where recordD goes on. The same codice,
// recipient and progressivo tie the H of a row to its D.
void testa(RecordTelematico& r, const QString& codice, const QStringList& riga, int progressivo) {
    r.testo(2, 16, codice);
    r.testo(18, 8, QStringLiteral("00000001"));
    r.testo(26, 16, senzablanchi(cella(riga, 0)));
    r.zeri(42, 5, progressivo);
}

QByteArray recordD(const DatiCertificazione& d, const QString& codice, const QStringList& riga,
                   int progressivo) {
    RecordTelematico r('D');
    testa(r, codice, riga, progressivo);
    // With Option10 there is no earlier certification to refer to, and the 23 zeros cover the 17
    // of the protocol and the 6 of the progressive number that the other branch writes separately.
    if (d.Option10) {
        r.testo(47, 23, QString(23, QLatin1Char('0')));
    } else {
        r.testo(47, 17, zeritesto(d.Text650, 17));
        r.testo(64, 6, zeritesto(d.Text651, 6));
        r.testo(84, 1, d.Option12 ? QStringLiteral("A") : QStringLiteral("S"));
    }
    r.testo(89, 1, QStringLiteral("1"));

    elemento(r, "DA001001", codice, Forma::Maiuscolo);
    // The denomination and the surname share one code. The blank one adds nothing, and if both are
    // filled both are written, the denomination first.
    elemento(r, "DA001002", d.text3, Forma::Lungo);
    elemento(r, "DA001002", d.text500, Forma::Lungo);
    elemento(r, "DA001003", d.Text501, Forma::Lungo);
    elemento(r, "DA001004", d.Text4, Forma::Lungo);
    elemento(r, "DA001005", d.Text5, Forma::Maiuscolo);
    elemento(r, "DA001006", d.Text6, Forma::Maiuscolo);
    elemento(r, "DA001007", d.Text8, Forma::Lungo);
    elemento(r, "DA001008", d.Text9a, Forma::Maiuscolo);
    elemento(r, "DA001009", d.Text9b, Forma::Lungo);
    elemento(r, "DA001010", d.Text8A, Forma::Maiuscolo);
    elemento(r, "DA001011", d.Text8b, Forma::Maiuscolo);
    for (const Campo& c : campipercipiente)
        elemento(r, c.codice, cella(riga, c.colonna), c.forma);
    // The date is added without the blank test of elemento, because controllacertificazione has
    // already refused data without it.
    r.accoda("DA003001", formadata(d.Text9x));
    r.accoda("DA003002", formaflag());
    return r.finish();
}

QByteArray recordH(const QString& codice, const QStringList& riga, int progressivo) {
    RecordTelematico r('H');
    testa(r, codice, riga, progressivo);
    elemento(r, "AU001001", cella(riga, colonnacausale), Forma::Maiuscolo);
    elemento(r, "AU001002", cella(riga, colonnaanno), Forma::Numero);
    // The flag is written for an X in either case, with or without blanks around it. Any other
    // content of the cell adds nothing.
    if (senzablanchi(cella(riga, colonnaanticipo)).toUpper() == QLatin1String("X"))
        r.accoda("AU001003", formaflag());
    for (int c = primoimporto; c <= ultimoimporto; ++c) {
        // Column 23 gives 23 - 23 + 4, so AU001004. Column 28, where rigapercipiente puts the
        // withholding, gives AU001009, and column 42 gives AU001023.
        const QByteArray codiceelemento =
            "AU001" + QByteArray::number(c - primoimporto + 4).rightJustified(3, '0');
        elemento(r, codiceelemento.constData(), cella(riga, c), Forma::Numero);
    }
    return r.finish();
}

// The captions of the saved boxes, in the order of casellesalvate, as the messages name them.
const char* const didascalie[numerocasellesalvate] = {
    "Protocollo della comunicazione da sostituire o annullare",
    "Progressivo attribuito da sostituire o da annullare",
    "Codice fiscale",
    "Denominazione",
    "Cognome",
    "Nome",
    "Comune",
    "Prov.",
    "CAP",
    "Indirizzo",
    "Telefono",
    "Email",
    "Cod. attività",
    "Cod. sede",
    "Codice fiscale del rappresentante firmatario",
    "Cod. fiscale società",
    "Cognome del rappresentante firmatario",
    "Nome del rappresentante firmatario",
    "Codice fiscale intermediario",
    "Data impegno",
    "Data della certificazione",
};

// The boxes of the data, in the order of casellesalvate.
QString DatiCertificazione::*const testicertificazione[numerocasellesalvate] = {
    &DatiCertificazione::Text650, &DatiCertificazione::Text651, &DatiCertificazione::text1,
    &DatiCertificazione::text3,   &DatiCertificazione::text500, &DatiCertificazione::Text501,
    &DatiCertificazione::Text4,   &DatiCertificazione::Text5,   &DatiCertificazione::Text6,
    &DatiCertificazione::Text8,   &DatiCertificazione::Text9a,  &DatiCertificazione::Text9b,
    &DatiCertificazione::Text8A,  &DatiCertificazione::Text8b,  &DatiCertificazione::Text601,
    &DatiCertificazione::Text602, &DatiCertificazione::Text605, &DatiCertificazione::Text606,
    &DatiCertificazione::text7,   &DatiCertificazione::text9,   &DatiCertificazione::Text9x};

// The texts with their control characters as blanks, so that every test of a box (empty, "X")
// sees what the record will hold.
DatiCertificazione leggibili(DatiCertificazione d) {
    // The data was taken by value, so the blanks go into a copy and the caller's texts stay as
    // typed.
    for (QString DatiCertificazione::*t : testicertificazione)
        d.*t = senzacontrollo(d.*t);
    d.Combo601 = senzacontrollo(d.Combo601);
    for (QStringList& riga : d.XPLV1)
        senzacontrollo(riga);
    return d;
}

// The boxes are searched before the rows and the search stops at the first character found, so the
// user is told of one at a time. Rows are counted from 1 in the message, and an empty result means
// that nothing was found.
QString caratterenoncertificabile(const QStringList& caselle, const RigheCertificazione& righe) {
    for (int i = 0; i < numerocasellesalvate; ++i)
        if (const auto c = primononrappresentabile(caselle.value(i), true))
            return messaggiocarattere(
                QStringLiteral("Dati contribuente, ") + QString::fromUtf8(didascalie[i]), *c);
    for (size_t r = 0; r < righe.size(); ++r)
        for (const QString& t : righe[r])
            if (const auto c = primononrappresentabile(t, true))
                return messaggiocarattere(
                    QStringLiteral("Certificazione lavoro autonomo, riga %1").arg(r + 1), *c);
    return QString();
}

} // namespace

// Puts the boxes in the order of the captions, which is also the order of the saved ones, so both
// kinds of data go through the same search and get the same messages.
QString caratterenoncertificabile(const DatiCertificazione& d) {
    QStringList caselle;
    for (QString DatiCertificazione::*t : testicertificazione)
        caselle << d.*t;
    return caratterenoncertificabile(caselle, d.XPLV1);
}

QString caratterenoncertificabile(const CertificazioneSalvata& d) {
    return caratterenoncertificabile(d.caselle, d.righe);
}

// The one form of the code used in the records and in the names of the saved and generated files,
// so that typing it in lower case still leads to the same files.
QString codicecertificazione(const QString& text1) {
    return senzablanchi(text1).toUpper();
}

// An empty code passes, since there is no character to refuse. The callers therefore test for
// emptiness first.
bool codicecertificazionevalido(const QString& text1) {
    for (const QChar c : senzablanchi(text1))
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
            !(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) &&
            !(c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return false;
    return true;
}

// Returns the message of the first rule broken, or an empty text if the data can be written.
// scrivicertificazione does not repeat these checks and has to be called after them.
QString controllacertificazione(const DatiCertificazione& d) {
    if (vuoto(d.text1))
        return QStringLiteral(
            "Non è stato inserito il codice fiscale. Il file non viene generato.");
    if (!codicecertificazionevalido(d.text1)) return messaggiocodicenonvalido;
    if (vuoto(d.text500) && vuoto(d.text3))
        return QStringLiteral("Non è stata inserita la denominazione");
    // A filled text7 means that an intermediary sends the file, and only then are the date and the
    // kind of the commitment required.
    if (!vuoto(d.text7)) {
        if (senzadata(d.text9)) return QStringLiteral("Non è stata inserita la data dell'impegno");
        if (vuoto(d.combo2))
            return QStringLiteral(
                "Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione");
    }
    if (senzadata(d.Text9x))
        return QStringLiteral("Non è stata inserita la data della certificazione");
    if (!d.Option12 && d.XPLV1.empty())
        return QStringLiteral("Non è stato inserito nessun dato certificazione");
    // A cancellation needs exactly one row, together with the protocol and progressive number of
    // the certification it cancels. Otherwise one row or more will do.
    if (d.Option12) {
        if (d.XPLV1.size() != 1)
            return QStringLiteral("In caso di annullamento deve essere inserito un solo nominativo "
                                  "corrispondente alla certificazione da annullare");
        if (d.Text650.isEmpty())
            return QStringLiteral(
                "In caso di annullamento certificazione deve essere inserito il protocollo");
        if (d.Text651.isEmpty())
            return QStringLiteral(
                "In caso di annullamento certificazione deve essere inserito il progressivo");
    }
    // The agency discards a file whose record D has no recipient.
    for (size_t r = 0; r < d.XPLV1.size(); ++r)
        if (vuoto(senzacontrollo(d.XPLV1[r].value(0))))
            return QStringLiteral(
                       "Certificazione lavoro autonomo, riga %1: non è stato inserito il "
                       "codice fiscale del percipiente. Il file non viene generato.")
                .arg(r + 1);
    return QString();
}

QByteArray scrivicertificazione(const DatiCertificazione& dati) {
    const DatiCertificazione d = leggibili(dati);
    const QString codice = codicecertificazione(d.text1);
    // This one test decides the sender's fields in record A and the commitment's fields in record
    // B, so the two records cannot disagree.
    const bool intermediario = !vuoto(d.text7);
    QByteArray file;

    RecordTelematico a('A');
    a.testo(16, 5, QStringLiteral("CUR16"));
    a.testo(21, 2, intermediario ? QStringLiteral("10") : QStringLiteral("01"));
    a.testo(23, 16, intermediario ? d.text7.toUpper() : codice);
    file += a.finish();

    RecordTelematico b('B');
    b.testo(2, 16, codice);
    b.testo(18, 8, QStringLiteral("00000001"));
    b.testo(91, 1, d.Option12 ? QStringLiteral("1") : QStringLiteral("0"));
    b.testo(92, 1, d.Option11 ? QStringLiteral("1") : QStringLiteral("0"));
    b.testo(93, 24, d.text500.toUpper());
    b.testo(117, 20, d.Text501.toUpper());
    b.testo(137, 60, d.text3.toUpper());
    b.testo(197, 100, d.Text9b.toUpper());
    b.testo(297, 12, d.Text9a.toUpper());
    b.testo(321, 16, d.Text601.toUpper());
    // Only the two characters at the start of the entry are written, with 00 standing in when they
    // are blank.
    const QString ruolo = d.Combo601.left(2);
    b.testo(337, 2, vuoto(ruolo) ? QStringLiteral("00") : ruolo);
    b.testo(339, 24, d.Text605.toUpper());
    b.testo(363, 20, d.Text606.toUpper());
    b.testo(383, 11, vuoto(d.Text602) ? QStringLiteral("00000000000") : d.Text602.toUpper());
    b.testo(394, 8, QStringLiteral("00000000"));
    b.zeri(402, 8, static_cast<long long>(d.XPLV1.size()));
    b.testo(410, 2, QStringLiteral("01"));
    if (intermediario) {
        b.testo(412, 16, d.text7.toUpper());
        b.zeri(428, 1, d.combo2scelta);
        b.testo(429, 8, data8(d.text9));
        b.testo(437, 1, QStringLiteral("1"));
    } else {
        // The ten zeros fill the same stretch as the three fields of the other branch: 1 for the
        // kind, 8 for the date and 1 for the closing flag, from 428 to 437.
        b.testo(428, 10, QStringLiteral("0000000000"));
    }
    file += b.finish();

    int progressivo = 0;
    // The number starts at 1 and grows by one for each row, so after the loop it is also the count
    // of rows that record Z needs.
    for (const QStringList& riga : d.XPLV1) {
        ++progressivo;
        file += recordD(d, codice, riga, progressivo);
        if (!d.Option12) file += recordH(codice, riga, progressivo);
    }

    RecordTelematico z('Z');
    z.testo(16, 9, QStringLiteral("000000001"));
    z.testo(25, 9, QStringLiteral("000000000"));
    z.zeri(34, 9, progressivo);
    z.testo(43, 9, QStringLiteral("000000000"));
    // Three rows give 3 records D and 3 records H, while a cancellation gives 1 and 0, because the
    // loop writes no H for it.
    z.zeri(52, 9, d.Option12 ? 0 : progressivo);
    file += z.finish();
    return file;
}

QString cartellacertificazione() {
    return cartelladati + QStringLiteral("CU2016");
}

QString percorsocertificazione(const QString& text1) {
    return cartellacertificazione() + QLatin1Char('/') + codicecertificazione(text1) +
           QStringLiteral(".cur");
}

// Returns the path of the written file. An empty text means that no new file was produced, whether
// the data was refused, the user chose not to overwrite or the writing failed.
QString generacertificazione(const DatiCertificazione& d) {
    QString errore = controllacertificazione(d);
    if (errore.isEmpty()) errore = caratterenoncertificabile(d);
    if (!errore.isEmpty()) {
        messaggio(errore, 48, QString());
        return QString();
    }
    const QString percorso = percorsocertificazione(d.text1);
    // The question is put only if the file exists, and any answer other than 6 stops here with the
    // existing file untouched.
    if (QFile::exists(percorso) &&
        messaggio(QStringLiteral("Esiste già un file con lo stesso nome, sovrascrivere?"), 292,
                  QString()) != 6)
        return QString();
    const QByteArray contenuto = scrivicertificazione(d);
    QDir().mkpath(cartellacertificazione());
    return scrivifiletelematico(percorso, contenuto) ? percorso : QString();
}
