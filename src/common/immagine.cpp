/*
 * Turns the image setting and the document's kind into a yes or no; the user is questioned only
 * after the kind has matched.
 */
#include "common/immagine.h"

#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"

bool chiediimmagine() {
    const double impostazione = letturaparam.pg_test_immagine;
    // The setting's units are the kinds asked for (1 purchases, 2 sales, 3 both); ten more
    // asks first.
    const bool conferma = impostazione == 11.0 || impostazione == 12.0 || impostazione == 13.0;
    // With 12 the kind left is 2, sales alone; 0 or 14 matches neither kind.
    const double tipi = conferma ? impostazione - 10.0 : impostazione;
    bool voluta = false;
    if (tipoimmagine == 1)
        voluta = tipi == 1.0 || tipi == 3.0;
    else if (tipoimmagine == 2)
        voluta = tipi == 2.0 || tipi == 3.0;
    if (!voluta) return false;
    if (!conferma) return true;
    return messaggio(QStringLiteral("Registrare l'immagine del documento?"), 36, QString()) ==
           RispostaSi;
}
