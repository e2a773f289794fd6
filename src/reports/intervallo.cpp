/*
 * Checks the pair of dates typed in a report window and builds the layout that the summary windows
 * share. The check runs from the first box to the second and stops at the first fault, so the user
 * gets one message and the focus lands where the correction is due. The layout takes widgets its
 * caller has already created and only places them.
 */
#include "reports/intervallo.h"

#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/messaggio.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

bool intervallovalido(QLineEdit* dal, QLineEdit* al) {
    QString inizio = dal->text();
    if (!controlladata(inizio)) {
        dal->setFocus();
        return false;
    }
    QString fine = al->text();
    if (!controlladata(fine)) {
        al->setFocus();
        return false;
    }
    // Turned to yyyymmdd, the dates compare in calendar order: 05/02/2024 gives 20240205, after
    // 20240131. Equal dates pass, so a range may be one day.
    if (dataaaaammgg(fine) < dataaaaammgg(inizio)) {
        messaggio(QStringLiteral("La data finale è minore della data iniziale"), 48, QString());
        al->setFocus();
        return false;
    }
    return true;
}

void disponiriepilogo(QWidget* finestra, const QString& nota, QLineEdit* dal, QLineEdit* al,
                      QLineEdit* datastampa, std::initializer_list<QCheckBox*> spunte,
                      QPushButton* ok, QPushButton* annulla) {
    auto* etichetta = new QLabel(nota, finestra);
    etichetta->setObjectName(QStringLiteral("Label4"));
    etichetta->setAlignment(Qt::AlignCenter);
    auto* griglia = new QGridLayout;
    aggiungiriga(griglia, 0, "Label1", QStringLiteral("Dalla data:"), dal);
    aggiungiriga(griglia, 1, "Label2", QStringLiteral("Alla data:"), al);
    aggiungiriga(griglia, 2, "Label3", QStringLiteral("Data stampa"), datastampa);
    // Rows 0 to 2 hold the dates; each check box takes the next row across both columns.
    int riga = 3;
    for (QCheckBox* spunta : spunte)
        griglia->addWidget(spunta, riga++, 0, 1, 2);
    auto* corpo = new QVBoxLayout(finestra);
    corpo->addWidget(etichetta);
    corpo->addLayout(griglia);
    corpo->addLayout(rigapulsanti({ok, annulla}));
}
