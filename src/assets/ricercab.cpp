/*
 * Fills and shows the list that searches assets by description. mostraricercab builds the dialog,
 * whose constructor reads the rows through righericercab with the key in the shared chiavericerca,
 * then runs it and returns elencata(). That key must therefore be set before the call.
 */
#include "assets/ricercab.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "company/preparafinestra.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

QStringList righericercab(const QString& chiave) {
    QStringList righe;
    apriba();
    const auto aggiungi = [&](const QString& descrizione) {
        righe << QString(descrizione).replace(u'&', QStringLiteral("&&"));
    };
    // One read on the key and 101 attempts at the records that follow give at most 102 rows. A
    // failed read adds nothing but does not end the loop. The reads go through the shared
    // letturaba, so its earlier contents are not kept.
    if (leggirecord(hba, 1, vmx::ModeEqual, chiave, letturaba) == 0)
        aggiungi(letturaba.descrizione);
    for (int i = 0; i < 101; ++i)
        if (leggirecord(hba, 1, vmx::ModeNext, QString(), letturaba) == 0)
            aggiungi(letturaba.descrizione);
    indicelista = 0;
    chiudiba();
    return righe;
}

ricercab::ricercab(QWidget* parent)
    : ListaRicerca("ricercab", QStringLiteral("Ricerca beni ammortizzabili"), parent) {
    auto* testata =
        creaetichetta(this, "Label1", QStringLiteral("Descrizione                   "), List1);
    testata->setFont(List1->font());
    disposizione()->insertWidget(0, testata);
    preparafinestra(this);
    riempi(righericercab(chiavericerca),
           messaggioricercavuota(QStringLiteral("nessun bene ammortizzabile"),
                                 QStringLiteral("i beni si registrano da Contabilità > Beni "
                                                "ammortizzabili > Registrazione"),
                                 chiavericerca));
}

bool mostraricercab(QWidget* parent) {
    ricercab lista(parent);
    lista.exec();
    return lista.elencata();
}
