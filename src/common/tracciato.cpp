#include "common/tracciato.h"

#include "common/codifica.h"

#include <algorithm>

namespace {

QByteArray asinistra(const QByteArray& valore, int larghezza) {
    QByteArray b = valore.left(larghezza);
    if (b.size() < larghezza) b.append(QByteArray(larghezza - b.size(), ' '));
    return b;
}

QByteArray adestra(const QByteArray& valore, int larghezza) {
    const QByteArray b = valore.left(larghezza);
    return QByteArray(larghezza - b.size(), ' ') + b;
}

} // namespace

RecordTelematico::RecordTelematico(char tipo) : contenuto_(colonnerecord, ' ') {
    contenuto_[0] = tipo;
}

void RecordTelematico::byte(int colonna, const QByteArray& valore) {
    if (colonna < 1 || colonna > colonnerecord) return;
    const qsizetype n = std::min<qsizetype>(valore.size(), colonnerecord - colonna + 1);
    contenuto_.replace(colonna - 1, n, valore.left(n));
}

void RecordTelematico::testo(int colonna, int larghezza, const QString& valore) {
    byte(colonna, asinistra(inwindows1252(valore), larghezza));
}

void RecordTelematico::zeri(int colonna, int larghezza, long long numero) {
    QByteArray cifre = QByteArray::number(std::max(0LL, numero));
    if (cifre.size() < larghezza) cifre.prepend(QByteArray(larghezza - cifre.size(), '0'));
    byte(colonna, cifre.left(larghezza));
}

void RecordTelematico::accoda(const QByteArray& elemento) {
    byte(colonnaelementi + elementi_ * lunghezzaelemento, asinistra(elemento, lunghezzaelemento));
    ++elementi_;
}

QByteArray RecordTelematico::finish() const {
    QByteArray record = contenuto_;
    record.append("A\r\n");
    return record;
}

QString senzablanchi(const QString& testo) {
    qsizetype inizio = 0, fine = testo.size();
    while (inizio < fine && testo[inizio] == QLatin1Char(' '))
        ++inizio;
    while (fine > inizio && testo[fine - 1] == QLatin1Char(' '))
        --fine;
    return testo.mid(inizio, fine - inizio);
}

QByteArray elementotelematico(const QString& codice, const QByteArray& valore) {
    return asinistra(inwindows1252(codice), lunghezzaelemento - lunghezzavalore) +
           asinistra(valore, lunghezzavalore);
}

QByteArray formatesto(const QString& cella) {
    return asinistra(inwindows1252(senzablanchi(cella)), lunghezzavalore);
}

QByteArray formamaiuscolo(const QString& cella) {
    return formatesto(cella.toUpper());
}

QByteArray formanumero(const QString& cella) {
    return adestra(inwindows1252(senzablanchi(cella)), lunghezzavalore);
}

QByteArray formadata(const QString& cella) {
    const QByteArray d = inwindows1252(senzablanchi(cella));
    return adestra(d.mid(0, 2) + d.mid(3, 2) + d.right(4), lunghezzavalore);
}

QByteArray formaflag() {
    return adestra("1", lunghezzavalore);
}

QByteArray formalettera(const QString& cella) {
    return asinistra(inwindows1252(senzablanchi(cella)).left(1), lunghezzavalore);
}

QByteArray formacodice(const QString& cella) {
    return adestra(inwindows1252(senzablanchi(cella).toUpper()), lunghezzavalore);
}

std::vector<QByteArray> formelunghe(const QString& cella) {
    const QByteArray t = inwindows1252(senzablanchi(cella));
    if (t.size() <= lunghezzavalore) return {asinistra(t, lunghezzavalore)};
    return {t.left(lunghezzavalore), asinistra('+' + t.mid(lunghezzavalore, 15), lunghezzavalore)};
}
