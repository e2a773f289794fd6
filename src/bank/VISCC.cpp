/*
 * Shows a bank account's card read-only, and deletes an account from a separate dialog. Both pick
 * the account from the combo built by comboconti, which holds descriptions only, and that text is
 * the key passed to leggiconto or cancellaconto. The card is read again at each choice, so it may
 * find the account gone. The deletion dialog closes once the account no longer exists and stays
 * open when the deletion is refused or fails.
 */
#include "bank/VISCC.h"

#include "bank/conti.h"
#include "common/controlli.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "company/preparafinestra.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QComboBox* comboconti(QWidget* genitore) {
    QComboBox* combo = creacombo(genitore, "Combo1");
    combo->setFont(caratterefisso());
    combo->setMinimumContentsLength(30);
    for (const VoceConto& voce : elencoconti(false))
        combo->addItem(voce.descrizione);
    // Adding the first item to an empty combo selects it; without this reset, OK in the deletion
    // dialog would act on an account nobody chose.
    combo->setCurrentIndex(-1);
    return combo;
}

} // namespace

VISCC::VISCC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISCC"));
    setWindowTitle(QStringLiteral("Conto corrente"));
    auto* colonna = new QVBoxLayout(this);
    Combo1 = comboconti(this);
    colonna->addWidget(creaetichetta(this, "Label10", QStringLiteral("Conto &corrente"), Combo1));
    colonna->addWidget(Combo1);
    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));
    auto* pagina = new QWidget(TabPro1);
    auto* g = new QGridLayout(pagina);
    // Plain text keeps account data that looks like markup from being rendered, and the selection
    // flags let the user copy a value.
    const auto valore = [&](const char* nome) {
        auto* l = new QLabel(pagina);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    QLabel** valori[] = {&Label11, &Label12, &Label13, &Label14, &Label15,
                         &Label16, &Label17, &Label18, &Label19, &Label20};
    const char* nomi[] = {"Label11", "Label12", "Label13", "Label14", "Label15",
                          "Label16", "Label17", "Label18", "Label19", "Label20"};
    // valori and nomi run in parallel, so the labels must keep the same order in both. They have
    // to exist before the calls below, which place them by pointer.
    for (size_t i = 0; i < 10; ++i)
        *valori[i] = valore(nomi[i]);
    // Puts the caption on row riga and its value on the row below, so each call uses two rows: Abi
    // at 8 fills 8 and 9, and Telefono starts at 10.
    const auto sopra = [&](int riga, int c, const char* nome, const char* testo, QLabel* v,
                           int campata) {
        g->addWidget(creaetichetta(pagina, nome, QString::fromUtf8(testo), v), riga, c, 1, campata);
        g->addWidget(v, riga + 1, c, 1, campata);
    };
    sopra(0, 0, "Label1", "Descrizione", Label11, 2);
    sopra(2, 0, "Label2", "Indirizzo", Label12, 2);
    sopra(4, 0, "Label3", "Città", Label13, 2);
    sopra(6, 0, "Label4", "Numero conto corrente", Label14, 2);
    sopra(8, 0, "Label5", "Abi", Label15, 1);
    sopra(8, 1, "Label6", "Cab", Label16, 1);
    sopra(10, 0, "Label7", "Telefono", Label17, 1);
    sopra(10, 1, "Label9", "Fax", Label19, 1);
    g->addWidget(Label18, 12, 0);
    sopra(13, 0, "Label8", "Saldo", Label20, 1);
    Label20->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setRowStretch(15, 1);
    TabPro1->addTab(pagina, QStringLiteral("Dati"));
    RichTextBox1 = new QTextEdit(TabPro1);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    TabPro1->addTab(RichTextBox1, QStringLiteral("Note"));
    colonna->addWidget(TabPro1);

    installaguida(this, QStringLiteral("VISCC"));
    installaesc(this);
    preparafinestra(this);
    coloraschede(TabPro1);
    // activated comes from the user's choice, and also when the same account is picked again,
    // which makes that a way to reread the card.
    connect(Combo1, &QComboBox::activated, this, [this] { mostra(); });
}

void VISCC::mostra() {
    if (Combo1->currentText().isEmpty()) return;
    RecCc c;
    QString codice;
    if (!leggiconto(Combo1->currentText(), c, codice)) c = RecCc{}; // gone meanwhile: blank
    Label11->setText(c.descrizione);
    Label12->setText(c.indirizzo);
    Label13->setText(c.citta);
    Label14->setText(c.numero_conto);
    Label15->setText(c.abi);
    Label16->setText(c.cab);
    Label17->setText(c.telefono);
    Label18->setText(c.testo_libero);
    Label19->setText(c.fax);
    // Both parts become Importo before the addition, so the sum is not made in double: 1000.10 and
    // -50.05 give 950.05.
    Label20->setText(importo2(Importo::dadouble(c.saldo) + Importo::dadouble(c.rettifica_saldo)));
    RichTextBox1->setHtml(c.note);
}

ANNCC::ANNCC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANNCC"));
    setWindowTitle(QStringLiteral("Cancellazione conto corrente"));
    setModal(true);
    auto* colonna = new QVBoxLayout(this);
    Combo1 = comboconti(this);
    colonna->addWidget(creaetichetta(this, "Label1", QStringLiteral("Conto &corrente"), Combo1));
    colonna->addWidget(Combo1);
    Command1 = creapulsante(this, "Command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    colonna->addLayout(rigapulsanti({Command1, Command2}));
    installaguida(this, QStringLiteral("ANNCC"));
    preparafinestra(this, AltoFinestra::Meta);
    connect(Command1, &QPushButton::clicked, this, &ANNCC::cancella);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void ANNCC::keyPressEvent(QKeyEvent* evento) {
    // QDialog's own handler would reject the dialog here. Other keys still reach it.
    if (evento->key() == Qt::Key_Escape) return; // Esc does not close this one
    QDialog::keyPressEvent(evento);
}

void ANNCC::cancella() {
    if (Combo1->currentText().isEmpty()) return;
    // The dialog stays open on a refusal or an error, so another account can be picked. Deleted
    // and not found both close it, since the account is gone either way.
    switch (cancellaconto(Combo1->currentText())) {
    case EsitoCancellazioneConto::Movimentato:
        messaggio(
            QStringLiteral("Il conto corrente non può essere cancellato perchè già movimentato"),
            48, QString());
        return;
    case EsitoCancellazioneConto::Errore:
        return;
    case EsitoCancellazioneConto::Cancellato:
    case EsitoCancellazioneConto::NonTrovato:
        accept();
    }
}
