/*
 * Turns doubles and Italian text into whole ten-thousandths, rounds and multiplies amounts there,
 * and writes them back as text. Two helpers carry most of the rounding: one takes a scaled long
 * double to the nearest integer and holds it within massimo, the other divides integers. The two
 * printing functions share one backwards writer, and the reading functions share one check of the
 * thousands points.
 */
#include "common/money.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Beyond this an amount would overflow when rounded or added.
constexpr int64_t massimo = std::numeric_limits<int64_t>::max() / 2;

int64_t arrotondadiecimillesimi(long double valore) {
    if (std::isnan(valore)) return 0;
    // The limits are tested before llroundl, whose result is unspecified when the value does not
    // fit; infinities end here too.
    if (valore >= static_cast<long double>(massimo)) return massimo;
    if (valore <= -static_cast<long double>(massimo)) return -massimo;
    return std::llroundl(valore);
}

// |valore| / divisore rounded half away from zero, sign kept.
int64_t dividiarrotondando(int64_t valore, int64_t divisore) {
    const int64_t assoluto = valore < 0 ? -valore : valore;
    const int64_t quoziente = (assoluto + divisore / 2) / divisore;
    return valore < 0 ? -quoziente : quoziente;
}

} // namespace

Importo Importo::dadouble(double valore) {
    // The product of a double by 10000 is exact enough in long double that no half is misread.
    return Importo(arrotondadiecimillesimi(static_cast<long double>(valore) * 10000.0L));
}

Importo Importo::dadoublepari(double valore) {
    const long double scalato = static_cast<long double>(valore) * 10000.0L;
    // Values that are not finite or are very large take dadouble's path, with its limits. The
    // others follow the current rounding mode, by default halves to even: 0.03125 scales to 312.5
    // and gives 312, where dadouble gives 313.
    if (!std::isfinite(scalato) || std::fabs(scalato) > 1e17L) return dadouble(valore);
    return Importo(std::llrintl(scalato));
}

Importo Importo::arrotondato() const {
    // To whole cents and back to ten-thousandths: 2,675 is held as 26750, becomes 268, then 26800.
    return Importo(dividiarrotondando(valore_, 100) * 100);
}

Importo Importo::operator*(double fattore) const {
    return Importo(arrotondadiecimillesimi(static_cast<long double>(valore_) * fattore));
}

Importo Importo::percentuale(double aliquota) const {
    // The amount is already scaled, so only the rate is divided: 100,00 at 22 is 1000000 x 22 /
    // 100 = 220000, or 22,00.
    return Importo(arrotondadiecimillesimi(static_cast<long double>(valore_) * aliquota / 100.0L));
}

double arrotondaimporto(double importo) {
    return Importo::dadouble(importo).arrotondato().adouble();
}

namespace {

// Room for the longest form: a sign, 19 digits, 6 dots, the comma and 4 decimals.
constexpr int larghezzamassima = 32;

// The Italian form of an amount written backwards so that it ends at fine; answers its start.
char16_t* scriviimporto(Importo importo, int decimali, char16_t* fine) {
    // The clamp keeps the divisor below a whole number and the text within larghezzamassima.
    decimali = std::clamp(decimali, 0, 4);
    int64_t scala = 1;
    for (int i = 0; i < decimali; ++i)
        scala *= 10;
    // With 2 decimals scala is 100 and the amount becomes cents; with 0 it is divided by 10000
    // into whole units.
    const int64_t mostrato = dividiarrotondando(importo.diecimillesimi(), 10000 / scala);
    uint64_t assoluto = static_cast<uint64_t>(mostrato < 0 ? -mostrato : mostrato);
    char16_t* p = fine;
    for (int i = 0; i < decimali; ++i, assoluto /= 10)
        *--p = static_cast<char16_t>(u'0' + assoluto % 10);
    if (decimali > 0) *--p = u',';
    // The exit test comes after a digit is written, so zero still gives "0" and no point is put
    // ahead of the first digit.
    for (int cifre = 0;; assoluto /= 10) {
        if (cifre > 0 && cifre % 3 == 0) *--p = u'.';
        *--p = static_cast<char16_t>(u'0' + assoluto % 10);
        ++cifre;
        if (assoluto < 10) break;
    }
    // The sign comes from the rounded number: -0,004 with 2 decimals rounds to 0 and prints "0,00"
    // without a minus.
    if (mostrato < 0) *--p = u'-';
    return p;
}

} // namespace

QString formattaimporto(Importo importo, int decimali) {
    char16_t testo[larghezzamassima];
    char16_t* fine = testo + larghezzamassima;
    const char16_t* inizio = scriviimporto(importo, decimali, fine);
    return QString(reinterpret_cast<const QChar*>(inizio), fine - inizio);
}

void accodaimporto(QString& riga, Importo importo, int colonne) {
    if (colonne <= 0) return;
    char16_t testo[larghezzamassima];
    char16_t* fine = testo + larghezzamassima;
    const char16_t* inizio = scriviimporto(importo, 2, fine);
    const qsizetype lunghezza = fine - inizio;
    // A text of 4 characters in 10 columns gets 6 blanks ahead of it.
    if (lunghezza < colonne) riga.resize(riga.size() + colonne - lunghezza, u' ');
    riga.append(reinterpret_cast<const QChar*>(inizio), std::min<qsizetype>(lunghezza, colonne));
}

namespace {

// The run of digits and points that starts at inizio, up to the decimal comma or the end.
qsizetype finegruppi(QStringView testo, qsizetype inizio) {
    qsizetype i = inizio;
    while (i < testo.size() && (testo[i] == u'.' || (testo[i] >= u'0' && testo[i] <= u'9')))
        ++i;
    return i;
}

// Whether digits and points are a well-formed thousands grouping: a first group of one to
// three digits not starting with 0, then groups of exactly three ("1.234", "12.345.678").
bool raggruppamentovalido(QStringView cifre) {
    if (cifre.isEmpty() || cifre[0] == u'0') return false;
    qsizetype gruppo = 0;
    bool primo = true;
    for (const QChar c : cifre) {
        if (c != u'.') {
            if (c < u'0' || c > u'9') return false;
            ++gruppo;
            continue;
        }
        // A point closes the group before it: "1234.567" fails here with 4 digits, "1..234" with
        // none.
        if (gruppo == 0 || gruppo > 3 || (!primo && gruppo != 3)) return false;
        primo = false;
        gruppo = 0;
    }
    // Digits with no point at all also answer false, so callers look for a point first.
    return !primo && gruppo == 3;
}

} // namespace

QString conmigliaia(QString cifre) {
    if (cifre.size() <= 3) return cifre;
    while (cifre.size() > 1 && cifre.startsWith(u'0'))
        cifre.remove(0, 1);
    // Going from right to left, an insertion does not shift the places still to come: "1234567"
    // gets a point at 4, then at 1.
    for (qsizetype k = cifre.size() - 3; k > 0; k -= 3)
        cifre.insert(k, u'.');
    return cifre;
}

QString senzamigliaia(const QString& testo) {
    const qsizetype inizio = !testo.isEmpty() && (testo[0] == u'-' || testo[0] == u'+') ? 1 : 0;
    const qsizetype fine = finegruppi(testo, inizio);
    if (fine < testo.size() && testo[fine] != u',') return testo;
    const QStringView intero = QStringView(testo).mid(inizio, fine - inizio);
    if (!intero.contains(u'.') || !raggruppamentovalido(intero)) return testo;
    QString senza = testo;
    // Only the whole part is replaced; the sign and the decimals stay. intero views testo, not the
    // copy being changed.
    senza.remove(inizio, fine - inizio).insert(inizio, intero.toString().remove(u'.'));
    return senza;
}

std::optional<Importo> leggiimporto(const QString& testo) {
    const QString t = testo.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negativo = t[i++] == u'-';

    auto cifra = [&](qsizetype k) { return k < t.size() && t[k] >= u'0' && t[k] <= u'9'; };
    auto valorecifra = [&](qsizetype k) { return static_cast<int64_t>(t[k].unicode() - u'0'); };
    // Whole part in ten-thousandths, refused once it leaves the range.
    constexpr int64_t limiteintero = massimo / 10000;
    int64_t intero = 0;
    int cifreintere = 0;
    const qsizetype fine = finegruppi(t, i);
    const QStringView gruppi = QStringView(t).mid(i, fine - i);
    if (gruppi.contains(u'.') && !raggruppamentovalido(gruppi)) return std::nullopt;
    // The limit is tested after each digit, so a long run of digits is refused before the
    // multiplication can overflow.
    for (; i < fine; ++i) {
        if (!cifra(i)) continue; // a thousands point
        intero = intero * 10 + valorecifra(i);
        if (intero > limiteintero) return std::nullopt;
        ++cifreintere;
    }

    int64_t decimali = 0;
    int cifredecimali = 0;
    bool arrotondaeccesso = false;
    if (i < t.size() && t[i] == u',') {
        for (++i; cifra(i); ++i) {
            // Four decimals are kept and the fifth alone decides the rounding; later ones are only
            // checked to be digits.
            if (cifredecimali < 4)
                decimali = decimali * 10 + valorecifra(i);
            else if (cifredecimali == 4)
                arrotondaeccesso = valorecifra(i) >= 5;
            ++cifredecimali;
        }
    }
    // Anything left over, such as a second sign or a letter, refuses the text, as does a lone sign
    // or comma. ",5" and "5," pass.
    if (i != t.size() || cifreintere + cifredecimali == 0) return std::nullopt;
    // Missing decimals are filled with zeros: "0,5" gives 5, then 5000.
    for (int k = cifredecimali; k < 4; ++k)
        decimali *= 10;

    // The rounding may carry into the whole part: "0,99995" gives 9999 + 1 = 10000, which is
    // 1,0000.
    const int64_t valore = intero * 10000 + decimali + (arrotondaeccesso ? 1 : 0);
    // Tested before the sign is applied, so both signs have the same limit.
    if (valore > importomassimo.diecimillesimi()) return std::nullopt;
    return Importo::dadiecimillesimi(negativo ? -valore : valore);
}
