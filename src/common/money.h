// Amounts. Records keep them as 8-byte doubles; every computation goes through Importo, a
// four-decimal fixed-point number, and is rounded to cents with arrotondato(). No other
// rounding of amounts anywhere.
#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Importo {
public:
    constexpr Importo() = default;
    static constexpr Importo dadiecimillesimi(int64_t valore) { return Importo(valore); }
    static constexpr Importo dacentesimi(int64_t centesimi) { return Importo(centesimi * 100); }
    // The nearest ten-thousandth of the double's value, halves away from zero. A value that is
    // not a number counts 0; one out of range is held at the largest amount.
    static Importo dadouble(double valore);
    // The same with halves to even (the due dates' split of a document's amount).
    static Importo dadoublepari(double valore);

    constexpr int64_t diecimillesimi() const { return valore_; }
    double adouble() const { return static_cast<double>(valore_) / 10000.0; }

    // Cents, half up: the whole part of 100 x (amount + 0.005), divided by 100. A negative
    // amount rounds as its opposite does, so that -2,675 gives -2,68 like 2,675 gives 2,68
    // (a credit note mirrors its invoice).
    Importo arrotondato() const;

    // Products are kept to the ten-thousandth, halves away from zero.
    Importo operator*(double fattore) const;
    Importo percentuale(double aliquota) const; // amount x aliquota / 100

    constexpr Importo operator-() const { return Importo(-valore_); }
    constexpr Importo& operator+=(Importo altro) {
        valore_ += altro.valore_;
        return *this;
    }
    constexpr Importo& operator-=(Importo altro) {
        valore_ -= altro.valore_;
        return *this;
    }
    friend constexpr Importo operator+(Importo a, Importo b) { return a += b; }
    friend constexpr Importo operator-(Importo a, Importo b) { return a -= b; }
    friend constexpr auto operator<=>(Importo, Importo) = default;

private:
    constexpr explicit Importo(int64_t valore) : valore_(valore) {}
    int64_t valore_ = 0;
};

// The largest amount the program takes, in either sign: 9.999.999.999.999,99. Its cents are
// exact in a record's double, and any sum of such amounts a registration makes stays far inside
// the fixed point's range.
inline constexpr Importo importomassimo = Importo::dacentesimi(999'999'999'999'999);

// A record's amount rounded to cents, for the places that only round.
double arrotondaimporto(double importo);

// Italian form whatever the system locale: "1.234,56", "-0,50". decimali from 0 to 4; the
// last shown digit is rounded half away from zero (with 2, exactly as arrotondato()).
QString formattaimporto(Importo importo, int decimali = 2);
// formattaimporto's two-decimal form appended to riga right-aligned in colonne columns, cut to
// its first colonne characters when longer: an amount column of a printed line.
void accodaimporto(QString& riga, Importo importo, int colonne);

// Digits grouped by thousands ("1234567" gives "1.234.567"); zeros ahead of a number that needs
// grouping go, as no group starts so.
QString conmigliaia(QString cifre);
// The text with its thousands points taken out when the digits before the decimal comma (after
// a sign) are a well-formed grouping ("1.234,56" gives "1234,56"); any other text as it is
// ("0.123", "1.5", "1234.567").
QString senzamigliaia(const QString& testo);

// Reads "1.234,56", "1234,56", "-12", "0,5" (blanks around allowed). Dots are thousands
// separators only in a well-formed grouping; "1234.56", "0.123" are refused rather than
// misread.
// Decimals beyond the fourth are rounded half away from zero. Empty or malformed text, or an
// amount beyond importomassimo, gives nullopt.
std::optional<Importo> leggiimporto(const QString& testo);
