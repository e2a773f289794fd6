#include "reports/riepilogore.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/documentoregistrazione.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/rec_cassa.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "printing/rapporto.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The fields the summary reads: of a collection or payment, of a sales row, of a purchase row;
// each walk compares and adds them as the engine gives them, with no text of their own.
const std::vector<int16_t> campipp{1, 4, 5, 6, 7, 11, 18, 19, 20};
enum : size_t {
    PpData,
    PpDocumento,
    PpDataDocumento,
    PpTipo,
    PpParte,
    PpNetto,
    PpOrigine,
    PpNumero,
    PpConto
};
const std::vector<int16_t> campiiv{2, 3, 4, 5, 11, 14};
enum : size_t { IvDocumento, IvDataDocumento, IvCliente, IvImponibile, IvConto, IvNumero };
const std::vector<int16_t> campiia{3, 4, 5, 6, 11, 12, 14, 15, 19};
enum : size_t {
    IaDocumento,
    IaDataDocumento,
    IaFornitore,
    IaImponibile,
    IaIndetraibile,
    IaConto,
    IaDataProtocollo,
    IaNumero,
    IaCollegata
};

// Where a record of those fields holds the party, the document's number and its date: a
// collection or payment belongs to the registration of its number and of its document alone,
// as the two years' registers share numbers.
struct CampiDocumento {
    size_t parte, numero, data;
};
constexpr CampiDocumento documentopp{PpParte, PpDocumento, PpDataDocumento};
constexpr CampiDocumento documentoiv{IvCliente, IvDocumento, IvDataDocumento};
constexpr CampiDocumento documentoia{IaFornitore, IaDocumento, IaDataDocumento};

std::string documentoriga(const vmx::Record& r, const CampiDocumento& c) {
    return documentoregistrazione(testocampo(r, c.parte), testocampo(r, c.numero),
                                  testocampo(r, c.data));
}

// A row that names no document, a non-deductible VAT posting kept under its invoice's number,
// goes with the registration of that number.
const std::string nessundocumento = documentoregistrazione({}, {}, {});

// Where the summary's reads are told when they fail.
enum : int16_t {
    PosizioneRegistro = 2571,
    PosizioneVendite,
    PosizioneAcquisti,
    PosizioneVenditePrecedenti,
    PosizioneAcquistiPrecedenti,
    PosizioneConti,
    PosizioneConto,
};
constexpr int16_t archiviopc = 1, archivioiv = 5, archivioia = 6;

// A register's rows in the order of one of its indexes, looked up through the engine; a read
// that fails is kept in the run's esito, and the rows it cut off are none of the summary's.
class Indice {
public:
    Indice(const int32_t& handle, int16_t chiave, const std::vector<int16_t>& campi,
           EsitoLettura& esito, int16_t archivio, int16_t posizione)
        : handle_(handle), chiave_(chiave), campi_(campi), esito_(esito), archivio_(archivio),
          posizione_(posizione) {}

    // From the first row whose index value is valore's on, in index order, while riga answers
    // true; false when no row has that value, or when the read failed (kept in esito).
    template <typename F> bool scorri(const std::string& valore, F&& riga) {
        if (esito_.fallita()) return false;
        vmx::Record r;
        if (!letto(leggivalori(handle_, chiave_, vmx::ModeEqual, valore, campi_, r))) return false;
        while (riga(r))
            if (!letto(leggivalori(handle_, chiave_, vmx::ModeNext, std::string(), campi_, r)))
                break;
        return !esito_.fallita();
    }

private:
    bool letto(int16_t stato) { return esito_.letto(stato, archivio_, posizione_); }

    const int32_t& handle_;
    int16_t chiave_;
    const std::vector<int16_t>& campi_;
    EsitoLettura& esito_;
    int16_t archivio_, posizione_;
};

// The rows of one registration through the registration-number index (the number at
// posizione in each row), from the first on, of that document or of none; whether one of that
// document was there (when not, the rows given are no registration's).
template <typename F>
bool righedellaregistrazione(Indice& indice, size_t posizione, const std::string& numero,
                             const std::string& documento, const CampiDocumento& campi, F&& riga) {
    bool trovata = false;
    indice.scorri(numero, [&](const vmx::Record& r) {
        if (testocampo(r, posizione) != numero) return false;
        const std::string d = documentoriga(r, campi);
        if (d != documento && d != nessundocumento) return true;
        trovata = trovata || d == documento;
        riga(r);
        return true;
    });
    return trovata;
}

// The non-deductible VAT postings of a purchase: each has a registration number of its own, the
// invoice's in field 19 and the invoice's registration date and protocol (index 14).
template <typename F>
void postazionicollegate(Indice& indice, const std::string& dataprotocollo,
                         const std::string& numero, F&& riga) {
    if (dataprotocollo.empty()) return;
    indice.scorri(dataprotocollo, [&](const vmx::Record& r) {
        if (testocampo(r, IaDataProtocollo) != dataprotocollo) return false;
        if (testocampo(r, IaNumero) != numero && testocampo(r, IaCollegata) == numero) riga(r);
        return true;
    });
}

// What a registration adds, account by account, whichever collection or payment reads it.
using Righe = std::vector<std::pair<std::string, Importo>>;

// A whole register's registrations, read in the order of their number: every row in one
// vector, each registration a stretch of it, and the numbers in order beside them, so that a
// year of 100,000 rows makes a few large allocations rather than two a registration, and a
// walk that meets the registrations in about their order finds each next to the last.
class RegistroAnno {
public:
    // The rows come registration by registration, in increasing order of number: those that
    // follow are the registration's, a new one unless it is the last begun (false for a number
    // before it); a registration may add none. It keeps the document its first row that names
    // one names.
    bool righedi(const std::string& numero, const std::string& documento) {
        if (!numeri_.empty() && numero == numeri_.back()) {
            if (documenti_.back() == nessundocumento) documenti_.back() = documento;
            return true;
        }
        if (!numeri_.empty() && numero < numeri_.back()) return false;
        numeri_.push_back(numero);
        documenti_.push_back(documento);
        inizi_.push_back(static_cast<uint32_t>(righe_.size()));
        return true;
    }
    const std::string& documento(int64_t registrazione) const {
        return documenti_[static_cast<size_t>(registrazione)];
    }
    size_t registrazioni() const { return numeri_.size(); }
    void riga(const std::string& conto, Importo valore) { righe_.emplace_back(conto, valore); }
    // The registration's position, -1 when the register has no such number. Collections and
    // payments come in date order, and registrations are numbered about in it: the last one
    // found and the next are tried first.
    int64_t trova(const std::string& numero) const {
        for (size_t i = ultimo_; i < std::min(ultimo_ + 2, numeri_.size()); ++i)
            if (numeri_[i] == numero) return static_cast<int64_t>(ultimo_ = i);
        const auto trovato = std::lower_bound(numeri_.begin(), numeri_.end(), numero);
        if (trovato == numeri_.end() || *trovato != numero) return -1;
        ultimo_ = static_cast<size_t>(trovato - numeri_.begin());
        return static_cast<int64_t>(ultimo_);
    }
    template <typename F> void scorri(int64_t registrazione, F&& f) const {
        const auto r = static_cast<size_t>(registrazione);
        const size_t fine = r + 1 < inizi_.size() ? inizi_[r + 1] : righe_.size();
        for (size_t i = inizi_[r]; i < fine; ++i)
            f(righe_[i].first, righe_[i].second);
    }
    void svuota() {
        numeri_.clear();
        documenti_.clear();
        inizi_.clear();
        righe_.clear();
        ultimo_ = 0;
    }

private:
    std::vector<std::string> numeri_;
    std::vector<std::string> documenti_;
    std::vector<uint32_t> inizi_; // of each registration's rows in righe_
    Righe righe_;
    mutable size_t ultimo_ = 0;
};

// One run of the summary. Each account's line is looked up once, each registration's rows are
// read once however many instalments name it, and the previous year's registers are opened at
// most once (on handles of their own; a missing archive counts as not found and tells nobody).
// A run over the whole year reads each register in one pass at its first need instead, and
// keeps only what each registration adds; a register where a number, or a purchase's date and
// protocol, is longer than its index holds is looked up through the engine as a part's run is.
class Raccolta {
public:
    Raccolta(DatiQuadroRE& dati, bool anno, EsitoLettura& esito)
        : dati_(dati), esito_(esito), anno_(anno),
          vendite14_(hiv, 14, campiiv, esito, archivioiv, PosizioneVendite),
          acquisti15_(hia, 15, campiia, esito, archivioia, PosizioneAcquisti),
          acquisti14_(hia, 14, campiia, esito, archivioia, PosizioneAcquisti),
          venditeprecedenti_(ivprecedente_, 14, campiiv, esito, archivioiv,
                             PosizioneVenditePrecedenti),
          acquistiprecedenti_(iaprecedente_, 15, campiia, esito, archivioia,
                              PosizioneAcquistiPrecedenti),
          acquistiprecedenti14_(iaprecedente_, 14, campiia, esito, archivioia,
                                PosizioneAcquistiPrecedenti) {
        for (size_t i = 0; i < dati_.conti.size(); ++i)
            posizioni_.emplace(dati_.conti[i].codice.toStdString(), static_cast<int>(i));
    }
    ~Raccolta() {
        for (int32_t* h : {&ivprecedente_, &iaprecedente_})
            if (*h != 0) VmxClose(*h);
    }
    Raccolta(const Raccolta&) = delete;
    Raccolta& operator=(const Raccolta&) = delete;

    void accumula(const std::string& conto, Importo valore) {
        const Destinazione d = destinazione(conto);
        if (d.conto >= 0) dati_.conti[static_cast<size_t>(d.conto)].somma += valore;
        if (d.riga > 0) dati_.totali[static_cast<size_t>(d.riga)] += valore;
    }
    void accumula(const Righe& righe) {
        for (const auto& [conto, valore] : righe)
            accumula(conto, valore);
    }
    // The rows of one registration of the year's register read whole.
    void accumula(const RegistroAnno& registro, int64_t registrazione) {
        registro.scorri(registrazione, [this](const std::string& conto, Importo valore) {
            accumula(conto, valore);
        });
    }

    // The registration of that number and document: this year's, else the previous year's.
    void vendita(const std::string& numero, const std::string& documento) {
        const bool copiate = anno_ && copiavendite();
        if (copiate) {
            const int64_t trovata = venditeanno_.trova(numero);
            if (trovata >= 0 && venditeanno_.documento(trovata) == documento) {
                if (!ancheprecedente(true, numero, documento)) accumula(venditeanno_, trovata);
                return;
            }
        }
        std::string chiave = numero + '\x1e' + documento;
        const auto trovato = vendite_.find(chiave);
        if (trovato != vendite_.end()) return accumula(trovato->second);
        Righe righe;
        const auto riga = [&righe](const vmx::Record& r) {
            const std::string& conto = testocampo(r, IvConto);
            if (!conto.empty()) righe.emplace_back(conto, importocampo(r, IvImponibile));
        };
        // A number longer than the index holds is no registration's, and adds nothing.
        const auto registrazione = [&](Indice& indice) {
            if (righedellaregistrazione(indice, IvNumero, numero, documento, documentoiv, riga))
                return true;
            righe.clear();
            return false;
        };
        if (!oltreindice(numero)) {
            if (!copiate && registrazione(vendite14_)) {
                if (ancheprecedente(true, numero, documento)) righe.clear();
            } else if (apriprecedente("iv", ivprecedente_)) {
                registrazione(venditeprecedenti_);
            }
        }
        accumula(vendite_.emplace(std::move(chiave), std::move(righe)).first->second);
    }

    // A paid purchase counts its taxable and the non-deductible VAT posted with it.
    void acquisto(const std::string& numero, const std::string& documento) {
        const bool copiati = anno_ && copiaacquisti();
        if (copiati) {
            const int64_t trovato = acquistianno_.trova(numero);
            if (trovato >= 0 && acquistianno_.documento(trovato) == documento) {
                if (ancheprecedente(false, numero, documento)) return;
                accumula(acquistianno_, trovato);
                if (const auto p = postazionianno_.find(trovato); p != postazionianno_.end())
                    accumula(p->second);
                return;
            }
        }
        std::string chiave = numero + '\x1e' + documento;
        const auto trovato = acquisti_.find(chiave);
        if (trovato != acquisti_.end()) return accumula(trovato->second);
        Righe righe;
        std::string dataprotocollo;
        const auto riga = [&righe, &dataprotocollo](const vmx::Record& r) {
            dataprotocollo = testocampo(r, IaDataProtocollo);
            const std::string& conto = testocampo(r, IaConto);
            if (!conto.empty())
                righe.emplace_back(conto,
                                   importocampo(r, IaImponibile) + importocampo(r, IaIndetraibile));
        };
        // The postings are in the register of their invoice, last year's for last year's. A
        // number longer than the index holds is no registration's, and adds nothing.
        const auto conpostazioni = [&](Indice& fatture, Indice& postazioni) {
            if (!righedellaregistrazione(fatture, IaNumero, numero, documento, documentoia, riga)) {
                righe.clear();
                return false;
            }
            const std::string fattura = dataprotocollo;
            postazionicollegate(postazioni, fattura, numero, riga);
            return true;
        };
        if (!oltreindice(numero)) {
            if (!copiati && conpostazioni(acquisti15_, acquisti14_)) {
                if (ancheprecedente(false, numero, documento)) righe.clear();
            } else if (apriprecedente("ia", iaprecedente_)) {
                conpostazioni(acquistiprecedenti_, acquistiprecedenti14_);
            }
        }
        accumula(acquisti_.emplace(std::move(chiave), std::move(righe)).first->second);
    }

    // Whether the run is over the whole year, its registers then read whole before the entries.
    bool intero() {
        if (!anno_) return false;
        copiavendite();
        copiaacquisti();
        return true;
    }

private:
    static bool oltreindice(const std::string& numero) {
        return primilettereutf8(numero, 8).size() != numero.size();
    }

    // A register's rows handed to aggiungi in the order of their number, the order of its index
    // (equal numbers as stored), from one read of the rows as the register stores them (leggi
    // hands each to the function it is given): straight through while they come in that order,
    // as aggiungi answers; otherwise, after svuota, read again and put in order in memory.
    template <typename Riga, typename L, typename A, typename S>
    static int16_t perordine(L&& leggi, A&& aggiungi, S&& svuota) {
        bool ordinate = true;
        int16_t stato = leggi([&](Riga&& r) { ordinate = ordinate && aggiungi(r); });
        if (stato != 0 || ordinate) return stato;
        svuota();
        std::vector<Riga> righe;
        stato = leggi([&](Riga&& r) { righe.push_back(std::move(r)); });
        if (stato != 0) return stato;
        std::stable_sort(righe.begin(), righe.end(),
                         [](const Riga& x, const Riga& y) { return x.numero < y.numero; });
        for (const Riga& r : righe)
            aggiungi(r);
        return stato;
    }

    // The sales rows in the order of their registration number, each registration's rows.
    bool copiavendite() {
        if (venditecopiate_) return venditeregolari_;
        venditecopiate_ = true;
        struct Riga {
            std::string numero, documento, conto;
            Importo valore;
        };
        bool regolari = true;
        const auto leggi = [&](const auto& riga) {
            return VmxScan(hiv, campiiv, [&](const vmx::Record& r) {
                // A row with no number is in no registration's index.
                const std::string& numero = testocampo(r, IvNumero);
                if (numero.empty()) return;
                regolari = regolari && !oltreindice(numero);
                riga(Riga{numero, documentoriga(r, documentoiv), testocampo(r, IvConto),
                          importocampo(r, IvImponibile)});
            });
        };
        const auto aggiungi = [this](const Riga& r) {
            if (!venditeanno_.righedi(r.numero, r.documento)) return false;
            if (!r.conto.empty()) venditeanno_.riga(r.conto, r.valore);
            return true;
        };
        const int16_t stato = perordine<Riga>(leggi, aggiungi, [this] { venditeanno_.svuota(); });
        esito_.letto(stato, archivioiv, PosizioneVendite);
        if (stato != 0 || !regolari) {
            venditeanno_.svuota();
            return false;
        }
        venditeregolari_ = true;
        return true;
    }

    // Each purchase's rows by registration number; then each posting added to the purchase it
    // names whose last row is filed under the same date and protocol.
    bool copiaacquisti() {
        if (acquisticopiati_) return acquistiregolari_;
        acquisticopiati_ = true;
        acquistiregolari_ = copiaacquistianno();
        if (!acquistiregolari_) {
            acquistianno_.svuota();
            postazionianno_.clear();
        }
        return acquistiregolari_;
    }
    bool copiaacquistianno() {
        struct Riga {
            std::string numero, documento, dataprotocollo, conto;
            Importo valore;
        };
        struct Postazione {
            std::string fattura, dataprotocollo, conto;
            Importo valore;
        };
        std::vector<Postazione> postazioni;
        // Of each purchase, the date and protocol its last row is filed under.
        std::vector<std::string> dateprotocolli;
        bool regolari = true;
        const auto leggi = [&](const auto& riga) {
            return VmxScan(hia, campiia, [&](const vmx::Record& r) {
                Riga letta{testocampo(r, IaNumero), documentoriga(r, documentoia),
                           testocampo(r, IaDataProtocollo), testocampo(r, IaConto),
                           importocampo(r, IaImponibile) + importocampo(r, IaIndetraibile)};
                // Longer than the number's or the date-and-protocol's index holds.
                regolari = regolari && !oltreindice(letta.numero) &&
                           primilettereutf8(letta.dataprotocollo, 13).size() ==
                               letta.dataprotocollo.size();
                // A posting names its invoice; one with no date and protocol is filed under
                // none.
                const std::string& collegata = testocampo(r, IaCollegata);
                if (!collegata.empty() && !letta.conto.empty() && !letta.dataprotocollo.empty() &&
                    letta.numero != collegata)
                    postazioni.push_back(
                        {collegata, letta.dataprotocollo, letta.conto, letta.valore});
                if (!letta.numero.empty()) riga(std::move(letta));
            });
        };
        const auto aggiungi = [&](const Riga& r) {
            if (!acquistianno_.righedi(r.numero, r.documento)) return false;
            dateprotocolli.resize(acquistianno_.registrazioni());
            dateprotocolli.back() = r.dataprotocollo;
            if (!r.conto.empty()) acquistianno_.riga(r.conto, r.valore);
            return true;
        };
        const auto svuota = [&] {
            acquistianno_.svuota();
            dateprotocolli.clear();
            postazioni.clear();
        };
        const int16_t stato = perordine<Riga>(leggi, aggiungi, svuota);
        esito_.letto(stato, archivioia, PosizioneAcquisti);
        if (stato != 0 || !regolari) return false;
        for (const Postazione& p : postazioni) {
            const int64_t fattura = acquistianno_.trova(p.fattura);
            if (fattura >= 0 && dateprotocolli[static_cast<size_t>(fattura)] == p.dataprotocollo)
                postazionianno_[fattura].emplace_back(p.conto, p.valore);
        }
        return true;
    }

    struct Destinazione {
        int conto = -1; // in dati.conti
        int riga = 0;   // slot of codiciquadrore, 0 for none
    };
    Destinazione destinazione(const std::string& conto) {
        const auto trovato = destinazioni_.find(conto);
        if (trovato != destinazioni_.end()) return trovato->second;
        Destinazione d;
        RecPc p;
        const int16_t stato =
            leggicampi(hpc, 0, vmx::ModeEqual, QString::fromStdString(conto), {32}, p);
        if (esito_.letto(stato, archiviopc, PosizioneConto) && !p.quadro_re.isEmpty()) {
            const auto posizione = posizioni_.find(conto);
            d.conto = posizione == posizioni_.end() ? -1 : posizione->second;
            for (size_t k = 1; k < dati_.totali.size(); ++k)
                if (codiciquadrore[k] == p.quadro_re) {
                    d.riga = static_cast<int>(k);
                    break;
                }
        }
        destinazioni_.emplace(conto, d);
        return d;
    }
    // Whether the previous year's register holds the number with that document too, beside the
    // registration of this year's (annoregistrazione): the first such document is kept to be
    // told, as the summary is then not made. Only a number up to the last that register gave
    // can be there, so most registrations need no look.
    bool ancheprecedente(bool vendita, const std::string& numero, const std::string& documento) {
        int32_t& handle = vendita ? ivprecedente_ : iaprecedente_;
        if (!apriprecedente(vendita ? "iv" : "ia", handle)) return false;
        std::optional<std::string>& ultimo = vendita ? ultimavendita_ : ultimoacquisto_;
        if (!ultimo) ultimo = ultimonumero(handle, vendita ? 14 : 15, vendita ? campiiv : campiia);
        if (numero > *ultimo) return false;
        const bool precedente = righedellaregistrazione(
            vendita ? venditeprecedenti_ : acquistiprecedenti_,
            vendita ? size_t{IvNumero} : size_t{IaNumero}, numero, documento,
            vendita ? documentoiv : documentoia, [](const vmx::Record&) {});
        if (annoregistrazione(true, precedente) != AnnoRegistrazione::Incerto) return false;
        if (!dati_.incerto) dati_.incerto = documentoincertodi(vendita, documento);
        return true;
    }
    // The highest number of a register's registration-number index, "" for none; above every
    // number when it could not be read, so that none is passed over.
    static std::string ultimonumero(int32_t handle, int16_t chiave,
                                    const std::vector<int16_t>& campi) {
        vmx::Record r;
        std::string trovata;
        int16_t stato =
            leggivalori(handle, chiave, vmx::ModeEqual, std::string(8, '9'), campi, r, &trovata);
        if (stato == vmx::NotFound)
            stato =
                leggivalori(handle, chiave, vmx::ModePrevious, std::string(), campi, r, &trovata);
        if (stato == 0) return trovata;
        return stato == vmx::NotFound ? std::string() : std::string(1, '\x7f');
    }
    // The number and date of a document as documentoregistrazione folded them.
    static DocumentoIncerto documentoincertodi(bool vendita, const std::string& documento) {
        const QStringList parti = QString::fromStdString(documento).split(QChar(0x1f));
        DocumentoIncerto d;
        d.vendita = vendita;
        d.numero = parti.value(1);
        d.data = parti.value(2);
        if (d.data.size() == 8) d.data = dataconbarre(dataggmmaaaa(d.data));
        return d;
    }

    bool apriprecedente(const char* codice, int32_t& handle) {
        if (handle != 0) return true;
        if (tentato_.contains(QLatin1String(codice))) return false;
        tentato_.insert(QString::fromLatin1(codice));
        const QString nome = cartelladati + QString::number(annolavoro.toInt() - 1) +
                             codiceazienda + QString::fromLatin1(codice);
        const int16_t stato = apriarchivio(nome, handle, passwordarchivio);
        if (stato == 0) return true;
        handle = 0;
        // Only a register that is not there holds nothing of the year before.
        if (stato != vmx::Missing)
            esito_.letto(stato, codice[1] == 'v' ? archivioiv : archivioia,
                         codice[1] == 'v' ? PosizioneVenditePrecedenti
                                          : PosizioneAcquistiPrecedenti);
        return false;
    }

    DatiQuadroRE& dati_;
    EsitoLettura& esito_;
    std::unordered_map<std::string, int> posizioni_;
    std::unordered_map<std::string, Destinazione> destinazioni_;
    std::unordered_map<std::string, Righe> vendite_, acquisti_;
    bool anno_;
    bool venditecopiate_ = false, venditeregolari_ = false;
    bool acquisticopiati_ = false, acquistiregolari_ = false;
    // The whole year's registers, when the run reads it all; the postings by their purchase.
    RegistroAnno venditeanno_, acquistianno_;
    std::unordered_map<int64_t, Righe> postazionianno_;
    QSet<QString> tentato_;
    int32_t ivprecedente_ = 0;
    int32_t iaprecedente_ = 0;
    std::optional<std::string> ultimavendita_, ultimoacquisto_; // of the previous year's
    Indice vendite14_;
    Indice acquisti15_, acquisti14_;
    Indice venditeprecedenti_;
    Indice acquistiprecedenti_, acquistiprecedenti14_;
};

// The accounts "cc" that carry a line, in the order of the name index (key 1: the name's first
// 30 characters as UTF-8 bytes, equal ones in insertion order, an unnamed account in none),
// read through the kind's index, which holds them alone, rather than the whole chart.
std::vector<ContoQuadroRE> contiquadrore(EsitoLettura& esito) {
    std::vector<std::pair<QByteArray, ContoQuadroRE>> trovati;
    RecPc conto;
    QString tipo, codice;
    int16_t stato = leggicampi(hpc, 11, vmx::ModeEqual, QStringLiteral("cc"), {1, 11, 32}, conto,
                               &tipo, &codice);
    for (; stato == 0 && tipo == QLatin1String("cc");
         stato = leggicampi(hpc, 11, vmx::ModeNext, QString(), {1, 11, 32}, conto, &tipo, &codice))
        if (conto.tipo == QLatin1String("cc") && !conto.quadro_re.isEmpty() &&
            !conto.descrizione.isEmpty()) {
            const QByteArray chiave = primilettere(conto.descrizione, 30).toUtf8();
            trovati.push_back({chiave, {codice, conto.descrizione, conto.quadro_re, Importo()}});
        }
    esito.letto(stato, archiviopc, PosizioneConti);
    std::stable_sort(trovati.begin(), trovati.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ContoQuadroRE> conti;
    for (auto& t : trovati)
        conti.push_back(std::move(t.second));
    return conti;
}

} // namespace

DatiQuadroRE raccogliquadrore(const QString& dal, const QString& al) {
    DatiQuadroRE dati;
    EsitoLettura esito;
    dati.conti = contiquadrore(esito);

    // The registers are opened once, before the read lock, so that a failed open is reported
    // with nothing held; it makes no summary.
    const bool pp = esito.apri(apripp), iv = esito.apri(apriiv), ia = esito.apri(apriia);
    if (!esito.fallita()) {
        // One state of the year for the whole walk, read under one lock.
        vmx::Snapshot lettura(hpp);
        Raccolta raccolta(dati,
                          dal <= annolavoro + QStringLiteral("0101") &&
                              al >= annolavoro + QStringLiteral("1231"),
                          esito);
        const std::string da = dal.toStdString(), a = al.toStdString();
        // What an entry adds; false once a read failed, which stops the walk.
        const auto voce = [&](const vmx::Record& p) {
            if (esito.fallita()) return false;
            const std::string& data = testocampo(p, PpData);
            if (data < da || data > a) return true;
            const int16_t origine = numerocampo<int16_t>(p, PpOrigine);
            if (origine == 1 || origine == 2) {
                const std::string& conto = testocampo(p, PpConto);
                if (!conto.empty()) raccolta.accumula(conto, importocampo(p, PpNetto));
                return !esito.fallita();
            }
            const std::string& numero = testocampo(p, PpNumero);
            if (origine != 0 || numero.empty()) return true;
            const std::string& tipo = testocampo(p, PpTipo);
            if (tipo == "c")
                raccolta.vendita(numero, documentoriga(p, documentopp));
            else if (tipo == "f")
                raccolta.acquisto(numero, documentoriga(p, documentopp));
            return !esito.fallita();
        };
        const int16_t archiviopp = archiviocatalogo("pp").numero;
        if (raccolta.intero() && !esito.fallita()) {
            // The whole year's sums need no order: every entry as the register stores it.
            esito.letto(VmxScan(hpp, campipp, [&](const vmx::Record& p) { voce(p); }), archiviopp,
                        PosizioneRegistro);
        } else if (!esito.fallita()) {
            // The range through the date index; an open start takes the undated entries too.
            const int16_t chiave = dal.isEmpty() ? 0 : 1;
            vmx::Record p;
            const auto letta = [&](int16_t stato) {
                return esito.letto(stato, archiviopp, PosizioneRegistro);
            };
            const auto successiva = [&] {
                return letta(leggivalori(hpp, chiave, vmx::ModeNext, std::string(), campipp, p));
            };
            bool trovata = chiave == 0 ? letta(VmxBOF(hpp, 0)) && successiva()
                                       : letta(leggivalori(hpp, 1, vmx::ModeEqual, da, campipp, p));
            if (chiave == 1 && !trovata && !esito.fallita()) trovata = successiva();
            for (; trovata; trovata = successiva()) {
                if (chiave == 1 && testocampo(p, PpData) > a) break;
                if (!voce(p)) break;
            }
        }
    }
    if (ia) chiudiia();
    if (iv) chiudiiv();
    if (pp) chiudipp();
    // A summary short of what a read could not give is no summary of the range.
    return dalettura(std::move(dati), esito);
}

std::vector<QStringList> paginequadrore(const DatiQuadroRE& dati, const TestataQuadroRE& testata,
                                        bool dettaglio, int righeperpagina) {
    const int larghezza = dettaglio ? 98 : 95;
    const QString regola = rigarapporto(larghezza);
    SchemaRapporto schema;
    schema.titolo = QStringLiteral("RIEPILOGO DATI QUADRO RE       dal ") + testata.dal +
                    QStringLiteral(" al ") + testata.al;
    schema.spaziprimatitolo = 16;
    schema.spazidopotitolo = 2;
    const auto titolo = [&](size_t pagina) {
        return rigadatarapporto(schema, testata.datastampa, static_cast<int>(pagina));
    };
    const QString colonne = QStringLiteral("Descrizione") + QString(61, QLatin1Char(' ')) +
                            (dettaglio ? QStringLiteral("       Importo      Totale")
                                       : QStringLiteral("       Importo"));
    PagineRapporto pagine;
    pagine.scrivi({regola, titolo(1), letturadataz.ragione_sociale, letturadataz.indirizzo,
                   letturadataz.citta, QStringLiteral("P.IVA ") + letturadataz.partita_iva, regola,
                   colonne});
    pagine.azzera(5);
    // Before each line of the section: the page breaks before the line after the one that passed
    // its last line, so that the totals stay under the last line of their rows.
    const auto controlla = [&] {
        if (pagine.contatore() <= righeperpagina) return;
        pagine.scrivi(regola);
        pagine.nuovapagina();
        pagine.scrivi({regola, titolo(pagine.pagine().size()), letturadataz.ragione_sociale, regola,
                       colonne});
        pagine.azzera(5);
    };
    // The detailed form's amounts of a line in 13 columns, the totals form's in 14.
    const int colonnaimporto = dettaglio ? 13 : 14;
    const int colonnatesto = dettaglio ? 79 : 66;
    const int colonnatotale = dettaglio ? 85 : 72;
    const auto importo = [](Importo v, int n) { return colonnadestra(formattaimporto(v), n); };
    const auto righe = [&](int da, int a) {
        Importo somma;
        for (int k = da; k <= a; ++k) {
            controlla();
            pagine.scrivi(colonnasinistra(codiciquadrore[k], 6) +
                          colonnasinistra(descrizioniquadrore[k], colonnatesto) +
                          importo(dati.totali[k], colonnaimporto));
            somma += dati.totali[k];
            if (!dettaglio) continue;
            // A line's first account stays under it.
            bool primo = true;
            for (const ContoQuadroRE& c : dati.conti) {
                if (c.riga != codiciquadrore[k] || c.somma == Importo()) continue;
                if (!primo) controlla();
                primo = false;
                pagine.scrivi(QString(6, QLatin1Char(' ')) + colonnasinistra(c.nome, 66) +
                              importo(c.somma, 14));
            }
        }
        return somma;
    };
    const Importo compensi = righe(2, 5);
    pagine.scrivi({QString(),
                   colonnasinistra(QStringLiteral("RE6   Totale compensi"), colonnatotale) +
                       importo(compensi, colonnaimporto),
                   QString()});
    const Importo spese = righe(7, 19);
    pagine.scrivi(QString());
    pagine.scrivisenzacontare(
        {colonnasinistra(QStringLiteral("RE20  Totale spese"), colonnatotale) +
             importo(spese, colonnaimporto),
         QString(),
         colonnasinistra(QStringLiteral("RE21  Reddito o perdita"), colonnatotale) +
             importo(compensi - spese, colonnaimporto)});
    return pagine.pagine();
}

QString messaggioincerto(const DocumentoIncerto& d) {
    QString documento = QStringLiteral("La fattura n. ") + d.numero;
    if (!d.data.isEmpty()) documento += QStringLiteral(" del ") + d.data;
    return documentoincerto(documento, d.vendita) +
           QStringLiteral(" Il riepilogo non è stato effettuato");
}
