/*
 * Builds a dialog in six variants, by kind of document and by new entry or revision, and takes a
 * purchase document from its boxes to the register. The constructor creates the controls its
 * variant needs; several methods test optional pointers such as Combo1 or Check9 to tell the
 * variants apart. fattura() gathers the boxes and registra() hands them to registraacquisto, then
 * closes a revision, clears the window for the next entry or opens a second step that
 * registraindetraibile() completes. Focus changes reach the boxes' checks through eventFilter.
 * posta_ carries the registered invoice between the two steps, revisione_ the registration under
 * revision.
 */
#include "purchasereg/MCFA.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllistampa.h"
#include "common/controllodata.h"
#include "common/errori.h"
#include "common/immagine.h"
#include "common/importi.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "purchasereg/caselleacquisto.h"
#include "salesreg/mcfv.h"
#include "tables/casellanome.h"
#include "tables/ricerca.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {

// Object name of a box in a row, with the row counted from 0: "imponibile" and 2 give
// "imponibile(2)".
QString nomecasella(const char* nome, int riga) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(riga);
}

} // namespace

MCFA::MCFA(QWidget* parent) : MCFA(parent, Variante::Fattura) {}

// The variant is reduced to two constants: tipo_, which a revision shares with the window that
// registers the same kind of document, and inrevisione_. RevisioneNota gives NotaCredito and true.
// What depends on the variant itself, such as the payment controls, is settled here and later read
// from the pointers.
MCFA::MCFA(QWidget* parent, Variante variante)
    : QDialog(parent),
      tipo_(variante == Variante::NotaCredito || variante == Variante::RevisioneNota
                ? TipoAcquisto::NotaCredito
            : variante == Variante::SenzaConto || variante == Variante::RevisioneSenzaConto
                ? TipoAcquisto::SenzaConto
                : TipoAcquisto::Fattura),
      inrevisione_(variante == Variante::Revisione || variante == Variante::RevisioneNota ||
                   variante == Variante::RevisioneSenzaConto) {
    // Both arrays are indexed by the value of Variante, so their entries must keep the order of
    // the enumeration: RevisioneNota is 4 and takes "MCCA2" and "Revisione nota di credito
    // fornitore". A variant added in the middle shifts the ones after it.
    const char* nomi[] = {"MCFA", "MCCA", "MCFAW", "MCFA2", "MCCA2", "MCFAW2"};
    const char* titoli[] = {"Registrazione fattura acquisto",
                            "Registrazione nota di credito fornitore",
                            "Registrazione fattura acquisto senza indicazione del conto ",
                            "Revisione fattura acquisto",
                            "Revisione nota di credito fornitore",
                            "Revisione fattura acquisto senza indicazione del conto"};
    const QString nome = QString::fromLatin1(nomi[static_cast<int>(variante)]);
    setObjectName(nome);
    setWindowTitle(QString::fromUtf8(titoli[static_cast<int>(variante)]));
    const bool nota = tipo_ == TipoAcquisto::NotaCredito;
    const bool conti = tipo_ != TipoAcquisto::SenzaConto;
    // Narrower than "not a revision": a credit note and an invoice by VAT code also go without
    // these controls, and their pointers stay null.
    const bool pagamento = variante == Variante::Fattura;
    // By VAT code only the amounts have six whole digits.
    const int cifre = conti ? 7 : 6;

    auto* griglia = new QGridLayout;
    text1 = creadata(this, "text1");
    text2 = creacasella(this, "text2", 16);
    text3 = creacasella(this, "text3", 10);
    text5 = creacasella(this, "text5", 30);
    text7 = creacasella(this, "text7", 5);
    aggiungiriga(griglia, 0, "Label1", QStringLiteral("Data reg.:"), text1);
    aggiungiriga(griglia, 0, "Label2",
                 nota ? QStringLiteral("N. nota cr.:") : QStringLiteral("N. fattura:"), text2, 2);
    aggiungiriga(griglia, 0, "Label3",
                 nota ? QStringLiteral("Data n.c.:") : QStringLiteral("Data fatt.:"), text3, 4);
    aggiungiriga(griglia, 1, "Label5", QStringLiteral("Fornitore:"), text5, 0, 3);
    aggiungiriga(griglia, 1, "Label7", QStringLiteral("Protocollo:"), text7, 4);

    auto* righe = new QGridLayout;
    for (int r = 0; r < righeacquisto; ++r) {
        const auto i = static_cast<size_t>(r);
        // Without accounts controp[i] keeps the null of its initialisation, so a loop over the
        // boxes of a row must test it unless it runs in a window with accounts.
        if (conti) {
            controp[i] = creacasella(this, "", 30);
            controp[i]->setObjectName(nomecasella("controp", r));
        }
        imponibile[i] = creanumero(this, "", cifre, 2, true);
        installaformatoimporto(imponibile[i]);
        imponibile[i]->setObjectName(nomecasella("imponibile", r));
        codiva[i] = creacasella(this, "", 5);
        codiva[i]->setObjectName(nomecasella("codiva", r));
        importoiva[i] = creanumero(this, "", cifre, 2, true);
        installaformatoimporto(importoiva[i]);
        importoiva[i]->setObjectName(nomecasella("importoiva", r));
        casellagrigia(importoiva[i]);
        importoiva[i]->setFocusPolicy(Qt::ClickFocus); // outside the tab order until unlocked
        // The totals are handed over as a callback, so a change made by the link between these
        // three boxes can refresh them without a focus change.
        seguiimponibile(imponibile[i], codiva[i], importoiva[i], [this] { calcolatotali(); });
        // The order of the pairs is the order of the columns. A null controp is skipped without
        // advancing colonna, so imponibile lies in column 1 with accounts and in column 0 without.
        const std::pair<const char*, QLineEdit*> titoli[] = {{"Conto", controp[i]},
                                                             {"Imponibile", imponibile[i]},
                                                             {"Codice iva", codiva[i]},
                                                             {"Importo iva", importoiva[i]}};
        int colonna = 0;
        for (auto [titolo, compagno] : titoli) {
            if (!compagno) continue;
            const QString testo = QString::fromLatin1(titolo);
            // The column headings are the first row's captions; the later rows are named.
            if (r == 0)
                righe->addWidget(creaetichetta(this, "", testo, compagno), 0, colonna);
            else
                compagno->setAccessibleName(testo + QStringLiteral(" riga ") +
                                            QString::number(r + 1));
            // Grid row 0 belongs to the headings, so the boxes of row r lie in r + 1 and the sums
            // in righeacquisto + 1. For r = 1 the box is in grid row 2 and is named "Conto riga 2"
            // to assistive tools.
            righe->addWidget(compagno, r + 1, colonna);
            compagno->installEventFilter(this);
            ++colonna;
        }
        if (conti) {
            auto* conto = new CasellaNome(controp[i], GenereNome::Conti);
            // The row is captured by value: the loop variable is gone by the time the signal
            // arrives.
            connect(conto, &CasellaNome::uscita, this, [this, r] { uscitaconto(r); });
        }
    }
    text6 = creanumero(this, "text6", cifre, 2, true);
    installaformatoimporto(text6);
    casellagrigia(text6);
    xxTotImp = creanumero(this, "xxTotImp", cifre, 2, true);
    xxTotIva = creanumero(this, "xxTotIva", cifre, 2, true);
    for (QLineEdit* c : {xxTotImp, xxTotIva}) {
        casellagrigia(c);
        // The two sums are results of calcolatotali, so neither Tab nor a click may bring the
        // cursor into them.
        c->setFocusPolicy(Qt::NoFocus);
        c->setText(QStringLiteral("0,00"));
    }
    // Each sum under the column it adds up, as in the sales windows; the invoice's total before
    // them, in the accounts' column where there is one.
    const int rigatotali = righeacquisto + 1;
    // Follows the shift of the columns above: with accounts the sums stand in columns 1 and 3,
    // without them in 0 and 2. The step of 2 jumps over the VAT code.
    const int primacolonna = conti ? 1 : 0;
    righe->addWidget(xxTotImp, rigatotali, primacolonna);
    righe->addWidget(xxTotIva, rigatotali, primacolonna + 2);
    auto* totali = new QHBoxLayout;
    totali->addStretch();
    totali->addWidget(creaetichetta(this, "Label6",
                                    variante == Variante::RevisioneSenzaConto
                                        ? QStringLiteral("Importo fattura:")
                                        : QStringLiteral("Totale:"),
                                    text6));
    totali->addWidget(text6);
    if (conti) righe->addLayout(totali, rigatotali, 0);

    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2",
                            inrevisione_ ? QStringLiteral("&Elimina") : QStringLiteral("&Annulla"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addLayout(righe);
    if (!conti) colonna->addLayout(totali);
    if (pagamento) {
        Combo1 = creacombo(this, "Combo1", {}, true);
        Check9 = creaspunta(this, "Check9", QStringLiteral("Registrazione contestuale pagamento"));
        auto* gruppo = new QButtonGroup(this);
        Option5 = creaopzione(gruppo, this, "Option5", QStringLiteral("Contanti"));
        Option6 = creaopzione(gruppo, this, "Option6", QStringLiteral("Conto corrente"));
        combo4 = creacombo(this, "combo4", {}, true);
        combo4->setAccessibleName(QStringLiteral("Conto corrente"));
        Command3 = creapulsante(this, "Command3", QStringLiteral("Command3"));
        Command3->hide();
        auto* riga = new QHBoxLayout;
        riga->addWidget(creaetichetta(this, "Label8", QStringLiteral("Pagamento:"), Combo1));
        riga->addWidget(Combo1, 1);
        auto* contestuale = new QHBoxLayout;
        contestuale->addWidget(Check9);
        contestuale->addWidget(Option5);
        contestuale->addWidget(Option6);
        contestuale->addWidget(combo4, 1);
        colonna->addLayout(riga);
        colonna->addLayout(contestuale);
    }
    colonna->addLayout(rigapulsanti({command1, Command2}));
    if (pagamento) {
        // The second step is a panel of this same window, hidden until registra() finds an amount
        // to post. Having its boxes under one parent lets abilitafattura leave them out by
        // ancestry.
        secondopasso = new QWidget(this);
        secondopasso->setObjectName(QStringLiteral("secondopasso"));
        auto* passo = new QGridLayout(secondopasso);
        passo->setContentsMargins(0, 0, 0, 0);
        text50 = creacasella(secondopasso, "text50", 30);
        text60 = creanumero(secondopasso, "text60", 7, 2, true);
        installaformatoimporto(text60);
        casellagrigia(text60);
        text200 = creacasella(secondopasso, "text200", 30);
        aggiungiriga(passo, 0, "Label50", QStringLiteral("Conto:"), text50);
        aggiungiriga(passo, 1, "Label60", QStringLiteral("Importo:"), text60);
        aggiungiriga(passo, 2, "Label200", QStringLiteral("Causale:"), text200);
        Command5 = creapulsante(secondopasso, "Command5", QStringLiteral("&Registra"));
        Command6 = creapulsante(secondopasso, "Command6", QStringLiteral("&Annulla"));
        passo->addLayout(rigapulsanti({Command5, Command6}), 3, 0, 1, 2);
        auto* contoindetraibile = new CasellaNome(text50, GenereNome::Conti);
        // The same check as uscitaconto, for a box outside the rows: an empty box may be left, an
        // account that is not found brings the user back to it.
        connect(contoindetraibile, &CasellaNome::uscita, this, [this] {
            if (text50->text().isEmpty() || FuocoCasella::inritorno()) return;
            const EsitoRicerca conto = nomedelgenere(text50->text(), GenereNome::Conti);
            if (conto.trovata()) return;
            if (!riportaricerca(conto, 1, 236)) QApplication::beep();
            FuocoCasella::riporta(text50);
        });
        // Proposed once, when the window is built. registraindetraibile() does not clear this box,
        // so a text typed over it stays for the next invoice.
        text200->setText(causaleindetraibile());
        secondopasso->hide();
        colonna->addWidget(secondopasso);
        // Leaving this combo box is what stores the supplier's payment term, see
        // salvapagamentofornitore.
        Combo1->installEventFilter(this);
    }

    // text5 is not in this list because its check hangs on the uscita signal of its CasellaNome,
    // connected just below.
    for (QLineEdit* c : {text1, text2, text3, text6, text7})
        c->installEventFilter(this);
    auto* fornitore = new CasellaNome(text5, GenereNome::Fornitori);
    connect(fornitore, &CasellaNome::uscita, this, &MCFA::uscitafornitore);
    installamenumodifica(this);
    // Reaches the boxes that exist at this moment, those of the second step included. A box
    // created further down would not get the decimal comma.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        installavirgoladecimale(c);
    installaguida(this, nome);
    preparafinestra(this, inrevisione_ ? AltoFinestra::Meta : AltoFinestra::Ottavo);

    connect(command1, &QPushButton::clicked, this, &MCFA::registra);
    // A revision loads its registration at once and leaves the constructor here, since what
    // follows serves new entries. A constructor cannot cancel the window, so a failed load is
    // noted in rifiutata_ and acted on by exec().
    if (inrevisione_) {
        connect(Command2, &QPushButton::clicked, this, &MCFA::elimina);
        carica();
        return;
    }
    pulsantechiusura(Command2, this);
    if (!pagamento) return;

    // toggled is emitted when the state changes, not when the connection is made, so the unticked
    // starting state of the three controls is set by hand at the end of the constructor.
    connect(Check9, &QCheckBox::toggled, this, [this](bool spuntata) {
        Option5->setEnabled(spuntata);
        Option6->setEnabled(spuntata);
        combo4->setEnabled(spuntata);
    });
    connect(Command5, &QPushButton::clicked, this, &MCFA::registraindetraibile);
    pulsantechiusura(Command6, this);

    apricpag();
    if (statoarchivio == 0) {
        RecCpag termine;
        QString descrizione;
        // Placed before the first entry, so that the first ModeNext delivers it. A status other
        // than 0, the end of the archive or an error, ends the list.
        VmxBOF(hcpag, 1);
        while (leggirecord(hcpag, 1, vmx::ModeNext, QString(), termine, &descrizione) == 0)
            Combo1->addItem(descrizione);
    }
    chiudicpag();
    // Qt selects the first entry when an empty combo box is filled. It is deselected so that no
    // payment term appears chosen before a supplier proposes one.
    Combo1->setCurrentIndex(-1);
    const BancheIncasso banche = leggibanche();
    combo4->addItems(banche.descrizioni);
    // Parallel to the entries of combo4: fattura() uses the position of an entry as the index of
    // its code, so the entries must not be sorted or added to without the codes.
    chiaviconticorrenti_ = banche.codici;
    if (combo4->count() > 0) combo4->setCurrentIndex(0);
    Option5->setChecked(true);
    Option5->setEnabled(false);
    Option6->setEnabled(false);
    combo4->setEnabled(false);
}

// Does not open the window when carica() found no registration. The caller gets Rejected, as for a
// cancelled dialog.
int MCFA::exec() {
    return rifiutata_ ? QDialog::Rejected : QDialog::exec();
}

// Fills the window from the registration named by the shared chiavericerca, which the caller must
// set before building the window. The revision data are kept in revisione_, since registra() and
// elimina() need them to replace or delete that registration.
void MCFA::carica() {
    const auto letta = leggiacquisto(chiavericerca);
    if (!letta) {
        rifiutata_ = true;
        return;
    }
    revisione_ = letta->revisione;
    const FatturaAcquisto& f = letta->fattura;
    text1->setText(f.dataregistrazione);
    text2->setText(f.numero);
    text3->setText(f.datadocumento);
    text5->setText(f.fornitore);
    text7->setText(f.protocollo);
    for (size_t i = 0; i < righeacquisto; ++i) {
        const RigaAcquisto& r = f.righe[i];
        const std::pair<QLineEdit*, QString> caselle[] = {{controp[i], r.conto},
                                                          {imponibile[i], r.imponibile},
                                                          {codiva[i], r.codiceiva},
                                                          {importoiva[i], r.iva}};
        // Skips the account box in the variant without accounts, and empty values, so that unused
        // rows stay blank.
        for (const auto& [casella, testo] : caselle)
            if (casella && !testo.isEmpty()) scrivicasella(casella, testo);
    }
    // The three totals are not copied from the registration: they come from the rows just written,
    // so this must follow the loop.
    calcolatotali();
}

// Deletes the loaded registration and closes the window if that succeeds; after a refusal or a
// failure it stays open with its contents.
void MCFA::elimina() {
    const RevisioneAcquisto& r = revisione_;
    // The question is put here when incasso is empty, and grows with what goes along: "Confermi
    // l'eliminazione della registrazione, con la sua autofattura (registrazione 57)?". With
    // incasso filled it is skipped, and confermadenaro alone stands before the deletion.
    if (r.denaro.incasso.isEmpty()) {
        QString domanda = QStringLiteral("Confermi l'eliminazione della registrazione");
        if (!r.indetraibili.empty())
            domanda += QStringLiteral(", con la registrazione della sua iva indetraibile");
        if (!r.autofattura.isEmpty())
            domanda += QStringLiteral(", con la sua autofattura (registrazione ") + r.autofattura +
                       QLatin1Char(')');
        if (messaggio(domanda + QLatin1Char('?'), 292, QStringLiteral("Attenzione")) != RispostaSi)
            return;
    }
    if (!confermadenaro(r.denaro, QStringLiteral("L'eliminazione"))) return;
    if (eliminaacquisto(r)) accept();
}

// Computes the three totals afresh from the boxes of the rows instead of adjusting the old ones,
// so it can be called at any time and any number of times. A total typed into text6 is replaced.
void MCFA::calcolatotali() {
    const TotaliRighe t = totalicaselle(imponibile, importoiva);
    text6->setText(testocalcolato(t.totale));
    xxTotImp->setText(testocalcolato(t.imponibile));
    xxTotIva->setText(testocalcolato(t.iva));
}

// The positions must follow the members of CaselleAcquisto: the boxes are plain pointers, so two
// swapped ones would still compile.
CaselleAcquisto MCFA::caselle() const {
    return {text1, text2, text3, text5, text6, text7, controp, imponibile, codiva, importoiva};
}

// Reads the window without changing it. The payment fields are filled where Check9 exists;
// elsewhere they keep what fatturadacaselle gave them.
FatturaAcquisto MCFA::fattura() const {
    FatturaAcquisto f = fatturadacaselle(caselle());
    f.tipo = tipo_;
    if (!Check9) return f;
    f.pagamento = Check9->isChecked();
    f.contanti = Option5->isChecked();
    f.testobanca = combo4->currentText();
    // The entry the text names: the combo box completes, but the text may be typed over.
    const int voce = combo4->findText(f.testobanca, Qt::MatchExactly);
    // The third entry, voce 2, takes chiaviconticorrenti_[2]. For a text that matches no entry
    // findText gives -1: banca is left alone and testobanca still carries what was typed.
    if (voce >= 0 && voce < chiaviconticorrenti_.size()) f.banca = chiaviconticorrenti_[voce];
    return f;
}

// Registers a new document or replaces the one under revision. The money tied to the old
// registration is confirmed first, so a refusal there leaves the archives and the window as they
// were.
void MCFA::registra() {
    if (inrevisione_ && !confermadenaro(revisione_.denaro, QStringLiteral("La revisione"))) return;
    const FatturaAcquisto f = fattura();
    const RisultatoAcquisto r = registraacquisto(f, inrevisione_ ? &revisione_ : nullptr);
    if (r.esito != EsitoAcquisto::Registrata) {
        // A refused registration may bring back a document date. It is shown only if the user left
        // that box empty, never over a typed one. The other boxes are not touched, so the entry
        // can be corrected and registered again.
        if (!r.datadocumento.isEmpty() && datacasellavuota(testodatacasella(text3)))
            text3->setText(r.datadocumento);
        // The result names a field and a row; they are translated into the box to correct. Null
        // means that no box corresponds, and the focus stays where it is.
        QWidget* fuoco = casellacampo(caselle(), r.campo, r.riga);
        if (fuoco) fuoco->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (inrevisione_) {
        accept();
        return;
    }
    tipoimmagine = 1;
    chiediimmagine();
    // Runs after the invoice has been registered, so the second step adds to a registration that
    // already exists. It is offered in the invoice window alone, with the parameter at 1 and an
    // amount other than zero.
    if (secondopasso && letturaparam.pg_test_indetraibile == 1) {
        const OffertaIndetraibile offerta = offertaindetraibile(f);
        text50->setText(offerta.conto);
        if (offerta.importo != Importo()) {
            // Emptied first, so that nothing of an earlier invoice's second step remains. Conto,
            // importo and causale are added when the user confirms.
            posta_ = {};
            posta_.fattura = f;
            posta_.registrata = r;
            // Must come before the fields are disabled: unticking disables Option5, Option6 and
            // combo4 through the toggled connection, and abilitafattura deliberately leaves those
            // three alone.
            Check9->setChecked(false);
            abilitafattura(false);
            secondopasso->show();
            text60->setText(testoimportocasella(offerta.importo));
            (offerta.conto.isEmpty() ? text200 : text50)->setFocus(Qt::OtherFocusReason);
            // The window is not cleared yet: the registered invoice stays visible, but disabled,
            // and registraindetraibile() clears it afterwards.
            return;
        }
    }
    // Before svuota(), because the supplier, the account and the VAT code to remember are read
    // from the boxes. Combo1 marks the invoice window, the one that proposes these defaults.
    if (Combo1) memorizzapredefiniti();
    svuota();
}

// Works by kind of widget over the children of the window, so a new box or button is covered
// without being listed. It reads secondopasso without testing it and so may be called only where
// the second step exists.
void MCFA::abilitafattura(bool abilitata) {
    for (QWidget* c : findChildren<QWidget*>()) {
        // These three depend on Check9. Enabling them here would open the payment's choices with
        // the box unticked.
        if (c == secondopasso || secondopasso->isAncestorOf(c) || c == Option5 || c == Option6 ||
            c == combo4)
            continue;
        if (qobject_cast<QLineEdit*>(c) || qobject_cast<QLabel*>(c) ||
            qobject_cast<QPushButton*>(c) || qobject_cast<QComboBox*>(c) ||
            qobject_cast<QCheckBox*>(c))
            c->setEnabled(abilitata);
    }
}

// Completes the second step: adds the three boxes to the posta_ prepared by registra() and posts
// it. After a failure the panel stays open, with the focus on the box concerned, and posta_ still
// holds the invoice for another attempt.
void MCFA::registraindetraibile() {
    posta_.conto = text50->text();
    posta_.importo = text60->text();
    posta_.causale = text200->text();
    // The leading :: reaches the free function; the method of the same name hides it inside the
    // class.
    const RisultatoIndetraibile r = ::registraindetraibile(posta_);
    if (r.esito != EsitoAcquisto::Registrata) {
        if (r.campo == CampoIndetraibile::Conto) text50->setFocus(Qt::OtherFocusReason);
        if (r.campo == CampoIndetraibile::Causale) text200->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The fields must be enabled again before text1 is given the focus below, since a disabled box
    // does not accept it.
    abilitafattura(true);
    Check9->setChecked(false);
    secondopasso->hide();
    text60->clear();
    for (QLineEdit* c : {text2, text3, text5, text6, text7})
        c->clear();
    // clear() alone would leave the separators of an input mask in the box, so the mask is taken
    // off too.
    text3->setInputMask(QString());
    // No test for null: the second step belongs to the invoice window, whose rows have their
    // accounts.
    for (size_t i = 0; i < righeacquisto; ++i)
        for (QLineEdit* c : {controp[i], imponibile[i], codiva[i], importoiva[i]})
            c->clear();
    // Set before the focus moves, because it is the entry into text1 that reads it.
    mantienidata_ = true;
    text1->setFocus(Qt::OtherFocusReason);
}

// Remembers the first row's account and VAT code as the supplier's defaults, which uscitafornitore
// proposes with the next invoice. The boxes hold names and the archive codes, so supplier and
// account are looked up by name first; an unknown supplier stores nothing.
void MCFA::memorizzapredefiniti() {
    // After the purchase's commit: an archive error must not read as its failure.
    const NotaErrori nota(QStringLiteral("La registrazione è stata eseguita, ma il conto e il "
                                         "codice iva da proporre per il fornitore non sono stati "
                                         "memorizzati."));
    RecPc voce;
    QString fornitore, conto;
    if (leggirecord(hpc, 1, vmx::ModeEqual, text5->text(), voce, nullptr, &fornitore) != 0) return;
    // A row 0 without an existing account stores no account: the reader would find none.
    if (leggirecord(hpc, 1, vmx::ModeEqual, controp[0]->text(), voce, nullptr, &conto) != 0)
        conto.clear();
    aprinx();
    if (statoarchivio == 0) {
        RecNx predefiniti;
        predefiniti.conto = conto;
        predefiniti.codice_iva = codiva[0]->text();
        // One record for each supplier, under "FA" and its code: code 45 gives "FA45". Each
        // invoice that gets here replaces the earlier defaults. uscitafornitore builds the same
        // key, so the two must change together.
        statoarchivio = scrivirecord(hnx, QStringLiteral("FA") + fornitore, predefiniti,
                                     vmx::PutInsertOrReplace);
    }
    chiudinx();
}

// Writes the chosen term into the supplier's own record as soon as Combo1 is left, whether or not
// the invoice is then registered. With no entry selected the stored term is emptied. The record is
// read whole before it is replaced, so its other fields are kept.
void MCFA::salvapagamentofornitore() {
    if (text5->text().isEmpty()) return;
    RecPc voce;
    QString codice;
    if (leggirecord(hpc, 1, vmx::ModeEqual, text5->text(), voce, nullptr, &codice) != 0) return;
    if (voce.tipo != QLatin1String("f") && voce.tipo != QLatin1String("ag")) return;
    voce.pagamento = Combo1->currentIndex() >= 0 ? Combo1->currentText() : QString();
    statoarchivio = scrivirecord(hpc, codice, voce, vmx::PutReplace);
}

// Prepares the window for the next document. It also serves the credit note and the invoice by VAT
// code, hence the tests on Combo1, Check9 and the account boxes.
void MCFA::svuota() {
    for (QLineEdit* c : {text2, text3, text5, text6, text7})
        c->clear();
    text3->setInputMask(QString());
    if (Combo1) Combo1->setCurrentIndex(-1);
    if (Check9) Check9->setChecked(false);
    for (size_t r = 0; r < righeacquisto; ++r)
        for (QLineEdit* c : {controp[r], imponibile[r], codiva[r], importoiva[r]})
            if (c) c->clear();
    xxTotImp->setText(QStringLiteral("0,00"));
    xxTotIva->setText(QStringLiteral("0,00"));
    // The date is kept for the next invoice: this entry does not empty it.
    mantienidata_ = true;
    text1->setFocus(Qt::OtherFocusReason);
}

// This and the similarly named methods below pass the window's boxes to free functions of the same
// name; without the :: the name would find the method itself.
void MCFA::uscitadataregistrazione() {
    ::uscitadataregistrazione(text1);
}

void MCFA::entratadatadocumento() {
    // A revision keeps the date it shows.
    ::entratadatadocumento(text3, inrevisione_);
}

void MCFA::uscitadatadocumento() {
    ::uscitadatadocumento(text3, text1);
}

// Checks the supplier when its box is left: an empty box passes, while a name not found or an
// entry of a type other than "f" brings the focus back. In the invoice window it then proposes the
// supplier's payment term and the account and VAT code of row 0.
void MCFA::uscitafornitore() {
    if (text5->text().isEmpty() || FuocoCasella::inritorno()) return;
    RecPc voce;
    QString codice;
    const EsitoRicerca fornitore{
        leggirecord(hpc, 1, vmx::ModeEqual, text5->text(), voce, nullptr, &codice)};
    if (!fornitore.trovata() || voce.tipo != QLatin1String("f")) {
        // A failed read tells nothing of the supplier: the disk's error instead of the beep.
        if (!riportaricerca(fornitore, 1, 235)) QApplication::beep();
        FuocoCasella::riporta(text5);
        return;
    }
    // Only the invoice window proposes the supplier's term and defaults.
    if (!Combo1) return;
    for (int i = 0; i < Combo1->count(); ++i)
        if (Combo1->itemText(i) == voce.pagamento) Combo1->setCurrentIndex(i);
    aprinx();
    RecNx predefiniti;
    RecPc conto;
    QString nome;
    // Boxes left empty by a failed read are told why.
    if (statoarchivio == 0) {
        const EsitoRicerca ricordati{
            leggirecord(hnx, 0, vmx::ModeEqual, QStringLiteral("FA") + codice, predefiniti)};
        // Two reads in a chain, each needed by the next: the defaults hold the account's code,
        // while the box wants its description. Account and VAT code are proposed together or not
        // at all, so an account since deleted leaves row 0 as it was.
        if (!riportaricerca(ricordati, archiviocatalogo("nx").numero, 4339) &&
            ricordati.trovata() && !predefiniti.conto.isEmpty()) {
            const EsitoRicerca letto{leggirecord(hpc, 0, vmx::ModeEqual, predefiniti.conto, conto)};
            if (!riportaricerca(letto, 1, 236) && letto.trovata()) {
                controp[0]->setText(conto.descrizione);
                codiva[0]->setText(predefiniti.codice_iva);
            }
        }
    }
    // Outside the test on the status, so that it is reached on each path through the block above.
    chiudinx();
}

void MCFA::entrataprotocollo() {
    // A revision proposes nothing: the registration keeps its protocol.
    if (!inrevisione_) ::entrataprotocollo(text7);
}

void MCFA::uscitaprotocollo() {
    // A revision's own rows still carry its protocol.
    ::uscitaprotocollo(text7, text1, inrevisione_ ? revisione_.denaro.registrazione : QString());
}

// Checks the account of one row when its box is left. An empty box passes, so unused rows do not
// hold the user.
void MCFA::uscitaconto(int riga) {
    QLineEdit* c = controp[static_cast<size_t>(riga)];
    if (c->text().isEmpty() || FuocoCasella::inritorno()) return;
    const EsitoRicerca conto = nomedelgenere(c->text(), GenereNome::Conti);
    if (conto.trovata()) return;
    // A failed read tells nothing of the account: the disk's error instead of the beep.
    if (!riportaricerca(conto, 1, 236)) QApplication::beep();
    FuocoCasella::riporta(c);
}

void MCFA::uscitacodiva(int riga) {
    const auto r = static_cast<size_t>(riga);
    // A code that was not refused may have changed the row's VAT, so the sums are taken again; a
    // refused one leaves them as they are.
    if (::uscitacodiva(codiva[r], imponibile[r], importoiva[r]) != EsitoIva::Rifiutato)
        calcolatotali();
}

// Sees the events of the boxes before the boxes do. Apart from the keys refused in the document
// date and the protocol, events are passed on, so the boxes still do their own work.
bool MCFA::eventFilter(QObject* oggetto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyPress && (oggetto == text3 || oggetto == text7) && solocifre(evento))
        return true;
    if (tipo == QEvent::MouseButtonDblClick) {
        // The VAT amounts are outside the tab order; a double click on one is the user's way to
        // unlock it and correct the amount by hand.
        for (QLineEdit* c : importoiva)
            if (oggetto == c) sbloccaiva(c);
        return QWidget::eventFilter(oggetto, evento);
    }
    if (Combo1 && oggetto == Combo1) {
        // Handled apart from the boxes because only leaving matters here: entering the combo box
        // stores nothing.
        if (tipo == QEvent::FocusOut && fuoco_.proprio(oggetto, evento)) salvapagamentofornitore();
        return QWidget::eventFilter(oggetto, evento);
    }
    if ((tipo != QEvent::FocusIn && tipo != QEvent::FocusOut) || !fuoco_.proprio(oggetto, evento))
        return QWidget::eventFilter(oggetto, evento);
    const bool entra = tipo == QEvent::FocusIn;
    if (oggetto == text1) {
        // The exchange reads the flag and resets it, so it spares the date for one entry. After
        // svuota() it is true: the date stays and the flag drops. At the next entry it is false
        // and the box restarts from mascheradata, except in a revision.
        if (entra && !std::exchange(mantienidata_, false) && !inrevisione_)
            text1->setText(mascheradata);
        else if (!entra)
            uscitadataregistrazione();
    } else if (oggetto == text2 || oggetto == text6) {
        // Deferred until the current event is over, since the box's own handling of a focus gained
        // by mouse would undo the selection. With the box as context, the call is dropped if the
        // box is destroyed first.
        if (entra)
            QTimer::singleShot(0, static_cast<QLineEdit*>(oggetto),
                               [oggetto] { static_cast<QLineEdit*>(oggetto)->selectAll(); });
    } else if (oggetto == text3) {
        entra ? entratadatadocumento() : uscitadatadocumento();
    } else if (oggetto == text7) {
        entra ? entrataprotocollo() : uscitaprotocollo();
    }
    // The account boxes do not appear here: their CasellaNome reports the exit to uscitaconto.
    for (int riga = 0; riga < righeacquisto; ++riga) {
        const auto r = static_cast<size_t>(riga);
        if (oggetto == codiva[r]) {
            if (entra)
                QTimer::singleShot(0, codiva[r], [c = codiva[r]] { c->selectAll(); });
            else
                uscitacodiva(riga);
        } else if (!entra && (oggetto == imponibile[r] || oggetto == importoiva[r])) {
            // An amount typed by hand reaches the totals when its box is left, the unlocked VAT
            // included.
            calcolatotali();
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Enter is consumed here, so QDialog does not press its default button and register a half-filled
// document.
void MCFA::keyPressEvent(QKeyEvent* evento) {
    // Enter moves on to the next box, and presses the button that has the focus.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (auto* pulsante = qobject_cast<QPushButton*>(focusWidget())) {
            pulsante->click();
        } else {
            focusNextChild();
        }
        return;
    }
    // Goes to QWidget and not to QDialog, so QDialog's own handling of keys, such as Escape
    // rejecting the dialog, does not take place here.
    QWidget::keyPressEvent(evento);
}
