/*
 * Checks typed dates and rearranges date text between the typed, stored and slashed forms. The
 * checks first empty a blank entry in the caller's variable, then cut the ten characters at fixed
 * positions and test day, month and year; other refused text stays as typed. The conversions only
 * cut and join pieces, so a date has to be checked before it is converted.
 */
#include "common/date.h"

#include <optional>

namespace {

// The number formed by the leading digits after leading blanks; 0 when there are none.
long numeroiniziale(const QString& testo) {
    qsizetype i = 0;
    while (i < testo.size() && testo[i] == u' ')
        ++i;
    long numero = 0;
    for (; i < testo.size() && testo[i] >= u'0' && testo[i] <= u'9'; ++i) {
        numero = numero * 10 + (testo[i].unicode() - u'0');
        if (numero > 1000000) break; // far past any date's piece; stops an overflow
    }
    return numero;
}

// A piece that must be a number as a whole (blanks around it allowed).
std::optional<int> numero(const QString& pezzo) {
    // Stricter than numeroiniziale: "1a" gives nothing here, but 1 there.
    const QString t = pezzo.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int n = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

bool bisestile(long anno) {
    return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

// Text that starts with a letter also counts as 0, so it is emptied like a mask.
void aperturacomune(QString& data) {
    if (data == QLatin1String("__/__/__") || data == QLatin1String("__/__/____") ||
        numeroiniziale(data) == 0)
        data.clear();
}

bool controllacalendario(QString& data, bool limiteanni) {
    aperturacomune(data);
    if (data.size() != 10 || data.contains(u'_')) return false;
    const auto giorno = numero(data.left(2));
    const auto mese = numero(data.mid(3, 2));
    const auto anno = numero(data.right(4));
    if (!giorno || *giorno < 1 || *giorno > 31) return false;
    if (!mese || *mese < 1 || *mese > 12) return false;
    if (*giorno == 31 && (*mese == 4 || *mese == 6 || *mese == 9 || *mese == 11)) return false;
    // A birth date may be of any year, but it must have one.
    if (!anno) return false;
    // Reads the year, so the test for a missing one must come first. 29/02/1900 fails, 29/02/2000
    // passes.
    if (*mese == 2 && *giorno > 28 && (*giorno > 29 || !bisestile(*anno))) return false;
    if (limiteanni && (*anno < 1900 || *anno > 2099)) return false;
    return true;
}

} // namespace

bool datavalida(QString& data) {
    return controllacalendario(data, true);
}

bool datanascitavalida(QString& data) {
    return controllacalendario(data, false);
}

// The year has only to equal anno, with no 1900 to 2099 range. Each piece has at most four digits,
// so it fits int16_t.
bool datadellanno(QString& data, const QString& anno) {
    aperturacomune(data);
    if (data.size() != 10 || data.contains(u'_')) return false;
    const auto giorno = static_cast<int16_t>(numeroiniziale(data.left(2)));
    const auto mese = static_cast<int16_t>(numeroiniziale(data.mid(3, 2)));
    const auto annodata = static_cast<int16_t>(numeroiniziale(data.right(4)));
    if (giorno < 1 || giorno > 31 || mese < 1 || mese > 12) return false;
    if (giorno == 31 && (mese == 4 || mese == 6 || mese == 9 || mese == 11)) return false;
    if (mese == 2 && giorno > 28 && (giorno > 29 || !bisestile(annodata))) return false;
    if (annodata != numeroiniziale(anno)) return false;
    return true;
}

// "05/03/2024" gives "20240305": with the year first, text order is date order.
QString dataaaaammgg(const QString& data) {
    return data.right(4) + data.mid(3, 2) + data.left(2);
}

QString dataaaaammggbreve(const QString& data) {
    const QString anno = data.right(2);
    // 05/03/89 becomes 20890305, 05/03/90 becomes 19900305.
    const QString secolo = numeroiniziale(anno) >= 90 ? QStringLiteral("19") : QStringLiteral("20");
    return secolo + anno + data.mid(3, 2) + data.left(2);
}

QString dataggmmaaaa(const QString& data) {
    // "20240305" gives "05032024", which dataconbarre turns into "05/03/2024".
    return data.right(2) + data.mid(4, 2) + data.left(4);
}

QString dataconbarre(const QString& data) {
    return data.left(2) + u'/' + data.mid(2, 2) + u'/' + data.right(4);
}

QString annosuccessivo(const QString& anno) {
    // "9999" wraps to "0000".
    return QString::number(anno.toInt() + 1).right(4);
}
