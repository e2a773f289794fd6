#include "einvoice/daticedente.h"

#include "common/archivi.h"
#include "common/codifica.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "einvoice/operazioni.h"
#include "einvoice/tabelle.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

enum class Forma { Scelta, Testo, Indice };

struct RigaCedente {
    Forma forma;
    bool StatoFattura::*scelta = nullptr;
    QString StatoFattura::*testo = nullptr;
    int StatoFattura::*indice = nullptr;
    const QStringList& (*voci)() = nullptr;
};

RigaCedente scelta(bool StatoFattura::*m) {
    return {Forma::Scelta, m};
}
RigaCedente testo(QString StatoFattura::*m) {
    return {Forma::Testo, nullptr, m};
}
RigaCedente indice(int StatoFattura::*m, const QStringList& (*voci)()) {
    return {Forma::Indice, nullptr, nullptr, m, voci};
}

const std::vector<RigaCedente>& righe() {
    using S = StatoFattura;
    static const std::vector<RigaCedente> r = {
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

QString valore(const StatoFattura& s, const RigaCedente& r) {
    switch (r.forma) {
    case Forma::Scelta:
        return s.*r.scelta ? QStringLiteral("True") : QStringLiteral("False");
    case Forma::Indice:
        return QString::number(s.*r.indice);
    case Forma::Testo:
        break;
    }
    QString t = s.*r.testo;
    return t.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void leggivalore(StatoFattura& s, const RigaCedente& r, const QString& linea) {
    switch (r.forma) {
    case Forma::Testo:
        s.*r.testo = linea;
        return;
    case Forma::Scelta:
        if (linea.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) s.*r.scelta = true;
        if (linea.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) s.*r.scelta = false;
        return;
    case Forma::Indice:
        break;
    }
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?\\d+(\\.\\d*)?"));
    const QRegularExpressionMatch m = numero.match(linea);
    const int i = m.hasMatch() ? qRound(m.captured().trimmed().toDouble()) : 0;
    if (i >= -1 && i < r.voci().size()) s.*r.indice = i;
}

// The file's lines, each ended by CR LF, LF or CR.
QStringList linee(const QString& testo) {
    QStringList l;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] != QLatin1Char('\r') && testo[i] != QLatin1Char('\n')) continue;
        l.append(testo.mid(inizio, i - inizio));
        if (testo[i] == QLatin1Char('\r') && i + 1 < testo.size() &&
            testo[i + 1] == QLatin1Char('\n'))
            ++i;
        inizio = i + 1;
    }
    if (inizio < testo.size()) l.append(testo.mid(inizio));
    return l;
}

} // namespace

QString cartellafatture() {
    return cartelladati + QStringLiteral("FatturePA/") + codiceazienda + annolavoro;
}

QString filedaticedente() {
    return cartellafatture() + QStringLiteral("/Dati/SPxxx.spx");
}

void creacartellefatturepa() {
    QDir dati(cartelladati);
    dati.mkdir(QStringLiteral("FatturePA"));
    dati.mkdir(QStringLiteral("FatturePA/") + codiceazienda + annolavoro);
    dati.mkdir(QStringLiteral("FatturePA/") + codiceazienda + annolavoro + QStringLiteral("/Dati"));
    const QString copia = cartellafatture() + QLatin1Char('/') + fogliostile;
    if (!QFile::exists(cartelladati + fogliostile)) return;
    QFile::remove(copia);
    QFile::copy(cartelladati + fogliostile, copia);
}

void salvadaticedente(const StatoFattura& s) {
    QString testo;
    for (const RigaCedente& r : righe())
        testo += valore(s, r) + QStringLiteral("\r\n");
    QSaveFile file(filedaticedente());
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(inwindows1252(testo));
    file.commit();
}

void caricadaticedente(StatoFattura& s) {
    QFile file(filedaticedente());
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
    const QStringList l = linee(dawindows1252(file.readAll()));
    const std::vector<RigaCedente>& r = righe();
    for (size_t i = 0; i < r.size() && i < static_cast<size_t>(l.size()); ++i)
        leggivalore(s, r[i], l[static_cast<qsizetype>(i)]);
}

StatoFattura aperturafattura() {
    creacartellefatturepa();
    StatoFattura s;
    if (letturadataz.partita_iva.size() == 11) {
        s.text2 = letturadataz.partita_iva;
        s.Text900 = s.text2;
    }
    s.text3 = letturadataz.ragione_sociale;
    s.Text4a = letturadataz.indirizzo;
    s.text5 = letturadataz.citta;
    s.LabelXXX = QStringLiteral("il file sarà salvato nella cartella: ") + cartellafatture();
    caricadaticedente(s);
    applicaregole(s);
    return s;
}
