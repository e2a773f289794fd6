/*
 * Keeps the next year's copies of due dates in step with the working year: it finds a copy, then
 * deletes it, changes it or writes a new one. The constructor opens the next year's archive; a
 * search leaves the copy's key in chiave_, and its differences in variata_, for cancella and
 * varia. togli searches and deletes for a list of keys and may set soloannolavoro_, which stops
 * riporta and makes avvisa speak, so it must run before both. An answer given to risposta must
 * precede togli.
 */
#include "common/copiaannosuccessivo.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/date.h"
#include "common/documentoregistrazione.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/password.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"

#include <algorithm>
#include <string>

namespace {

constexpr int16_t archiviosd = 17;
constexpr int16_t archiviosf = 19;
// The client's or the supplier's index of party.
constexpr int16_t indiceparte = 3;

int16_t posizionelettura(bool cliente) {
    return cliente ? 1801 : 1805;
}

int16_t posizionescrittura(bool cliente) {
    return cliente ? 1802 : 1806;
}

// Of the instalments, the one of the due date's amount (to the cent) and date, an open one first.
template <typename R>
std::optional<size_t> stessarata(const std::vector<std::pair<QString, R>>& rate, const R& r) {
    // In the tuple of campi, 3 is the amount, 4 the due date and 5 the payment date, empty while
    // the instalment is open.
    const auto o = R::campi(r);
    std::optional<size_t> pagata;
    for (size_t i = 0; i < rate.size(); ++i) {
        const auto c = R::campi(rate[i].second);
        if (std::get<4>(c) != std::get<4>(o) ||
            Importo::dadouble(std::get<3>(c)) != Importo::dadouble(std::get<3>(o)))
            continue;
        // An open match ends the search; a paid one is only remembered. With a paid match at 0 and
        // an open one at 2, the result is 2.
        if (std::get<5>(c).isEmpty()) return i;
        if (!pagata) pagata = i;
    }
    return pagata;
}

} // namespace

// A missing archive of the next year is no error: handle_ stays 0 and the rest is skipped. Only
// with that archive open is the next year's "ct" read, to learn whether its copies are marked.
CopiaAnnoSuccessivo::CopiaAnnoSuccessivo(bool cliente)
    : cliente_(cliente), archivio_(cliente ? archiviosd : archiviosf) {
    const QString nome =
        nomeannoazienda(cliente ? QStringLiteral("sd") : QStringLiteral("sf"), anno());
    int32_t handle = 0;
    const int16_t stato = apriarchivio(nome, handle, passwordarchivio);
    if (stato == 0) {
        handle_ = handle;
    } else if (stato != vmx::Missing) {
        statoarchivio = stato;
        erroriarchivio(OpApertura, archivio_, posizionelettura(cliente));
        apertura_ = StatoCopia::Errore;
    }
    if (handle_ == 0) return;
    const DescrittoreArchivio& ct = archiviocatalogo("ct");
    int32_t marcatore = 0;
    statoarchivio =
        apriarchivio(nomeannoazienda(QStringLiteral("ct"), anno()), marcatore, passwordarchivio);
    if (statoarchivio == vmx::Missing)
        statoarchivio = 0; // no marker: an earlier version's
    else
        erroriarchivio(OpApertura, ct.numero, posizionelettura(cliente));
    if (statoarchivio == 0 && marcatore != 0) {
        RecCt anno;
        statoarchivio = leggirecord(marcatore, 0, vmx::ModeEqual, QStringLiteral("1"), anno);
        if (statoarchivio == vmx::NotFound) statoarchivio = 0;
        erroriarchivio(OpLettura, ct.numero, posizionelettura(cliente));
        // When true, solocopie takes an unmarked record as the next year's own; when false, it has
        // to look for the registration there.
        segnate_ = anno.copie_riportate == QLatin1String(copiesegnate);
        VmxClose(marcatore);
    }
    if (statoarchivio != 0) apertura_ = StatoCopia::Errore;
}

CopiaAnnoSuccessivo::~CopiaAnnoSuccessivo() {
    if (handle_ != 0) VmxClose(handle_);
}

QString CopiaAnnoSuccessivo::anno() {
    return annosuccessivo(annolavoro);
}

// Narrows the next year's records of the document to one: by origin, then by equal amount and
// date, last by elimination. Take equal instalments due 31 January, 28 February and 31 March, with
// copies due 31 January, 15 March and 31 March: in the search for February's, the other two take
// their equals and the 15 March copy is returned, with variata_ filled. Only the result Aperta
// sets chiave_.
template <typename R>
StatoCopia CopiaAnnoSuccessivo::cercatra(int32_t handle, const QString& chiave, const R& originale,
                                         const std::vector<QString>& trattate) {
    // Cleared first, so that a failed search leaves no earlier key to cancella or varia.
    chiave_.clear();
    variata_.reset();
    if (handle_ == 0) return apertura_;
    Rate<R> copie;
    bool incerte = false;
    if (!rate(handle_, originale, copie) || !solocopie(originale, copie, incerte))
        return StatoCopia::Errore;
    const auto trovata = [&](size_t i) {
        const auto c = R::campi(copie[i].second);
        if (!std::get<5>(c).isEmpty()) return StatoCopia::Pagata;
        chiave_ = copie[i].first;
        if (Importo::dadouble(std::get<3>(c)) !=
                Importo::dadouble(std::get<3>(R::campi(originale))) ||
            std::get<4>(c) != std::get<4>(R::campi(originale)))
            variata_ = Variata{chiave_, std::get<3>(c), std::get<4>(c)};
        return StatoCopia::Aperta;
    };
    if (const std::optional<size_t> i = stessarata(copie, originale)) return trovata(*i);
    // Must come before the empty test: solocopie may have dropped unmarked records of doubtful
    // origin, and an empty list then does not prove there is no copy.
    if (incerte) return StatoCopia::Incerta;
    if (copie.empty()) return StatoCopia::Nessuna;
    if (std::get<9>(R::campi(originale)).isEmpty()) return StatoCopia::Incerta;
    // The next year changed the instalment's amount or date: its copy is the one left once the
    // document's other open instalments have taken theirs, and only when no other is left
    // without one.
    Rate<R> altre;
    if (!rate(handle, originale, altre)) return StatoCopia::Errore;
    bool senzacopia = false;
    // An instalment in trattate has already lost its copy but is still in this year's archive;
    // counted here, it would set senzacopia and make the search fail.
    for (const auto& [k, r] : altre) {
        if (k == chiave || !std::get<5>(R::campi(r)).isEmpty() ||
            std::find(trattate.begin(), trattate.end(), k) != trattate.end())
            continue;
        // Each instalment removes one copy, so two equal instalments use up two.
        if (const std::optional<size_t> i = stessarata(copie, r))
            copie.erase(copie.begin() + static_cast<std::ptrdiff_t>(*i));
        else
            senzacopia = true;
    }
    if (copie.empty()) return StatoCopia::Nessuna;
    // If another instalment found no copy, the one left could be its own, so the search stops with
    // a message instead of choosing.
    if (copie.size() == 1 && !senzacopia) return trovata(0);
    messaggio(messaggiocopiaincerta(), 48, QString());
    return StatoCopia::Errore;
}

// Walks the index of party from the first match until the party changes, appending the records of
// the original's document to trovate, which callers pass empty. The handle decides the year.
// Reaching the end of the archive counts as success.
template <typename R>
bool CopiaAnnoSuccessivo::rate(int32_t handle, const R& originale, Rate<R>& trovate) {
    const auto o = R::campi(originale);
    const QString& parte = std::get<2>(o);
    R r;
    QString chiave;
    int16_t stato = leggirecord(handle, indiceparte, vmx::ModeEqual, parte, r, nullptr, &chiave);
    while (stato == 0) {
        const auto c = R::campi(r);
        if (std::get<2>(c) != parte) break;
        // What no window changes: the document's number and date, the type, the registration.
        if (std::get<0>(c) == std::get<0>(o) && std::get<1>(c) == std::get<1>(o) &&
            std::get<7>(c) == std::get<7>(o) && std::get<9>(c) == std::get<9>(o))
            trovate.emplace_back(chiave, r);
        stato = leggirecord(handle, indiceparte, vmx::ModeNext, QString(), r, nullptr, &chiave);
    }
    if (stato == 0 || stato == vmx::NotFound) return true;
    statoarchivio = stato;
    erroriarchivio(OpLettura, archivio_, posizionelettura(cliente_));
    return false;
}

// Drops from candidate what the working year did not carry. With annolavoro "2016", a record
// marked "2016" stays and one marked "2015" goes. Unmarked ones go when segnate_ is true or the
// document's registration is found in the next year; the second case also sets incerte, since they
// could be copies or the next year's own.
template <typename R>
bool CopiaAnnoSuccessivo::solocopie(const R& originale, Rate<R>& candidate, bool& incerte) {
    incerte = false;
    // A copy the working year did not carry is another year's business.
    std::erase_if(candidate, [](const auto& c) {
        const QString anno = riportatada(c.second);
        return !anno.isEmpty() && anno != annolavoro;
    });
    const auto propria = [](const auto& c) { return riportatada(c.second).isEmpty(); };
    if (std::none_of(candidate.begin(), candidate.end(), propria)) return true;
    bool registrata = segnate_;
    if (!segnate_) {
        // A due date typed by hand has no registration to look for: as earlier versions
        // carried it.
        if (std::get<9>(R::campi(originale)).isEmpty()) return true;
        if (!registratanelsuccessivo(originale, registrata)) return false;
        incerte = registrata;
    }
    if (registrata) std::erase_if(candidate, propria);
    return true;
}

// Looks for a row with the original's registration number that dellaregistrazione also matches to
// its document, in "iv" for RecSd or "ia" for RecSf. A missing archive means not registered;
// registrata counts only when the method returns true.
template <typename R>
bool CopiaAnnoSuccessivo::registratanelsuccessivo(const R& originale, bool& registrata) {
    constexpr bool vendite = std::is_same_v<R, RecSd>;
    using Riga = std::conditional_t<vendite, RecIv, RecIa>;
    const char* codice = vendite ? "iv" : "ia";
    const int16_t indice = vendite ? 14 : 15;
    const int16_t archivio = archiviocatalogo(codice).numero;
    registrata = false;
    int32_t handle = 0;
    statoarchivio = apriarchivio(nomeannoazienda(QString::fromLatin1(codice), anno()), handle,
                                 passwordarchivio);
    if (statoarchivio == vmx::Missing) {
        statoarchivio = 0;
        return true;
    }
    erroriarchivio(OpApertura, archivio, posizionelettura(cliente_));
    if (statoarchivio != 0) return false;
    const QString& numero = registrazionedi(originale);
    const std::string documento = documentodi(originale);
    Riga riga;
    int16_t stato = leggirecord(handle, indice, vmx::ModeEqual, numero, riga);
    while (stato == 0 && riga.numero_registrazione == numero && !registrata) {
        registrata = dellaregistrazione(riga, numero, documento);
        stato = leggirecord(handle, indice, vmx::ModeNext, numero, riga);
    }
    VmxClose(handle);
    statoarchivio = stato == vmx::NotFound ? int16_t{0} : stato;
    erroriarchivio(OpLettura, archivio, posizionelettura(cliente_));
    return statoarchivio == 0;
}

StatoCopia CopiaAnnoSuccessivo::cerca(int32_t handle, const QString& chiave,
                                      const RecSd& originale) {
    return cercatra(handle, chiave, originale);
}

StatoCopia CopiaAnnoSuccessivo::cerca(int32_t handle, const QString& chiave,
                                      const RecSf& originale) {
    return cercatra(handle, chiave, originale);
}

// Acts on the copy left by the last search; without a key it returns false silently.
bool CopiaAnnoSuccessivo::cancella() {
    if (chiave_.isEmpty()) return false;
    statoarchivio = cancellarecord(handle_, chiave_);
    erroriarchivio(OpCancellazione, archivio_, posizionescrittura(cliente_));
    return statoarchivio == 0;
}

// Reads the copy again by its key, so that replacing the whole record starts from its present
// fields and not from those seen by the search.
template <typename R> bool CopiaAnnoSuccessivo::variacon(double importo, const QString& scadenza) {
    R copia;
    statoarchivio = leggirecord(handle_, 0, vmx::ModeEqual, chiave_, copia);
    erroriarchivio(OpLettura, archivio_, posizionelettura(cliente_));
    if (statoarchivio != 0) return false;
    cambiascadenza(copia, importo, scadenza);
    statoarchivio = scrivirecord(handle_, chiave_, copia, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, archivio_, posizionescrittura(cliente_));
    return statoarchivio == 0;
}

bool CopiaAnnoSuccessivo::varia(double importo, const QString& scadenza) {
    if (chiave_.isEmpty()) return false;
    return cliente_ ? variacon<RecSd>(importo, scadenza) : variacon<RecSf>(importo, scadenza);
}

template <typename R> bool CopiaAnnoSuccessivo::riportacon(const R& aperta) {
    // Beside a copy togli could not tell, another would count the document there twice: the
    // save stays in the working year, as avvisa then says.
    if (handle_ == 0 || soloannolavoro_) return true;
    // The last key is looked for once a save: its other copies go past the one just written.
    if (ultima_ < 0) {
        // Scans the primary keys from the start for the highest number; a key that is not a number
        // reads as 0. With a highest key of 41 the copies get 42, 43 and so on; in an empty
        // archive the first gets 1.
        int32_t ultima = 0;
        VmxBOF(handle_, 0);
        std::string chiave, primaria;
        vmx::Record vuoto;
        int16_t stato;
        while ((stato = VmxGetFields(handle_, 0, vmx::ModeNext, std::string(), {}, chiave, primaria,
                                     vuoto)) == 0)
            ultima = std::max(ultima, QString::fromStdString(primaria).toInt());
        if (stato != vmx::NotFound) {
            statoarchivio = stato;
            erroriarchivio(OpLettura, archivio_, posizionelettura(cliente_));
            return false;
        }
        ultima_ = ultima;
    }
    statoarchivio =
        scrivirecord(handle_, chiaveotto(++ultima_), copiariportata(aperta), vmx::PutInsert);
    erroriarchivio(OpRegistrazione, archivio_, posizionescrittura(cliente_));
    return statoarchivio == 0;
}

bool CopiaAnnoSuccessivo::riporta(const RecSd& aperta) {
    return riportacon(aperta);
}

bool CopiaAnnoSuccessivo::riporta(const RecSf& aperta) {
    return riportacon(aperta);
}

std::vector<int32_t> CopiaAnnoSuccessivo::ambiti(std::vector<int32_t> handles) const {
    if (handle_ != 0) handles.push_back(handle_);
    return handles;
}

// Deletes the copies only: the originals must still be in the archive of handle, where each is
// read for its search. True lets the caller go on, also when a copy was not found, was uncertain
// or was kept by the user's answer.
template <typename R>
bool CopiaAnnoSuccessivo::toglicon(int32_t handle, const std::vector<QString>& chiavi) {
    if (handle_ == 0) return true;
    // The keys dealt with: their copies have left already, the due dates are still here.
    std::vector<QString> trattate;
    for (const QString& chiave : chiavi) {
        R originale;
        statoarchivio = leggirecord(handle, 0, vmx::ModeEqual, chiave, originale);
        if (statoarchivio == vmx::NotFound) continue; // its deletion answers for itself
        erroriarchivio(OpLettura, archivio_, posizionelettura(cliente_));
        if (statoarchivio != 0) return false;
        const StatoCopia stato = cercatra(handle, chiave, originale, trattate);
        trattate.push_back(chiave);
        switch (stato) {
        case StatoCopia::Nessuna:
            break;
        case StatoCopia::Incerta:
            // The operation goes on in the working year alone: from here riportacon writes
            // nothing.
            soloannolavoro_ = true;
            break;
        case StatoCopia::Aperta:
            // What the next year changed goes only on the user's word, given for it as it is.
            if (risposta_ && risposta_->chiave == chiave) {
                // vista is the difference the answer was given for; a copy changed again since, or
                // back to the original's values, no longer equals it.
                if (variata_ != risposta_->vista) {
                    messaggio(messaggiocopiacambiata(), 48, QString());
                    return false;
                }
                // The copy is kept: this leaves the switch, and the loop takes the next key.
                if (!risposta_->cancella) break;
            } else if (variata_) {
                messaggio(messaggiocopiavariata(*variata_), 48, QString());
                return false;
            }
            if (!cancella()) return false;
            break;
        case StatoCopia::Pagata:
            messaggio(messaggiopagataannosuccessivo(), 48, QString());
            return false;
        case StatoCopia::Errore:
            return false;
        }
    }
    return true;
}

bool CopiaAnnoSuccessivo::togli(int32_t handle, const std::vector<QString>& chiavi) {
    return cliente_ ? toglicon<RecSd>(handle, chiavi) : toglicon<RecSf>(handle, chiavi);
}

void CopiaAnnoSuccessivo::avvisa() const {
    if (soloannolavoro_) messaggio(messaggiosoloannolavoro(), 48, QString());
}

// Holds one answer at a time: a later call replaces it, and toglicon applies it only to the
// matching key.
void CopiaAnnoSuccessivo::risposta(const QString& chiave, const Variata& vista, bool cancella) {
    risposta_ = Risposta{chiave, vista, cancella};
}

QString riportatada(const RecSd& s) {
    return s.scd_riportatada;
}

// The mark is the tail of sfd_forn_scadenza, behind supplier and due date. If those take 6 and 8
// characters and "2016" follows, the length 18 exceeds 14 and mid(14) gives "2016".
QString riportatada(const RecSf& s) {
    const qsizetype chiave = s.sfd_forn.size() + s.sfd_scadenza.size();
    return s.sfd_forn_scadenza.size() > chiave ? s.sfd_forn_scadenza.mid(chiave) : QString();
}

void segnariportata(RecSd& s, const QString& anno) {
    s.scd_riportatada = anno;
}

// Rebuilds the field from its parts, so an earlier mark is replaced; supplier and due date must
// already be set.
void segnariportata(RecSf& s, const QString& anno) {
    s.sfd_forn_scadenza = s.sfd_forn + s.sfd_scadenza + anno;
}

RecSd copiariportata(const RecSd& s) {
    // The payment's movement and the unused fields stay behind.
    RecSd n;
    n.scd_num_fatt = s.scd_num_fatt;
    n.scd_data_fatt = s.scd_data_fatt;
    n.scd_cliente = s.scd_cliente;
    n.scd_importo = s.scd_importo;
    n.scd_scadenza = s.scd_scadenza;
    n.scd_data_pag = s.scd_data_pag;
    n.scd_cliente_scadenza = s.scd_cliente_scadenza;
    n.scd_tipo = s.scd_tipo;
    n.scd_registrazione = s.scd_registrazione;
    // The mark is the working year, by which solocopie later recognises the copy as its own.
    segnariportata(n, annolavoro);
    return n;
}

RecSf copiariportata(const RecSf& s) {
    RecSf n = s;
    n.sfd_movimento.clear();
    segnariportata(n, annolavoro);
    return n;
}

QString messaggiosoloannolavoro() {
    return QStringLiteral("Nell'anno %1 non si riconosce con certezza la copia della scadenza: "
                          "l'operazione è stata effettuata solo nell'anno %2; verificare le "
                          "scadenze dell'anno %1.")
        .arg(CopiaAnnoSuccessivo::anno(), annolavoro);
}

QString messaggiocopiaincerta() {
    return QStringLiteral("La scadenza è stata variata nell'anno %1, che ne ha una copia, e la "
                          "copia non si riconosce con certezza: l'operazione non è stata "
                          "effettuata.")
        .arg(CopiaAnnoSuccessivo::anno());
}

QString messaggiopagataannosuccessivo() {
    return QStringLiteral("La scadenza risulta già incassata/pagata nell'anno %1, che ne ha una "
                          "copia: l'operazione non è stata effettuata.")
        .arg(CopiaAnnoSuccessivo::anno());
}

// The amount and date shown are the copy's present ones, as the search left them in variata_.
QString messaggiocopiavariata(const CopiaAnnoSuccessivo::Variata& copia) {
    return QStringLiteral("Nell'anno %1 la copia della scadenza è stata variata in %2 con scadenza "
                          "%3: l'operazione non è stata effettuata, per non perdere la "
                          "variazione. Per effettuarla, eliminare prima la copia nell'anno %1.")
        .arg(CopiaAnnoSuccessivo::anno(), formattaimporto(Importo::dadouble(copia.importo)),
             dataconbarre(dataggmmaaaa(copia.scadenza)));
}

QString messaggiocopiacambiata() {
    return QStringLiteral("La copia della scadenza nell'anno %1 è stata cambiata da un'altra "
                          "postazione: l'operazione non è stata effettuata.")
        .arg(CopiaAnnoSuccessivo::anno());
}
