/*
 * Turns a LayoutEtichette into the lines of the layout file and reads such a file back over an
 * existing layout. The list in scrivieti and the switch in leggieti both rest on the same line
 * order, so they must change together. Sizes and margins are millimetres in memory and tenths of a
 * millimetre in the file. The small readers answer an empty optional for a bad line, and applica
 * then leaves both the value and its bit untouched.
 */
#include "parties/eti.h"

#include "common/codifica.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

// A number as the file holds it: at most fifteen significant digits, never an exponent.
QString cifre(double valore, QChar separatore) {
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3". The 'g' format turns to an
    // exponent for very small or large values, so 0.00001 comes out as "1e-05" and is written
    // again below as "0.000010", then trimmed to "0.00001".
    QString testo = QString::number(valore, 'g', 15);
    if (testo.contains(QLatin1Char('e'))) {
        testo = QString::number(valore, 'f', 6);
        // The fixed format has six decimals, so the loop stops at the point at the latest and
        // zeros of the whole part are not lost.
        while (testo.endsWith(QLatin1Char('0')))
            testo.chop(1);
        if (testo.endsWith(QLatin1Char('.'))) testo.chop(1);
    }
    // A tiny negative value such as -0.000000001 is trimmed to "-0" above. The separator is
    // replaced last because the steps before look for a point.
    if (testo == QLatin1String("-0")) testo = QStringLiteral("0");
    return testo.replace(QLatin1Char('.'), separatore);
}

// A blank for the sign of a value of 0 or more.
QString consegno(double valore, QChar separatore) {
    // The blank stands where a minus would be: 2.5 gives " 2.5", -2.5 gives "-2.5".
    return (valore >= 0 ? QStringLiteral(" ") : QString()) + cifre(valore, separatore);
}

// "A number" of the file: the sign's blank, the regional decimal comma, a blank after.
QString numero(double valore) {
    return consegno(valore, QLatin1Char(',')) + QLatin1Char(' ');
}

QString booleano(bool valore) {
    return valore ? QStringLiteral("True") : QStringLiteral("False");
}

// A number in its written form, blanks around ignored; separatore is its decimal sign.
std::optional<double> leggiNumero(const QString& riga, QChar separatore) {
    const QString t = riga.trimmed();
    // Escaped because a bare point in the pattern would match any character.
    const QString s = QRegularExpression::escape(QString(separatore));
    // Digits may stand on either side of the separator alone: with a comma "12", "12," and ",5"
    // pass, while "1.5", "1e3" and an empty line do not.
    const QRegularExpression forma(QStringLiteral("^[-+]?(\\d+(%1\\d*)?|%1\\d+)$").arg(s));
    if (!forma.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double valore = QString(t).replace(separatore, QLatin1Char('.')).toDouble(&ok);
    // A run of digits too long for a double has the right form but no finite value, and is refused
    // here.
    if (!ok || !std::isfinite(valore)) return std::nullopt;
    return valore;
}

// Both limits are included, and an empty optional stays empty, so a reader's result can be passed
// straight in. With intero set, 3 passes and 3.5 does not.
std::optional<double> entro(std::optional<double> valore, double minimo, double massimo,
                            bool intero) {
    if (!valore || *valore < minimo || *valore > massimo) return std::nullopt;
    if (intero && *valore != std::floor(*valore)) return std::nullopt;
    return valore;
}

// Takes the English and Italian words in any case, or a number, where anything but 0 is true: "-1"
// gives true, "0" false.
std::optional<bool> leggiBooleano(const QString& riga) {
    const QString t = riga.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("vero")) return true;
    if (t == QLatin1String("false") || t == QLatin1String("falso")) return false;
    if (const auto n = leggiNumero(t, QLatin1Char(','))) return *n != 0;
    return std::nullopt;
}

// The columns or rows box: empty, or a whole number up to 99.
// Counted digit by digit: a conversion that overflows must not read as a small number.
std::optional<QString> leggiConteggio(const QString& riga) {
    const QString t = riga.trimmed();
    int valore = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        valore = valore * 10 + (c.unicode() - '0');
        // Leaving at the first value above 99 keeps valore at 999 or less. "100" goes 1, 10, 100
        // and is refused; an empty line passes and empties the box.
        if (valore > 99) return std::nullopt;
    }
    return t;
}

} // namespace

bool scrivieti(const QString& percorso, const LayoutEtichette& l) {
    // The custom height alone is written with a decimal point and no blank after it, as leggieti
    // expects. A width of 63.5 mm becomes " 635 ".
    const QStringList righe = {
        QString::number(l.tipocarta),
        consegno(l.altezzapersonalizzata, QLatin1Char('.')),
        l.colonne,
        l.righe,
        numero(l.larghezza * 10),
        numero(l.altezza * 10),
        numero(l.marginesinistro * 10),
        numero(l.marginealto * 10),
        l.carattere.nome,
        numero(l.carattere.dimensione),
        booleano(l.carattere.grassetto),
        booleano(l.carattere.corsivo),
        booleano(l.carattere.barrato),
        booleano(l.carattere.sottolineato),
        numero(l.allineamento),
        l.testi[0],
        l.testi[1],
        l.testi[2],
        l.testi[3],
        l.testi[4],
    };
    QByteArray contenuto;
    for (const QString& riga : righe)
        contenuto += inwindows1252(riga) + "\r\n";

    FileSicuro file(percorso);
    // Unbuffered, so that a write the disk cuts short shows in the count written.
    const bool scritto = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(contenuto) == contenuto.size() && salvafile(file);
    // The conditions run in order, so a short write never reaches salvafile.
    if (!scritto) {
        file.cancelWriting();
        messaggio(file.errorString(), 48, QString());
    }
    return scritto;
}

RigheEti leggieti(const QString& percorso, LayoutEtichette& l) {
    RigheEti lette;
    const FileLetto letto = leggifileproprio(percorso, massimofileeti);
    if (!letto.dati) {
        messaggio(letto.errore, 48, QStringLiteral("Errore"));
        return lette;
    }
    // Split at LF, with a CR dropped afterwards, so lines ended by LF alone are read too.
    QStringList righe = dawindows1252(*letto.dati).split(QLatin1Char('\n'));
    // What follows the last line end is a line only when it holds something.
    if (!righe.isEmpty() && righe.constLast().isEmpty()) righe.removeLast();
    for (QString& riga : righe)
        if (riga.endsWith(QLatin1Char('\r'))) riga.chop(1);

    // Sets the bit only together with the value, so the result tells exactly which lines took
    // effect.
    const auto applica = [&](int indice, auto valore, auto& destinazione) {
        if (!valore) return;
        destinazione = *valore;
        lette.set(indice);
    };
    const auto regionale = [](const QString& r) { return leggiNumero(r, QLatin1Char(',')); };
    const auto decimi = [&](const QString& r) {
        std::optional<double> v = regionale(r);
        // Divided before the range test, so the limits are millimetres: "635" gives 63.5 and
        // "9990" is the largest accepted.
        if (v) *v /= 10;
        return entro(v, 0, 999, false);
    };
    // Lines after the twentieth are ignored, which also keeps the index into testi within its five
    // places.
    for (int i = 0; i < std::min<qsizetype>(righe.size(), 20); ++i) {
        const QString& r = righe[i];
        switch (i) {
        case 0: {
            const QString t = r.trimmed();
            std::optional<int> tipo;
            // Exactly one character from 1 to 4 once trimmed: " 2 " gives 2, "12" is refused.
            if (t.size() == 1 && t[0] >= QLatin1Char('1') && t[0] <= QLatin1Char('4'))
                tipo = t[0].digitValue();
            applica(i, tipo, l.tipocarta);
            break;
        }
        case 1:
            applica(i, entro(leggiNumero(r, QLatin1Char('.')), 0, 999, true),
                    l.altezzapersonalizzata);
            break;
        case 2:
            applica(i, leggiConteggio(r), l.colonne);
            break;
        case 3:
            applica(i, leggiConteggio(r), l.righe);
            break;
        case 4:
            applica(i, decimi(r), l.larghezza);
            break;
        case 5:
            applica(i, decimi(r), l.altezza);
            break;
        case 6:
            applica(i, decimi(r), l.marginesinistro);
            break;
        case 7:
            applica(i, decimi(r), l.marginealto);
            break;
        case 8: {
            const QString nome = r.trimmed();
            // A blank name keeps the present font.
            applica(i, nome.isEmpty() ? std::nullopt : std::optional<QString>(nome),
                    l.carattere.nome);
            break;
        }
        case 9:
            applica(i, entro(regionale(r), 1, 999, false), l.carattere.dimensione);
            break;
        case 10:
            applica(i, leggiBooleano(r), l.carattere.grassetto);
            break;
        case 11:
            applica(i, leggiBooleano(r), l.carattere.corsivo);
            break;
        case 12:
            applica(i, leggiBooleano(r), l.carattere.barrato);
            break;
        case 13:
            applica(i, leggiBooleano(r), l.carattere.sottolineato);
            break;
        case 14: {
            const auto a = entro(regionale(r), 0, 8, true);
            // entro has admitted only whole numbers from 0 to 8, so the cast loses nothing.
            applica(i, a ? std::optional<int>(static_cast<int>(*a)) : std::nullopt, l.allineamento);
            break;
        }
        default:
            // Indices 15 to 19 fill testi[0] to testi[4]. The text is taken untrimmed and an empty
            // line is valid, so it clears the text already there.
            applica(i, std::optional<QString>(r), l.testi[i - 15]);
        }
    }
    return lette;
}
