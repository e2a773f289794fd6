/*
 * Saves page 1 of the invoice window as text, one value a line, and reads it back at the next
 * opening. A table of member pointers fixes the order and form of the lines, and writing and
 * reading both walk it, so the two directions stay in step. aperturafattura makes the folders,
 * fills in the company data and then lets the saved file override it; salvadaticedente writes the
 * state back. The paths depend on the shared data folder, company code and working year.
 */
#include "einvoice/daticedente.h"

#include "common/archivi.h"
#include "common/codifica.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "einvoice/operazioni.h"
#include "einvoice/tabelle.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// scelta and spunta fill the same member pointer; only forma tells them apart, and it must be
// looked at before a pointer is used, as the others stay null.
RigaSalvata scelta(bool StatoFattura::*m) {
    return {FormaSalvata::Scelta, m};
}
RigaSalvata spunta(bool StatoFattura::*m) {
    return {FormaSalvata::Spunta, m};
}
RigaSalvata testo(QString StatoFattura::*m) {
    return {FormaSalvata::Testo, nullptr, m};
}
RigaSalvata indice(int StatoFattura::*m, const QStringList& (*voci)()) {
    return {FormaSalvata::Indice, nullptr, nullptr, m, voci};
}

namespace {

const std::vector<RigaSalvata>& righe() {
    using S = StatoFattura;
    // A value is known only by its position here, as the file holds no names: moving, inserting or
    // removing an entry shifts the values of files already saved.
    static const std::vector<RigaSalvata> r = {
        scelta(&S::Option1),
        scelta(&S::Option2),
        testo(&S::text2),
        testo(&S::text3),
        testo(&S::Text4a),
        testo(&S::text4),
        testo(&S::text5),
        testo(&S::text6),
        testo(&S::Text9a),
        testo(&S::Text9b),
        testo(&S::Text9c),
        testo(&S::text1),
        testo(&S::text500),
        testo(&S::text501),
        indice(&S::Combo1, regimifiscali),
        testo(&S::Text900),
        testo(&S::Text9t),
        testo(&S::Text9z),
        testo(&S::Text401),
        testo(&S::Text402),
        testo(&S::Text403),
        testo(&S::Text405),
        testo(&S::Text451),
        testo(&S::Text452),
        testo(&S::Text453),
        indice(&S::Combo2, sociounico),
        indice(&S::Combo3, statoliquidazione),
    };
    return r;
}

QString valore(const StatoFattura& s, const RigaSalvata& r) {
    switch (r.forma) {
    case FormaSalvata::Scelta:
        return s.*r.scelta ? QStringLiteral("True") : QStringLiteral("False");
    case FormaSalvata::Spunta:
        return s.*r.scelta ? QStringLiteral("1") : QStringLiteral("0");
    case FormaSalvata::Indice:
        return QString::number(s.*r.indice);
    case FormaSalvata::Testo:
        break;
    }
    // Works on a copy, because replace changes the string in place. A CR LF inside a text becomes
    // two blanks.
    QString t = s.*r.testo;
    return t.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// A line read as a number: digits with an optional sign and point; anything else is 0.
int numerolinea(const QString& linea, bool* letto = nullptr) {
    // Anchored at the start only, so what follows the number is ignored: "12 abc" reads as 12, and
    // "2.5" is rounded to 3.
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?\\d+(\\.\\d*)?"));
    const QRegularExpressionMatch m = numero.match(linea);
    if (letto) *letto = m.hasMatch();
    return m.hasMatch() ? qRound(m.captured().trimmed().toDouble()) : 0;
}

void leggivalore(StatoFattura& s, const RigaSalvata& r, const QString& linea) {
    switch (r.forma) {
    case FormaSalvata::Testo:
        s.*r.testo = linea;
        return;
    case FormaSalvata::Scelta: {
        // The words come first, then a number is taken too: "-1" gives true, "0" false. A line
        // that is neither leaves the option unchanged.
        if (linea.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) s.*r.scelta = true;
        if (linea.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) s.*r.scelta = false;
        bool letto = false;
        const int n = numerolinea(linea, &letto);
        if (letto) s.*r.scelta = n != 0;
        return;
    }
    case FormaSalvata::Spunta:
        // Unlike an option, a line that is no number clears the check box, since numerolinea
        // answers 0 for it.
        s.*r.scelta = numerolinea(linea) != 0;
        return;
    case FormaSalvata::Indice:
        break;
    }
    const int i = numerolinea(linea);
    // The index must fit the list as it is now; -1 is let through as no entry chosen. A line that
    // is no number counts as 0, the first entry.
    if (i >= -1 && i < r.voci().size()) s.*r.indice = i;
}

} // namespace

QString testorighe(const StatoFattura& s, const std::vector<RigaSalvata>& r) {
    QString testo;
    for (const RigaSalvata& riga : r)
        testo += valore(s, riga) + QStringLiteral("\r\n");
    return testo;
}

qsizetype leggirighe(StatoFattura& s, const std::vector<RigaSalvata>& r, const QStringList& l) {
    // The shorter of the two decides, so surplus lines in the file are ignored.
    const qsizetype n = std::min<qsizetype>(static_cast<qsizetype>(r.size()), l.size());
    for (qsizetype i = 0; i < n; ++i)
        leggivalore(s, r[static_cast<size_t>(i)], l[i]);
    return n;
}

const std::vector<RigaSalvata>& righecedente() {
    return righe();
}

QStringList linee(const QString& testo) {
    QStringList l;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] != QLatin1Char('\r') && testo[i] != QLatin1Char('\n')) continue;
        l.append(testo.mid(inizio, i - inizio));
        // CR LF is one line end, not two. Empty lines are kept, because each holds a place: "a",
        // CR LF, CR LF, "b" gives "a", "" and "b".
        if (testo[i] == QLatin1Char('\r') && i + 1 < testo.size() &&
            testo[i + 1] == QLatin1Char('\n'))
            ++i;
        inizio = i + 1;
    }
    // Text after the last line end still counts as a line, while a text that closes with a line
    // end adds no empty one.
    if (inizio < testo.size()) l.append(testo.mid(inizio));
    return l;
}

QString cartellafatture() {
    return cartelladati + QStringLiteral("FatturePA/") + codiceazienda + annolavoro;
}

QString filedaticedente() {
    return cartellafatture() + QStringLiteral("/Dati/SPxxx.spx");
}

void creacartellefatturepa() {
    // mkdir makes one level at a time, so the parents must come first.
    QDir dati(cartelladati);
    dati.mkdir(QStringLiteral("FatturePA"));
    dati.mkdir(QStringLiteral("FatturePA/") + codiceazienda + annolavoro);
    dati.mkdir(QStringLiteral("FatturePA/") + codiceazienda + annolavoro + QStringLiteral("/Dati"));
    const QString copia = cartellafatture() + QLatin1Char('/') + fogliostile;
    // Without a stylesheet in the data folder, a copy made earlier is left in place. Otherwise the
    // old copy goes first, since QFile::copy does not overwrite.
    if (!QFile::exists(cartelladati + fogliostile)) return;
    QFile::remove(copia);
    QFile::copy(cartelladati + fogliostile, copia);
}

QString salvadaticedente(const StatoFattura& s) {
    FileSicuro file(filedaticedente());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(inwindows1252(testorighe(s, righe())));
        if (salvafile(file)) return {};
    }
    const QString errore = file.errorString();
    file.cancelWriting();
    return errore;
}

void caricadaticedente(StatoFattura& s) {
    const QString nome = filedaticedente();
    // No file yet is the normal case for a new company or year, so it passes without a message.
    if (!QFile::exists(nome)) return;
    const FileLetto letto = leggifileproprio(nome, massimofiledati);
    if (!letto.dati) {
        // Not an invoice without seller data kept: the user must know they were not read.
        messaggio(letto.errore, 48, QStringLiteral("Errore"));
        return;
    }
    leggirighe(s, righe(), linee(dawindows1252(*letto.dati)));
}

StatoFattura aperturafattura() {
    creacartellefatturepa();
    StatoFattura s;
    // Only a number of 11 characters is taken, and it fills two boxes; with another length both
    // stay as they were built.
    if (letturadataz.partita_iva.size() == 11) {
        s.text2 = letturadataz.partita_iva;
        s.Text900 = s.text2;
    }
    s.text3 = letturadataz.ragione_sociale;
    s.Text4a = letturadataz.indirizzo;
    s.text5 = letturadataz.citta;
    s.LabelXXX = QStringLiteral("il file sarà salvato nella cartella: ") + cartellafatture();
    // The order matters: the saved lines replace the company data set above, and applicaregole
    // then works on the final values.
    caricadaticedente(s);
    applicaregole(s);
    return s;
}
