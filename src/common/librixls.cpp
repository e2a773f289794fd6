#include "common/librixls.h"

#include "common/erroresistema.h"
#include "common/formulexls.h"
#include "common/lettore.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QtEndian>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A workbook that takes longer than this is one the library does not come out of.
constexpr int tempoletturausuale = 30000;
std::atomic<int> tempolettura = tempoletturausuale;

QString inmigliaia(qint64 n) {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(n);
}

// The answer is a run of records, each a byte that says its kind, then little-endian fields:
// 'T' and what the reading says before its cells (their length, then a QDataStream); 'N' a
// number cell (row and column in 32 bits, a double); 'S' a text cell (row, column, the length
// of its UTF-8 and the UTF-8); 'E' and how the reading ended (32 bits), last.
// The answer taken as it comes.
class Decodifica {
public:
    explicit Decodifica(const CellaXls* cella) : cella_(cella) {}

    qsizetype consuma(QByteArrayView b) {
        qsizetype p = 0;
        while (!guasto_ && !finito_ && p < b.size()) {
            qsizetype q = p + 1;
            const char tipo = b[p];
            if (tipo == 'T') {
                quint32 n = 0;
                if (!prendinumero(b, q, &n) || b.size() - q < n) break;
                QDataStream flusso(QByteArray::fromRawData(b.data() + q, n));
                flusso >> l_.righe >> l_.colonne >> l_.fogli >> l_.nome >> l_.avviso >> l_.celle;
                guasto_ = flusso.status() != QDataStream::Ok || testa_;
                testa_ = true;
                entro_ = motivooltre(l_.righe, l_.colonne).isEmpty() && l_.celle >= 0 &&
                         l_.celle <= massimecelle;
                q += n;
            } else if (tipo == 'N' || tipo == 'S') {
                qint32 riga = 0, colonna = 0;
                if (!prendinumero(b, q, &riga) || !prendinumero(b, q, &colonna)) break;
                QVariant valore;
                if (tipo == 'N') {
                    double v = 0;
                    if (!prendinumero(b, q, &v)) break;
                    valore = v;
                } else {
                    quint32 n = 0;
                    if (!prendinumero(b, q, &n) || b.size() - q < n) break;
                    valore = testo(colonna, QByteArrayView(b.data() + q, n));
                    q += n;
                }
                // What the callers index by is held to the grid, and the grid to the bounds.
                guasto_ = !testa_ || !cella_ || ++celle_ > l_.celle || riga < 1 ||
                          riga > l_.righe || colonna < 1 || colonna > l_.colonne || !entro_;
                if (!guasto_) (*cella_)(l_, riga, colonna, std::move(valore));
            } else if (tipo == 'E') {
                qint32 esito = 0;
                if (!prendinumero(b, q, &esito)) break;
                guasto_ = !testa_ || esito < LetturaXls::Letto || esito > LetturaXls::Protetto;
                l_.esito = static_cast<LetturaXls::Esito>(esito);
                finito_ = true;
            } else {
                guasto_ = true;
            }
            p = q;
        }
        return p;
    }

    bool finito() const { return finito_ || guasto_; }

    // A text cell's text; the one before it in its column again when it is the same, so that a
    // column that repeats a value holds it once.
    QString testo(qint32 colonna, QByteArrayView utf8) {
        if (colonna < 1 || colonna > 16384 || utf8.isEmpty()) return QString::fromUtf8(utf8);
        if (static_cast<size_t>(colonna) > ultimi_.size()) ultimi_.resize(colonna);
        auto& [byte, testo] = ultimi_[static_cast<size_t>(colonna - 1)];
        if (byte.size() == utf8.size() &&
            std::memcmp(byte.constData(), utf8.data(), static_cast<size_t>(utf8.size())) == 0)
            return testo;
        testo = QString::fromUtf8(utf8);
        byte.resize(utf8.size()); // its room kept from one text to the next
        std::memcpy(byte.data(), utf8.data(), static_cast<size_t>(utf8.size()));
        return testo;
    }

    // Illeggibile unless the answer came whole; one cut short by the reader's time, so told.
    LetturaXls lettura(bool intera, bool scaduto) const {
        LetturaXls l = intera && !guasto_ && finito_ ? l_ : LetturaXls{};
        l.scaduto = scaduto && l.esito == LetturaXls::Illeggibile;
        return l;
    }

private:
    const CellaXls* cella_;
    std::vector<std::pair<QByteArray, QString>> ultimi_; // each column's last text, as it came
    LetturaXls l_;
    qsizetype celle_ = 0;
    bool testa_ = false, entro_ = false, finito_ = false, guasto_ = false;
};

LetturaXls nellettorexls(const QList<QByteArray>& argomenti, const CellaXls* cella) {
    Decodifica d(cella);
    bool scaduto = false;
    const auto esito = nellettore(
        argomenti, {tempolettura}, [&d](QByteArrayView b) { return d.consuma(b); }, &scaduto);
    return d.lettura(esito && esito->uscita.isEmpty(), scaduto);
}

} // namespace

QString motivooltre(qint64 righe, qint64 colonne) {
    // The sheet shows at least 100 rows and 26 columns, and those count towards its cells too.
    const qint64 griglia = std::max<qint64>(righe, 100) * std::max<qint64>(colonne, 26);
    if (righe <= 1048576 && colonne <= 16384 && griglia <= massimagriglia) return {};
    const QString occupate =
        QStringLiteral("le sue celle occupano %1 %2 per %3 %4")
            .arg(inmigliaia(righe), righe == 1 ? QStringLiteral("riga") : QStringLiteral("righe"),
                 inmigliaia(colonne),
                 colonne == 1 ? QStringLiteral("colonna") : QStringLiteral("colonne"));
    if (righe > 1048576 || colonne > 16384)
        return occupate +
               QStringLiteral(", oltre le 1.048.576 righe per 16.384 colonne del foglio");
    const QString minimo = righe < 100 || colonne < 26
                               ? QStringLiteral(", con le 100 righe per 26 colonne che il foglio "
                                                "mostra almeno")
                               : QString();
    return occupate + QStringLiteral(": sono %1 celle%2, oltre il limite di %3 celle del foglio")
                          .arg(inmigliaia(griglia), minimo, inmigliaia(massimagriglia));
}

QString motivotroppecelle() {
    return QStringLiteral("il foglio ha più di %1 celle").arg(inmigliaia(massimecelle));
}

QString LetturaXls::motivo() const {
    return esito == TroppeCelle ? motivotroppecelle() : motivooltre(righe, colonne);
}

QString LetturaXls::rifiuto(const QString& percorso) const {
    if (esito == Oltre || esito == TroppeCelle) return rifiutofile(percorso, motivo());
    if (esito == Protetto)
        return rifiutofile(percorso, QStringLiteral("è protetto da una password"));
    if (esito == TroppoGrande)
        return rifiutofile(percorso, QStringLiteral("è più grande dei %1 MB che si possono leggere")
                                         .arg(massimofilexls >> 20));
    // The library that does not come out of the file is the file's slowness, as for a database.
    if (scaduto) return nonrisposto(percorso, (tempolettura + 999) / 1000);
    return nonletto(percorso, "una cartella di lavoro Excel");
}

void impostatempoletturaxls(int millisecondi) {
    tempolettura = millisecondi > 0 ? millisecondi : tempoletturausuale;
}

AperturaOrdinaria apriordinario(const QString& percorso) {
    AperturaOrdinaria a;
    const int descrittore =
        ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descrittore < 0) {
        a.errore = errno;
        return a;
    }
    struct stat stato {};
    if (fstat(descrittore, &stato) != 0)
        a.errore = errno;
    else if (S_ISREG(stato.st_mode))
        a.descrittore = descrittore;
    else
        a.cartella = S_ISDIR(stato.st_mode);
    if (a.descrittore < 0) ::close(descrittore);
    a.dimensione = stato.st_size;
    return a;
}

int apriordinario(const QString& percorso, QString* rifiuto) {
    const AperturaOrdinaria a = apriordinario(percorso);
    if (a.descrittore >= 0) return a.descrittore;
    const QString motivo = a.errore != 0 ? testoerrore(a.errore)
                           : a.cartella  ? testoerrore(EISDIR)
                                         : QStringLiteral("non è un file ordinario");
    *rifiuto = QStringLiteral("Il file %1 non può essere aperto: %2").arg(percorso, motivo);
    return -1;
}

QString nonordinario(const QString& percorso) {
    QString rifiuto;
    const int descrittore = apriordinario(percorso, &rifiuto);
    if (descrittore >= 0) ::close(descrittore);
    return rifiuto;
}

LetturaXls leggifoglioxls(const QString& percorso, int indice, const CellaXls& cella) {
    return nellettorexls(
        {QByteArrayLiteral("xls-foglio"), QFile::encodeName(percorso), QByteArray::number(indice)},
        &cella);
}

LetturaXls leggifoglioxls(const QString& percorso, const QString& nome, const CellaXls& cella) {
    return nellettorexls(
        {QByteArrayLiteral("xls-nome"), QFile::encodeName(percorso), nome.toUtf8()}, &cella);
}

CartellaXls::CartellaXls(const QString& percorso)
    : lettore_(std::make_unique<LettoreAperto>(
          QList<QByteArray>{QByteArrayLiteral("xls-aperto"), QFile::encodeName(percorso)},
          LimitiLettore{tempolettura})) {
    fogli_ = chiedi(QByteArray(), nullptr);
}

CartellaXls::~CartellaXls() = default;

LetturaXls CartellaXls::foglio(const QString& nome, const CellaXls& cella) {
    if (fogli_.esito != LetturaXls::Letto || !lettore_->vivo()) return {};
    return chiedi(nome.toUtf8(), &cella);
}

LetturaXls CartellaXls::chiedi(const QByteArray& richiesta, const CellaXls* cella) {
    Decodifica d(cella);
    bool scaduto = false;
    const auto esito = lettore_->chiedi(
        richiesta, [&d](QByteArrayView b) { return d.consuma(b); }, [&d] { return d.finito(); },
        &scaduto);
    LetturaXls l = d.lettura(esito && esito->uscita.isEmpty(), scaduto);
    // An answer that did not come whole leaves the reader in no known state.
    if (l.esito == LetturaXls::Illeggibile) lettore_->chiudi();
    return l;
}

void RispostaXls::testa(const LetturaXls& l) {
    QByteArray t;
    {
        QDataStream flusso(&t, QIODevice::WriteOnly);
        flusso << l.righe << l.colonne << l.fogli << l.nome << l.avviso << l.celle;
    }
    dati_.append('T');
    aggiunginumero(dati_, static_cast<quint32>(t.size()));
    dati_.append(t);
}

namespace {

// v little-endian at p; what follows it.
template <typename T> char* poninumero(char* p, T v) {
    v = qToLittleEndian(v);
    std::memcpy(p, &v, sizeof v);
    return p + sizeof v;
}

} // namespace

char* RispostaXls::cella(char tipo, int riga, int colonna, qsizetype n) {
    // The reader writes while the program takes what came before; the part's room is kept
    // from one part to the next.
    constexpr qsizetype parte = 256 * 1024;
    if (dati_.size() >= parte) scarica();
    if (dati_.capacity() < parte + n) dati_.reserve(parte + n);
    const qsizetype p = dati_.size();
    dati_.resize(p + n);
    char* d = dati_.data() + p;
    *d = tipo;
    return poninumero(poninumero(d + 1, static_cast<qint32>(riga)), static_cast<qint32>(colonna));
}

void RispostaXls::numero(int riga, int colonna, double valore) {
    poninumero(cella('N', riga, colonna, 17), valore);
}

void RispostaXls::testo(int riga, int colonna, QByteArrayView utf8) {
    char* d = cella('S', riga, colonna, 13 + utf8.size());
    d = poninumero(d, static_cast<quint32>(utf8.size()));
    if (!utf8.isEmpty()) std::memcpy(d, utf8.data(), static_cast<size_t>(utf8.size()));
}

void RispostaXls::valore(int riga, int colonna, const QVariant& valore) {
    if (valore.typeId() == QMetaType::Double)
        numero(riga, colonna, valore.toDouble());
    else
        testo(riga, colonna, valore.toString().toUtf8());
}

bool RispostaXls::fine(LetturaXls::Esito esito) {
    dati_.append('E');
    aggiunginumero(dati_, static_cast<qint32>(esito));
    return scarica();
}

bool RispostaXls::scarica() {
    if (guasto_) return false;
    guasto_ = !scrivitutto(descrittore_, dati_);
    dati_.resize(0);
    return !guasto_;
}
