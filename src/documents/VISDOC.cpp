/*
 * A read-only view of an issued document. Leaving the number box runs the search, and a successful
 * one is followed at once by reading the lines and total out of the shared record letturaxx, so
 * nothing else may read into that record in between. A change of kind or series empties the view,
 * so the figures of one document do not stay beside the key of another.
 */
#include "documents/VISDOC.h"

#include "common/archivi.h"
#include "common/controlli.h"
#include "common/money.h"
#include "common/rec_documenti.h"
#include "company/preparafinestra.h"
#include "documents/trovadocumento.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

QStringList righevisualizzazione(const RecXx& d) {
    int ultima = 0;
    for (int n = 50; n >= 1 && ultima == 0; --n)
        if (!d.righe_descrizione[static_cast<size_t>(n)].isEmpty()) ultima = n;
    QStringList righe;
    for (int n = 1; n <= ultima; ++n) {
        const auto i = static_cast<size_t>(n);
        const double importo = d.righe_importo[i];
        const QString cifra =
            importo == 0.0 ? QString() : formattaimporto(Importo::dadouble(importo));
        // The text is cut before it is padded, so the amount field starts at character 66 and the
        // row is 65 + 14 = 79 characters long, the width given to List1.
        righe << d.righe_descrizione[i].left(65).leftJustified(65, u' ') +
                     cifra.rightJustified(14, u' ');
    }
    return righe;
}

VISDOC::VISDOC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISDOC"));
    setWindowTitle(QStringLiteral("Visualizzazione documento"));
    auto* g = new QGridLayout(this);
    scelta = new SceltaDocumento(this, g, 0);
    const auto valore = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    Label3 = valore("Label3");
    Label5 = valore("Label5");
    Label12 = valore("Label12");
    List1 = crealista(this, "List1", 79);
    // The heading is 12 + 60 + 7 = 79 characters, so in the fixed font "Importo" ends where the
    // amounts end.
    Label10 = creaetichetta(
        this, "Label10",
        QStringLiteral(" Descrizione") + QString(60, u' ') + QStringLiteral("Importo"), List1);
    Label10->setFont(caratterefisso());
    g->addWidget(creaetichetta(this, "Label2", QStringLiteral("Data:"), nullptr), 2, 0);
    g->addWidget(Label3, 2, 1);
    g->addWidget(creaetichetta(this, "Label4", QStringLiteral("Cliente:"), nullptr), 3, 0);
    g->addWidget(Label5, 3, 1, 1, 3);
    g->addWidget(Label10, 4, 0, 1, 4);
    g->addWidget(List1, 5, 0, 1, 4);
    g->addWidget(creaetichetta(this, "Label11", QStringLiteral("Totale:"), nullptr), 6, 2);
    g->addWidget(Label12, 6, 3);
    resize(760, 480);
    installaguida(this, QStringLiteral("VISDOC"));
    installaesc(this);
    preparafinestra(this);

    connect(scelta, &SceltaDocumento::tipocambiato, this, &VISDOC::svuota);
    connect(scelta, &SceltaDocumento::seriecambiata, this, [this] {
        scelta->text3->clear();
        svuota();
    });
    allentratadocumento(scelta->text3, [this] { svuota(); });
    allauscitadocumento(scelta->text3, [this] { cerca(); });
}

void VISDOC::svuota() {
    List1->clear();
    Label3->clear();
    Label5->clear();
    Label12->clear();
}

void VISDOC::cerca() {
    // With no number typed, the view is left as it stands.
    if (scelta->numero() == 0) return;
    svuota();
    // The view was emptied first, so a failed search leaves it blank.
    if (scelta->cercaemostra(Label5, Label3).isEmpty()) return;
    List1->addItems(righevisualizzazione(letturaxx));
    Label12->setText(formattaimporto(Importo::dadouble(letturaxx.totale_documento)));
}
