#include "common/copiarecord.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// Adds the two amounts of every row of an archive whose account field (the field the key
// indexes) equals chiavetrovata, walking the account's index from its first row. Only the
// account and the two amounts are read. The open's failure and the walk's are kept in esito.
void sommaregistro(void (*apri)(), void (*chiudi)(), const int32_t& handle, int16_t chiave,
                   int16_t primo, int16_t secondo, int16_t archivio, EsitoLettura& esito,
                   int16_t posizione) {
    if (!esito.apri(apri)) return;
    const std::vector<int16_t> campi{chiave, primo, secondo};
    const std::string conto = chiavetrovata.toStdString();
    std::string trovata, primaria;
    vmx::Record riga;
    const auto somma = [&] {
        totaleconto += std::get<double>(riga[1]) + std::get<double>(riga[2]);
    };
    statoarchivio =
        VmxGetFields(handle, chiave, vmx::ModeEqual, conto, campi, trovata, primaria, riga);
    if (statoarchivio == 0) somma();
    while (statoarchivio == 0) {
        statoarchivio =
            VmxGetFields(handle, chiave, vmx::ModeNext, conto, campi, trovata, primaria, riga);
        if (statoarchivio != 0 || std::get<std::string>(riga[0]) != conto) break;
        somma();
    }
    esito.letto(statoarchivio, archivio, posizione);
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

// The fields: ia account 12, taxable 6 and non-deductible VAT 11; iv account 11, taxable 5 and
// additional amount 10; ic account 9, taxable 4 and additional amount 8.
bool sommaimporticonto(EsitoLettura& esito, int16_t posizione) {
    totaleconto = 0.0;
    sommaregistro(apriia, chiudiia, hia, 12, 6, 11, 6, esito, posizione);
    sommaregistro(apriiv, chiudiiv, hiv, 11, 5, 10, 5, esito, posizione);
    sommaregistro(apriic, chiudiic, hic, 9, 4, 8, 7, esito, posizione);
    return !esito.fallita();
}
