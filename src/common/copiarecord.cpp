#include "common/copiarecord.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"

#include <tuple>
#include <utility>

namespace {

// Copies fields Primo..Ultimo (numbered from 1, as stored) of one record into another.
template <std::size_t Primo, std::size_t Ultimo, typename R> void copiacampi(const R& da, R& a) {
    auto sorgente = R::campi(da);
    auto destinazione = R::campi(a);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((std::get<Primo - 1 + I>(destinazione) = std::get<Primo - 1 + I>(sorgente)), ...);
    }
    (std::make_index_sequence<Ultimo - Primo + 1>{});
}

// Copies elements Primo..Ultimo of an array field.
template <std::size_t Primo, std::size_t Ultimo, typename A> void copiaelementi(const A& da, A& a) {
    for (std::size_t i = Primo; i <= Ultimo; ++i)
        a[i] = da[i];
}

// Adds the two amounts of every row of an archive whose account field equals chiavetrovata,
// walking the account's index from its first row.
template <typename R, typename Conto, typename Importi>
void sommaregistro(void (*apri)(), void (*chiudi)(), const int32_t& handle, int16_t chiave,
                   R& buffer, Conto conto, Importi importi) {
    apri();
    statoarchivio = leggirecord(handle, chiave, vmx::ModeEqual, chiavetrovata, buffer);
    if (statoarchivio == 0) totaleconto += importi(buffer);
    while (statoarchivio == 0) {
        statoarchivio = leggirecord(handle, chiave, vmx::ModeNext, chiavetrovata, buffer);
        if (statoarchivio != 0 || conto(buffer) != chiavetrovata) break;
        totaleconto += importi(buffer);
    }
    chiudi();
}

} // namespace

void copiarecordcc() {
    scritturacc = letturacc;
}

void copiarecordparam() {
    copiaelementi<1, 50>(letturaparam.pg_aspetto_esteriore, scritturaparam.pg_aspetto_esteriore);
    copiaelementi<1, 50>(letturaparam.pg_nome_vettore, scritturaparam.pg_nome_vettore);
    copiaelementi<1, 50>(letturaparam.pg_indirizzo_vettore, scritturaparam.pg_indirizzo_vettore);
    copiacampi<4, 61>(letturaparam, scritturaparam);
    copiacampi<63, 63>(letturaparam, scritturaparam);
    copiaelementi<1, 20>(letturaparam.pg_testo_soll, scritturaparam.pg_testo_soll);
    copiacampi<65, 70>(letturaparam, scritturaparam);
}

void copiarecordpc() {
    copiacampi<1, 19>(letturapc, scritturapc);
    copiacampi<26, 32>(letturapc, scritturapc);
}

void copiarecordpr() {
    scritturapr.valore = letturapr.valore;
}

void copiarecordsd() {
    copiacampi<1, 10>(letturasd, scritturasd);
}

void copiarecordsf() {
    scritturasf = letturasf;
}

void copiarecordba() {
    scritturaba = letturaba;
}

void sommaimporticonto() {
    totaleconto = 0.0;
    sommaregistro(
        apriia, chiudiia, hia, 12, letturaia, [](const RecIa& r) { return r.conto; },
        [](const RecIa& r) { return r.imponibile + r.importo_indetraibile; });
    sommaregistro(
        apriiv, chiudiiv, hiv, 11, letturaiv, [](const RecIv& r) { return r.conto; },
        [](const RecIv& r) { return r.imponibile + r.importo_aggiuntivo; });
    sommaregistro(
        apriic, chiudiic, hic, 9, letturaic, [](const RecIc& r) { return r.conto; },
        [](const RecIc& r) { return r.imponibile + r.importo_aggiuntivo; });
}
