/*
 * Reads, checks and rewrites the VAT code table, and formats its rates. A save first looks for
 * repeated codes and only then opens a transaction, in which the rows are written in slot order.
 * Each archive step leaves its result in the shared statoarchivio, which erroriarchivio is called
 * after.
 */
#include "tables/tabellaiva.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"

#include <QLocale>

std::array<std::optional<RecCiva>, righetabellaiva> leggitabellaiva(int16_t posizionebase) {
    return leggislotiva(posizionidal(posizionebase));
}

QString codiceivaripetuto(const std::array<QString, righetabellaiva>& codici) {
    // Each code is compared with the whole array, itself included, so a unique code counts 1.
    // "A1", "" and "a1" give 2 for the first, and the message quotes "A1" as typed.
    for (const QString& codice : codici) {
        if (codice.isEmpty()) continue;
        long volte = 0;
        for (const QString& altro : codici)
            if (altro.toUpper() == codice.toUpper()) ++volte;
        if (volte > 1)
            return QStringLiteral("Il codice ") + codice + QStringLiteral(" è stato inserito ") +
                   numerotesto(volte) + QStringLiteral(" volte");
    }
    return QString();
}

bool registratabellaiva(const std::array<RecCiva, righetabellaiva>& righe) {
    std::array<QString, righetabellaiva> codici;
    for (int riga = 0; riga < righetabellaiva; ++riga)
        codici[riga] = righe[riga].codice;
    const QString ripetuto = codiceivaripetuto(codici);
    if (!ripetuto.isEmpty()) {
        messaggio(ripetuto, 48, QString());
        return false;
    }
    // Every document reads the rates from here: the table is rewritten whole or not at all.
    vmx::Transaction transazione(hciva);
    statoarchivio = transazione.status();
    erroriarchivio(OpRegistrazione, 9, 139);
    bool riuscito = statoarchivio == 0;
    // The first failed write ends the loop and skips the commit. Positions run from 139 for row 0
    // to 163 for row 24, which the commit shares.
    for (int riga = 0; riuscito && riga < righetabellaiva; ++riga) {
        scritturaciva = righe[riga];
        statoarchivio =
            scrivirecord(hciva, chiaveslotiva(riga), scritturaciva, vmx::PutInsertOrReplace);
        erroriarchivio(OpRegistrazione, 9, static_cast<int16_t>(139 + riga));
        riuscito = statoarchivio == 0;
    }
    if (riuscito) {
        statoarchivio = transazione.commit();
        erroriarchivio(OpRegistrazione, 9, 163);
    }
    return true;
}

QString testoaliquota(double aliquota) {
    QLocale italiano(QLocale::Italian, QLocale::Italy);
    // Without this option the Italian locale would put a dot between thousands.
    italiano.setNumberOptions(QLocale::OmitGroupSeparator);
    return italiano.toString(aliquota, 'g', 15);
}
