/*
 * Shows the VAT table as an editable form and sends it back as one block. The constructor builds
 * one line of widgets for each table slot, reads the stored rows into them and connects the two
 * buttons. The widget arrays and the record array share one index, so line n on the form is slot n
 * in the archive. Nothing is stored while the user types: registra collects all the widgets and
 * passes them to registratabellaiva, whose answer decides whether the window closes.
 */
#include "tables/rtiva.h"

#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "tables/finestre.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The rows shown at once: with the buttons the window stays within a 1024x768 screen, which
// shows the whole table. A scroll bar over nearly all its rows would read as scrolled down.
constexpr int altezzamassimarighe = 620;
} // namespace

rtiva::rtiva(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("rtiva"));
    setWindowTitle(QStringLiteral("Registrazione tabella Iva"));
    setModal(true);

    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // The 25 rows scroll; the buttons stay in sight on a small screen.
    auto* contenuto = new QWidget;
    auto* griglia = new QGridLayout(contenuto);
    // The headings start as children of the window, but adding them to the grid moves them under
    // contenuto, so they scroll together with the rows.
    Label1 = new QLabel(QStringLiteral("Codice"), this);
    Label2 = new QLabel(QStringLiteral("Aliquota"), this);
    Label3 = new QLabel(QStringLiteral("Indetraibile"), this);
    Label4 = new QLabel(QStringLiteral("Descrizione"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4->setObjectName(QStringLiteral("Label4"));
    griglia->addWidget(Label1, 0, 0);
    griglia->addWidget(Label2, 0, 1);
    griglia->addWidget(Label3, 0, 2);
    griglia->addWidget(Label4, 0, 3);
    griglia->setVerticalSpacing(0);
    const QMargins margini = griglia->contentsMargins();
    // Only the side margins are kept. With no vertical margin or spacing, the rows take the least
    // height and more of them fit before scrolling starts.
    griglia->setContentsMargins(margini.left(), 0, margini.right(), 0);
    for (int riga = 0; riga < righetabellaiva; ++riga) {
        const QString indice = QString::number(riga);
        Text1[riga] = new QLineEdit(contenuto);
        Text1[riga]->setObjectName(QStringLiteral("Text1_") + indice);
        Text1[riga]->setMaxLength(2);
        Text1[riga]->setAccessibleName(QStringLiteral("Codice ") + indice);
        text2[riga] = new QDoubleSpinBox(contenuto);
        text2[riga]->setObjectName(QStringLiteral("text2_") + indice);
        text2[riga]->setLocale(italiano);
        // A rate has one decimal and lies between 0,0 and 99,0. Qt rounds and clamps whatever
        // setValue receives to these limits, so they also bound what registra reads back. With the
        // Italian locale 20.5 shows as "20,5".
        text2[riga]->setDecimals(1);
        text2[riga]->setRange(0.0, 99.0);
        text2[riga]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        text2[riga]->setAccessibleName(QStringLiteral("Aliquota ") + indice);
        Check1[riga] = new QCheckBox(contenuto);
        Check1[riga]->setObjectName(QStringLiteral("Check1_") + indice);
        Check1[riga]->setAccessibleName(QStringLiteral("Indetraibile ") + indice);
        Text4[riga] = new QLineEdit(contenuto);
        Text4[riga]->setObjectName(QStringLiteral("Text4_") + indice);
        Text4[riga]->setMaxLength(15);
        Text4[riga]->setAccessibleName(QStringLiteral("Descrizione ") + indice);
        tabelle::installaselezioneintera(Text1[riga]);
        installamenumodifica(Text1[riga]);
        installamenumodifica(Text4[riga]);
        griglia->addWidget(Text1[riga], riga + 1, 0);
        griglia->addWidget(text2[riga], riga + 1, 1);
        griglia->addWidget(Check1[riga], riga + 1, 2);
        griglia->addWidget(Text4[riga], riga + 1, 3);
    }
    command1 = new QPushButton(QStringLiteral("&Registra"), this);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    command1->setObjectName(QStringLiteral("command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    // Inside a QDialog push buttons are auto-default, so Enter in a text box would press one of
    // them. Switching this off on both keeps Enter from saving or discarding the table.
    command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    QScrollArea* scorrimento = creascorrimento(this, "righe", contenuto);
    scorrimento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize intere = contenuto->sizeHint();
    // The horizontal bar is switched off, so the area must be wide enough for the whole content
    // plus the vertical bar; otherwise the description column would be cut with no way to reach
    // it.
    scorrimento->setMinimumWidth(intere.width() +
                                 scorrimento->verticalScrollBar()->sizeHint().width());
    // Content 700 pixels high gets a minimum of 620 and scrolls; content 500 high keeps its 500.
    scorrimento->setMinimumHeight(std::min(intere.height(), altezzamassimarighe));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(command1);
    pulsanti->addWidget(Command2);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(scorrimento);
    colonna->addLayout(pulsanti);

    // Buttons first, then code, rate and description row by row, then the check boxes upwards.
    QWidget* precedente = command1;
    // Links the widget after the previous one and then becomes the previous one itself, so the
    // order of the calls is the tab order. Qt links two widgets only if they share a window, so
    // this runs after the rows have been put in the scroll area.
    const auto segue = [&](QWidget* w) {
        setTabOrder(precedente, w);
        precedente = w;
    };
    segue(Command2);
    for (int riga = 0; riga < righetabellaiva; ++riga) {
        segue(Text1[riga]);
        segue(text2[riga]);
        segue(Text4[riga]);
    }
    for (int riga = righetabellaiva - 1; riga >= 0; --riga)
        segue(Check1[riga]);

    installaguida(this, QStringLiteral("rtiva"));
    adjustSize();
    preparafinestra(this, AltoFinestra::Meta);

    // Needs the widgets to exist already. The test on statoarchivio refers to this read, so no
    // other archive call may come between the two.
    const auto righe = leggitabellaiva(164);
    // A table that could not be read shows blank rows, which saved would wipe the codes out.
    if (statoarchivio != 0) command1->setEnabled(false);
    for (int riga = 0; riga < righetabellaiva; ++riga) {
        // A free slot keeps the widgets' initial state: empty texts, rate 0,0 and box unticked.
        if (!righe[riga]) continue;
        Text1[riga]->setText(righe[riga]->codice);
        text2[riga]->setValue(righe[riga]->aliquota);
        // The flag is stored as a percentage of which the form knows two values: 100 ticks the
        // box, anything else leaves it clear, and registra writes back 100 or 0.
        Check1[riga]->setChecked(righe[riga]->indetraibile == 100);
        if (!righe[riga]->descrizione.isEmpty()) Text4[riga]->setText(righe[riga]->descrizione);
    }

    connect(command1, &QPushButton::clicked, this, &rtiva::registra);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes every row, blank ones included, because the table is rewritten whole. When
// registratabellaiva refuses a repeated code it returns false, and the window stays open with the
// typed values still in place.
void rtiva::registra() {
    std::array<RecCiva, righetabellaiva> righe;
    for (int riga = 0; riga < righetabellaiva; ++riga) {
        righe[riga].codice = Text1[riga]->text();
        righe[riga].aliquota = text2[riga]->value();
        righe[riga].indetraibile = Check1[riga]->isChecked() ? 100 : 0;
        righe[riga].descrizione = Text4[riga]->text();
    }
    if (registratabellaiva(righe)) accept();
}

// QDialog's own handler turns Escape into reject(), so the key has to be dropped before it gets
// there. Every other key goes on to the base class.
void rtiva::keyPressEvent(QKeyEvent* evento) {
    // Esc does not close the table: only "&Annulla" discards the changes.
    if (evento->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(evento);
}
