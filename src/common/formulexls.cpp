#include "common/formulexls.h"

#include "common/campixls.h"
#include "common/librixls.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr quint32 finecatena = 0xFFFFFFFEu;

quint16 u16(const QByteArray& d, qint64 p) {
    if (p < 0 || p + 2 > d.size()) return 0;
    return static_cast<quint16>(static_cast<quint8>(d[p]) | static_cast<quint8>(d[p + 1]) << 8);
}
quint32 u32(const QByteArray& d, qint64 p) {
    if (p < 0 || p + 4 > d.size()) return finecatena;
    return u16(d, p) | static_cast<quint32>(u16(d, p + 2)) << 16;
}

// The compound file an old workbook is: sectors chained by an allocation table, a directory of
// streams, small streams in a stream of their own. Every index is checked against the file, and
// a chain may not visit a sector twice.
class FileComposto {
public:
    explicit FileComposto(QByteArray dati) : d_(std::move(dati)) {}

    std::optional<QByteArray> flusso(const QString& nome1, const QString& nome2) {
        static const char firma[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (d_.size() < 512 || std::memcmp(d_.constData(), firma, 8) != 0) return std::nullopt;
        // The header's fields hold the one value each that every compound file has (its sector
        // size by its version): the library that reads the cells takes them as they are.
        const quint16 spostamento = u16(d_, 0x1E), versione = u16(d_, 0x1A);
        if (!(spostamento == 9 && versione == 3) && !(spostamento == 12 && versione == 4))
            return std::nullopt;
        settore_ = 1 << spostamento;
        if (u16(d_, 0x1C) != 0xFFFE || u16(d_, 0x20) != 6 || u32(d_, 0x38) != 4096)
            return std::nullopt;
        const qint64 settori = (d_.size() - 1) / settore_; // after the header's own
        // The allocation table's sectors: 109 in the header, the rest in a chain of their own.
        std::vector<quint32> tavola;
        const quint32 quantitavola = u32(d_, 0x2C);
        if (quantitavola > settori) return std::nullopt;
        for (quint32 i = 0; i < std::min<quint32>(quantitavola, 109); ++i)
            tavola.push_back(u32(d_, 0x4C + 4 * i));
        quint32 altro = u32(d_, 0x44);
        const qint64 persettore = settore_ / 4 - 1;
        for (qint64 giri = 0; tavola.size() < quantitavola && altro < settori; ++giri) {
            if (giri > settori) return std::nullopt;
            for (qint64 i = 0; i < persettore && tavola.size() < quantitavola; ++i)
                tavola.push_back(u32(d_, posizione(altro) + 4 * i));
            altro = u32(d_, posizione(altro) + 4 * persettore);
        }
        if (tavola.size() < quantitavola) return std::nullopt;
        for (const quint32 s : tavola) {
            if (s >= settori) return std::nullopt;
            for (qint64 i = 0; i < settore_ / 4; ++i)
                fat_.push_back(u32(d_, posizione(s) + 4 * i));
        }

        const auto cartella = catena(fat_, u32(d_, 0x30), -1, false);
        if (!cartella) return std::nullopt;
        constexpr quint32 soglia = 4096; // a stream smaller than this is a small one
        for (qint64 voce = 0; (voce + 1) * 128 <= cartella->size(); ++voce) {
            const QByteArray e = cartella->mid(voce * 128, 128);
            const int lunghezza = std::min<int>(u16(e, 64), 64);
            const QString nome = QString::fromUtf16(
                reinterpret_cast<const char16_t*>(e.constData()), std::max(0, lunghezza / 2 - 1));
            const int tipo = static_cast<quint8>(e[66]);
            const quint32 inizio = u32(e, 116), dimensione = u32(e, 120);
            if (voce == 0) {
                if (tipo != 5) return std::nullopt;
                // The small streams' own stream, and its table: a size past the file's end is
                // no size the stream can have, and its chain says what it holds.
                ministream_ = catena(fat_, inizio, dimensione > d_.size() ? -1 : dimensione, false)
                                  .value_or(QByteArray());
                const auto tavolapiccoli = catena(fat_, u32(d_, 0x3C), -1, false);
                if (tavolapiccoli)
                    for (qint64 i = 0; i + 4 <= tavolapiccoli->size(); i += 4)
                        minifat_.push_back(u32(*tavolapiccoli, i));
                continue;
            }
            if (tipo != 2) continue;
            if (nome.compare(nome1, Qt::CaseInsensitive) != 0 &&
                nome.compare(nome2, Qt::CaseInsensitive) != 0)
                continue;
            if (dimensione > d_.size()) return std::nullopt;
            return catena(dimensione < soglia ? minifat_ : fat_, inizio, dimensione,
                          dimensione < soglia);
        }
        return std::nullopt;
    }

private:
    qint64 posizione(quint32 settore) const {
        return (static_cast<qint64>(settore) + 1) * settore_;
    }

    // The sectors of a chain, cut to dimensione (-1: the whole chain).
    std::optional<QByteArray> catena(const std::vector<quint32>& tavola, quint32 inizio,
                                     qint64 dimensione, bool piccola) const {
        const qint64 passo = piccola ? 64 : settore_;
        const QByteArray& sorgente = piccola ? ministream_ : d_;
        QByteArray dati;
        // What a chain can hold is bounded by what it is read from, whatever size it declares.
        if (dimensione > 0) dati.reserve(std::min<qint64>(dimensione, sorgente.size()) + passo);
        std::vector<bool> visti(tavola.size(), false);
        for (quint32 s = inizio; s != finecatena && (dimensione < 0 || dati.size() < dimensione);
             s = tavola[s]) {
            if (s >= tavola.size() || visti[s]) return std::nullopt;
            visti[s] = true;
            const qint64 da = piccola ? static_cast<qint64>(s) * 64 : posizione(s);
            if (da + passo > sorgente.size()) return std::nullopt;
            dati.append(sorgente.constData() + da, passo);
        }
        if (dimensione >= 0) {
            if (dati.size() < dimensione) return std::nullopt;
            dati.truncate(dimensione);
        }
        return dati;
    }

    QByteArray d_, ministream_;
    qint64 settore_ = 512;
    std::vector<quint32> fat_, minifat_;
};

// Whether a cell's record of a yes/no or an error (BOOLERR) holds an error, which the library
// gives as the number 1 (0 for #NULL!): after the cell's row, column and format, its value (the
// yes/no, or the error's code), then 1 for an error.
bool errorecella(const QByteArray& dati) {
    return dati.size() >= 8 && dati[7] != 0;
}

QString testoerrore(int codice) {
    switch (codice) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

// A number in short form (RK): the high 30 bits of a double, or a whole number, either one
// hundred times the value when its lowest bit says so.
double numerocorto(quint32 rk) {
    double n = 0;
    if (rk & 0x02) {
        n = static_cast<qint32>(rk) >> 2;
    } else {
        const quint64 bit = static_cast<quint64>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&n, &bit, sizeof n);
    }
    return rk & 0x01 ? n / 100 : n;
}

// A text result's record: BIFF8 says whether its characters take one byte or two.
std::optional<QString> testorisultato(const QByteArray& r, bool biff8) {
    const int caratteri = u16(r, 0);
    if (!biff8) {
        if (r.size() < 2 + caratteri) return std::nullopt;
        return QString::fromLatin1(r.constData() + 2, caratteri);
    }
    if (r.size() < 3) return std::nullopt;
    const bool larghi = static_cast<quint8>(r[2]) & 1;
    if (r.size() < 3 + caratteri * (larghi ? 2 : 1)) return std::nullopt;
    if (!larghi) return QString::fromLatin1(r.constData() + 3, caratteri);
    QString t;
    for (int i = 0; i < caratteri; ++i)
        t += QChar(u16(r, 3 + 2 * i));
    return t;
}

} // namespace

QString avvisoformule(const FormuleXls& formule) {
    if (!formule.letto)
        return QStringLiteral("Le celle con formula sono rimaste vuote: i loro valori non si sono "
                              "potuti leggere dal file.");
    if (formule.illeggibili == 1)
        return QStringLiteral("Una cella con formula è rimasta vuota: il suo valore non si è "
                              "potuto leggere dal file.");
    if (formule.illeggibili > 1)
        return QStringLiteral("%1 celle con formula sono rimaste vuote: il loro valore non si è "
                              "potuto leggere dal file.")
            .arg(formule.illeggibili);
    return {};
}

namespace {

// One record of a workbook's stream at p: where the next begins, or -1 past its end.
qint64 record(const QByteArray& d, qint64 p, quint16* tipo, QByteArray* dati) {
    if (p < 0 || p + 4 > d.size()) return -1;
    *tipo = u16(d, p);
    const quint16 lunghezza = u16(d, p + 2);
    if (p + 4 + lunghezza > d.size()) return -1;
    // A view of the stream, not a copy: d outlives every record read from it.
    *dati = QByteArray::fromRawData(d.constData() + p + 4, lunghezza);
    return p + 4 + lunghezza;
}

} // namespace

std::vector<std::pair<qint64, qint64>> LibroXls::dimensioni() const {
    std::vector<std::pair<qint64, qint64>> dimensioni;
    for (qint64 p : fogli_) {
        std::pair<qint64, qint64> griglia{0, 0};
        quint16 tipo = 0;
        QByteArray dati;
        while (p >= 0) {
            p = record(d_, p, &tipo, &dati);
            if (p < 0 || tipo == 0x000A) break;
            if (tipo != 0x0200) continue;
            // BIFF8 counts rows in 32 bits, the versions before in 16.
            if (biff8_ && dati.size() >= 14)
                griglia = {u32(dati, 4), u16(dati, 10)};
            else if (!biff8_ && dati.size() >= 10)
                griglia = {u16(dati, 2), u16(dati, 6)};
            break;
        }
        dimensioni.push_back(griglia);
    }
    return dimensioni;
}

namespace {

// A run of records' data read as one, as a text of the shared strings is read across them (the
// records empty of data passed over).
class Spezzato {
public:
    explicit Spezzato(const std::vector<QByteArray>& parti) {
        for (const QByteArray& parte : parti)
            if (!parte.isEmpty()) parti_.push_back(parte);
    }

    // n bytes passed, from one record into the next; false past the last.
    bool salta(qint64 n) {
        while (n > 0) {
            if (i_ >= parti_.size()) return false;
            const qint64 qui = std::min<qint64>(n, parti_[i_].size() - o_);
            avanza(qui);
            n -= qui;
        }
        return true;
    }
    std::optional<quint32> numero(int byte) {
        quint32 v = 0;
        for (int k = 0; k < byte; ++k) {
            if (i_ >= parti_.size()) return std::nullopt;
            v |= static_cast<quint32>(static_cast<quint8>(parti_[i_][o_])) << (8 * k);
            avanza(1);
        }
        return v;
    }
    // The characters of a text, one or two bytes each, into testo when given: a record they go
    // on into (or begin in) begins with a byte that says which, for those in it.
    bool caratteri(qint64 n, bool larghi, QString* testo = nullptr) {
        while (n > 0) {
            if (i_ >= parti_.size()) return false;
            if (o_ == 0 && i_ > 0) {
                larghi = static_cast<quint8>(parti_[i_][0]) & 1;
                avanza(1);
                continue;
            }
            const qint64 larghezza = larghi ? 2 : 1, resta = parti_[i_].size() - o_;
            const qint64 qui = std::min<qint64>(n, resta / larghezza);
            if (qui == 0) return false; // a wide character cut by the record's end
            if (testo) {
                const char* c = parti_[i_].constData() + o_;
                if (larghi) {
                    testo->reserve(testo->size() + qui);
                    for (qint64 k = 0; k < qui; ++k)
                        testo->append(QChar(u16(parti_[i_], o_ + 2 * k)));
                } else {
                    testo->append(QLatin1StringView(c, qui));
                }
            }
            avanza(qui * larghezza);
            n -= qui;
        }
        return true;
    }

    bool finito() const { return i_ >= parti_.size(); }

private:
    void avanza(qint64 n) {
        o_ += n;
        if (o_ == parti_[i_].size()) {
            ++i_;
            o_ = 0;
        }
    }

    std::vector<QByteArray> parti_;
    size_t i_ = 0;
    qint64 o_ = 0;
};

} // namespace

namespace {

// The shared strings' record and the records that go on with it: where it begins, where the
// record after them begins, and their data; inizio -1 for a book that has none.
struct Condivisi {
    qint64 inizio = -1, fine = -1;
    std::vector<QByteArray> parti;
};

Condivisi condivisi(const QByteArray& d) {
    Condivisi c;
    quint16 tipo = 0;
    QByteArray dati;
    qint64 p = record(d, 0, &tipo, &dati); // the start, as apri found it
    for (qint64 qui = p;; qui = p) {
        p = record(d, p, &tipo, &dati);
        if (p < 0 || tipo == 0x000A) return c;
        if (tipo == 0x00FC) {
            c.inizio = qui;
            break;
        }
    }
    c.parti.push_back(dati);
    for (qint64 dopo; (dopo = record(d, p, &tipo, &dati)) >= 0 && tipo == 0x003C; p = dopo)
        c.parti.push_back(dati);
    c.fine = p;
    return c;
}

// Each text of the shared strings, in order, to ciascuno when given (its index and characters),
// of those of a length that quali takes when it is given; false when they do not hold what they
// declare.
bool scorricondivisi(const std::vector<QByteArray>& parti,
                     const std::function<void(quint32, const QString&)>& ciascuno,
                     const std::function<bool(quint32)>& quali = {}) {
    Spezzato s(parti);
    const auto totali = s.numero(4), unici = s.numero(4);
    if (!totali || !unici) return false;
    QString testo; // its room kept from one text to the next
    for (quint32 k = 0; k < *unici; ++k) {
        const auto lunghezza = s.numero(2), forma = s.numero(1);
        if (!lunghezza || !forma) return false;
        // Runs of formats (4 bytes each) and the phonetic text follow the characters.
        const auto formati = *forma & 0x08 ? s.numero(2) : std::optional<quint32>(0);
        const auto fonetica = *forma & 0x04 ? s.numero(4) : std::optional<quint32>(0);
        const bool dato = ciascuno && (!quali || quali(*lunghezza));
        testo.resize(0);
        if (!formati || !fonetica ||
            !s.caratteri(*lunghezza, *forma & 0x01, dato ? &testo : nullptr) ||
            !s.salta(4LL * *formati + *fonetica))
            return false;
        if (dato) ciascuno(k, testo);
    }
    return true;
}

constexpr qint64 massimorecord = 8224; // the data a BIFF8 record holds

bool largo(const QString& testo) {
    return std::any_of(testo.begin(), testo.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

// Whether the library cannot be given a shared text as it is: one of no characters it takes
// for a forged file, one that no record holds whole it reads wrong.
bool nonperlalibreria(const QString& testo) {
    if (testo.isEmpty()) return true;
    return 3 + testo.size() * 2 > massimorecord &&
           3 + testo.size() * (largo(testo) ? 2 : 1) > massimorecord;
}
// The same of a text's length alone: whether nonperlalibreria may be true of a text this long.
bool forsenonperlalibreria(quint32 caratteri) {
    return caratteri == 0 || 3 + 2LL * caratteri > massimorecord;
}

// A number format's code (FORMAT): its index, then its text; none when it does not hold it.
std::optional<QString> codiceformato(const QByteArray& dati, bool biff8, quint16 codifica) {
    QString codice;
    if (biff8) {
        Spezzato s({dati});
        const auto caratteri = s.salta(2) ? s.numero(2) : std::nullopt;
        const auto forma = caratteri ? s.numero(1) : std::nullopt;
        if (!forma || !s.caratteri(*caratteri, *forma & 0x01, &codice)) return std::nullopt;
    } else if (dati.size() >= 3) {
        codice = dacodifica(dati.mid(3, static_cast<quint8>(dati[2])), codifica);
    }
    return codice;
}

} // namespace

bool LibroXls::testisani() const {
    return testisani_;
}

std::optional<LibroXls> LibroXls::apri(const QString& percorso, bool* protetto) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly) || file.size() > massimofilexls) return std::nullopt;
    FileComposto composto(file.readAll());
    auto flusso = composto.flusso(QStringLiteral("Workbook"), QStringLiteral("Book"));
    if (!flusso) return std::nullopt;
    LibroXls libro;
    libro.d_ = std::move(*flusso);
    const QByteArray& d = libro.d_;
    quint16 tipo = 0;
    QByteArray dati;
    qint64 p = record(d, 0, &tipo, &dati);
    if (p < 0 || tipo != 0x0809) return std::nullopt;
    libro.biff8_ = u16(dati, 0) == 0x0600;
    std::vector<qint64> inizi;
    std::vector<quint16> formati; // each cell format's number format
    std::map<quint16, QString> codici;
    while (p >= 0 && tipo != 0x000A) {
        p = record(d, p, &tipo, &dati);
        if (tipo == 0x002F) { // its records are not readable as they are
            if (protetto) *protetto = true;
            return std::nullopt;
        }
        if (tipo == 0x0085) inizi.push_back(u32(dati, 0));
        if (tipo == 0x0042 && dati.size() >= 2) libro.codifica_ = u16(dati, 0);
        if (tipo == 0x0022) libro.dal1904_ = u16(dati, 0) != 0;
        if (tipo == 0x00E0) formati.push_back(u16(dati, 2));
        if (tipo == 0x041E)
            codici[u16(dati, 0)] = codiceformato(dati, libro.biff8_, libro.codifica_).value_or("");
    }
    // The library takes the formats built in for what they are, whatever the book names them.
    for (const quint16 f : formati) {
        FormaCella forma;
        const auto codice = codici.find(f);
        if (codice != codici.end()) forma.forma = formanumero(codice->second, &forma.trascorso);
        if ((f >= 14 && f <= 17) || (f >= 18 && f <= 22) || (f >= 45 && f <= 47))
            forma.forma = f <= 17 ? Forma::Data : f == 22 ? Forma::DataOra : Forma::Ora;
        if (f == 46 && codice == codici.end()) forma.trascorso = 'h'; // [h]:mm:ss
        libro.formecelle_.push_back(forma);
    }
    for (const qint64 inizio : inizi) {
        const qint64 dopo = inizio < d.size() ? record(d, inizio, &tipo, &dati) : -1;
        libro.fogli_.push_back(dopo >= 0 && tipo == 0x0809 ? dopo : -1);
    }
    if (libro.biff8_) {
        const Condivisi c = condivisi(d);
        // The texts are read once: whether they hold what they declare is kept.
        if (c.inizio >= 0)
            libro.testisani_ = scorricondivisi(
                c.parti,
                [&](quint32 k, const QString& testo) {
                    if (nonperlalibreria(testo)) libro.lunghi_[k] = testo;
                },
                forsenonperlalibreria);
    }
    return libro;
}

namespace {

// The length of a cell's record of a kind that has one, the same in BIFF5 and BIFF8 (a shared
// text, a number, an empty cell with a format, a yes/no or an error); -1 for any other.
int lunghezzacella(quint16 tipo) {
    switch (tipo) {
    case 0x00FD:
    case 0x027E:
        return 10;
    case 0x0203:
        return 14;
    case 0x0201:
        return 6;
    case 0x0205:
        return 8;
    default:
        return -1;
    }
}

} // namespace

bool LibroXls::foglisani() const {
    for (const qint64 inizio : fogli_) {
        // A sheet whose start is not in the stream: one cut short there, or that ends before it.
        if (inizio < 0) return false;
        qint64 prossimo = d_.size(); // where the next sheet's records begin
        for (const qint64 altro : fogli_)
            if (altro > inizio) prossimo = std::min(prossimo, altro);
        quint16 tipo = 0;
        QByteArray dati;
        // A chart inside the sheet has a start and an end of its own, and a grid of its own. The
        // sheet declares its grid once: the grid checked is the first, and a second one crashes
        // the library.
        for (qint64 p = inizio, dentro = 0, griglie = 0;;) {
            if (p >= prossimo && prossimo < d_.size()) return false;
            p = record(d_, p, &tipo, &dati);
            if (p < 0) return false;
            if (tipo == 0x0809) {
                ++dentro;
            } else if (tipo == 0x000A) {
                if (dentro-- == 0) break;
            } else if (tipo == 0x0200 && dentro == 0 && ++griglie > 1) {
                return false;
            } else if (lunghezzacella(tipo) >= 0 && dati.size() != lunghezzacella(tipo)) {
                return false;
            }
        }
    }
    return true;
}

namespace {

// Whether the text at p of a record's data, its count of characters in conta bytes, then (in
// BIFF8) a byte that says their width, lies inside the record.
bool testodentro(const QByteArray& dati, qint64 p, int conta, bool biff8) {
    if (p + conta > dati.size()) return false;
    const qint64 caratteri = conta == 1 ? static_cast<quint8>(dati[p]) : u16(dati, p);
    p += conta;
    if (!biff8) return p + caratteri <= dati.size();
    if (p + 1 > dati.size()) return false;
    const qint64 larghezza = static_cast<quint8>(dati[p]) & 1 ? 2 : 1;
    return p + 1 + caratteri * larghezza <= dati.size();
}

// A record's data (dati), then that of the records that go on with it (CONTINUE), from dopo.
std::vector<QByteArray> conseguiti(const QByteArray& d, qint64 dopo, const QByteArray& dati) {
    std::vector<QByteArray> parti{dati};
    quint16 tipo = 0;
    QByteArray seguito;
    for (qint64 q; (q = record(d, dopo, &tipo, &seguito)) >= 0 && tipo == 0x003C; dopo = q)
        parti.push_back(seguito);
    return parti;
}

// The text of a text cell whose characters run on from its record (dati) into the records
// that go on with it, from dopo: none when they do not hold it, or more.
std::optional<QString> testoseguito(const QByteArray& d, qint64 dopo, const QByteArray& dati,
                                    bool biff8, quint16 codifica) {
    const std::vector<QByteArray> parti = conseguiti(d, dopo, dati);
    const qint64 caratteri = u16(dati, 6);
    if (parti.size() == 1 || dati.size() < 8) return std::nullopt;
    if (biff8) {
        Spezzato s(parti);
        QString testo;
        const auto forma = s.salta(8) ? s.numero(1) : std::nullopt;
        if (!forma || !s.caratteri(caratteri, *forma & 0x01, &testo) || !s.finito())
            return std::nullopt;
        return testo;
    }
    // BIFF5 says nothing of the width where the characters go on: a byte each.
    QByteArray byte = dati.mid(8);
    for (size_t i = 1; i < parti.size(); ++i)
        byte += parti[i];
    if (byte.size() != caratteri) return std::nullopt;
    return dacodifica(byte, codifica);
}

// The text of a rich text cell (RSTRING) whose record is dati, the records that go on with it
// from dopo: its text, then its runs of formats (BIFF5 counts them in a byte, two bytes each;
// BIFF8 in two, four bytes each), and nothing after them; none when they do not hold that.
// gnumeric runs a long one on into the next record as if it were one; a text of BIFF8 that
// runs on begins each record it goes on into with a byte that says its characters' width.
std::optional<QString> testoricco(const QByteArray& d, qint64 dopo, const QByteArray& dati,
                                  bool biff8, quint16 codifica) {
    const std::vector<QByteArray> parti = conseguiti(d, dopo, dati);
    QByteArray tutto;
    for (const QByteArray& parte : parti)
        tutto += parte;
    if (tutto.size() < 9) return std::nullopt;
    const qint64 caratteri = u16(tutto, 6);
    if (!biff8) {
        const qint64 fine = 8 + caratteri;
        if (fine >= tutto.size() || tutto.size() != fine + 1 + 2 * static_cast<quint8>(tutto[fine]))
            return std::nullopt;
        return dacodifica(tutto.mid(8, caratteri), codifica);
    }
    const bool larghi = static_cast<quint8>(tutto[8]) & 0x01;
    const qint64 fine = 9 + caratteri * (larghi ? 2 : 1);
    if (fine + 2 <= tutto.size() && tutto.size() == fine + 2 + 4 * u16(tutto, fine)) {
        if (!larghi) return QString::fromLatin1(tutto.constData() + 9, caratteri);
        QString t;
        for (qint64 i = 0; i < caratteri; ++i)
            t += QChar(u16(tutto, 9 + 2 * i));
        return t;
    }
    Spezzato s(parti);
    QString t;
    const auto forma = s.salta(8) ? s.numero(1) : std::nullopt;
    if (!forma || !s.caratteri(caratteri, *forma & 0x01, &t)) return std::nullopt;
    const auto formati = s.numero(2);
    if (!formati || !s.salta(4LL * *formati) || !s.finito()) return std::nullopt;
    return t;
}

// The length of a record of a kind whose fields stand where they are: a start, the code page,
// the date system, a cell format, a sheet's grid; 0 for any other kind.
qint64 lunghezzaminima(quint16 tipo, bool biff8) {
    switch (tipo) {
    case 0x0809:
        return 8;
    case 0x0042:
    case 0x0022:
        return 2;
    case 0x00E0:
        return biff8 ? 20 : 16;
    case 0x0200:
        return biff8 ? 14 : 10;
    default:
        return 0;
    }
}

} // namespace

bool LibroXls::recordsani() const {
    quint16 tipo = 0;
    QByteArray dati;
    // The globals and the sheets after them, each from its start to its end (a chart inside one
    // with its own): what the stream holds past them is no record.
    int dentro = 0;
    for (qint64 p = 0; (p = record(d_, p, &tipo, &dati)) >= 0;) {
        if (tipo == 0x0809) ++dentro;
        if (dentro == 0) break;
        if (tipo == 0x000A) --dentro;
        // A chart's records are others of the same kinds.
        if (dentro == 1 && !lunghezzagiusta(tipo, dati, biff8_)) return false;
        bool sano = true;
        switch (tipo) {
        case 0x041E: // a number format: its index, then its text
            sano = testodentro(dati, 2, biff8_ ? 2 : 1, biff8_);
            break;
        case 0x0085: // a sheet: where it begins, its kind, then its name
            sano = testodentro(dati, 6, 1, biff8_) && dati[6] != 0;
            break;
        case 0x0204: // a text cell: row, column, format, then its text, which may run on
            sano = testodentro(dati, 6, 2, biff8_) ||
                   testoseguito(d_, p, dati, biff8_, codifica_).has_value();
            break;
        case 0x00D6: // a rich text cell: the same, then its formats' runs
            sano = testoricco(d_, p, dati, biff8_, codifica_).has_value();
            break;
        case 0x00BD: // numbers of a row: row, first column, 6 bytes a column, last column
        case 0x00BE: // empty cells with a format: the same, 2 bytes a column
        {
            const qint64 ciascuna = tipo == 0x00BD ? 6 : 2;
            const qint64 colonne = u16(dati, dati.size() - 2) - u16(dati, 2) + 1;
            sano =
                dati.size() >= 6 + ciascuna && colonne > 0 && 6 + colonne * ciascuna == dati.size();
            break;
        }
        default:
            // Records of a length of their own, whose fields the library takes where they are.
            sano = dati.size() >= lunghezzaminima(tipo, biff8_);
        }
        if (!sano) return false;
    }
    return true;
}

std::optional<std::vector<std::pair<qint64, qint64>>> dimensionixls(const QString& percorso) {
    const auto libro = LibroXls::apri(percorso);
    if (!libro) return std::nullopt;
    return libro->dimensioni();
}

FormuleXls valoriformulexls(const QString& percorso, int indice, qint64 righe, qint64 colonne) {
    const auto libro = LibroXls::apri(percorso);
    return libro ? libro->valori(indice, righe, colonne) : FormuleXls{};
}

FormuleXls LibroXls::valori(int indice, qint64 righe, qint64 colonne) const {
    FormuleXls esito;
    if (indice < 0 || indice >= static_cast<int>(fogli_.size()) ||
        fogli_[static_cast<size_t>(indice)] < 0)
        return esito;
    const QByteArray& d = d_;
    const bool biff8 = biff8_;
    qint64 p = fogli_[static_cast<size_t>(indice)];
    quint16 tipo = 0;
    QByteArray dati;
    auto tieni = [&](const std::pair<int, int>& cella, const QVariant& valore) {
        if (static_cast<qsizetype>(esito.valori.size()) >= massimecelle &&
            !esito.valori.count(cella)) {
            esito.troppe = true;
            return;
        }
        esito.valori[cella] = valore;
    };
    auto testo = [&](const std::pair<int, int>& cella, const QString& t) {
        if (static_cast<qsizetype>(esito.testi.size()) >= massimecelle) {
            esito.troppe = true;
            return;
        }
        esito.testi[cella] = t;
    };
    // A number under the cell format at formato: a date's or a time's text when it shows one.
    auto data = [&](const std::pair<int, int>& cella, quint16 formato, double n) {
        if (formato >= formecelle_.size() || formecelle_[formato].forma == Forma::Numero) {
            tieni(cella, n);
            return;
        }
        const FormaCella& f = formecelle_[formato];
        const QVariant t = testodataxls(n, dal1904_, f.forma, f.trascorso);
        if (t.typeId() == QMetaType::QString)
            testo(cella, t.toString());
        else
            tieni(cella, t);
    };

    std::optional<std::pair<int, int>> intesto; // a formula whose text comes next
    // A chart inside the sheet, from its start to its end, holds none of the sheet's cells.
    for (int dentro = 0; p >= 0;) {
        p = record(d, p, &tipo, &dati);
        if (p < 0 || (tipo == 0x000A && dentro == 0)) break;
        if (tipo == 0x0809 || dentro > 0) {
            dentro += tipo == 0x0809 ? 1 : tipo == 0x000A ? -1 : 0;
            continue;
        }
        if (tipo == 0x0207 && intesto) {
            if (const auto t = testorisultato(dati, biff8))
                tieni(*intesto, *t);
            else
                ++esito.illeggibili;
            intesto.reset();
            continue;
        }
        if ((tipo == 0x00FD || tipo == 0x0204) && dati.size() >= 6) {
            // The texts the library is not given.
            const std::pair<int, int> cella{u16(dati, 0) + 1, u16(dati, 2) + 1};
            if (cella.first > righe || cella.second > colonne) continue;
            if (tipo == 0x00FD) {
                const auto lungo = lunghi_.find(u32(dati, 6));
                if (lungo != lunghi_.end()) esito.testi[cella] = lungo->second;
            } else if (!testodentro(dati, 6, 2, biff8)) {
                if (const auto t = testoseguito(d, p, dati, biff8, codifica_))
                    esito.testi[cella] = *t;
            }
            continue;
        }
        if (tipo == 0x00D6 && dati.size() >= 8) { // a rich text, its formats dropped
            const std::pair<int, int> cella{u16(dati, 0) + 1, u16(dati, 2) + 1};
            if (cella.first > righe || cella.second > colonne) continue;
            if (const auto t = testoricco(d, p, dati, biff8, codifica_)) testo(cella, *t);
            continue;
        }
        if (tipo == 0x0203 || tipo == 0x027E || tipo == 0x00BD) {
            // Numbers, one a record or a run of them in short form, each with its format: the
            // dates and times among them.
            const bool corto = tipo != 0x0203;
            const qint64 ciascuna = tipo == 0x00BD ? 6 : 0;
            const int prima = u16(dati, 2);
            const qint64 quante = tipo == 0x00BD ? (dati.size() - 6) / 6 : 1;
            for (qint64 k = 0; k < quante; ++k) {
                const qint64 q = 4 + k * ciascuna;
                const quint16 formato = u16(dati, q);
                const std::pair<int, int> cella{u16(dati, 0) + 1, prima + static_cast<int>(k) + 1};
                if (formato >= formecelle_.size() || formecelle_[formato].forma == Forma::Numero ||
                    dati.size() < q + (corto ? 6 : 10) || cella.first > righe ||
                    cella.second > colonne)
                    continue;
                double n = 0;
                if (corto)
                    n = numerocorto(u32(dati, q + 2));
                else
                    std::memcpy(&n, dati.constData() + q + 2, sizeof n);
                data(cella, formato, n);
            }
            continue;
        }
        if (tipo == 0x0205 && errorecella(dati)) {
            const std::pair<int, int> cella{u16(dati, 0) + 1, u16(dati, 2) + 1};
            if (cella.first <= righe && cella.second <= colonne)
                tieni(cella, testoerrore(static_cast<quint8>(dati[6])));
            continue;
        }
        if (tipo != 0x0006) continue;
        if (intesto) ++esito.illeggibili; // its text never came
        intesto.reset();
        if (dati.size() < 20) {
            ++esito.illeggibili;
            continue;
        }
        const std::pair<int, int> cella{u16(dati, 0) + 1, u16(dati, 2) + 1};
        // Only what the sheet can show is kept, whatever number of records the file holds.
        if (cella.first > righe || cella.second > colonne) continue;
        if (u16(dati, 12) != 0xFFFF) {
            double n = 0;
            std::memcpy(&n, dati.constData() + 6, sizeof n);
            data(cella, u16(dati, 4), n);
            continue;
        }
        switch (static_cast<quint8>(dati[6])) {
        case 0:
            intesto = cella;
            break;
        case 1:
            tieni(cella, static_cast<quint8>(dati[8]) ? 1.0 : 0.0);
            break;
        case 2:
            tieni(cella, testoerrore(static_cast<quint8>(dati[8])));
            break;
        case 3:
            break; // an empty text
        default:
            ++esito.illeggibili;
        }
    }
    if (intesto) ++esito.illeggibili;
    esito.letto = true;
    return esito;
}

namespace {

constexpr quint16 taciuto = 0x1001; // a chart's record kind, which the library passes over

void poni16(char* d, qint64 p, quint16 v) {
    d[p] = static_cast<char>(v & 0xFF);
    d[p + 1] = static_cast<char>(v >> 8);
}

// A number format's text as the library reads it: it tells a date from a time by the letters
// its code holds, quoted texts and colours included, and in BIFF5 takes the code's first
// character for its length. In place, what it holds is put as the few letters that make it
// take the format for what it is.
void formaperlalibreria(char* d, qint64 p, const QByteArray& dati, bool biff8, quint16 codifica) {
    const auto codice = codiceformato(dati, biff8, codifica);
    if (!codice) return;
    static const char* const lettere[] = {"0", "md", "hm", "ymdh"};
    const QByteArray segno = lettere[static_cast<int>(formanumero(*codice))];
    if (biff8 && dati.size() >= 5 + segno.size()) {
        poni16(d, p + 2, static_cast<quint16>(segno.size()));
        d[p + 4] = 0;
        std::memcpy(d + p + 5, segno.constData(), segno.size());
    } else if (!biff8 && dati.size() >= 4 + segno.size()) {
        d[p + 3] = static_cast<char>(1 + segno.size());
        std::memcpy(d + p + 4, segno.constData(), segno.size());
    }
}

} // namespace

QByteArray LibroXls::perlalibreria() const {
    // Every shared text whole in a record, the library's way: it reads a text cut between two
    // records only where the rest fits the next, and nothing of one cut twice.
    // Each record written in place, its length put when it is closed: no text made twice.
    const Condivisi testi = biff8_ ? condivisi(d_) : Condivisi{};
    QByteArray sst;
    bool rifatti = false;
    if (testi.inizio >= 0) {
        sst.reserve(testi.fine - testi.inizio + (testi.fine - testi.inizio) / 8 + 64);
        qint64 testa = 0; // where the record being filled begins
        const auto apre = [&](quint16 tipo) {
            testa = sst.size();
            sst.resize(testa + 4);
            poni16(sst.data(), testa, tipo);
        };
        const auto chiudi = [&] {
            poni16(sst.data(), testa + 2, static_cast<quint16>(sst.size() - testa - 4));
        };
        apre(0x00FC);
        sst.append(testi.parti[0].left(8));
        rifatti = scorricondivisi(testi.parti, [&](quint32, const QString& testo) {
            const QString t = nonperlalibreria(testo) ? QStringLiteral("?") : testo;
            const bool larghi = largo(t);
            const qint64 voce = 3 + t.size() * (larghi ? 2 : 1);
            if (sst.size() - testa - 4 + voce > massimorecord) {
                chiudi();
                apre(0x003C);
            }
            const qint64 p = sst.size();
            sst.resize(p + voce);
            char* q = sst.data() + p;
            poni16(q, 0, static_cast<quint16>(t.size()));
            q[2] = larghi ? 1 : 0;
            if (larghi)
                std::memcpy(q + 3, t.utf16(), static_cast<size_t>(t.size()) * 2);
            else
                for (qsizetype i = 0; i < t.size(); ++i)
                    q[3 + i] = static_cast<char>(t[i].unicode());
        });
        if (rifatti) chiudi();
    }
    // The stream made once, the shared texts laid out again in it (unless they could not be
    // read), what follows them moved by their new length; the reader's memory holds the
    // workbook as few times as it can.
    const qint64 scarto = rifatti ? sst.size() - (testi.fine - testi.inizio) : 0;
    QByteArray c;
    if (rifatti) {
        c.reserve(d_.size() + scarto);
        c.append(QByteArrayView(d_).first(testi.inizio));
        c.append(sst);
        c.append(QByteArrayView(d_).sliced(testi.fine));
    } else {
        c = QByteArray(d_.constData(), d_.size());
    }
    sst.clear();
    char* scritta = c.data();
    // Where a record of the stream as read stands in the one made.
    const auto dove = [&](qint64 p) { return rifatti && p >= testi.fine ? p + scarto : p; };
    quint16 tipo = 0;
    QByteArray dati;
    int dentro = 0, parti = 0; // the globals are the first part, each sheet one after
    for (qint64 p = 0, dopo; (dopo = record(d_, p, &tipo, &dati)) >= 0; p = dopo) {
        if (tipo == 0x0809 && dentro++ == 0) ++parti;
        if (dentro == 0) break;
        if (dentro > 1) {
            // A chart inside a sheet: the library would end the sheet at its end.
            poni16(scritta, dove(p), taciuto);
        } else if (tipo == 0x0000 || (tipo == 0x0022 && parti > 1) ||
                   (tipo == 0x0205 && errorecella(dati))) {
            // The library ends the sheet at a record of kind 0, which LibreOffice passes over;
            // takes the date system of the book from a sheet, where it is no setting, for the
            // dates after it; and gives an error as a number: valori gives the error.
            poni16(scritta, dove(p), taciuto);
        } else if (tipo == 0x041E) {
            formaperlalibreria(scritta, dove(p) + 4, dati, biff8_, codifica_);
        } else if (tipo == 0x0204 && !testodentro(dati, 6, 2, biff8_)) {
            poni16(scritta, dove(p), taciuto); // its text is read by valori
        }
        if (tipo == 0x000A) --dentro;
    }
    if (!rifatti) return c;
    // The sheets begin where they began, moved by the shared texts' new length.
    for (qint64 p = record(d_, 0, &tipo, &dati); p >= 0 && tipo != 0x000A;) {
        const qint64 qui = p;
        p = record(c, p, &tipo, &dati);
        if (p >= 0 && tipo == 0x0085 && dati.size() >= 4 && u32(dati, 0) >= testi.fine) {
            const quint32 inizio = static_cast<quint32>(u32(dati, 0) + scarto);
            for (int i = 0; i < 4; ++i)
                scritta[qui + 4 + i] = static_cast<char>(inizio >> (8 * i));
        }
    }
    return c;
}
