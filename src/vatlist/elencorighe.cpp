// The row edits of the communication window: removal and the rental type of invoices issued.
#include "common/messaggio.h"
#include "common/shared.h"
#include "vatlist/ELENCO.h"
#include "vatlist/ELENCO2X.h"
#include "vatlist/listaoperazioni.h"

namespace {

// The "Noleggio" column of the invoices issued.
constexpr int colonnanoleggio = 9;

} // namespace

void ELENCO::eliminariga(Lista tipo) {
    if (messaggio(QStringLiteral("Eliminare dall'elenco la riga selezionata? "), 292,
                  QStringLiteral("Attenzione")) != RispostaSi)
        return;
    ListaOperazioni* l = lista(tipo);
    const int righe = l->topLevelItemCount();
    for (int i = 0; i < righe; ++i)
        if (l->topLevelItem(i)->isSelected()) {
            delete l->takeTopLevelItem(i);
            return;
        }
}

void ELENCO::noleggio() {
    valorepassato.clear();
    chiavetrovata.clear();
    {
        ELENCO2X scelta(this);
        scelta.exec();
    }
    if (chiavetrovata != QLatin1String("si")) return;
    const int righe = XPLV1->topLevelItemCount();
    for (int i = 0; i < righe; ++i)
        if (XPLV1->topLevelItem(i)->isSelected())
            XPLV1->topLevelItem(i)->setText(colonnanoleggio, valorepassato);
}
