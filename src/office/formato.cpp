#include "office/formato.h"

#include <QLocale>
#include <cmath>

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

} // namespace

QString applicaformato(double numero, const QString& formato) {
    if (generale(formato)) return numerogenerale(numero);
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
    QString testo = QString::number(std::fabs(numero), 'f', decimali);
    QString parteintera = testo, partedecimale;
    if (const qsizetype punto = testo.indexOf(u'.'); punto >= 0) {
        parteintera = testo.left(punto);
        partedecimale = testo.mid(punto + 1);
    }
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

QString formatoxlsx(const QString& formato) {
    if (generale(formato)) return QStringLiteral("General");
    return scambiaseparatori(formato);
}

QString formatodaxlsx(const QString& formato) {
    if (generale(formato)) return QString();
    return scambiaseparatori(formato);
}
