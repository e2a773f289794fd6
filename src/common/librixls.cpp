#include "common/librixls.h"

#include "common/lettore.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QtEndian>
#include <cstring>

namespace {

// A workbook that takes longer than this is one the library does not come out of.
constexpr int tempolettura = 30000;

QString inmigliaia(qint64 n) {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(n);
}

// The cells follow the rest of the answer as raw little-endian fields: the row and column
// (32 bits each), then 0 and a double, or 1, the length in bytes and the UTF-8 text.
template <typename T> void aggiungi(QByteArray& b, T v) {
    v = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T> bool prendi(const QByteArray& b, qsizetype& p, T* v) {
    if (b.size() - p < static_cast<qsizetype>(sizeof(T))) return false;
    std::memcpy(v, b.constData() + p, sizeof(T));
    *v = qFromLittleEndian(*v);
    p += sizeof(T);
    return true;
}

LetturaXls nellettorexls(const QList<QByteArray>& argomenti) {
    LetturaXls l;
    const auto esito = nellettore(argomenti, {tempolettura});
    if (!esito) return l;
    const QByteArray& b = esito->uscita;
    QDataStream flusso(b);
    qint32 genere = 0;
    quint32 celle = 0;
    flusso >> genere >> l.righe >> l.colonne >> l.fogli >> l.nome >> l.avviso >> celle;
    if (flusso.status() != QDataStream::Ok || genere < LetturaXls::Letto ||
        genere > LetturaXls::TroppeCelle || celle > massimecelle)
        return {};
    qsizetype p = flusso.device()->pos();
    l.celle.resize(celle);
    for (CellaXls& c : l.celle) {
        quint8 numero = 0;
        if (!prendi(b, p, &c.riga) || !prendi(b, p, &c.colonna) || !prendi(b, p, &numero))
            return {};
        if (numero) {
            double n = 0;
            if (!prendi(b, p, &n)) return {};
            c.valore = n;
        } else {
            quint32 n = 0;
            if (!prendi(b, p, &n) || b.size() - p < n) return {};
            c.valore = QString::fromUtf8(b.constData() + p, n);
            p += n;
        }
    }
    // What the callers index by is held to the bounds here once.
    if (genere == LetturaXls::Letto) {
        if (l.righe < 0 || l.colonne < 0 || !motivooltre(l.righe, l.colonne).isEmpty()) return {};
        for (const CellaXls& c : l.celle)
            if (c.riga < 1 || c.riga > l.righe || c.colonna < 1 || c.colonna > l.colonne) return {};
    }
    l.esito = static_cast<LetturaXls::Esito>(genere);
    return l;
}

} // namespace

QString motivooltre(qint64 righe, qint64 colonne) {
    const qint64 griglia = std::max<qint64>(righe, 100) * std::max<qint64>(colonne, 26);
    if (righe <= 1048576 && colonne <= 16384 && griglia <= massimagriglia) return {};
    return QStringLiteral("le sue celle occupano %1 righe per %2 colonne, oltre il limite di %3 "
                          "celle del foglio")
        .arg(inmigliaia(righe), inmigliaia(colonne), inmigliaia(massimagriglia));
}

QString motivotroppecelle() {
    return QStringLiteral("il foglio ha più di %1 celle").arg(inmigliaia(massimecelle));
}

QString LetturaXls::motivo() const {
    return esito == TroppeCelle ? motivotroppecelle() : motivooltre(righe, colonne);
}

LetturaXls fogliexls(const QString& percorso) {
    return nellettorexls({QByteArrayLiteral("xls-fogli"), QFile::encodeName(percorso)});
}

LetturaXls leggifoglioxls(const QString& percorso, int indice) {
    return nellettorexls(
        {QByteArrayLiteral("xls-foglio"), QFile::encodeName(percorso), QByteArray::number(indice)});
}

LetturaXls leggifoglioxls(const QString& percorso, const QString& nome) {
    return nellettorexls(
        {QByteArrayLiteral("xls-nome"), QFile::encodeName(percorso), nome.toUtf8()});
}

void RispostaXls::cella(int riga, int colonna, bool numero) {
    if (dati_.isEmpty()) dati_.reserve(1 << 20);
    aggiungi(dati_, riga);
    aggiungi(dati_, colonna);
    aggiungi(dati_, quint8{numero});
    ++celle_;
}

void RispostaXls::numero(int riga, int colonna, double valore) {
    cella(riga, colonna, true);
    aggiungi(dati_, valore);
}

void RispostaXls::testo(int riga, int colonna, QByteArrayView utf8) {
    cella(riga, colonna, false);
    aggiungi(dati_, static_cast<quint32>(utf8.size()));
    dati_.append(utf8);
}

void RispostaXls::valore(int riga, int colonna, const QVariant& valore) {
    if (valore.typeId() == QMetaType::Double)
        numero(riga, colonna, valore.toDouble());
    else
        testo(riga, colonna, valore.toString().toUtf8());
}

QByteArray RispostaXls::chiudi(const LetturaXls& l) const {
    QByteArray b;
    {
        QDataStream flusso(&b, QIODevice::WriteOnly);
        flusso << static_cast<qint32>(l.esito) << l.righe << l.colonne << l.fogli << l.nome
               << l.avviso << static_cast<quint32>(celle_);
    }
    b.append(dati_);
    return b;
}
