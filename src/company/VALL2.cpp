/*
 * Runs the index rebuild and shows its progress as lines of text. OK empties the list and starts
 * ricostruisciindici, which reports through a callback that appends to List1; the dialog accepts
 * only when the result counts no errors.
 */
#include "company/VALL2.h"

#include "common/controlli.h"
#include "company/archivimanutenzione.h"
#include "company/indici.h"
#include "company/preparafinestra.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

VALL2::VALL2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VALL2"));
    installaguida(this, QStringLiteral("VALL2"));
    setWindowTitle(QStringLiteral("Ricostruzione indici archivi"));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // The style hint makes Qt choose another fixed-pitch font where Courier New is not installed.
    QFont carattere(QStringLiteral("Courier New"));
    carattere.setStyleHint(QFont::Monospace);
    List1->setFont(carattere);
    // About 80 columns by 20 rows, measured after the font is set.
    List1->setMinimumSize(List1->fontMetrics().averageCharWidth() * 80,
                          List1->fontMetrics().height() * 20);
    command1 = creapulsante(this, "command1", QStringLiteral("OK"), false);
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"), false);

    auto* pulsanti = rigapulsanti({command1, Command2});
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(List1);
    principale->addLayout(pulsanti);

    connect(command1, &QPushButton::clicked, this, &VALL2::ricostruisci);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    preparafinestra(this, AltoFinestra::Meta);
}

void VALL2::ricostruisci() {
    List1->clear();
    const EsitoRicostruzione esito = ricostruisciindici([this](const QString& riga) {
        List1->addItem(riga);
        List1->scrollToBottom();
    });
    // After errors the window stays open, so the lines can be read and OK pressed again.
    if (esito.errori == 0) accept();
}
