#include "common/librixls.h"

#include "common/lettore.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QLocale>

namespace {

// A workbook that takes longer than this is one the library does not come out of.
constexpr int tempolettura = 30000;

QString inmigliaia(qint64 n) {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(n);
}

LetturaXls nellettorexls(const QList<QByteArray>& argomenti) {
    LetturaXls l;
    const auto esito = nellettore(argomenti, {tempolettura});
    if (!esito) return l;
    QDataStream flusso(esito->uscita);
    qint32 genere = 0;
    quint32 celle = 0;
    flusso >> genere >> l.righe >> l.colonne >> l.fogli >> l.nome >> l.avviso >> celle;
    if (flusso.status() != QDataStream::Ok || genere < LetturaXls::Letto ||
        genere > LetturaXls::TroppeCelle || celle > massimecelle)
        return {};
    l.celle.resize(celle);
    for (CellaXls& c : l.celle) {
        bool numero = false;
        flusso >> c.riga >> c.colonna >> numero;
        if (numero) {
            double n = 0;
            flusso >> n;
            c.valore = n;
        } else {
            QString t;
            flusso >> t;
            c.valore = t;
        }
    }
    if (flusso.status() != QDataStream::Ok) return {};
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

QByteArray rispostaxls(const LetturaXls& l) {
    QByteArray b;
    QDataStream flusso(&b, QIODevice::WriteOnly);
    flusso << static_cast<qint32>(l.esito) << l.righe << l.colonne << l.fogli << l.nome << l.avviso
           << static_cast<quint32>(l.celle.size());
    for (const CellaXls& c : l.celle) {
        const bool numero = c.valore.typeId() == QMetaType::Double;
        flusso << c.riga << c.colonna << numero;
        if (numero)
            flusso << c.valore.toDouble();
        else
            flusso << c.valore.toString();
    }
    return b;
}
