/*
 * Prints through antep(), which gets its orders in shared globals: tipodocumento is the kind, and
 * documentoinmemoria tells the stored record under chiavedocumento (0) from the one held in
 * letturaxx (1). stampadocumento makes sure the key exists before printing; the previews fill
 * letturaxx and put the flag back to 0 afterwards.
 */
#include "documents/stampadocumento.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "printing/ANTEP.h"

#include <QApplication>

bool stampadocumento(const QString& chiave, const QString& tipo, int copie, bool anteprima) {
    bool trovato = false;
    if (!chiave.isEmpty()) {
        aprixx();
        RecXx letto;
        trovato = statoarchivio == 0 && leggirecord(hxx, 0, vmx::ModeEqual, chiave, letto) == 0;
        chiudixx();
    }
    if (!trovato) {
        QApplication::beep();
        messaggio(QStringLiteral("Il documento da stampare non risulta registrato"), 48, QString());
        return false;
    }
    tipodocumento = tipo;
    chiavedocumento = chiave;
    documentoinmemoria = 0;
    // With copie at 0 or below nothing is printed and the answer is still true.
    for (int copia = 0; copia < copie; ++copia) {
        mostraanteprima = anteprima ? 1 : 0;
        // A copy that went nowhere has been told: the next ones would go the same way.
        if (!antep().stampamodulo()) return false;
    }
    return true;
}

void anteprimadocumento(const RecXx& documento, const QString& tipo) {
    letturaxx = documento;
    tipodocumento = tipo;
    documentoinmemoria = 1;
    antep().stampamodulo();
    documentoinmemoria = 0;
}

void anteprimadati(const DatiDocumento& d) {
    QString cliente;
    RecPc voce;
    if (!d.cliente.isEmpty()) {
        // Index 1 is searched by name, and the primary key it yields, the client's code, goes into
        // cliente.
        statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, d.cliente, voce, nullptr, &cliente);
        erroriarchivio(OpLettura, 1, 1212);
    }
    anteprimadocumento(recorddocumento(d, cliente, voce.pagamento), tipostampa(d.tipo));
}
