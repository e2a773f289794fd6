#include "common/copiaannosuccessivo.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/password.h"
#include "common/shared.h"

#include <algorithm>
#include <string>

namespace {

constexpr int16_t archiviosd = 17;
constexpr int16_t archiviosf = 19;
// The client's or the supplier's index of party and due date.
constexpr int16_t indicepartescadenza = 7;

int16_t posizionelettura(bool cliente) {
    return cliente ? 1801 : 1805;
}

int16_t posizionescrittura(bool cliente) {
    return cliente ? 1802 : 1806;
}

} // namespace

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
}

CopiaAnnoSuccessivo::~CopiaAnnoSuccessivo() {
    if (handle_ != 0) VmxClose(handle_);
}

QString CopiaAnnoSuccessivo::anno() {
    return annosuccessivo(annolavoro);
}

template <typename R> StatoCopia CopiaAnnoSuccessivo::cercatra(const R& originale) {
    chiave_.clear();
    if (handle_ == 0) return apertura_;
    const auto o = R::campi(originale);
    const QString& indice = std::get<6>(o);
    bool pagata = false;
    R copia;
    QString chiave;
    int16_t stato =
        leggirecord(handle_, indicepartescadenza, vmx::ModeEqual, indice, copia, nullptr, &chiave);
    while (stato == 0) {
        const auto c = R::campi(copia);
        if (std::get<6>(c) != indice) break;
        // What the carry-over copies of the due date; the payment and its movement are the
        // next year's own.
        if (std::get<0>(c) == std::get<0>(o) && std::get<1>(c) == std::get<1>(o) &&
            std::get<2>(c) == std::get<2>(o) && std::get<4>(c) == std::get<4>(o) &&
            std::get<7>(c) == std::get<7>(o) && std::get<9>(c) == std::get<9>(o) &&
            Importo::dadouble(std::get<3>(c)) == Importo::dadouble(std::get<3>(o))) {
            if (std::get<5>(c).isEmpty()) {
                chiave_ = chiave;
                return StatoCopia::Aperta;
            }
            pagata = true;
        }
        stato = leggirecord(handle_, indicepartescadenza, vmx::ModeNext, QString(), copia, nullptr,
                            &chiave);
    }
    if (stato != 0 && stato != vmx::NotFound) {
        statoarchivio = stato;
        erroriarchivio(OpLettura, archivio_, posizionelettura(cliente_));
        return StatoCopia::Errore;
    }
    return pagata ? StatoCopia::Pagata : StatoCopia::Nessuna;
}

StatoCopia CopiaAnnoSuccessivo::cerca(const RecSd& originale) {
    return cercatra(originale);
}

StatoCopia CopiaAnnoSuccessivo::cerca(const RecSf& originale) {
    return cercatra(originale);
}

bool CopiaAnnoSuccessivo::cancella() {
    if (chiave_.isEmpty()) return false;
    statoarchivio = cancellarecord(handle_, chiave_);
    erroriarchivio(OpCancellazione, archivio_, posizionescrittura(cliente_));
    return statoarchivio == 0;
}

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
    if (handle_ == 0) return true;
    // The last key is looked for once a save: its other copies go past the one just written.
    if (ultima_ < 0) {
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

template <typename R>
bool CopiaAnnoSuccessivo::toglicon(int32_t handle, const std::vector<QString>& chiavi) {
    if (handle_ == 0) return true;
    for (const QString& chiave : chiavi) {
        R originale;
        statoarchivio = leggirecord(handle, 0, vmx::ModeEqual, chiave, originale);
        if (statoarchivio == vmx::NotFound) continue; // its deletion answers for itself
        erroriarchivio(OpLettura, archivio_, posizionelettura(cliente_));
        if (statoarchivio != 0) return false;
        switch (cercatra(originale)) {
        case StatoCopia::Nessuna:
            break;
        case StatoCopia::Aperta:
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
    return n;
}

RecSf copiariportata(const RecSf& s) {
    RecSf n = s;
    n.sfd_movimento.clear();
    return n;
}

QString messaggiopagataannosuccessivo() {
    return QStringLiteral("La scadenza risulta già incassata/pagata nell'anno %1, che ne ha una "
                          "copia: l'operazione non è stata effettuata.")
        .arg(CopiaAnnoSuccessivo::anno());
}
