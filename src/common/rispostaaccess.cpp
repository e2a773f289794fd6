/*
 * Writes and reads back the answers about an Access database. The writers append numbers and
 * length-prefixed texts to a byte array; the readers walk the same layout with a Lettura, whose
 * position moves forward with each step. Any failed step, or bytes left over at the end, makes the
 * whole answer nullopt, so a caller gets no partial result. Writer and reader must change
 * together, since the layout carries no field tags.
 */
#include "common/rispostaaccess.h"

#include "common/lettore.h"

namespace {

void numero(QByteArray& b, quint32 n) {
    aggiunginumero(b, n);
}

void testo(QByteArray& b, QByteArrayView t) {
    numero(b, static_cast<quint32>(t.size()));
    b.append(t);
}

void testi(QByteArray& b, const QList<QByteArray>& t) {
    numero(b, static_cast<quint32>(t.size()));
    for (const QByteArray& uno : t)
        testo(b, uno);
}

// The answer read from its start; every step false once anything was past its end.
class Lettura {
public:
    explicit Lettura(QByteArrayView b) : b_(b) {}

    bool numero(quint32* n) { return prendinumero(b_, p_, n); }
    // A count of things that take at least minimo bytes each, no more than what is left holds.
    bool quanti(quint32* n, qsizetype minimo) {
        // Dividing what is left avoids a product that could overflow: with 10 bytes left and a
        // minimum of 4, at most 2 items are accepted. minimo must not be zero.
        return numero(n) && static_cast<qsizetype>(*n) <= (b_.size() - p_) / minimo;
    }
    bool testo(QString* t) {
        quint32 n = 0;
        if (!numero(&n) || static_cast<qsizetype>(n) > b_.size() - p_) return false;
        *t = QString::fromUtf8(b_.data() + p_, n);
        p_ += n;
        return true;
    }
    // n should have passed quanti first, because reserve allocates for it before any text is read.
    // On failure t keeps the texts read so far.
    bool testi(QStringList* t, quint32 n) {
        t->reserve(n);
        for (quint32 i = 0; i < n; ++i)
            if (!testo(&t->emplace_back())) return false;
        return true;
    }
    bool finita() const { return p_ == b_.size(); }

private:
    QByteArrayView b_;
    qsizetype p_ = 0;
};

// Even an empty text takes its 4-byte length.
constexpr qsizetype minimotesto = sizeof(quint32);

} // namespace

QByteArray rispostatabelle(const QList<QByteArray>& nomi) {
    QByteArray b;
    testi(b, nomi);
    return b;
}

std::optional<QStringList> leggitabelle(QByteArrayView risposta) {
    Lettura l(risposta);
    QStringList nomi;
    quint32 n = 0;
    // A count of zero is valid and gives an empty list, distinct from nullopt.
    if (!l.quanti(&n, minimotesto) || !l.testi(&nomi, n) || !l.finita()) return std::nullopt;
    return nomi;
}

// Row lengths are not written, so each row must have as many fields as intestazioni; a shorter one
// would shift the fields read after it.
QByteArray rispostatabella(quint32 dichiarate, const QList<QByteArray>& intestazioni,
                           const QList<QList<QByteArray>>& righe) {
    QByteArray b;
    numero(b, dichiarate);
    numero(b, 0);
    testi(b, intestazioni);
    numero(b, static_cast<quint32>(righe.size()));
    for (const QList<QByteArray>& riga : righe)
        for (const QByteArray& campo : riga)
            testo(b, campo);
    return b;
}

QByteArray rispostadefinizioneguasta(quint32 dichiarate) {
    QByteArray b;
    numero(b, dichiarate);
    numero(b, 1);
    numero(b, 0); // no fields
    numero(b, 0); // no rows
    return b;
}

std::optional<TabellaAccess> leggitabella(QByteArrayView risposta) {
    Lettura l(risposta);
    TabellaAccess t;
    quint32 guasta = 0, colonne = 0, righe = 0;
    if (!l.numero(&t.dichiarate) || !l.numero(&guasta) || guasta > 1) return std::nullopt;
    t.definizioneguasta = guasta == 1;
    if (t.definizioneguasta) {
        if (!l.numero(&colonne) || colonne != 0 || !l.numero(&righe) || righe != 0 || !l.finita())
            return std::nullopt;
        return t;
    }
    // colonne is tested for zero before it enters the divisor. With 3 fields a row takes at least
    // 12 bytes, which bounds the row count.
    if (!l.quanti(&colonne, minimotesto) || !l.testi(&t.intestazioni, colonne) || colonne == 0 ||
        !l.quanti(&righe, minimotesto * colonne))
        return std::nullopt;
    t.righe.reserve(righe);
    for (quint32 r = 0; r < righe; ++r)
        if (!l.testi(&t.righe.emplace_back(), colonne)) return std::nullopt;
    if (!l.finita()) return std::nullopt;
    return t;
}
