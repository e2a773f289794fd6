/*
 * Puts the program's global variables back to their starting values between tests. Each one is
 * overwritten with the default of its own type, except the archive password, which goes back to a
 * copy taken on the first call. No archive is closed here, so those still open must be closed
 * before the handles are cleared. A new global has to be added to these lists by hand, or its
 * value passes from one test to the next.
 */
#include "support/statocondiviso.h"

#include "common/archivi.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"

namespace testsupport {

namespace {

// Takes the variables by reference and assigns T{} to each from left to right: 0 for a number,
// false for a flag, an empty text for a QString. It suits only variables whose starting value is
// that default.
template <typename... T> void azzera(T&... valori) {
    ((valori = T{}), ...);
}

// An installation may change the archive password; the first reset, before any test, sees the
// program's own.
const QString& passwordiniziale() {
    // Initialised once, on the first call; later calls ignore what passwordarchivio holds by then.
    static const QString iniziale = passwordarchivio;
    return iniziale;
}

} // namespace

void azzerastatocondiviso() {
    azzera(cartelladati, codiceazienda, annolavoro, mascheradata, primogiornoanno, dataodierna,
           nomeutente, versionewindows, importieuro, nomimesi, codiciquadrore, descrizioniquadrore);
    azzera(caratterestampa, dimensionecarattere, righepagina, marginesinistro, marginealto);
    azzera(statoarchivio, rigalog);
    azzera(chiavericerca, risultatoricerca, valorepassato, chiavetrovata, schemascelto,
           messaggiotesto, messaggiostile, messaggiotitolo, messaggiorisposta, tipodocumento,
           chiavedocumento, mostraanteprima, documentoinmemoria, indicedocumento, esitodocumento,
           nomeanagrafica, modotrova, totaleconto, serieprotocollo, tipoimmagine,
           tipodimensionefoglio, riquadronote, edizioneelenco);
    azzera(contatore, contatore2, indicelista, chiavepassata, protocolloproposto, protocolloletto);

    // Not passed to azzera(), which would leave an empty password instead of the starting one.
    passwordarchivio = passwordiniziale();
    azzera(hdataz, hciva, hparam, hcpag, hparnot, hnn, hgg, hmodulo2, hmodulo2c, hmodulo2r, hshh);
    azzera(hct, hpc, hpr, hiv, hia, hic, hpp, htt, hxx, hsi, hsd, hsf, hcc, hcx, hba, hra, hkra,
           hbp, hnx);

    // Whole records are replaced, so a field that one test filled cannot be carried into a record
    // the next test writes.
    azzera(letturadataz, scritturadataz, letturaciva, scritturaciva, letturaparam, scritturaparam,
           letturacpag, scritturacpag, letturaparnot, scritturaparnot, letturann, scritturann,
           letturagg, scritturagg, letturamodulo2, scritturamodulo2, letturamodulo2c,
           scritturamodulo2c, letturamodulo2r, scritturamodulo2r, letturashh, scritturashh);
    azzera(scritturact, letturapc, scritturapc, letturapr, scritturapr, letturaiv, scritturaiv,
           letturaia, scritturaia, letturaic, letturapp, scritturapp, letturatt, scritturatt,
           letturaxx, scritturaxx, letturasi, scritturasi, letturasd, scritturasd, letturasf,
           scritturasf, letturacc, scritturacc, letturacx, scritturacx, letturaba, scritturaba,
           letturakra, scritturakra, letturabp, letturanx, scritturanx);
}

} // namespace testsupport
