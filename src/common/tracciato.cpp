/*
 * Builds the fixed-width records of the telematic files and writes or reads those files line by
 * line. A RecordTelematico is one buffer of blanks, with its type and line end set at
 * construction; fields are laid into it by column and elements one after the other, counted by
 * elementi_. The posa functions put a cell's value over blanks that the caller has prepared, and
 * the forma functions wrap them to return a 16-byte value. ricomincia lets one buffer serve for
 * many records, so each must be written out before the next begins.
 */
#include "common/tracciato.h"

#include "common/codifica.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The first larghezza characters of a text in the code page, left- or right-aligned over the
// larghezza blanks at dove.
void asinistra(char* dove, QStringView testo, int larghezza) {
    // Writes only the characters the text has; the blanks already at dove are the padding.
    inwindows1252(testo, dove, larghezza);
}

void adestra(char* dove, QStringView testo, int larghezza) {
    char cifre[lunghezzavalore];
    // Converted aside first, because the start depends on the length: "123" in a width of 16 goes
    // to offsets 13 to 15.
    const qsizetype n = inwindows1252(testo, cifre, std::min(larghezza, lunghezzavalore));
    std::memcpy(dove + larghezza - n, cifre, n);
}

QByteArray asinistra(QStringView testo, int larghezza) {
    QByteArray b(larghezza, ' ');
    asinistra(b.data(), testo, larghezza);
    return b;
}

QByteArray asinistra(const QByteArray& valore, int larghezza) {
    QByteArray b = valore.left(larghezza);
    if (b.size() < larghezza) b.append(QByteArray(larghezza - b.size(), ' '));
    return b;
}

// ASCII upper-cases as its bytes do; any other text goes through the whole Unicode mapping,
// which may change its length.
void maiuscole(char* dove, QStringView valore, void (*posa)(char*, QStringView)) {
    // Upper-cased before posa cuts it: "ß" becomes "SS", so cutting first could give a value
    // longer than its field.
    if (!soloascii(valore)) return posa(dove, valore.toString().toUpper());
    posa(dove, valore);
    // Runs over the whole 16 bytes, since posa does not tell where the text lies; blanks and
    // digits pass unchanged.
    for (char* c = dove; c < dove + lunghezzavalore; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
}

// A value form as 16 bytes.
QByteArray forma(const QString& cella, void (*posa)(char*, QStringView)) {
    QString copia;
    QByteArray b(lunghezzavalore, ' ');
    posa(b.data(), valorecella(cella, copia));
    return b;
}

} // namespace

RecordTelematico::RecordTelematico(char tipo) : contenuto_(lunghezzarecordtelematico, ' ') {
    char* const c = contenuto_.data();
    c[0] = tipo;
    // Offset 1897 is the first byte after the content, so "A", CR and LF fill the record to 1,900.
    std::memcpy(c + colonnerecord, "A\r\n", 3);
}

void RecordTelematico::ricomincia() {
    // Starts at offset 1 and clears 1,896 bytes, which keeps the record type before them and the
    // line end after them.
    std::memset(contenuto_.data() + 1, ' ', colonnerecord - 1);
    elementi_ = 0;
}

void RecordTelematico::posa(int colonna, const char* dati, qsizetype n) {
    if (colonna < 1 || colonna > colonnerecord) return;
    // Keeps the line end from being overwritten: at column 1,890 there is room for 1897 - 1890 + 1
    // = 8 bytes, and the rest is dropped.
    n = std::min<qsizetype>(n, colonnerecord - colonna + 1);
    std::memcpy(contenuto_.data() + colonna - 1, dati, n);
}

void RecordTelematico::byte(int colonna, const QByteArray& valore) {
    posa(colonna, valore.constData(), valore.size());
}

void RecordTelematico::testo(int colonna, int larghezza, const QString& valore) {
    QString copia;
    byte(colonna, asinistra(leggibile(valore, copia), larghezza));
}

// Digits are made from the last to the first, at least one even for zero. In a width of 5, 42
// gives "00042" and 123456 gives "12345"; a negative number counts as 0. The width goes up to 24,
// the size of campo.
void RecordTelematico::zeri(int colonna, int larghezza, long long numero) {
    char cifre[24];
    char* const fine = cifre + sizeof cifre;
    char* inizio = fine;
    auto resto = static_cast<unsigned long long>(std::max(0LL, numero));
    do {
        *--inizio = static_cast<char>('0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    const qsizetype n = fine - inizio;
    if (n >= larghezza) return posa(colonna, inizio, larghezza);
    char campo[sizeof cifre];
    std::memset(campo, '0', larghezza - n);
    std::memcpy(campo + larghezza - n, inizio, n);
    posa(colonna, campo, larghezza);
}

void RecordTelematico::accoda(const QByteArray& elemento) {
    byte(colonnaelementi + elementi_ * lunghezzaelemento, asinistra(elemento, lunghezzaelemento));
    ++elementi_;
}

void RecordTelematico::accoda(const QByteArray& codice, const QByteArray& valore) {
    constexpr int lunghezzacodice = lunghezzaelemento - lunghezzavalore;
    const int inizio = colonnaelementi - 1 + elementi_ * lunghezzaelemento;
    ++elementi_;
    // Elements start at offset 89, so 75 of them end at 89 + 75 * 24 = 1889; one more would reach
    // 1913, past the content, and is left out whole. It was counted above, so elementi() can show
    // that the record overflowed.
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

// The pointer leads into the record's own buffer. Fill the value before calling finish(), whose
// copy shares that buffer: a later write through the pointer would change the copy too.
char* RecordTelematico::elemento(const char* codice) {
    constexpr int lunghezzacodice = lunghezzaelemento - lunghezzavalore;
    const int inizio = colonnaelementi - 1 + elementi_ * lunghezzaelemento;
    ++elementi_;
    if (inizio + lunghezzaelemento > colonnerecord) return nullptr;
    char* const posto = contenuto_.data() + inizio;
    std::memcpy(posto, codice, lunghezzacodice);
    // Blanked here because the value forms write only their own characters.
    std::memset(posto + lunghezzacodice, ' ', lunghezzavalore);
    return posto + lunghezzacodice;
}

QString senzablanchi(const QString& testo) {
    if (testo.isEmpty() || (testo.front() != QLatin1Char(' ') && testo.back() != QLatin1Char(' ')))
        return testo;
    // A text of blanks alone brings inizio to the end, and the result is empty.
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

void posatesto(char* dove, QStringView valore) {
    asinistra(dove, valore, lunghezzavalore);
}

void posamaiuscolo(char* dove, QStringView valore) {
    maiuscole(dove, valore, posatesto);
}

void posanumero(char* dove, QStringView valore) {
    adestra(dove, valore, lunghezzavalore);
}

// Takes the parts by position and skips the separators: "05/03/2024" gives "05", "03" and "2024",
// placed at offsets 8 to 15. An empty value writes nothing and leaves the blanks.
void posadata(char* dove, QStringView valore) {
    char cifre[8];
    qsizetype n = inwindows1252(valore.mid(0, 2), cifre, 2);
    n += inwindows1252(valore.mid(3, 2), cifre + n, 2);
    n += inwindows1252(valore.right(4), cifre + n, 4);
    std::memcpy(dove + lunghezzavalore - n, cifre, n);
}

void posalettera(char* dove, QStringView valore) {
    asinistra(dove, valore.left(1), lunghezzavalore);
}

void posacodice(char* dove, QStringView valore) {
    maiuscole(dove, valore, posanumero);
}

// Converts at most 31 characters, 16 for the first value and 15 after the "+" of the second. A
// text of 20 gives its first 16, then "+" and the last 4. When it answers false, seguito is
// untouched.
bool posalunga(char* dove, char* seguito, QStringView valore) {
    char t[2 * lunghezzavalore];
    const qsizetype n = inwindows1252(valore, t, 2 * lunghezzavalore - 1);
    if (n <= lunghezzavalore) {
        std::memcpy(dove, t, n);
        return false;
    }
    std::memcpy(dove, t, lunghezzavalore);
    seguito[0] = '+';
    std::memcpy(seguito + 1, t + lunghezzavalore, n - lunghezzavalore);
    return true;
}

QByteArray formatesto(const QString& cella) {
    return forma(cella, posatesto);
}

QByteArray formamaiuscolo(const QString& cella) {
    return forma(cella, posamaiuscolo);
}

QByteArray formanumero(const QString& cella) {
    return forma(cella, posanumero);
}

QByteArray formadata(const QString& cella) {
    return forma(cella, posadata);
}

QByteArray formaflag() {
    static const QByteArray flag = QByteArray(lunghezzavalore - 1, ' ') + '1';
    return flag;
}

QByteArray formalettera(const QString& cella) {
    return forma(cella, posalettera);
}

QByteArray formacodice(const QString& cella) {
    return forma(cella, posacodice);
}

std::vector<QByteArray> formelunghe(const QString& cella) {
    QString copia;
    QByteArray primo(lunghezzavalore, ' ');
    QByteArray seguito(lunghezzavalore, ' ');
    if (!posalunga(primo.data(), seguito.data(), valorecella(cella, copia))) return {primo};
    return {primo, seguito};
}

bool scrivifiletelematico(const QString& percorso, const QByteArray& contenuto) {
    return scrivifiletelematico(percorso, [&contenuto](QIODevice& file) {
        // A short write counts as a failure too.
        return file.write(contenuto) == contenuto.size();
    });
}

bool scrivifiletelematico(const QString& percorso, const std::function<bool(QIODevice&)>& scrivi) {
    FileSicuro file(percorso);
    // Each step runs only if the one before it succeeded, so salvafile is not reached after a
    // failed write and the message tells the error of the step that stopped.
    if (!file.open(QIODevice::WriteOnly) || !scrivi(file) || !salvafile(file)) {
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
    // An empty result without an error is not a failure; a blank line still has its line end here,
    // removed below.
    if (b.isEmpty() && file.error() != QFileDevice::NoError) return false;
    while (b.endsWith('\n') || b.endsWith('\r'))
        b.chop(1);
    riga = dawindows1252(b);
    return true;
}

QString finelettura(const QFile& file) {
    // errno holds the reason only until another system call changes it, so nothing may come
    // between the failed read and this call.
    if (file.error() != QFileDevice::NoError) return erroreletturafile(file.fileName(), errno);
    return QStringLiteral("Lettura oltre la fine del file.");
}
