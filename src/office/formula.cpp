#include "office/formula.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

constexpr int ultimariga = 1048576;
constexpr int ultimacolonna = 16384;
// Brackets and SUMs nested deeper than any sheet needs; each level takes a few hundred bytes of
// stack, so this stays far from its end.
constexpr int massimaprofondita = 200;

// The names the sheet knows, as the workbook file holds them and as the window shows them; the
// window takes either.
struct Nome {
    const char* file;
    const char* italiano;
};
constexpr Nome funzioni[] = {{"SUM", "SOMMA"}};
constexpr Nome errori[] = {{"#REF!", erroreriferimento},
                           {"#NAME?", errorenome},
                           {"#VALUE!", errorevalore},
                           {"#DIV/0!", erroredivisione},
                           {"#NUM!", errorenumero}};

// The function named nome (in capitals), in either form.
const Nome* funzione(const QString& nome) {
    for (const Nome& f : funzioni)
        if (nome == QLatin1String(f.file) || nome == QLatin1String(f.italiano)) return &f;
    return nullptr;
}

// The error value written at pos in either form, and how long it is written there.
const Nome* errore(const QString& t, qsizetype pos, qsizetype* lunghezza) {
    for (const Nome& e : errori)
        for (const char* n : {e.file, e.italiano}) {
            const QLatin1String nome(n);
            if (QStringView(t).mid(pos, nome.size()).compare(nome, Qt::CaseInsensitive) == 0) {
                *lunghezza = nome.size();
                return &e;
            }
        }
    return nullptr;
}

// The formula with its functions and errors named as nomina says: it is given the known name
// (or none) and the name as written, in capitals for a function.
QString rinomina(const QString& f,
                 const std::function<QString(const Nome*, const QString&)>& nomina) {
    QString risultato;
    for (qsizetype i = 0; i < f.size();) {
        qsizetype j = i;
        qsizetype lunghezza = 0;
        if (const Nome* e = f[i] == u'#' ? errore(f, i, &lunghezza) : nullptr) {
            risultato += nomina(e, f.mid(i, lunghezza));
            i += lunghezza;
            continue;
        }
        while (j < f.size() && f[j].isLetter())
            ++j;
        // Names followed by "(" are functions.
        if (j > i && j < f.size() && f[j] == u'(') {
            const QString nome = f.mid(i, j - i).toUpper();
            risultato += nomina(funzione(nome), nome);
        } else if (j > i) {
            risultato += f.mid(i, j - i);
        } else {
            risultato += f[j++];
        }
        i = j;
    }
    return risultato;
}

struct Riferimento {
    int riga = 0, colonna = 0;
    bool rigafissa = false, colonnafissa = false;
};

// Reads "$A$1" at pos; false when there is none.
bool leggiriferimento(const QString& t, qsizetype& pos, Riferimento* r) {
    qsizetype p = pos;
    auto dollaro = [&] {
        if (p < t.size() && t[p] == u'$') return ++p, true;
        return false;
    };
    r->colonnafissa = dollaro();
    const qsizetype inizio = p;
    while (p < t.size() && t[p].isLetter() && t[p].unicode() < 128)
        ++p;
    if (p == inizio || p - inizio > 3) return false;
    r->colonna = numerocolonna(t.mid(inizio, p - inizio));
    r->rigafissa = dollaro();
    const qsizetype cifre = p;
    while (p < t.size() && t[p].isDigit())
        ++p;
    if (p == cifre) return false;
    r->riga = t.mid(cifre, p - cifre).toInt();
    if (r->colonna < 1 || r->colonna > ultimacolonna || r->riga < 1 || r->riga > ultimariga)
        return false;
    pos = p;
    return true;
}

class Calcolo {
public:
    // forma: the formula only walked for what it holds, so that no result, a division by
    // nothing included, ends the walk before the formula's end.
    Calcolo(const QString& t, const LettoreCella& l, const CelleOccupate& o, bool forma = false)
        : t_(t), leggi_(l), occupate_(o), forma_(forma) {}

    // Whether the formula held only what the sheet computes, once tutto has run.
    bool noto() const { return !ignoto_; }
    ValoreCella tutto() {
        ValoreCella v = somma();
        spazi();
        if (!errore_.isEmpty()) return ValoreCella::errore(errore_.toLatin1().constData());
        if (p_ != t_.size()) return ignoto(errorenome);
        return v;
    }

private:
    void spazi() {
        while (p_ < t_.size() && t_[p_].isSpace())
            ++p_;
    }
    bool vede(QChar c) {
        spazi();
        if (p_ < t_.size() && t_[p_] == c) return ++p_, true;
        return false;
    }
    // The first error met wins; later steps only unwind.
    ValoreCella sbaglia(const char* testo) {
        if (errore_.isEmpty()) errore_ = QString::fromLatin1(testo);
        return ValoreCella::errore(testo);
    }
    // What the sheet does not compute: a function, a name, a form of its own (once an error
    // is met, what follows is only unwound).
    ValoreCella ignoto(const char* testo) {
        if (errore_.isEmpty()) ignoto_ = true;
        return sbaglia(testo);
    }
    // A value taking part in arithmetic: empty is 0, a text cannot.
    bool numero(const ValoreCella& v, double* n) {
        if (v.tipo == ValoreCella::Errore) return sbaglia(v.testo.toLatin1().constData()), false;
        if (v.tipo == ValoreCella::Testo) return sbaglia(errorevalore), false;
        *n = v.tipo == ValoreCella::Numero ? v.numero : 0;
        return true;
    }
    ValoreCella risultato(double n) {
        if (!std::isfinite(n) && !forma_) return sbaglia(errorevalore);
        return {ValoreCella::Numero, n, {}};
    }

    ValoreCella somma() {
        ValoreCella v = prodotto();
        for (;;) {
            const bool piu = vede(u'+');
            if (!piu && !vede(u'-')) return v;
            const ValoreCella w = prodotto();
            double a = 0, b = 0;
            if (!numero(v, &a) || !numero(w, &b)) return ValoreCella::errore(erroreriferimento);
            v = risultato(piu ? a + b : a - b);
        }
    }
    ValoreCella prodotto() {
        ValoreCella v = segno();
        for (;;) {
            const bool per = vede(u'*');
            if (!per && !vede(u'/')) return v;
            const ValoreCella w = segno();
            double a = 0, b = 0;
            if (!numero(v, &a) || !numero(w, &b)) return ValoreCella::errore(erroreriferimento);
            if (!per && b == 0 && !forma_) return sbaglia(erroredivisione);
            v = risultato(per ? a * b : a / b);
        }
    }
    // Signs are counted rather than recursed into: a formula may hold any number of them.
    ValoreCella segno() {
        bool meno = false, negato = false;
        for (;;) {
            if (vede(u'-')) {
                meno = true;
                negato = !negato;
            } else if (!vede(u'+')) {
                break;
            }
        }
        const ValoreCella v = primario();
        if (!meno) return v;
        double a = 0;
        if (!numero(v, &a)) return ValoreCella::errore(erroreriferimento);
        return risultato(negato ? -a : a);
    }
    // A bracket or a SUM inside another goes one level deeper on the stack: past
    // massimaprofondita the formula is refused before the stack runs out.
    struct Livello {
        explicit Livello(int& profondita) : profondita_(++profondita) {}
        ~Livello() { --profondita_; }
        bool oltre() const { return profondita_ > massimaprofondita; }
        int& profondita_;
    };
    ValoreCella primario() {
        spazi();
        if (p_ >= t_.size()) return ignoto(errorenome);
        if (vede(u'(')) {
            const Livello livello(profondita_);
            if (livello.oltre()) return sbaglia(errorevalore);
            ValoreCella v = somma();
            if (!vede(u')')) return ignoto(errorenome);
            return v;
        }
        const QChar c = t_[p_];
        qsizetype lunghezza = 0;
        if (const Nome* e = c == u'#' ? errore(t_, p_, &lunghezza) : nullptr) {
            p_ += lunghezza;
            return sbaglia(e->italiano);
        }
        if (c.isDigit() || c == u'.') {
            const qsizetype inizio = p_;
            while (p_ < t_.size() && (t_[p_].isDigit() || t_[p_] == u'.'))
                ++p_;
            bool ok = false;
            const double n = t_.mid(inizio, p_ - inizio).toDouble(&ok);
            return ok ? risultato(n) : ignoto(errorenome);
        }
        Riferimento a;
        qsizetype dopo = p_;
        if (leggiriferimento(t_, dopo, &a) && !(dopo < t_.size() && t_[dopo] == u'(')) {
            p_ = dopo;
            if (vede(u':')) return ignoto(errorevalore); // a range outside SUM
            return leggi_(a.riga, a.colonna);
        }
        if (c.isLetter()) {
            const qsizetype inizio = p_;
            while (p_ < t_.size() && (t_[p_].isLetterOrNumber() || t_[p_] == u'.'))
                ++p_;
            const QString nome = t_.mid(inizio, p_ - inizio).toUpper();
            if (!vede(u'(')) return ignoto(erroreriferimento); // a name that is no reference
            if (!funzione(nome)) return ignoto(errorenome);
            const Livello livello(profondita_);
            if (livello.oltre()) return sbaglia(errorevalore);
            return totale();
        }
        return ignoto(errorenome);
    }
    // SUM's arguments: ranges and single references add their numbers and pass over texts;
    // other expressions must be numbers.
    ValoreCella totale() {
        double s = 0;
        if (vede(u')')) return risultato(0);
        do {
            spazi();
            Riferimento a, b;
            qsizetype dopo = p_;
            if (leggiriferimento(t_, dopo, &a)) {
                qsizetype fine = dopo;
                while (fine < t_.size() && t_[fine].isSpace())
                    ++fine;
                b = a;
                bool area =
                    fine >= t_.size() || t_[fine] == u')' || t_[fine] == u';' || t_[fine] == u',';
                if (fine < t_.size() && t_[fine] == u':') {
                    qsizetype secondo = fine + 1;
                    while (secondo < t_.size() && t_[secondo].isSpace())
                        ++secondo;
                    if (!leggiriferimento(t_, secondo, &b)) return ignoto(erroreriferimento);
                    fine = secondo;
                    area = true;
                }
                if (area) {
                    p_ = fine;
                    QString sbagliata;
                    occupate_(std::min(a.riga, b.riga), std::min(a.colonna, b.colonna),
                              std::max(a.riga, b.riga), std::max(a.colonna, b.colonna),
                              [&](int r, int k) {
                                  const ValoreCella v = leggi_(r, k);
                                  if (v.tipo == ValoreCella::Errore) {
                                      sbagliata = v.testo;
                                      return false;
                                  }
                                  if (v.tipo == ValoreCella::Numero) s += v.numero;
                                  return true;
                              });
                    if (!sbagliata.isEmpty()) return sbaglia(sbagliata.toLatin1().constData());
                    continue;
                }
            }
            double n = 0;
            if (!numero(somma(), &n)) return ValoreCella::errore(errorevalore);
            s += n;
        } while (vede(u';') || vede(u','));
        if (!vede(u')')) return ignoto(errorenome);
        return risultato(s);
    }

    const QString& t_;
    const LettoreCella& leggi_;
    const CelleOccupate& occupate_;
    qsizetype p_ = 0;
    int profondita_ = 0;
    QString errore_;
    bool ignoto_ = false;
    const bool forma_;
};

} // namespace

QString letterecolonna(int colonna) {
    QString testo;
    for (int c = colonna; c > 0; c = (c - 1) / 26)
        testo.prepend(QChar(u'A' + (c - 1) % 26));
    return testo;
}

int numerocolonna(const QString& lettere) {
    if (lettere.isEmpty()) return 0;
    long long n = 0;
    for (const QChar c : lettere) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z') return 0;
        n = n * 26 + (u - u'A' + 1);
        if (n > std::numeric_limits<int>::max()) return 0;
    }
    return static_cast<int>(n);
}

bool eformula(const QString& testo) {
    return testo.startsWith(u'=') || testo.startsWith(QStringLiteral("sum("), Qt::CaseInsensitive);
}

QString formulaxlsx(const QString& formula) {
    return rinomina(formula.startsWith(u'=') ? formula.mid(1) : formula,
                    [](const Nome* nota, const QString& scritto) {
                        return nota ? QString::fromLatin1(nota->file) : scritto.toUpper();
                    });
}

QString formulaitaliana(const QString& formula) {
    return rinomina(formula, [](const Nome* nota, const QString& scritto) {
        return nota ? QString::fromLatin1(nota->italiano) : scritto;
    });
}

ValoreCella calcolaformula(const QString& formula, const LettoreCella& leggi,
                           const CelleOccupate& occupate) {
    const QString corpo = formula.startsWith(u'=') ? formula.mid(1) : formula;
    return Calcolo(corpo, leggi, occupate).tutto();
}

bool formulacalcolata(const QString& formula) {
    const QString corpo = formula.startsWith(u'=') ? formula.mid(1) : formula;
    const LettoreCella uno = [](int, int) { return ValoreCella{ValoreCella::Numero, 1, {}}; };
    const CelleOccupate nessuna = [](int, int, int, int, const std::function<bool(int, int)>&) {};
    Calcolo calcolo(corpo, uno, nessuna, true);
    calcolo.tutto();
    return calcolo.noto();
}

namespace {

// Every reference or range of the formula, its columns and rows given to cambia (the second
// end equal to the first for a single reference); false from cambia writes "#RIF!" in its place.
QString
riscrivi(const QString& formula,
         const std::function<bool(int& c1, int& r1, int& c2, int& r2, bool intervallo)>& cambia) {
    static const QRegularExpression ref(QStringLiteral(
        R"((?<![A-Za-z0-9_.$])(\$?)([A-Za-z]{1,3})(\$?)(\d+)(?:\s*:\s*(\$?)([A-Za-z]{1,3})(\$?)(\d+))?(?![A-Za-z0-9_(]))"));
    QString risultato;
    qsizetype ultimo = 0;
    auto it = ref.globalMatch(formula);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        risultato += formula.mid(ultimo, m.capturedStart() - ultimo);
        ultimo = m.capturedEnd();
        const bool intervallo = m.hasCaptured(6);
        int c1 = numerocolonna(m.captured(2)), r1 = m.captured(4).toInt();
        int c2 = intervallo ? numerocolonna(m.captured(6)) : c1;
        int r2 = intervallo ? m.captured(8).toInt() : r1;
        if (!cambia(c1, r1, c2, r2, intervallo)) {
            risultato += QString::fromLatin1(erroreriferimento);
            continue;
        }
        auto testo = [&](const QString& dc, int c, const QString& dr, int r) {
            return dc + letterecolonna(c) + dr + QString::number(r);
        };
        risultato += testo(m.captured(1), c1, m.captured(3), r1);
        if (intervallo) risultato += u':' + testo(m.captured(5), c2, m.captured(7), r2);
    }
    risultato += formula.mid(ultimo);
    return risultato;
}

} // namespace

QString spostariferimenti(const QString& formula, bool righe, int da, int quante) {
    if (quante == 0) return formula;
    // Where a row (column) goes: -1 when it was deleted.
    auto sposta = [&](int n) {
        if (n < da) return n;
        if (quante > 0) return n + quante;
        return n < da - quante ? -1 : n + quante;
    };
    return riscrivi(formula, [&](int& c1, int& r1, int& c2, int& r2, bool intervallo) {
        int& a = righe ? r1 : c1;
        int& b = righe ? r2 : c2;
        int na = sposta(a), nb = sposta(b);
        if (na < 0 && nb < 0) return false;
        if (na < 0) na = da;     // the range now starts after the deleted part
        if (nb < 0) nb = da - 1; // and ends before it
        if (nb < na && intervallo) return false;
        a = na;
        b = nb;
        return true;
    });
}

QString spostarigapropria(const QString& formula, bool righe, int da, int a) {
    if (da == a) return formula;
    return riscrivi(formula, [&](int& c1, int& r1, int& c2, int& r2, bool) {
        int& primo = righe ? r1 : c1;
        int& secondo = righe ? r2 : c2;
        if (primo == da && secondo == da) primo = secondo = a;
        return true;
    });
}
