/*
 * Builds the dialog that enters one document by hand, in four shapes decided by the Lista passed
 * to the constructor. The constructor creates just the controls that shape uses and leaves the
 * others null, so the later steps test the pointer or rely on the kind of list. Leaving the name
 * box runs cerca, which fills the labels from the account's record; riga then checks the boxes and
 * builds the cells from boxes and labels, and inserisci appends the row and empties the boxes for
 * the next document. The record buffers and statoarchivio are shared with code outside the class,
 * and letturadataz is read here without being loaded.
 */
#include "vatlist/inserimento.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "tables/casellanome.h"
#include "vatlist/listaoperazioni.h"
#include "vatlist/moduli.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const char* titolo(Lista lista) {
    switch (lista) {
    case Lista::FattureEmesse:
        return "Inserimento manuale nell'elenco fatture emesse";
    case Lista::FattureRicevute:
        return "Inserimento manuale nell'elenco fatture ricevute";
    case Lista::NoteEmesse:
        return "Inserimento manuale nell'elenco note variazione emesse";
    default:
        return "Inserimento manuale nell'elenco note variazione ricevute";
    }
}

// Each name is that of the subclass passing that list, so the four dialogs keep distinct object
// names although one class builds them.
const char* nomedialogo(Lista lista) {
    switch (lista) {
    case Lista::FattureEmesse:
        return "ELENCO2";
    case Lista::FattureRicevute:
        return "ELENCO3";
    case Lista::NoteEmesse:
        return "ELENCO2CC";
    default:
        return "ELENCO3CA";
    }
}

QLabel* etichettadato(QWidget* genitore, const char* nome) {
    auto* l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    // The label is empty until cerca fills it, so the minimum width holds its place in the grid.
    l->setMinimumWidth(120);
    return l;
}

// An amount cell: the box's whole number in plain digits, "0" when empty.
QString importo(const QLineEdit* c) {
    const QString cifre = cifreimporto(c);
    return cifre.isEmpty() ? QStringLiteral("0") : cifre;
}

QString spunta(const QCheckBox* c) {
    // A box this dialog lacks counts as unticked and gives an empty cell.
    return c && c->isChecked() ? QStringLiteral("X") : QString();
}

} // namespace

DialogoInserimento::DialogoInserimento(Lista lista, ListaOperazioni* destinazione, QWidget* parent)
    : QDialog(parent), lista_(lista), destinazione_(destinazione) {
    setObjectName(QString::fromLatin1(nomedialogo(lista)));
    setWindowTitle(QString::fromUtf8(titolo(lista)));
    const bool ricevute = !emesse();
    auto* g = new QGridLayout(this);
    // Counts the grid rows used so far, so a control that is left out leaves no gap.
    int riga = 0;
    text1 = creacasella(this, "text1", 30);
    const char* etichettanome = lista == Lista::FattureEmesse     ? "Cliente"
                                : lista == Lista::FattureRicevute ? "Fornitore"
                                : lista == Lista::NoteEmesse      ? "Cliente:"
                                                                  : "Fornitore:";
    aggiungiriga(g, riga++, "Label1", QString::fromLatin1(etichettanome), text1, 0, 3);
    Label2 = etichettadato(this, "Label2");
    Label4 = etichettadato(this, "Label4");
    g->addWidget(Label2, riga, 1);
    g->addWidget(Label4, riga, 2);
    if (emesse()) {
        Label6 = etichettadato(this, "Label6");
        g->addWidget(Label6, riga, 3);
    }
    ++riga;
    text3 = dataoperazione(this, "text3");
    aggiungiriga(g, riga++, "Label3",
                 ricevute ? QStringLiteral("Data:") : QStringLiteral("Data reg.:"), text3);
    if (emesse()) {
        Text2 = creanumero(this, "Text2", 7);
        aggiungiriga(g, riga++, "Label5", QStringLiteral("Numero fattura:"), Text2);
    }
    text4 = importomigliaia(this, "text4", false);
    text5 = importomigliaia(this, "text5", false);
    aggiungiriga(g, riga++, "Label7", QStringLiteral("Imponibile:"), text4);
    aggiungiriga(g, riga++, "Label8", QStringLiteral("Imposta"), text5);
    if (lista == Lista::FattureRicevute) {
        Check9 = creaspunta(this, "Check9",
                            QStringLiteral("Riepilogativo (il fornitore non è necessario)"));
        g->addWidget(Check9, riga++, 0, 1, 3);
    }
    // The ticks are created in the order they are shown, since Qt's default tab order follows
    // creation.
    if (!note()) {
        check2 = creaspunta(this, "check2", QStringLiteral("Iva non esposta"));
        g->addWidget(check2, riga++, 0, 1, 3);
    }
    if (lista == Lista::FattureRicevute) {
        Check4 = creaspunta(this, "Check4", QStringLiteral("Reverse charge"));
        g->addWidget(Check4, riga++, 0, 1, 3);
    }
    if (!note()) {
        Check3 = creaspunta(this, "Check3", QStringLiteral("Autofattura"));
        g->addWidget(Check3, riga++, 0, 1, 3);
    }
    if (lista == Lista::FattureEmesse) {
        Combo1 = creacombo(this, "Combo1", tipinoleggio());
        Combo1->setCurrentIndex(0);
        aggiungiriga(g, riga++, "Label9", QStringLiteral("Noleggio:"), Combo1);
    }
    command1 = creapulsante(this, "command1", QStringLiteral("&Inserisci"), false);
    command2 = creapulsante(this, "command2", QStringLiteral("&Annulla"), false);
    g->addLayout(rigapulsanti({command1, command2}), riga++, 0, 1, 4);
    if (note()) {
        Check1 = creaspunta(this, "Check1", QStringLiteral("Nota di credito:      "));
        // Starts ticked, so the amounts of a note are negative unless the user unticks it;
        // inserisci does not set it again.
        Check1->setChecked(true);
        g->addWidget(Check1, riga++, 0, 1, 3);
    }
    for (QLineEdit* c : {text1, text3, text4, text5})
        installamenupopup(c, mostramenumodifica);
    // With this policy the box shows no menu of its own and Qt leaves the request to the parent
    // widget.
    if (Text2) Text2->setContextMenuPolicy(Qt::NoContextMenu);

    // Documents issued look for customers, documents received for suppliers; cerca applies the
    // same split to the record it reads.
    nome_ = new CasellaNome(text1, emesse() ? GenereNome::Clienti : GenereNome::Fornitori);
    nome_->impostaindicetiponome(true);
    nome_->impostaconvalidaimmediata(true);
    connect(nome_, &CasellaNome::entrata, this, [this] {
        // The selection waits until the entering event is over, as a mouse click would otherwise
        // undo it. By then the focus may have moved on, hence the test.
        QTimer::singleShot(0, text1, [this] {
            if (text1->hasFocus()) text1->setSelection(0, 100);
        });
    });
    connect(nome_, &CasellaNome::uscita, this, &DialogoInserimento::cerca);
    connect(command1, &QPushButton::clicked, this, &DialogoInserimento::inserisci);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);
    preparafinestra(this, AltoFinestra::Meta);
    text1->setFocus();
}

void DialogoInserimento::keyPressEvent(QKeyEvent* evento) {
    // QDialog would close on Escape and lose what was typed; here the key does nothing, and
    // command2 is the button connected to reject.
    if (evento->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(evento);
}

void DialogoInserimento::cerca() {
    if (text1->text().isEmpty()) return;
    // Emptied before the read, so that after a failed lookup riga cannot take the previous
    // account's key or partita iva from these two labels.
    Label2->clear();
    Label4->clear();
    QString chiave;
    // Asks for the record whose key 1 equals the typed name. chiave ends up in Label2, from which
    // riga takes the row's conto.
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, text1->text(), letturapc, nullptr, &chiave);
    const QString tipo = emesse() ? QStringLiteral("c") : QStringLiteral("f");
    // An account of the other kind counts as not found: a supplier's name typed for an invoice
    // issued gets the beep. The shared status goes back to 0 so that this miss does not linger as
    // an error.
    if (statoarchivio != 0 || letturapc.tipo.trimmed() != tipo) {
        statoarchivio = 0;
        QApplication::beep();
        // cerca runs while text1 is being left, so the focus is put back only after that change
        // has finished.
        QTimer::singleShot(0, text1, [this] { text1->setFocus(); });
        return;
    }
    const QString partitaiva = letturapc.partita_iva;
    const QString codicefiscale = letturapc.codice_fiscale;
    // A customer with just a codice fiscale is accepted, a supplier with just a codice fiscale is
    // not: the lists of documents received have no cell for it.
    const bool manca =
        emesse() ? partitaiva.isEmpty() && codicefiscale.isEmpty() : partitaiva.isEmpty();
    if (manca) {
        messaggio(emesse() ? QStringLiteral("Il nominativo inserito non ha la p.iva e il c.f. "
                                            "registrati")
                           : QStringLiteral("Il nominativo inserito non ha la p.iva registrata"),
                  48, QString());
        // The name is removed as well, so riga refuses the row until another is typed, unless
        // Check9 is ticked.
        text1->clear();
        QTimer::singleShot(0, text1, [this] { text1->setFocus(); });
        return;
    }
    Label4->setText(partitaiva);
    Label2->setText(chiave);
    if (Label6) Label6->setText(codicefiscale);
    // setChecked unticks too, so a later successful lookup replaces whatever the user had set by
    // hand.
    if (Check3) Check3->setChecked(Label4->text() == letturadataz.partita_iva);
}

// The checks run in order and the first that fails ends the method without a value; the list is
// not touched here.
std::optional<RigaOperazione> DialogoInserimento::riga() {
    const auto rifiuta = [](const char* testo) {
        messaggio(QString::fromUtf8(testo), 48, QString());
        return std::nullopt;
    };
    // Where Check9 does not exist the name is required; ticking it is the one way to leave the
    // name out.
    if ((!Check9 || !Check9->isChecked()) && text1->text().trimmed().isEmpty())
        return rifiuta("Non è stato inserito il nominativo");
    // One amount is enough: 100 and 0 pass, 0 and 0 are refused, and an empty box counts as 0.
    if (cifreimporto(text4).toLongLong() == 0 && cifreimporto(text5).toLongLong() == 0)
        return rifiuta("Non è stato inserito l'imponibile e l'iva");
    QString data = text3->displayText();
    if (!(emesse() ? controlladata(data) : controlladataanno(data))) {
        QTimer::singleShot(0, text3, [this] { text3->setFocus(); });
        return std::nullopt;
    }
    // Both ticks exist only for invoices received, so the pointer tests limit this rule to that
    // dialog.
    if (Check3 && Check4 && Check3->isChecked() && Check4->isChecked())
        return rifiuta("Non è possibile selezionare sia reverse charge sia autofattura");
    if (check2 && check2->isChecked() && cifreimporto(text5).toLongLong() != 0)
        return rifiuta("Se selezionato iva non esposta, l'importo iva deve essere zero");

    // Check1 exists only for notes: when ticked, 1000 becomes "-1000" in both amounts. Invoices
    // have no sign added.
    const QString segno = Check1 && Check1->isChecked() ? QStringLiteral("-") : QString();
    const QString imponibile = segno + importo(text4);
    const QString imposta = segno + importo(text5);
    const QString nome = nomeinlista(text1->text());
    const QString partitaiva = Label4->text();
    // The codice fiscale is a fallback: it goes into the row only when there is no partita iva, so
    // a row never carries both.
    const QString codicefiscale = partitaiva.isEmpty() && Label6 ? Label6->text() : QString();
    RigaOperazione r;
    r.conto = Label2->text();
    // The cells are matched to columns by position alone, so each list here must follow the order
    // of colonne for that Lista.
    switch (lista_) {
    case Lista::FattureEmesse:
        // The rental type falls in cell 9, the column that ELENCO::noleggio rewrites later; moving
        // a cell before it would break that edit.
        r.celle = {nome,
                   partitaiva,
                   codicefiscale,
                   text3->displayText(),
                   Text2->text().trimmed(),
                   imponibile,
                   imposta,
                   spunta(check2),
                   spunta(Check3),
                   Combo1->currentText().trimmed(),
                   QStringLiteral("1"),
                   QString()};
        break;
    case Lista::FattureRicevute:
        // The name can be missing only with Check9 ticked; the cell then holds a single space, and
        // RIEPILOGATIVO takes the place of the partita iva.
        r.celle = {nome.isEmpty() ? QStringLiteral(" ") : nome,
                   Check9->isChecked() ? QStringLiteral("RIEPILOGATIVO") : partitaiva,
                   text3->displayText(),
                   imponibile,
                   imposta,
                   spunta(check2),
                   spunta(Check4),
                   spunta(Check3),
                   QString(),
                   QString(),
                   QString(),
                   QString()};
        break;
    case Lista::NoteEmesse:
        r.celle = {nome,
                   partitaiva,
                   codicefiscale,
                   text3->displayText(),
                   Text2->text().trimmed(),
                   imponibile,
                   imposta,
                   QStringLiteral("1"),
                   QString()};
        break;
    default:
        r.celle = {nome,       partitaiva, text3->displayText(),
                   imponibile, imposta,    QString(),
                   QString(),  QString(),  QString()};
        break;
    }
    return r;
}

void DialogoInserimento::inserisci() {
    const auto r = riga();
    // A refused row leaves the boxes as they are, so the user can correct them and try again.
    if (!r) return;
    destinazione_->aggiungi(*r);
    // The dialog stays open for the next document. Text2 is null in the two dialogs for documents
    // received, hence the test; the ticks and Combo1 are not reset.
    for (QLineEdit* c : {text1, Text2, text3, text4, text5})
        if (c) c->clear();
    text1->setFocus();
}
