/*
 * Serves as one form for two jobs, entering a new bank account or changing an existing one, as the
 * variazione flag decides. For a change, Combo1 chooses the account, carica fills the boxes and
 * varia saves them; for a new account, registra saves what was typed. Both collect the boxes
 * through dati and start afresh with svuota. When the description box loses the focus,
 * controlladescrizione checks whether that description is already registered.
 */
#include "bank/REGCC.h"

#include "bank/caselle.h"
#include "common/allauscita.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/stato.h"
#include "company/preparafinestra.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Not while the window is being deleted: its base clears the focus, and the box loses it, once
// the window's own members are gone and it is a SchedaConto no more.
class UscitaDescrizione : public FiltroControllo {
public:
    UscitaDescrizione(QLineEdit* casella, QObject* finestra, std::function<void()> uscita)
        : FiltroControllo(casella), casella_(casella), finestra_(finestra),
          uscita_(std::move(uscita)) {}

protected:
    // It watches without consuming: false is returned even after uscita_ has run, so the box still
    // handles its own loss of focus.
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (oggetto == casella_ && viva() && qobject_cast<SchedaConto*>(finestra_) &&
            evento->type() == QEvent::FocusOut)
            uscita_();
        return false;
    }

private:
    QLineEdit* casella_;
    QObject* finestra_;
    std::function<void()> uscita_;
};

// Digits only: anything else typed beeps and does not appear; editing keys pass.
class SoloCifre : public QObject {
public:
    explicit SoloCifre(QObject* genitore) : QObject(genitore) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const QString testo = static_cast<QKeyEvent*>(evento)->text();
        // Arrows and function keys carry no text, and Backspace or Enter carry a control character
        // that is not printable, so these pass along with the digits.
        if (testo.isEmpty() || !testo[0].isPrint() || testo[0].isDigit()) return false;
        QApplication::beep();
        return true;
    }
};

} // namespace

SchedaConto::SchedaConto(bool variazione, QWidget* parent)
    : QWidget(parent), variazione_(variazione) {
    const QString nome = variazione ? QStringLiteral("VARCC") : QStringLiteral("REGCC");
    setObjectName(nome);
    setWindowTitle(variazione ? QStringLiteral("Variazione dati conto corrente")
                              : QStringLiteral("Registrazione conto corrente"));
    auto* colonna = new QVBoxLayout(this);
    // Combo1 is created in this mode alone, so code that uses it has to be reached with
    // variazione_ set; controlladescrizione tests the flag first for this reason.
    if (variazione) {
        Combo1 = creacombo(this, "Combo1");
        Combo1->setFont(caratterefisso());
        Combo1->setMinimumContentsLength(30);
        colonna->addWidget(
            creaetichetta(this, "Label10", QStringLiteral("C&onto corrente"), Combo1));
        colonna->addWidget(Combo1);
    }
    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));
    auto* pagina = new QWidget(TabPro1);
    auto* g = new QGridLayout(pagina);
    const auto casella = [&](const char* nomecasella, int lunghezza) {
        QLineEdit* c = creacasella(pagina, nomecasella, lunghezza);
        installamenumodifica(c);
        return c;
    };
    Text1 = casella("Text1", 30);
    Text2 = casella("Text2", 40);
    Text3 = casella("Text3", 40);
    Text4 = casella("Text4", 30);
    Text5 = creanumero(pagina, "Text5", 5);
    Text6 = creanumero(pagina, "Text6", 5);
    for (QLineEdit* c : {Text5, Text6}) {
        installamenumodifica(c);
        c->installEventFilter(new SoloCifre(c));
    }
    Text7 = casella("Text7", 20);
    Text9 = casella("Text9", 20);
    Text8 = casella("Text8", 20);
    Text8->setAccessibleName(QStringLiteral("Telefono, altro"));
    // Puts the label on the given row and its box on the next, so the calls below go down two rows
    // at a time. Text8 has no label and sits on row 12, right under the box of Text7 on row 11.
    const auto sopra = [&](int riga, int colonnagriglia, const char* etichetta,
                           const QString& testo, QLineEdit* c, int campata) {
        g->addWidget(creaetichetta(pagina, etichetta, testo, c), riga, colonnagriglia, 1, campata);
        g->addWidget(c, riga + 1, colonnagriglia, 1, campata);
    };
    sopra(0, 0, "Label1", QStringLiteral("&Descrizione"), Text1, 2);
    sopra(2, 0, "Label2", QStringLiteral("&Indirizzo"), Text2, 2);
    sopra(4, 0, "Label3", QStringLiteral("Ci&ttà"), Text3, 2);
    sopra(6, 0, "Label4", QStringLiteral("&Numero conto corrente"), Text4, 2);
    sopra(8, 0, "Label5", QStringLiteral("A&bi"), Text5, 1);
    sopra(8, 1, "Label6", QStringLiteral("&Cab"), Text6, 1);
    sopra(10, 0, "Label7", QStringLiteral("Te&lefono"), Text7, 1);
    sopra(10, 1, "Label9", QStringLiteral("&Fax"), Text9, 1);
    g->addWidget(Text8, 12, 0);
    g->setRowStretch(13, 1);
    TabPro1->addTab(pagina, QStringLiteral("Dati"));
    RichTextBox1 = new QTextEdit(TabPro1);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setAcceptRichText(true);
    // Otherwise the Tab key would write a tab character into the notes and the keyboard could not
    // leave them that way.
    RichTextBox1->setTabChangesFocus(true);
    TabPro1->addTab(RichTextBox1, QStringLiteral("Note"));
    colonna->addWidget(TabPro1);
    Command1 = creapulsante(this, "Command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    colonna->addLayout(rigapulsanti({Command1, Command2}));
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Text5);
    setTabOrder(Text5, Text6);
    setTabOrder(Text6, Text7);
    setTabOrder(Text7, Text9);
    setTabOrder(Text9, Text8);

    installaguida(this, nome);
    preparafinestra(this);
    coloraschede(TabPro1);
    if (variazione) {
        riempielenco();
        // activated comes from a choice by the user and not from changes made in code, so filling
        // or clearing the list does not load an account.
        connect(Combo1, &QComboBox::activated, this, [this] { carica(); });
        // At the top of the main window's working area.
        QTimer::singleShot(0, this, [this] {
            if (QWidget* cornice = parentWidget()) cornice->move(cornice->x(), 0);
        });
    }
    Text1->installEventFilter(
        new UscitaDescrizione(Text1, this, [this] { controlladescrizione(); }));
    connect(Command1, &QPushButton::clicked, this, [this] { variazione_ ? varia() : registra(); });
    pulsantechiusura(Command2, this);
}

DatiConto SchedaConto::dati() const {
    DatiConto d;
    d.descrizione = Text1->text();
    d.indirizzo = Text2->text();
    d.citta = Text3->text();
    d.numero = Text4->text();
    d.abi = Text5->text();
    d.cab = Text6->text();
    d.telefono = Text7->text();
    d.libero = Text8->text();
    d.fax = Text9->text();
    // toHtml returns markup even for an empty document, so emptiness is tested first and gives an
    // empty string.
    d.note = RichTextBox1->document()->isEmpty() ? QString() : RichTextBox1->toHtml();
    return d;
}

void SchedaConto::svuota() {
    for (QLineEdit* c : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9})
        c->clear();
    RichTextBox1->clear();
    // The first tab has to be in front before the focus is set, because Text1 lies on it and a
    // hidden box cannot take the focus at once.
    TabPro1->setCurrentIndex(0);
    Text1->setFocus();
}

void SchedaConto::controlladescrizione() {
    const QString testo = Text1->text();
    if (testo.isEmpty()) return;
    // Keeping the chosen account's own description is allowed; without this test the account could
    // be reported as a duplicate of itself. Case and outer blanks do not count, so Cassa followed
    // by a blank equals CASSA.
    if (variazione_ &&
        testo.trimmed().toUpper() == Combo1->currentText().left(30).trimmed().toUpper())
        return;
    if (!contoregistrato(testo)) return;
    messaggio(QStringLiteral("Conto corrente già registrato"), 48, QString());
    rimettifuoco(Text1);
}

void SchedaConto::registra() {
    if (Text1->text().trimmed().isEmpty()) {
        messaggio(QStringLiteral("Non è stata inserita la descrizione "), 48, QString());
        return;
    }
    // A failure has been reported; what was typed stays for another attempt.
    if (registraconto(dati()).isEmpty()) return;
    svuota();
}

void SchedaConto::varia() {
    if (Combo1->currentText().isEmpty()) return;
    if (Text1->text().trimmed().isEmpty()) {
        messaggio(QStringLiteral("Non è stata inserita la descrizione "), 48, QString());
        return;
    }
    // The account is looked up by the text chosen in Combo1 while the new data come from the
    // boxes, so the description itself can be changed. On Errore the boxes keep what was typed;
    // the other two results go on to clear and refill, since the list may show an account that is
    // gone or renamed.
    switch (variaconto(Combo1->currentText(), dati())) {
    case EsitoVariazioneConto::Errore:
        return;
    case EsitoVariazioneConto::NonTrovato:
        messaggio(QStringLiteral("Il conto corrente non è più in archivio"), 48, QString());
        break;
    case EsitoVariazioneConto::Variato:
        break;
    }
    svuota();
    riempielenco();
}

void SchedaConto::carica() {
    if (Combo1->currentText().isEmpty()) return;
    RecCc conto;
    QString codice;
    // When the read does not succeed, the boxes stay as they were.
    if (!leggiconto(Combo1->currentText(), conto, codice)) return;
    Text1->setText(conto.descrizione);
    Text2->setText(conto.indirizzo);
    Text3->setText(conto.citta);
    Text4->setText(conto.numero_conto);
    Text5->setText(conto.abi);
    Text6->setText(conto.cab);
    Text7->setText(conto.telefono);
    Text8->setText(conto.testo_libero);
    Text9->setText(conto.fax);
    RichTextBox1->setHtml(conto.note);
}

void SchedaConto::riempielenco() {
    Combo1->clear();
    for (const VoceConto& voce : elencoconti(false))
        Combo1->addItem(voce.descrizione);
    // A combo selects its first item by itself when items are added to an empty list. Index -1
    // takes that away and leaves the current text empty, which carica and varia treat as nothing
    // chosen.
    Combo1->setCurrentIndex(-1);
}
