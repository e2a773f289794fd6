/*
 * Shows the card of one client or supplier: account data, due dates and notes, with withholding
 * data for suppliers and documents for clients. The name in text1 is the key: carica reads the
 * account by it, fills the labels, then calls riempiscadenze and, for clients, riempidocumenti,
 * which look the account up again to get its code. The free functions open an archive, walk an
 * index from that code and turn the records into text lines. A name left in the shared
 * nomeanagrafica is loaded as soon as the window is built.
 */
#include "parties/VISCLI.h"

#include "common/accesso.h"
#include "common/allauscita.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/date.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "parties/schedaanagrafica.h"
#include "tables/casellanome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int indicescadenze = 7;
// Index of the documents archive searched by client code.
constexpr int indicecliente = 15;

// An invoice number read as a number: blanks and leading zeros drop out, no digits give 0.
QString numero(const QString& testo) {
    // " 0012/A" gives "12": the blank is skipped, the "/" ends the reading, then the two zeros are
    // dropped. "A12" gives "0", because reading stops at the first character that is neither digit
    // nor blank.
    QString cifre;
    for (const QChar c : testo) {
        if (c.isSpace()) continue;
        if (c < u'0' || c > u'9') break;
        cifre += c;
    }
    // The last digit is kept even when it is a zero, so "000" becomes "0" and not an empty text.
    while (cifre.size() > 1 && cifre.startsWith(u'0'))
        cifre.remove(0, 1);
    return cifre.isEmpty() ? QStringLiteral("0") : cifre;
}

QString data(const QString& aaaammgg) {
    return dataconbarre(dataggmmaaaa(aaaammgg));
}

// The columns shared by both cards after the invoice number.
QString colonnescadenza(const QString& datafattura, double importo, const QString& scadenza,
                        const QString& pagamento) {
    // An unpaid entry gets ten blanks in place of the date, which keeps the type after it in its
    // column.
    const QString pagata =
        pagamento.isEmpty() ? QString(10, u' ') : data(pagamento).leftJustified(10);
    // Date 10, amount 14, due date 10 and payment date 10, with a blank between them: 47
    // characters. The padding does not cut, so a longer amount pushes the rest to the right rather
    // than losing digits.
    return data(datafattura).leftJustified(10) + u' ' +
           formattaimporto(Importo::dadouble(importo)).rightJustified(14) + u' ' +
           data(scadenza).leftJustified(10) + u' ' + pagata;
}

// The payment date alone decides: an empty one means the due date is still unpaid.
bool elencata(FiltroScadenze filtro, const QString& pagamento) {
    switch (filtro) {
    case FiltroScadenze::NonPagate:
        return pagamento.isEmpty();
    case FiltroScadenze::Pagate:
        return !pagamento.isEmpty();
    case FiltroScadenze::Tutte:
        break;
    }
    return true;
}

// Index 7 positioned at the code (the code alone is no whole key: the read only places the
// index before the party's first due date), then the party's entries in due-date order.
template <typename R>
ScadenzeParte leggiscadenze(int32_t handle, const QString& codice, FiltroScadenze filtro,
                            const QString R::*parte, const QString R::*pagamento,
                            const double R::*importo, QString (*riga)(const R&)) {
    // The member pointers name the party, payment date and amount in the record type R, so clients
    // and suppliers share this one pass.
    ScadenzeParte esito;
    R scadenza;
    leggirecord(handle, indicescadenze, vmx::ModeEqual, codice, scadenza);
    for (;;) {
        statoarchivio = leggirecord(handle, indicescadenze, vmx::ModeNext, QString(), scadenza);
        // The party's entries lie together in the index, so the first one with another code ends
        // the pass, as does any failing read.
        if (statoarchivio != 0 || scadenza.*parte != codice) break;
        // Entries filtered out are skipped before the sum, so the total covers exactly the lines
        // returned.
        if (!elencata(filtro, scadenza.*pagamento)) continue;
        esito.righe.append(riga(scadenza));
        esito.totale += Importo::dadouble(scadenza.*importo);
    }
    return esito;
}

// A sunken field for showing a value. Plain text keeps characters such as "<" in a name from being
// taken as markup, and the mouse selection lets the value be copied.
QLabel* valore(QWidget* pagina, const char* nome) {
    auto* l = new QLabel(pagina);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

// The type starts after 6 + 1 + 47 + 2 = 56 characters, where the word "Tipo" stands in the client
// heading of label14; a change of widths here has to be made there too.
QString rigascadenzacliente(const RecSd& s) {
    return numero(s.scd_num_fatt).leftJustified(6) + u' ' +
           colonnescadenza(s.scd_data_fatt, s.scd_importo, s.scd_scadenza, s.scd_data_pag) +
           QStringLiteral("  ") + s.scd_tipo;
}

// The supplier's invoice number is shown as stored, not passed through numero, which would cut it
// at the first letter or slash. It gets 16 columns instead of 6.
QString rigascadenzafornitore(const RecSf& s) {
    return s.sfd_num_fatt.leftJustified(16) + u' ' +
           colonnescadenza(s.sfd_data_fatt, s.sfd_importo, s.sfd_scadenza, s.sfd_data_pag) +
           QStringLiteral("    ") + s.sfd_tipo;
}

// One record can carry an invoice, a credit note and a proforma number, so it gives from none to
// three lines; an empty number gives no line.
QStringList righedocumentoscheda(const RecXx& d) {
    QStringList righe;
    const auto aggiungi = [&](const char* tipo, const QString& n, const QString& giorno) {
        if (n.isEmpty()) return;
        righe.append(QString::fromLatin1(tipo) + numero(n) + QStringLiteral(" del ") +
                     data(giorno));
    };
    aggiungi("Fattura n. ", d.numero_fattura, d.data_fattura);
    aggiungi("Nota cred. n. ", d.numero_nota_credito, d.data_nota_credito);
    aggiungi("Proforma n. ", d.numero_proforma, d.data_proforma);
    return righe;
}

// Opens the archive of the party's due dates, reads it and closes it again. When the opening
// fails, the result comes back with no lines and nothing is closed.
ScadenzeParte scadenzeparte(Parte parte, const QString& codice, FiltroScadenze filtro) {
    ScadenzeParte esito;
    if (parte == Parte::Cliente) {
        aprisd();
        if (statoarchivio != 0) return esito;
        esito = leggiscadenze<RecSd>(hsd, codice, filtro, &RecSd::scd_cliente, &RecSd::scd_data_pag,
                                     &RecSd::scd_importo, &rigascadenzacliente);
        chiudisd();
    } else {
        aprisf();
        if (statoarchivio != 0) return esito;
        esito = leggiscadenze<RecSf>(hsf, codice, filtro, &RecSf::sfd_forn, &RecSf::sfd_data_pag,
                                     &RecSf::sfd_importo, &rigascadenzafornitore);
        chiudisf();
    }
    return esito;
}

QStringList documenticliente(const QString& codice) {
    QStringList righe;
    aprixx();
    if (statoarchivio != 0) return righe;
    RecXx documento;
    statoarchivio = leggirecord(hxx, indicecliente, vmx::ModeEqual, codice, documento);
    // Unlike in leggiscadenze, the read by code here delivers a document itself, the client's
    // first, so it has to be listed before the loop moves on to the next.
    if (statoarchivio == 0) righe += righedocumentoscheda(documento);
    for (;;) {
        statoarchivio = leggirecord(hxx, indicecliente, vmx::ModeNext, QString(), documento);
        if (statoarchivio != 0 || documento.cliente != codice) break;
        righe += righedocumentoscheda(documento);
    }
    chiudixx();
    return righe;
}

// The address is shown in two labels side by side: 30 characters split into 24 and 6, while 20
// leave the second part empty. Characters beyond the 40th are dropped.
EmailScheda dividiemail(const QString& email) {
    return {email.left(24), email.mid(24, 16)};
}

// Puts the two halves back together. DecodedMode takes the text literally, so a "%" in it is a
// plain character and not the start of an escape.
QUrl indirizzoemail(const QString& prima, const QString& seconda) {
    QUrl indirizzo;
    indirizzo.setScheme(QStringLiteral("mailto"));
    indirizzo.setPath(prima + seconda, QUrl::DecodedMode);
    return indirizzo;
}

// Builds the tabs according to the party, so some members are set up for one party alone: the
// withholding labels for suppliers, List1 for clients. Code using them must test parte_ first, as
// carica does.
SchedaParte::SchedaParte(Parte parte, const char* nome, const QString& titolo,
                         const QString& etichetta, QWidget* parent)
    : QWidget(parent), parte_(parte) {
    const QString nomefinestra = QString::fromLatin1(nome);
    setObjectName(nomefinestra);
    setWindowTitle(titolo);
    const bool cliente = parte == Parte::Cliente;

    text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->setMaxLength(30);
    auto* nomecasella = new QLabel(etichetta, this);
    nomecasella->setBuddy(text1);
    installamenumodifica(text1);

    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));

    auto* anagrafica = new QWidget(TabPro1);
    Label1 = valore(anagrafica, "Label1");
    Label2 = valore(anagrafica, "Label2");
    Label5 = valore(anagrafica, "Label5");
    Label8 = valore(anagrafica, "Label8");
    Label9 = valore(anagrafica, "Label9");
    Label7 = valore(anagrafica, "Label7");
    Label13 = valore(anagrafica, "Label13");
    Label17 = valore(anagrafica, "Label17");
    Label25 = valore(anagrafica, "Label25");
    Label27 = valore(anagrafica, "Label27");
    Label29 = valore(anagrafica, "Label29");
    Label41 = valore(anagrafica, "Label41");
    Label41A = valore(anagrafica, "Label41A");
    for (QLabel* email : {Label41, Label41A}) {
        // Takes back the text selection set by valore, because a double click on these two labels
        // starts a mail.
        email->setTextInteractionFlags(Qt::NoTextInteraction);
        email->setCursor(Qt::PointingHandCursor);
        // From here on these labels' events reach eventFilter although RichTextBox1 is created
        // further down; the filter therefore tests that pointer before using it.
        email->installEventFilter(this);
    }
    auto* email = new QWidget(anagrafica);
    auto* pezzi = new QHBoxLayout(email);
    pezzi->setContentsMargins(0, 0, 0, 0);
    // Without a gap the two halves read as one address.
    pezzi->setSpacing(0);
    pezzi->addWidget(Label41);
    pezzi->addWidget(Label41A);
    disponipaginaanagrafica(anagrafica,
                            {Label1, Label2, Label5, Label8, Label9, Label7, Label13, Label17,
                             Label25, Label27, email, Label29, QStringLiteral("Partita iva ")});
    TabPro1->addTab(anagrafica, QStringLiteral("Anagrafica"));

    auto* scadenze = new QWidget(TabPro1);
    Option1 = new QRadioButton(QStringLiteral("Tutte"), scadenze);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Non pagate"), scadenze);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 = new QRadioButton(QStringLiteral("Pagate"), scadenze);
    Option3->setObjectName(QStringLiteral("Option3"));
    Option1->setChecked(true);
    label14 = new QLabel(cliente ? QStringLiteral("N. e data fatt.          Importo Scadenza   "
                                                  "Data pag.   Tipo")
                                 : QStringLiteral(" N. e data fatt.                    Importo "
                                                  "Scadenza   Data pag.   Tipo"),
                         scadenze);
    label14->setObjectName(QStringLiteral("label14"));
    label14->setTextFormat(Qt::PlainText);
    List2 = new QListWidget(scadenze);
    List2->setObjectName(QStringLiteral("List2"));
    label14->setBuddy(List2);
    Label18 = new QLabel(QStringLiteral("Totale:"), scadenze);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label83 = valore(scadenze, "Label83");
    Label83->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label18->setBuddy(Label83);
    // Hidden at first because "Tutte" is checked; riempiscadenze shows the total for the unpaid
    // entries alone.
    Label18->setVisible(false);
    Label83->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(label14), static_cast<QWidget*>(List2)})
        w->setFont(caratterefisso());
    auto* opzioni = new QHBoxLayout;
    for (QRadioButton* o : {Option1, Option2, Option3}) {
        opzioni->addWidget(o);
        // clicked answers the user and not setChecked, so the reset to "Tutte" in carica does not
        // fill the list a second time.
        connect(o, &QRadioButton::clicked, this, &SchedaParte::riempiscadenze);
    }
    opzioni->addStretch();
    auto* totale = new QHBoxLayout;
    totale->addStretch();
    totale->addWidget(Label18);
    totale->addWidget(Label83);
    auto* s = new QVBoxLayout(scadenze);
    s->addLayout(opzioni);
    s->addWidget(label14);
    s->addWidget(List2);
    s->addLayout(totale);
    TabPro1->addTab(scadenze, QStringLiteral("Scadenze"));

    if (!cliente) {
        auto* rit = new QWidget(TabPro1);
        Label35 = valore(rit, "Label35");
        Label37 = valore(rit, "Label37");
        Label45 = valore(rit, "Label45");
        Label201 = valore(rit, "Label201");
        Label202 = valore(rit, "Label202");
        Label203 = valore(rit, "Label203");
        Label38 = valore(rit, "Label38");
        Label43 = valore(rit, "Label43");
        Label42 = valore(rit, "Label42");
        Label44 = valore(rit, "Label44");
        disponipaginaritenute(rit, nullptr,
                              {Label35, Label37, Label201, Label202, Label203, Label45, Label38,
                               Label43, Label42, Label44});
        TabPro1->addTab(rit, QStringLiteral("Dati per rit. d'acconto"));
    }

    auto* note = new QWidget(TabPro1);
    RichTextBox1 = new QTextEdit(note);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->viewport()->installEventFilter(this);
    (new QVBoxLayout(note))->addWidget(RichTextBox1);
    TabPro1->addTab(note, QStringLiteral("Note"));

    if (cliente) {
        auto* documenti = new QWidget(TabPro1);
        List1 = crealista(documenti, "List1");
        (new QVBoxLayout(documenti))->addWidget(List1);
        TabPro1->addTab(documenti, QStringLiteral("Documenti"));
    }

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(nomecasella);
    colonna->addWidget(text1);
    colonna->addWidget(TabPro1);

    coloraschede(TabPro1);

    casella1 = new CasellaNome(text1, cliente ? GenereNome::Clienti : GenereNome::Fornitori);
    // Esc in the box reaches the window, which closes its frame too.
    casella1->impostaconvalidaimmediata(true);
    casella1->impostainviouscita(true);
    connect(casella1, &CasellaNome::uscita, this, &SchedaParte::carica);

    installaguida(this, nomefinestra);
    installaesc(this);
    preparafinestra(this);

    if (!nomeanagrafica.isEmpty()) {
        // The search window passes the first 30 characters of a padded column, so the name can end
        // in blanks that would not belong to the key.
        text1->setText(nomeanagrafica.trimmed());
        carica();
        // Emptied after the load, so that the next window to look at this variable does not open
        // on the same account.
        nomeanagrafica.clear();
    }
}

void SchedaParte::rifiuta() {
    QApplication::beep();
    rimettifuoco(text1);
}

// Looks the account up by the name in text1 and hands its code back in codice. An account of the
// other party is refused just like an unknown name. On false the beep and the return to the name
// box have already happened, so callers simply stop.
bool SchedaParte::leggiconto(RecPc& conto, QString& codice) {
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, text1->text(), conto, nullptr, &codice);
    if (statoarchivio == 0 && conto.tipo == tipoparte(parte_)) return true;
    rifiuta();
    return false;
}

void SchedaParte::carica() {
    puliscistato();
    if (text1->text().isEmpty()) return;
    // Cleared before the read, so a name that is refused does not leave the previous account's due
    // dates and total on view.
    List2->clear();
    Label83->clear();
    RecPc conto;
    QString codice;
    if (!leggiconto(conto, codice)) return;

    Label1->setText(conto.descrizione);
    Label2->setText(conto.descrizione2);
    Label5->setText(conto.indirizzo);
    Label8->setText(conto.citta);
    Label9->setText(conto.provincia);
    Label7->setText(conto.cap);
    Label13->setText(conto.partita_iva);
    Label17->setText(conto.codice_fiscale);
    Label25->setText(conto.telefono);
    Label27->setText(conto.fax);
    Label29->setText(conto.pagamento);
    const EmailScheda email = dividiemail(conto.email);
    Label41->setText(email.prima);
    Label41A->setText(email.seconda);
    // Notes may hold markup or plain text; plain text goes in as such, which keeps its line
    // breaks.
    if (Qt::mightBeRichText(conto.note))
        RichTextBox1->setHtml(conto.note);
    else
        RichTextBox1->setPlainText(conto.note);
    // These labels exist in the supplier window alone.
    if (parte_ == Parte::Fornitore) {
        Label35->setText(conto.cognome);
        Label37->setText(conto.nome);
        Label45->setText(conto.sesso);
        Label201->setText(conto.data_nascita);
        Label202->setText(conto.comune_nascita);
        Label203->setText(conto.provincia_nascita);
        // The foreign payee's details are held in a single field, split here into code, town,
        // street and state code.
        const PercipienteEstero estero = scomponipercipiente(conto.percipiente_estero);
        Label38->setText(estero.codice);
        Label43->setText(estero.localita);
        Label42->setText(estero.via);
        Label44->setText(estero.codstato);
    }

    // A newly loaded account starts with all its due dates. Setting the button sends no clicked
    // signal, hence the direct call that follows.
    Option1->setChecked(true);
    riempiscadenze();
    // Needs Label1 filled in above, since riempidocumenti finds the account by that text, and
    // List1, which the supplier window lacks.
    if (parte_ == Parte::Cliente) riempidocumenti();
    // Replaces what was typed with the name as it stands in the record. It comes last because
    // riempiscadenze still looks up the typed name.
    text1->setText(conto.descrizione);
}

// Runs from carica and at a click on one of the three buttons. The account code is not kept in the
// window, so it is read again from the name box; a refused name leaves the list empty.
void SchedaParte::riempiscadenze() {
    List2->clear();
    const bool nonpagate = Option2->isChecked();
    Label18->setVisible(nonpagate);
    Label83->setVisible(nonpagate);
    RecPc conto;
    QString codice;
    if (!leggiconto(conto, codice)) return;
    const FiltroScadenze filtro = nonpagate              ? FiltroScadenze::NonPagate
                                  : Option3->isChecked() ? FiltroScadenze::Pagate
                                                         : FiltroScadenze::Tutte;
    // The total is worked out for whichever filter is chosen, although its label is visible only
    // with "Non pagate".
    const ScadenzeParte scadenze = scadenzeparte(parte_, codice, filtro);
    List2->addItems(scadenze.righe);
    Label83->setText(formattaimporto(scadenze.totale));
}

void SchedaParte::riempidocumenti() {
    List1->clear();
    RecPc conto;
    QString codice;
    // Looks up the name shown on the card, not the one in the box. A failure just leaves the list
    // empty, without the beep and focus move of leggiconto.
    if (leggirecord(hpc, 1, vmx::ModeEqual, Label1->text(), conto, nullptr, &codice) != 0) return;
    List1->addItems(documenticliente(codice));
}

void SchedaParte::apriemail() {
    // Nothing to report when no mail program starts.
    apridocumento(indirizzoemail(Label41->text(), Label41A->text()));
}

// A double click on either half of the address is used up here; other events go on to the base
// class. After a click in the notes the focus moves through a zero timer, once the click itself
// has been handled, so the notes cannot take it back. With text1 as the timer's context, the call
// is dropped if the box is gone by then.
bool SchedaParte::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonDblClick &&
        (oggetto == Label41 || oggetto == Label41A)) {
        apriemail();
        return true;
    }
    // The notes are shown, not edited: a click goes back to the name box.
    if (RichTextBox1 && oggetto == RichTextBox1->viewport() &&
        evento->type() == QEvent::MouseButtonPress)
        QTimer::singleShot(0, text1, [c = text1] { c->setFocus(Qt::MouseFocusReason); });
    return QWidget::eventFilter(oggetto, evento);
}

void SchedaParte::closeEvent(QCloseEvent* evento) {
    puliscistato();
    QWidget::closeEvent(evento);
}
