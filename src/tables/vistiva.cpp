/*
 * Shows the VAT table in a window of labels that cannot be edited. The constructor does all the
 * work: it creates a grid of empty cells, prepares and places the window, then reads the table
 * once and fills the cells of the slots in use. Later changes to the table do not reach a window
 * already built.
 */
#include "tables/vistiva.h"

#include "common/controlli.h"
#include "company/preparafinestra.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

// Makes one grey cell. The background colour is painted only because autoFillBackground is on, and
// plain text format makes a stored description containing markup appear literally.
QLabel* casella(QWidget* genitore, const QString& nome, Qt::Alignment allineamento) {
    auto* etichetta = new QLabel(genitore);
    etichetta->setObjectName(nome);
    etichetta->setTextFormat(Qt::PlainText);
    etichetta->setAlignment(allineamento | Qt::AlignVCenter);
    etichetta->setAutoFillBackground(true);
    QPalette tavolozza = etichetta->palette();
    tavolozza.setColor(QPalette::Window, QColor(192, 192, 192));
    etichetta->setPalette(tavolozza);
    return etichetta;
}

} // namespace

vistiva::vistiva(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("vistiva"));
    setWindowTitle(QStringLiteral("Tabella Iva"));
    setFocusPolicy(Qt::StrongFocus);

    auto* griglia = new QGridLayout(this);
    griglia->setSpacing(2);
    Label61 = new QLabel(QStringLiteral("Codice"), this);
    Label62 = new QLabel(QStringLiteral("Aliquota"), this);
    Label63 = new QLabel(QStringLiteral("Indetraibile"), this);
    Label64 = new QLabel(QStringLiteral("Descrizione"), this);
    Label61->setObjectName(QStringLiteral("Label61"));
    Label62->setObjectName(QStringLiteral("Label62"));
    Label63->setObjectName(QStringLiteral("Label63"));
    Label64->setObjectName(QStringLiteral("Label64"));
    griglia->addWidget(Label61, 0, 0);
    griglia->addWidget(Label62, 0, 1);
    griglia->addWidget(Label63, 0, 2);
    griglia->addWidget(Label64, 0, 3);
    for (int riga = 0; riga < righetabellaiva; ++riga) {
        const QString indice = QString::number(riga);
        Label1[riga] = casella(this, QStringLiteral("Label1_") + indice, Qt::AlignHCenter);
        Label2[riga] = casella(this, QStringLiteral("Label2_") + indice, Qt::AlignHCenter);
        Label3[riga] = casella(this, QStringLiteral("Label3_") + indice, Qt::AlignHCenter);
        Label4[riga] = casella(this, QStringLiteral("Label4_") + indice, Qt::AlignLeft);
        // The "X" is set once and hidden; filling the row only decides whether it is visible.
        Label3[riga]->setText(QStringLiteral("X"));
        Label3[riga]->setVisible(false);
        griglia->addWidget(Label1[riga], riga + 1, 0);
        griglia->addWidget(Label2[riga], riga + 1, 1);
        griglia->addWidget(Label3[riga], riga + 1, 2);
        griglia->addWidget(Label4[riga], riga + 1, 3);
    }
    installaguida(this, QStringLiteral("vistiva"));
    installaesc(this);
    // Comes before the move, so that the position set there is the one that remains. At 96 dots
    // per inch 400 twips become 400 * 96 / 1440 = 26 pixels, the fraction being dropped.
    preparafinestra(this);
    // Not centred: at 400 twips from the left of the main window's area, at its top.
    move(400 * logicalDpiX() / 1440, 0);

    const auto righe = leggitabellaiva(114);
    for (int riga = 0; riga < righetabellaiva; ++riga) {
        // Free slots keep blank cells and a hidden "X", so the following codes stay on their own
        // lines.
        if (!righe[riga]) continue;
        Label1[riga]->setText(righe[riga]->codice);
        Label2[riga]->setText(testoaliquota(righe[riga]->aliquota));
        Label3[riga]->setVisible(righe[riga]->indetraibile == 100);
        Label4[riga]->setText(righe[riga]->descrizione);
    }
}
