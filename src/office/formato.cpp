#include "office/formato.h"

#include "common/campixls.h"

#include <QLocale>
#include <cmath>
#include <utility>

namespace {

QString scambiaseparatori(const QString& formato) {
    QString f;
    bool virgolette = false;
    for (const QChar c : formato) {
        if (c == u'"') virgolette = !virgolette;
        f += virgolette ? c : c == u'.' ? QChar(u',') : c == u',' ? QChar(u'.') : c;
    }
    return f;
}

bool generale(const QString& formato) {
    const QString f = formato.trimmed();
    return f.isEmpty() || f.compare(u"general", Qt::CaseInsensitive) == 0;
}

QString numerogenerale(double numero) {
    QLocale italiano(QLocale::Italian, QLocale::Italy);
    italiano.setNumberOptions(QLocale::OmitGroupSeparator);
    return italiano.toString(numero, 'g', 15);
}

// The number's decimal value (its first 15 significant digits, as the sheet shows any number)
// rounded half up to decimali places: 1,005 gives 1,01 although the double holds 1,00499….
// The money helper's four-decimal step would round twice (0,12345 to three places gives 0,124
// through 0,1235), so the digits are rounded here. Answers the integer and decimal digits.
std::pair<QString, QString> cifrearrotondate(double numero, int decimali) {
    const QString e = QString::number(std::fabs(numero), 'e', 14); // "d.dddddddddddddde±x"
    const qsizetype esponente = e.indexOf(u'e');
    QString cifre = e.left(esponente).remove(u'.');
    int intere = e.mid(esponente + 1).toInt() + 1; // digits before the decimal point
    if (numero == 0) intere = 1;
    // Room for every digit up to the last decimal place.
    if (intere < 1) {
        cifre.prepend(QString(1 - intere, u'0'));
        intere = 1;
    }
    const qsizetype tenute = intere + decimali;
    if (cifre.size() < tenute) cifre += QString(tenute - cifre.size(), u'0');
    const bool su = cifre.size() > tenute && cifre[tenute] >= u'5';
    cifre.truncate(tenute);
    if (su) {
        qsizetype i = tenute - 1;
        for (; i >= 0 && cifre[i] == u'9'; --i)
            cifre[i] = u'0';
        if (i >= 0)
            cifre[i] = QChar(cifre[i].unicode() + 1);
        else {
            cifre.prepend(u'1');
            ++intere;
        }
    }
    QString parteintera = cifre.left(intere);
    while (parteintera.size() > 1 && parteintera.startsWith(u'0'))
        parteintera.remove(0, 1);
    return {parteintera, cifre.mid(intere)};
}

// A pattern of dates and times: day, month, year or hour codes outside quotes and brackets,
// and no digit placeholders.
bool formatodata(const QString& formato) {
    bool virgolette = false, parentesi = false, data = false;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato[i].toLower();
        if (c == u'"') virgolette = !virgolette;
        if (virgolette) continue;
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'[') {
            // An elapsed time: [h], [mm], [ss]…
            const qsizetype fine = formato.indexOf(u']', i);
            if (unitatrascorsa(formato.mid(i + 1, fine < 0 ? -1 : fine - i - 1))) data = true;
            parentesi = true;
        }
        if (c == u']') parentesi = false;
        if (parentesi) continue;
        if (c == u'0' || c == u'#') return false;
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h') data = true;
        if (c == u';') break;
    }
    return data;
}

// A workbook's serial day number as a date and time (giornoxls), to the second: the last half
// second of a day is the next day's first.
QString applicadata(double seriale, const QString& formato) {
    if (!(seriale >= 0 && seriale < 2958466)) return numerogenerale(seriale);
    const qint64 tutti = std::llround(seriale * 86400); // the seconds since day 0
    const qint64 giorni = tutti / 86400;
    const int secondi = static_cast<int>(tutti % 86400);
    const auto giorno = giornoxls(giorni, false);
    if (!giorno) return numerogenerale(seriale);
    // The workbooks count the days of the week on from the 29 February 1900 that never was.
    const int settimana = static_cast<int>((giorni + 6) % 7); // 0 Sunday
    const int giornosettimana = settimana == 0 ? 7 : settimana;
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    QString f = formato;
    if (const qsizetype sezione = f.indexOf(u';'); sezione >= 0) f.truncate(sezione);
    const bool dodici = f.contains(QStringLiteral("AM/PM"), Qt::CaseInsensitive);
    const int ore = secondi / 3600;
    QString testo;
    bool ora = false; // an "m" after an hour is the minutes
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        if (f.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            testo += ore < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        qsizetype n = 1;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        auto dueoquattro = [&](int valore, int cifre) {
            return QStringLiteral("%1").arg(valore, cifre, 10, QLatin1Char('0'));
        };
        if (c == u'"') {
            const qsizetype fine = f.indexOf(u'"', i + 1);
            testo += f.mid(i + 1, (fine < 0 ? f.size() : fine) - i - 1);
            i = fine < 0 ? f.size() : fine + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < f.size()) {
            testo += f[i + 1];
            i += 2;
            continue;
        }
        if (c == u'[') {
            // An elapsed time in hours, minutes or seconds, as many digits at least as letters.
            const qsizetype fine = f.indexOf(u']', i);
            const QString dentro = f.mid(i + 1, fine < 0 ? -1 : fine - i - 1);
            if (const char unita = unitatrascorsa(dentro)) {
                const qint64 secondiunita = unita == 'h' ? 3600 : unita == 'm' ? 60 : 1;
                testo += QStringLiteral("%1").arg(
                    tutti / secondiunita, static_cast<int>(dentro.size()), 10, QLatin1Char('0'));
                ora = unita == 'h';
            }
            i = fine < 0 ? f.size() : fine + 1;
            continue;
        }
        if (c == u'd') {
            testo += n >= 4   ? italiano.dayName(giornosettimana)
                     : n == 3 ? italiano.dayName(giornosettimana, QLocale::ShortFormat)
                              : dueoquattro(giorno->giorno, static_cast<int>(n));
        } else if (c == u'm') {
            // Minutes after an hour or before seconds, the month otherwise.
            qsizetype dopo = i + n;
            while (dopo < f.size() && !f[dopo].isLetter())
                ++dopo;
            const bool minuti = n <= 2 && (ora || (dopo < f.size() && f[dopo].toLower() == u's'));
            if (minuti)
                testo += dueoquattro(secondi / 60 % 60, static_cast<int>(n));
            else
                testo += n >= 4   ? italiano.monthName(giorno->mese)
                         : n == 3 ? italiano.monthName(giorno->mese, QLocale::ShortFormat)
                                  : dueoquattro(giorno->mese, static_cast<int>(n));
        } else if (c == u'y') {
            testo += n <= 2 ? dueoquattro(giorno->anno % 100, 2) : QString::number(giorno->anno);
        } else if (c == u'h') {
            testo += dueoquattro(dodici ? (ore + 11) % 12 + 1 : ore,
                                 static_cast<int>(std::min<qsizetype>(n, 2)));
        } else if (c == u's') {
            testo += dueoquattro(secondi % 60, static_cast<int>(std::min<qsizetype>(n, 2)));
        } else {
            testo += f.mid(i, n);
        }
        if (c.isLetter()) ora = c == u'h';
        i += n;
    }
    return testo;
}

} // namespace

QString applicaformato(double numero, const QString& formato) {
    if (generale(formato)) return numerogenerale(numero);
    if (formatodata(formato)) return applicadata(numero, formato);
    // The first section only; a negative number takes the minus sign before it.
    QString f = formato;
    if (const qsizetype sezione = f.indexOf(u';'); sezione >= 0) f.truncate(sezione);
    // Literal text around the digits stays as it is.
    qsizetype primo = -1, ultimo = -1;
    bool virgolette = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f[i] == u'"') virgolette = !virgolette;
        if (virgolette) continue;
        const QChar c = f[i];
        if (c == u'#' || c == u'0' || ((c == u'.' || c == u',') && primo >= 0)) {
            if (primo < 0) primo = i;
            ultimo = i;
        }
    }
    if (primo < 0) return f.remove(u'"');
    QString prima = f.left(primo), dopo = f.mid(ultimo + 1);
    const QString cifre = f.mid(primo, ultimo - primo + 1);
    const bool percento = prima.contains(u'%') || dopo.contains(u'%');
    if (percento) numero *= 100;
    const qsizetype virgola = cifre.indexOf(u',');
    const QString intera = virgola >= 0 ? cifre.left(virgola) : cifre;
    const QString decimale = virgola >= 0 ? cifre.mid(virgola + 1) : QString();
    const bool migliaia = intera.contains(u'.');
    const int minimeintere = static_cast<int>(intera.count(u'0'));
    const int decimali = static_cast<int>(decimale.count(u'0') + decimale.count(u'#'));
    const int obbligatori = static_cast<int>(decimale.count(u'0'));

    const bool negativo = numero < 0;
    auto [parteintera, partedecimale] = cifrearrotondate(numero, decimali);
    while (partedecimale.size() > obbligatori && partedecimale.endsWith(u'0'))
        partedecimale.chop(1);
    if (parteintera == u"0" && minimeintere == 0) parteintera.clear();
    while (parteintera.size() < minimeintere)
        parteintera.prepend(u'0');
    if (migliaia)
        for (qsizetype i = parteintera.size() - 3; i > 0; i -= 3)
            parteintera.insert(i, u'.');
    QString risultato = parteintera;
    if (!partedecimale.isEmpty()) risultato += u',' + partedecimale;
    const bool zero =
        risultato.isEmpty() ||
        risultato.count(u'0') + risultato.count(u'.') + risultato.count(u',') == risultato.size();
    if (negativo && !zero) risultato.prepend(u'-');
    return prima.remove(u'"') + risultato + dopo.remove(u'"');
}

// A date's separators are its own, in the workbook as in the sheet.
QString formatoxlsx(const QString& formato) {
    if (generale(formato)) return QStringLiteral("General");
    return formatodata(formato) ? formato : scambiaseparatori(formato);
}

QString formatodaxlsx(const QString& formato) {
    if (generale(formato)) return QString();
    return formatodata(formato) ? formato : scambiaseparatori(formato);
}
