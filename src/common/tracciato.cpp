#include "common/tracciato.h"

#include "common/codifica.h"
#include "common/messaggio.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace {

// The first larghezza characters of a text in the code page, left- or right-aligned in
// larghezza bytes.
QByteArray asinistra(QStringView testo, int larghezza) {
    QByteArray b(larghezza, ' ');
    inwindows1252(testo, b.data(), larghezza);
    return b;
}

QByteArray adestra(QStringView testo, int larghezza) {
    QByteArray b(larghezza, ' ');
    char* const fine = b.data() + larghezza;
    const qsizetype n = inwindows1252(testo, b.data(), larghezza);
    std::memmove(fine - n, b.data(), n);
    std::memset(b.data(), ' ', larghezza - n);
    return b;
}

QByteArray asinistra(const QByteArray& valore, int larghezza) {
    QByteArray b = valore.left(larghezza);
    if (b.size() < larghezza) b.append(QByteArray(larghezza - b.size(), ' '));
    return b;
}

QStringView rifila(QStringView testo) {
    while (!testo.isEmpty() && testo.front() == QLatin1Char(' '))
        testo = testo.sliced(1);
    while (!testo.isEmpty() && testo.back() == QLatin1Char(' '))
        testo.chop(1);
    return testo;
}

// A cell's text as its value takes it: control characters as blanks (a record is one line),
// then the blanks at both ends removed. copia holds the text when it had to change.
QStringView valorecella(const QString& cella, QString& copia) {
    return rifila(leggibile(cella, copia));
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
    QString copia;
    byte(colonna, asinistra(leggibile(valore, copia), larghezza));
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

void RecordTelematico::accoda(const QByteArray& codice, const QByteArray& valore) {
    constexpr int lunghezzacodice = lunghezzaelemento - lunghezzavalore;
    const int inizio = colonnaelementi - 1 + elementi_ * lunghezzaelemento;
    ++elementi_;
    if (inizio + lunghezzaelemento > colonnerecord) return;
    char* posto = contenuto_.data() + inizio;
    const auto copia = [](char* dove, const QByteArray& b, int larghezza) {
        const int n = std::min<int>(static_cast<int>(b.size()), larghezza);
        std::memcpy(dove, b.constData(), n);
        std::memset(dove + n, ' ', larghezza - n);
    };
    copia(posto, codice, lunghezzacodice);
    copia(posto + lunghezzacodice, valore, lunghezzavalore);
}

QByteArray RecordTelematico::finish() const {
    QByteArray record = contenuto_;
    record.append("A\r\n");
    return record;
}

QString senzablanchi(const QString& testo) {
    if (testo.isEmpty() || (testo.front() != QLatin1Char(' ') && testo.back() != QLatin1Char(' ')))
        return testo;
    qsizetype inizio = 0, fine = testo.size();
    while (inizio < fine && testo[inizio] == QLatin1Char(' '))
        ++inizio;
    while (fine > inizio && testo[fine - 1] == QLatin1Char(' '))
        --fine;
    return testo.mid(inizio, fine - inizio);
}

QByteArray elementotelematico(const QString& codice, const QByteArray& valore) {
    return asinistra(QStringView(codice), lunghezzaelemento - lunghezzavalore) +
           asinistra(valore, lunghezzavalore);
}

QByteArray formatesto(const QString& cella) {
    QString copia;
    return asinistra(valorecella(cella, copia), lunghezzavalore);
}

QByteArray formamaiuscolo(const QString& cella) {
    return formatesto(cella.toUpper());
}

QByteArray formanumero(const QString& cella) {
    QString copia;
    return adestra(valorecella(cella, copia), lunghezzavalore);
}

QByteArray formadata(const QString& cella) {
    QString copia;
    const QStringView d = valorecella(cella, copia);
    char cifre[lunghezzavalore];
    qsizetype n = inwindows1252(d.mid(0, 2), cifre, 2);
    n += inwindows1252(d.mid(3, 2), cifre + n, 2);
    n += inwindows1252(d.right(4), cifre + n, 4);
    QByteArray b(lunghezzavalore - n, ' ');
    b.append(cifre, n);
    return b;
}

QByteArray formaflag() {
    static const QByteArray flag = QByteArray(lunghezzavalore - 1, ' ') + '1';
    return flag;
}

QByteArray formalettera(const QString& cella) {
    QString copia;
    return asinistra(valorecella(cella, copia).left(1), lunghezzavalore);
}

QByteArray formacodice(const QString& cella) {
    QString copia;
    return adestra(valorecella(cella, copia).toString().toUpper(), lunghezzavalore);
}

std::vector<QByteArray> formelunghe(const QString& cella) {
    QString copia;
    const QByteArray t = inwindows1252(valorecella(cella, copia).toString());
    if (t.size() <= lunghezzavalore) return {asinistra(t, lunghezzavalore)};
    return {t.left(lunghezzavalore), asinistra('+' + t.mid(lunghezzavalore, 15), lunghezzavalore)};
}

bool scrivifiletelematico(const QString& percorso, const QByteArray& contenuto) {
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(contenuto) != contenuto.size() ||
        !file.commit()) {
        messaggio(file.errorString(), 48, QStringLiteral("Errore"));
        return false;
    }
    messaggio(
        QStringLiteral("Operazione effettuata. Il file è stato salvato nel percorso indicato."), 64,
        QString());
    return true;
}

bool leggirigatelematica(QFile& file, QString& riga) {
    if (file.atEnd()) return false;
    QByteArray b = file.readLine();
    if (b.isEmpty() && file.error() != QFileDevice::NoError) return false;
    while (b.endsWith('\n') || b.endsWith('\r'))
        b.chop(1);
    riga = dawindows1252(b);
    return true;
}
