/*
 * Drives the program's windows as a user would to enter a year of accounts: each action opens a
 * window by name, fills its boxes, clicks its buttons, checks the messages raised and closes it.
 * Results are then checked by reading the archives back, or against totals worked out from the
 * data passed in. A failed step is reported through guasto and the run goes on. The actions share
 * the archives, the message queue and the global date dataodierna. Payment terms, accounts,
 * parties and the bank account come before the registrations, which pick them by name.
 */
#include "azioni.h"

#include "assets/finestrabene.h"
#include "assets/finestrebeni.h"
#include "bank/REGCC.h"
#include "bank/REGMOVCC.h"
#include "cashbook/REGPF.h"
#include "cashbook/REGXX.h"
#include "cashbook/finestrecassa.h"
#include "cashbook/manuale.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "documents/EMSERV.h"
#include "documents/documentovideo.h"
#include "parties/RCLIENTE.h"
#include "parties/schedaanagrafica.h"
#include "purchasereg/MCFA.h"
#include "purchasereg/registrazione.h"
#include "salesreg/ann.h"
#include "salesreg/grigliavendita.h"
#include "salesreg/mcfv.h"
#include "selfinvoice/MCREVERSE.h"
#include "support/archivio.h"
#include "support/modale.h"
#include "tables/REGPAG.h"
#include "tables/RPC.h"
#include "tastiera.h"
#include "vatregisters/STRIA.h"
#include "vatregisters/STRIV.h"
#include "vatregisters/finestraregistro.h"
#include "vatregisters/registri.h"
#include "vatsettlement/LIQIVA.h"
#include "vatsettlement/liquidazione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace annata {

// By the order of the enumerations.
QString nome(Cliente c) {
    // The enumerator's value indexes the array directly, so a client added to the enumeration
    // needs its name here at the same position; without it the index would run past the end.
    const char* const nomi[] = {"Alfa Srl", "Verdi Luca", "Comune di Prova", "Beta Spa"};
    return QString::fromLatin1(nomi[static_cast<int>(c)]);
}

QString nome(Fornitore f) {
    const char* const nomi[] = {"Carta Srl", "Telefonia Spa", "Informatica Srl",
                                "Impresa Edile Srl"};
    return QString::fromLatin1(nomi[static_cast<int>(f)]);
}

// The chart's key of the entry of that name, as the registration windows gave it.
QString codicedi(const QString& nome) {
    // The chart is read by its key number 1, with the name as the value sought, and the match is
    // accepted only when the stored description is identical to it. An empty result means no such
    // entry, which callers use as the test that a save did not reach the archive.
    RecPc r;
    QString chiave;
    if (leggirecord(hpc, 1, vmx::ModeEqual, nome, r, nullptr, &chiave) != 0 ||
        r.descrizione != nome)
        return {};
    return chiave;
}

QString codice(Cliente c) {
    return codicedi(nome(c));
}

QString codice(Fornitore f) {
    return codicedi(nome(f));
}

// Builds the label under which guasto and nessunmessaggio report a step, the action followed by
// its date, so that a failure can be placed within the year.
QString dove(const char* cosa, int giorno, int mese, int anno) {
    return QString::fromLatin1(cosa) + QLatin1Char(' ') + data(giorno, mese, anno);
}

// Sets the program's current date, which is global and stays until the next call. Actions that
// take a day call this before opening their window; regpf, altroimporto, registrimese and the
// revisions do not, so they run on the date left by whatever came before.
void giorno(int g, int m, int a) {
    dataodierna = data(g, m, a);
}

// The masked date boxes of the registration windows take the day and month typed.
void scrividata(QLineEdit* casella, int g, int m) {
    // Focus is given first, and its events handled, so that the box is ready for typing. Day and
    // month are padded to two digits, so 5 March is typed as 0503; the year is not typed. The
    // final Tab leaves the box as a user would, which lets its leave handling run before the next
    // step.
    casella->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(
        casella,
        QStringLiteral("%1%2").arg(g, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')));
    QTest::keyClick(casella, Qt::Key_Tab);
    QApplication::processEvents();
}

// Clicks only when the state differs, since a click on a box already ticked would clear it. Using
// click rather than setChecked also emits the clicked signal, so the window reacts as it does to
// the user.
void spunta(QAbstractButton* b, bool si) {
    if (b->isChecked() != si) b->click();
}

// Events are processed after the click so that work the window has queued is done before the next
// step looks at it.
void premi(QAbstractButton* b) {
    b->click();
    QApplication::processEvents();
}

// The payment terms, typed in their window: one instalment at 30 days, three a month apart.
void termini() {
    // The two descriptions typed here are the ones registraparte later chooses by name for clients
    // and suppliers, so this must run before the parties are registered.
    REGPAG* w = apri<REGPAG>(QStringLiteral("REGPAG"));
    if (!w) return;
    const struct {
        QString descrizione;
        bool ricevute;
        int rate;
    } termini[] = {{QStringLiteral("RD 30 gg"), false, 1},
                   {QStringLiteral("RB 30-60-90"), true, 3}};
    // Both terms are entered in the same open window, hence the clear before typing. The buttons
    // in rate are indexed by the number of instalments: the first term presses rate[1], the second
    // rate[3].
    for (const auto& t : termini) {
        w->text1->setFocus(Qt::TabFocusReason);
        w->text1->clear();
        QTest::keyClicks(w->text1, t.descrizione);
        premi(t.ricevute ? w->tiporb : w->tipord);
        premi(w->rate[t.rate]);
        premi(w->salto[0]);
        premi(w->giorno[0]);
        premi(w->command1);
    }
    nessunmessaggio(QStringLiteral("termini di pagamento"));
    chiudi(w);
}

// A chart entry typed in its window: an account under the mastro of that code, or (mastro
// empty) a cost mastro of its own with no section RE line.
void contopiano(const QString& descrizione, const QString& mastro) {
    // An empty mastro is a choice of branch and not an error: it creates a mastro instead of an
    // account. A caller passing a code it has just looked up must therefore be sure the lookup
    // found something.
    RPC* w = apri<RPC>(QStringLiteral("RPC"));
    if (!w) return;
    if (mastro.isEmpty()) {
        premi(w->Option1);
        premi(w->Option5);
    } else {
        // The list shows descriptions while the caller gives a code, so the mastro is first read
        // by key number 0 to learn the text to look for.
        premi(w->Option2);
        RecPc m;
        leggirecord(hpc, 0, vmx::ModeEqual, mastro, m);
        bool scelto = false;
        for (int i = 0; i < w->List1->count() && !scelto; ++i)
            if (w->List1->item(i)->text() == m.descrizione) {
                // The item is scrolled into view before its rectangle is taken: the click goes to
                // a point of the viewport, and an item outside the visible part would not receive
                // it.
                w->List1->scrollToItem(w->List1->item(i));
                QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                                  w->List1->visualItemRect(w->List1->item(i)).center());
                scelto = true;
            }
        if (!scelto) guasto(descrizione, QStringLiteral("mastro non elencato"));
    }
    w->text1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w->text1, descrizione);
    premi(w->command1);
    nessunmessaggio(descrizione);
    chiudi(w);
    // The entry is read back from the chart, because the absence of a message does not prove that
    // the record was written.
    if (codicedi(descrizione).isEmpty())
        guasto(descrizione, QStringLiteral("conto non registrato"));
}

// What distinguishes one party from another in the registration window. An empty partitaiva or
// codicefiscale leaves its box untouched; termine is the description of a payment term entered by
// termini.
struct DatiParte {
    QString nome, partitaiva, codicefiscale, termine;
};

void registraparte(bool cliente, const DatiParte& d) {
    // Clients and suppliers have different windows that hold the same kind of form, so the window
    // is opened as a plain QWidget and the form and the save button are found among its children.
    // One function can then serve both.
    QWidget* w = aprifinestra(cliente ? QStringLiteral("RCLIENTE") : QStringLiteral("regforn"));
    SchedaAnagrafica* s = w ? w->findChild<SchedaAnagrafica*>() : nullptr;
    auto* registra = w ? w->findChild<QPushButton*>(QStringLiteral("command1")) : nullptr;
    if (!s || !registra) {
        guasto(d.nome, QStringLiteral("finestra anagrafica non aperta"));
        return;
    }
    // Address and town are the same for all parties; only the name, the two tax codes and the
    // payment term vary.
    scrivi(s->text1, d.nome);
    scrivi(s->text3, QStringLiteral("Via Garibaldi 5"));
    scrivi(s->text5, QStringLiteral("Torino"));
    if (!d.partitaiva.isEmpty()) scrivi(s->TEXT7, d.partitaiva);
    if (!d.codicefiscale.isEmpty()) scrivi(s->text9, d.codicefiscale);
    s->sceglipagamento(d.termine);
    premi(registra);
    nessunmessaggio(d.nome);
    chiudi(w);
    if (codicedi(d.nome).isEmpty()) guasto(d.nome, QStringLiteral("non registrato"));
}

// December: the one client and the revenue accounts of the first fee note.
void contidicembre() {
    // These three accounts are the ones righevendita and emettidocumento type as counterparts of
    // the sales rows, so they have to be in the chart before the first sale.
    for (const QString& c : {onorari, rimborsi, contributo})
        contopiano(c, QStringLiteral("00003"));
    registraparte(true, {nome(Cliente::Alfa), QStringLiteral("01234560017"), QString(),
                         QStringLiteral("RD 30 gg")});
}

// January: the other clients, the suppliers, the cost accounts and the bank.
void anagrafichegennaio() {
    registraparte(true, {nome(Cliente::Verdi), QString(), QStringLiteral("RSSMRA80A01H501U"),
                         QStringLiteral("RD 30 gg")});
    registraparte(true, {nome(Cliente::Comune), QString(), QStringLiteral("80012340016"),
                         QStringLiteral("RD 30 gg")});
    // This client has the three-instalment term, so a single invoice leaves several due dates
    // open; rata settles them one at a time.
    registraparte(true, {nome(Cliente::Beta), QStringLiteral("09876543217"), QString(),
                         QStringLiteral("RB 30-60-90")});
    // The studio itself, to whom its self-invoices are made out.
    registraparte(true, {studio, QStringLiteral("01234560017"), QString(), QString()});
    for (Fornitore f :
         {Fornitore::Carta, Fornitore::Telefonia, Fornitore::Informatica, Fornitore::Edile})
        registraparte(false, {nome(f), QString(), QString(), QStringLiteral("RD 30 gg")});
    contopiano(altricompensi, QStringLiteral("00004"));
    contopiano(cancelleria, QStringLiteral("00014"));
    contopiano(telefoniche, QStringLiteral("00019"));
    contopiano(ammortamenti, QStringLiteral("00007"));
    contopiano(manutenzioni, QStringLiteral("00010"));
    // The mastro comes first because the account below it needs the code the program gave it, read
    // back by codicedi. Were that code empty, contopiano would take its other branch and create
    // benistrumentali as a mastro too.
    contopiano(immobilizzazioni, QString());
    contopiano(benistrumentali, codicedi(immobilizzazioni));

    // The bank account is registered under the name in banca, the text that later actions look for
    // in the windows' account lists.
    REGCC* w = apri<REGCC>(QStringLiteral("REGCC"));
    if (!w) return;
    scrivi(w->Text1, banca);
    premi(w->Command1);
    nessunmessaggio(QStringLiteral("conto corrente"));
    chiudi(w);
}

// The registration of a sale, looked up by its number and date, after the save.
QString registrazionevendita(const Vendita& v) {
    // The archive keeps the number in a stored form that also depends on the split flag, so the
    // typed number is converted the same way before comparing. The whole year's archive is scanned
    // and the first match wins.
    const QString numero = numeromemorizzato(QString::number(v.numero), v.split);
    for (const auto& [k, r] :
         testsupport::recordperchiave<RecIv>(nomeannoazienda(QStringLiteral("iv"))))
        if (r.numero_documento == numero && r.data_registrazione == data(v.giorno, v.mese, v.anno))
            return r.numero_registrazione;
    // Empty means not found. After a save that is a failure; after annulla it is the expected
    // outcome.
    return {};
}

// Fills the rows by the boxes' object names, so the same code works on the entry window and on the
// revision window. Parts a sale lacks are written as empty strings and not skipped, which clears
// whatever a box already held. Compensi is passed apart from the sale because a revision types
// revisionea in its place. The contribution row and the withholding row take the full fees as
// base, with 4 and 20 in their percentage boxes.
void righevendita(QWidget* w, const Vendita& v, Centesimi compensi) {
    scrivi(w, QStringLiteral("controp(0)"), onorari);
    scrivi(w, QStringLiteral("imponibile(0)"), testo(compensi));
    scrivi(w, QStringLiteral("codiva(0)"), QStringLiteral("22"));
    scrivi(w, QStringLiteral("controp(1)"), v.spese ? rimborsi : QString());
    scrivi(w, QStringLiteral("imponibile(1)"), v.spese ? testo(v.spese) : QString());
    scrivi(w, QStringLiteral("codiva(1)"), v.spese ? QStringLiteral("E") : QString());
    scrivi(w, QStringLiteral("controp(2)"), v.cassa ? contributo : QString());
    scrivi(w, QStringLiteral("imponibile(2)"), v.cassa ? testo(compensi) : QString());
    scrivi(w, QStringLiteral("PercPrev(2)"), v.cassa ? QStringLiteral("4") : QString());
    scrivi(w, QStringLiteral("codiva(2)"), v.cassa ? QStringLiteral("22") : QString());
    scrivi(w, QStringLiteral("imponibile(4)"), v.ritenuta ? testo(compensi) : QString());
    scrivi(w, QStringLiteral("PercRA(4)"), v.ritenuta ? QStringLiteral("20") : QString());
}

// The amount a box holds, whether it shows the thousands point (left) or not (entered).
bool mostra(const QLineEdit* casella, Centesimi atteso) {
    // Parses the text before comparing, so 1.234,50 and 1234,50 both match 123450 cents. A null
    // box gives false, which lets callers pass the result of findChild unchecked.
    return casella && leggiimporto(casella->text()) == Importo::dacentesimi(atteso);
}

// Compares without the sign: an expected total of -12200 cents is met by a box reading 122,00. The
// fault message still gives the expected amount with its sign.
void controllatotale(const QString& luogo, const QLineEdit* totale, Centesimi atteso) {
    if (!mostra(totale, atteso < 0 ? -atteso : atteso))
        guasto(luogo, QStringLiteral("totale %1 invece di %2").arg(totale->text(), testo(atteso)));
}

void registravendita(const Vendita& v) {
    const QString luogo = dove(v.nota ? "nota credito" : "fattura", v.giorno, v.mese, v.anno) +
                          QLatin1Char(' ') + nome(v.cliente);
    giorno(v.giorno, v.mese, v.anno);
    // Invoice and credit note are opened under different names but handled through the same class,
    // so the steps below serve both.
    mcfv* w = apri<mcfv>(v.nota ? QStringLiteral("mcCV") : QStringLiteral("mcfv"));
    if (!w) return;
    spunta(w->Check9, v.split);
    spunta(w->Check15, v.split);
    scrividata(w->text1, v.giorno, v.mese);
    scrivi(w->text2, QString::number(v.numero));
    scrivi(w->text3, QString());
    scrivi(w->text5, nome(v.cliente));
    righevendita(w, v, v.compensi);
    // A sale that is revised later is first entered with its original fees. Clearing revisionea on
    // a copy makes totale() give the total of what has just been typed, while revisiona compares
    // with the total of the unmodified sale.
    Vendita tipo = v;
    tipo.revisionea = 0;
    controllatotale(luogo, w->text6, tipo.totale());
    // The box may be absent, hence the test. A sale that will be annulled is also collected at
    // once, because annulla expects the program to ask about the collection that goes with it.
    if (w->Check99) {
        const bool subito = v.incasso == Incasso::Contanti || v.incasso == Incasso::Annullata;
        spunta(w->Check99, subito);
        if (subito) spunta(w->Option5, true);
    }
    // Checked before and after the save, so that a message raised while typing is told apart from
    // one raised by the registration.
    nessunmessaggio(luogo);
    w->command1->click();
    nessunmessaggio(luogo);
    chiudi(w);
    if (registrazionevendita(v).isEmpty()) guasto(luogo, QStringLiteral("non registrata"));
}

// A fee note issued from the document window: its lines, the rows they feed, the registration,
// then its print.
void emettidocumento(const Vendita& v) {
    const QString luogo = dove("documento", v.giorno, v.mese) + QLatin1Char(' ') + nome(v.cliente);
    giorno(v.giorno, v.mese);
    EMSERV* w = apri<EMSERV>(QStringLiteral("EMSERV"));
    if (!w) return;
    DocumentoVideo* d = w->documento;
    spunta(d->Option1, true);
    spunta(d->Check9, v.split);
    spunta(d->Check15, v.split);
    scrivi(d->text1, QString::number(v.numero));
    scrivi(d->text3, nome(v.cliente));
    scrivi(d->Des[1], QStringLiteral("Prestazione professionale del mese"));
    scrivi(d->Importo[1], testo(v.compensi));
    // The first row is not typed here: it must already show the fees, fed by the document line
    // above. A mismatch, or a missing box, is reported before the rest of the rows are filled.
    const auto* compensi = w->findChild<QLineEdit*>(QStringLiteral("imponibile(0)"));
    if (!mostra(compensi, v.compensi)) guasto(luogo, QStringLiteral("compensi delle righe"));
    scrivi(w, QStringLiteral("controp(0)"), onorari);
    scrivi(w, QStringLiteral("codiva(0)"), QStringLiteral("22"));
    scrivi(w, QStringLiteral("controp(2)"), v.cassa ? contributo : QString());
    scrivi(w, QStringLiteral("imponibile(2)"), v.cassa ? testo(v.compensi) : QString());
    scrivi(w, QStringLiteral("PercPrev(2)"), v.cassa ? QStringLiteral("4") : QString());
    scrivi(w, QStringLiteral("codiva(2)"), v.cassa ? QStringLiteral("22") : QString());
    scrivi(w, QStringLiteral("imponibile(4)"), v.ritenuta ? testo(v.compensi) : QString());
    scrivi(w, QStringLiteral("PercRA(4)"), v.ritenuta ? QStringLiteral("20") : QString());
    controllatotale(luogo, d->text6, v.totale());
    // The collection box is switched off, so the note is registered without being collected at
    // once.
    spunta(w->Check99, false);
    nessunmessaggio(luogo);
    w->Command1->click();
    nessunmessaggio(luogo);
    // Takes and drops the prints gathered so far, so that the list read after the next click holds
    // just the copies that click produced.
    prendistampe();
    w->Command2->click();
    nessunmessaggio(luogo);
    // Each copy printed from the stored document names the client and its total.
    const std::vector<QStringList> copie = prendistampe();
    if (copie.empty()) guasto(luogo, QStringLiteral("non stampato"));
    for (const QStringList& copia : copie) {
        // Within this loop the local testo hides the function of the same name, which is why the
        // total is formatted with formattaimporto. The name and the total may stand on any line,
        // as the copy is joined into one string.
        const QString testo = copia.join(QLatin1Char('\n'));
        if (!testo.contains(nome(v.cliente)) ||
            !testo.contains(formattaimporto(Importo::dacentesimi(v.totale()))))
            guasto(luogo, QStringLiteral("stampa senza cliente o totale"));
    }
    chiudi(w);
    if (registrazionevendita(v).isEmpty()) guasto(luogo, QStringLiteral("non registrato"));
}

// The chooser of registrations lists a register from a day; the line of the registration
// opens its revision window, on which azione acts.
template <typename W>
void revisione(const QString& luogo, bool vendite, const QString& dalgiorno,
               const QString& registrazione, std::function<void(W*)> azione) {
    // Two dialogs are nested: the first lambda opens the chooser, the second works on it, and from
    // there the same pattern opens the revision window and hands it to azione. The captures are by
    // reference, which holds because the calls finish before this function returns.
    testsupport::rispondimodale<ANN>(
        [] { aprimodale(QStringLiteral("ANN")); },
        [&](ANN* a) {
            attiva(a);
            spunta(vendite ? a->Option2 : a->Option1, true);
            // The day is set as text and then left with Tab, so that the chooser reacts to the new
            // starting day before its list is searched.
            a->text1->setFocus(Qt::TabFocusReason);
            a->text1->setText(dalgiorno);
            QTest::keyClick(a->text1, Qt::Key_Tab);
            QApplication::processEvents();
            bool trovata = false;
            for (int i = 0; i < a->List1->count() && !trovata; ++i)
                if (a->List1->item(i)->text().endsWith(registrazione)) {
                    a->List1->setCurrentRow(i);
                    trovata = true;
                }
            // The empty case is tested apart because every string ends with the empty one: without
            // the test, a sale that was not registered would select the first line of the list and
            // open someone else's registration.
            if (!trovata || registrazione.isEmpty())
                guasto(luogo, QStringLiteral("registrazione non elencata"));
            else
                testsupport::rispondimodale<W>([a] { a->command1->click(); },
                                               [&](W* w) {
                                                   attiva(w);
                                                   azione(w);
                                               });
            // Pressed whether or not the line was found, so that the chooser is dismissed on both
            // paths and does not hold up the run.
            a->Command2->click();
        });
}

// Shorter form for sales. The registration number is looked up before the chooser opens, and the
// list starts from the sale's own day.
template <typename W>
void revisione(const QString& luogo, const Vendita& v, std::function<void(W*)> azione) {
    revisione<W>(luogo, true, data(v.giorno, v.mese), registrazionevendita(v), azione);
}

void revisiona(const Vendita& v) {
    const QString luogo = dove("revisione", v.giorno, v.mese);
    revisione<mcfv2>(luogo, v, [&](mcfv2* w) {
        // All the rows are typed again with the revised fees, and the total is compared with the
        // unmodified sale's, which takes the revision into account.
        righevendita(w, v, v.revisionea);
        controllatotale(luogo, w->text6, v.totale());
        w->command1->click();
        nessunmessaggio(luogo);
    });
}

// The fee note collected at once, deleted with its collection and movement.
void annulla(const Vendita& v) {
    const QString luogo = dove("annullamento", v.giorno, v.mese);
    revisione<mcfv2>(luogo, v, [&](mcfv2* w) {
        // The answer is queued before the click because the question is put while the click is
        // being handled.
        messaggiotest::accoda(RispostaSi);
        w->Command2->click();
        // One question, naming the collection that goes with it.
        const QStringList domande = messaggiotest::prendi();
        if (domande.size() != 1 ||
            !domande[0].contains(QStringLiteral("l'incasso del ") + data(v.giorno, v.mese)))
            guasto(luogo, QStringLiteral("domande: ") + domande.join(QLatin1Char('|')));
    });
    // An empty lookup proves the deletion only because a sale that was missing from the start has
    // already been reported by revisione as not listed.
    if (!registrazionevendita(v).isEmpty()) guasto(luogo, QStringLiteral("non eliminata"));
}

void registraacquisto(const Acquisto& a) {
    const QString luogo = dove("acquisto", a.giorno, a.mese) + QLatin1Char(' ') + nome(a.fornitore);
    giorno(a.giorno, a.mese);
    MCFA* w = apri<MCFA>(a.nota ? QStringLiteral("MCCA") : QStringLiteral("MCFA"));
    if (!w) return;
    scrividata(w->text1, a.giorno, a.mese);
    // The supplier's document number is made from month and protocol, so protocol 12 in March
    // gives F3/12.
    scrivi(w->text2, QStringLiteral("F%1/%2").arg(a.mese).arg(a.protocollo));
    scrivi(w->text3, QString());
    scrivi(w->text5, nome(a.fornitore));
    scrivi(w->text7, QString::number(a.protocollo));
    // An asset goes to the capital goods account whoever the supplier is; otherwise Carta gets
    // stationery and the remaining suppliers the telephone account.
    const QString costo = a.bene                            ? benistrumentali
                          : a.fornitore == Fornitore::Carta ? cancelleria
                                                            : telefoniche;
    scrivi(w->controp[0], costo);
    scrivi(w->imponibile[0], testo(a.normale));
    scrivi(w->codiva[0], QStringLiteral("22"));
    // Messages this purchase is expected to raise. The list stays empty unless there is a row with
    // code 2I, whose entry brings up the notice on non-deductible VAT.
    QStringList attesi;
    if (a.indetraibile) {
        scrivi(w->controp[1], costo);
        scrivi(w->imponibile[1], testo(a.indetraibile));
        scrivi(w->codiva[1], QStringLiteral("2I"));
        attesi << QStringLiteral("Iva indetraibile");
    }
    // As with sales, the later revision is removed from a copy so that the expected figures are
    // those of the first entry.
    Acquisto tipo = a;
    tipo.rivisto = 0;
    controllatotale(luogo, w->text6, tipo.totale());
    if (w->Check9) spunta(w->Check9, a.subito);
    if (a.subito) {
        spunta(w->Option6, true);
        // findText gives -1 when the bank is not in the list, which would leave the combo with no
        // selection; the account must have been registered beforehand.
        w->combo4->setCurrentIndex(w->combo4->findText(banca));
    }
    nessunmessaggio(luogo, attesi);
    w->command1->click();
    nessunmessaggio(luogo);
    // With a non-deductible row the save has a second stage: the window proposes the VAT amount,
    // which is checked, then a description is typed and confirmed with Command5. The window must
    // therefore stay open until this is done.
    if (a.indetraibile) {
        if (!mostra(w->text60, tipo.ivaindetraibile()))
            guasto(luogo, QStringLiteral("indetraibile proposta ") + w->text60->text());
        scrivi(w->text200, QStringLiteral("Iva indetraibile telefono"));
        w->Command5->click();
        QApplication::processEvents();
        nessunmessaggio(luogo);
    }
    chiudi(w);
}

// The reverse-charge purchase and its self-invoice, typed in their one window.
void registrareverse(const Acquisto& a) {
    const QString luogo = dove("reverse charge", a.giorno, a.mese);
    giorno(a.giorno, a.mese);
    MCREVERSE* w = apri<MCREVERSE>(QStringLiteral("MCREVERSE"));
    if (!w) return;
    scrividata(w->text1, a.giorno, a.mese);
    scrivi(w->text7, QString::number(a.protocollo));
    scrivi(w->text2, QStringLiteral("E%1/%2").arg(a.mese).arg(a.protocollo));
    scrividata(w->text3, a.giorno, a.mese);
    scrivi(w->text5, nome(a.fornitore));
    scrivi(w->controp[0], manutenzioni);
    scrivi(w->imponibile[0], testo(a.normale));
    scrivi(w->codiva[0], QStringLiteral("22"));
    // From here the boxes belong to the self-invoice, made out to the studio, which was registered
    // as a client for this purpose.
    scrivi(w->Text2x, QString::number(a.autofattura));
    scrivi(w->Text5x, studio);
    // Just the VAT code is typed on this row; the tax shown beside it is then compared with the
    // VAT of the purchase, as the two must be equal.
    scrivi(w->codiva[righereverse], QStringLiteral("22"));
    controllatotale(luogo, w->text6, a.totale());
    if (!mostra(w->importoiva[righereverse], a.ivanormale()))
        guasto(luogo,
               QStringLiteral("iva dell'autofattura ") + w->importoiva[righereverse]->text());
    nessunmessaggio(luogo);
    w->command1->click();
    nessunmessaggio(luogo);
    chiudi(w);
}

// Finds the purchase by protocol alone, converted to its stored form. The first match is returned,
// so protocols must not repeat within the year's archive; an empty result means none was found.
QString registrazioneacquisto(const Acquisto& a) {
    for (const auto& [k, r] :
         testsupport::recordperchiave<RecIa>(nomeannoazienda(QStringLiteral("ia"))))
        if (r.protocollo == protocollomemorizzato(QString::number(a.protocollo)))
            return r.numero_registrazione;
    return {};
}

// The non-deductible row changed in the revision window of the purchase; its VAT is posted
// again by the save.
void revisionaacquisto(const Acquisto& a) {
    const QString luogo = dove("revisione acquisto", a.giorno, a.mese);
    revisione<MCFA2>(luogo, false, data(a.giorno, a.mese), registrazioneacquisto(a), [&](MCFA2* w) {
        // Only the second row is touched; the first keeps the values loaded from the registration,
        // and the total checked below covers both.
        scrivi(w->imponibile[1], testo(a.rivisto));
        scrivi(w->codiva[1], QStringLiteral("2I"));
        controllatotale(luogo, w->text6, a.totale());
        nessunmessaggio(luogo, {QStringLiteral("Iva indetraibile")});
        w->command1->click();
        nessunmessaggio(luogo);
    });
}

// Returns the key of the first due date of the party that has no payment date, or an empty string.
// An empty registrazione accepts any invoice. Since a settled date gains its payment date,
// repeated calls on an invoice in three instalments give each remaining one in turn.
QString scadenzaaperta(bool cliente, const QString& parte, const QString& registrazione) {
    const QString archivio = nomeannoazienda(cliente ? QStringLiteral("sd") : QStringLiteral("sf"));
    if (cliente) {
        for (const auto& [k, s] : testsupport::recordperchiave<RecSd>(archivio))
            if (s.scd_cliente == parte && s.scd_data_pag.isEmpty() &&
                (registrazione.isEmpty() || s.scd_registrazione == registrazione))
                return k;
    } else {
        for (const auto& [k, s] : testsupport::recordperchiave<RecSf>(archivio))
            if (s.sfd_forn == parte && s.sfd_data_pag.isEmpty() &&
                (registrazione.isEmpty() || s.sfd_registrazione == registrazione))
                return k;
    }
    return {};
}

// One due date settled through "Registrazione Incassi/Pagamenti".
void regpf(const QString& luogo, bool cliente, const QString& parte, const QString& codiceparte,
           const QString& registrazione, bool inbanca) {
    // The key is looked up first, so that when nothing is open the fault is reported without
    // opening the window.
    const QString chiave = scadenzaaperta(cliente, codiceparte, registrazione);
    if (chiave.isEmpty()) {
        guasto(luogo, QStringLiteral("nessuna scadenza aperta"));
        return;
    }
    REGPF* w = apri<REGPF>(QStringLiteral("REGPF"));
    if (!w) return;
    spunta(cliente ? w->Option1 : w->Option3, true);
    scrivi(w->text1, parte);
    // The space before the key marks where it begins, so that a key such as 12 is not taken for
    // the end of 112.
    if (clicca(w->List1, QLatin1Char(' ') + chiave)) {
        spunta(inbanca ? w->cassa->Option6 : w->cassa->Option5, true);
        if (inbanca) w->cassa->combo4->setCurrentIndex(w->cassa->combo4->findText(banca));
        w->command1->click();
        nessunmessaggio(luogo);
    } else {
        guasto(luogo, QStringLiteral("scadenza non elencata"));
    }
    chiudi(w);
}

void rata(const Rata& r, const QString& registrazione) {
    const QString luogo = dove("rata", r.giorno, r.mese);
    giorno(r.giorno, r.mese);
    // The key is read before the window is used, while the instalment is still unpaid; once
    // settled it would no longer count as open.
    const QString chiave = scadenzaaperta(true, codice(Cliente::Beta), registrazione);
    PAGINC* w = apri<PAGINC>(QStringLiteral("PAGINC"));
    if (!w) return;
    spunta(w->Check1, true);
    scrivi(w->text1, nome(Cliente::Beta));
    if (!clicca(w->List1, QLatin1Char(' ') + chiave))
        guasto(luogo, QStringLiteral("rata non elencata"));
    // Taxable amount and VAT of the instalment are typed separately, as the caller has split them,
    // and the taxable part is assigned to the fees account.
    scrivi(w->xxTotImp, testo(r.imponibile));
    scrivi(w->xxTotIva, testo(r.iva));
    scrivi(w->text10, onorari);
    spunta(w->cassa->Option6, true);
    w->cassa->combo4->setCurrentIndex(w->cassa->combo4->findText(banca));
    w->command1->click();
    nessunmessaggio(luogo);
    chiudi(w);
}

// A payment to a supplier typed by hand, with no due date looked up. The whole amount is entered
// as taxable and no VAT is typed, and its date is fixed at 14 July.
void pagamentomanuale(Centesimi importo) {
    const QString luogo = dove("pagamento manuale", 14, 7);
    giorno(14, 7);
    PAGMAN* w = apri<PAGMAN>(QStringLiteral("PAGMAN"));
    if (!w) return;
    scrivi(w->text1, nome(Fornitore::Carta));
    scrivi(w->text4, testo(importo));
    scrivi(w->Text2F, QStringLiteral("R/7"));
    scrivi(w->text3, data(14, 7));
    scrivi(w->xxTotImp, testo(importo));
    scrivi(w->text10, cancelleria);
    spunta(w->cassa->Option5, true);
    w->command1->click();
    nessunmessaggio(luogo);
    chiudi(w);
}

void altroimporto(const QString& luogo, bool incasso, Centesimi importo, const QString& descrizione,
                  const QString& contocosto, bool movimento) {
    // No date is set here, so the amount falls on the current date left by the caller. Movimento
    // chooses Option5; without it Option4 is chosen where the window has one, and otherwise the
    // window's own default stands.
    REGXX* w = apri<REGXX>(QStringLiteral("REGXX"));
    if (!w) return;
    spunta(incasso ? w->Option1 : w->Option3, true);
    scrivi(w->text4, testo(importo));
    scrivi(w->text6, descrizione);
    scrivi(w->text10, contocosto);
    if (movimento)
        spunta(w->cassa->Option5, true);
    else if (w->cassa->Option4)
        spunta(w->cassa->Option4, true);
    w->command1->click();
    nessunmessaggio(luogo);
    chiudi(w);
}

void apertura(Centesimi importo) {
    // The day set here and the one typed in the date box must agree.
    giorno(2, 1);
    REGMOVCC* w = apri<REGMOVCC>(QStringLiteral("REGMOVCC"));
    if (!w) return;
    w->Combo1->setCurrentIndex(w->Combo1->findText(banca));
    scrividata(w->Text1, 2, 1);
    spunta(w->Option1, true);
    scrivi(w->Text2, QStringLiteral("Versamento iniziale"));
    scrivi(w->Text3, testo(importo));
    w->Command1->click();
    nessunmessaggio(QStringLiteral("versamento iniziale"));
    chiudi(w);
}

void giroconto(Centesimi importo) {
    // No date is typed in this window, so the transfer relies on the current date set here.
    giorno(30, 6);
    REGMVCC2* w = apri<REGMVCC2>(QStringLiteral("REGMVCC2"));
    if (!w) return;
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("Cassa contante")));
    w->Combo2->setCurrentIndex(w->Combo2->findText(banca));
    scrivi(w->Text2, QStringLiteral("Prelievo per la cassa"));
    scrivi(w->Text3, testo(importo));
    w->Command1->click();
    nessunmessaggio(QStringLiteral("giroconto"));
    chiudi(w);
}

// An amount as a list shows it ("1.234,50"), in cents.
Centesimi letto(QString testo) {
    // The points go before the comma becomes one, otherwise the decimal mark would be removed too:
    // 1.234,50 turns into 1234,50, then 1234.50.
    testo = testo.trimmed().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = testo.toDouble(&ok);
    if (!ok) guasto(QStringLiteral("importo letto"), testo);
    // The cast cuts towards zero, so half a cent is added away from zero first. For 0,29 the
    // product is slightly under 29 and a plain cast would give 28. Text that is not a number has
    // been reported and yields 0.
    return static_cast<Centesimi>(v * 100 + (v < 0 ? -0.5 : 0.5));
}

// The asset bought in March, registered with its plan: the rate, half in the first year.
void registrabene(const Piano& p) {
    // The current date and the purchase date typed below are the same day.
    giorno(25, 3);
    REGBENE* w = apri<REGBENE>(QStringLiteral("REGBENE"));
    if (!w) return;
    scrivi(w->text1, bene);
    scrivi(w->text2, QStringLiteral("Macchine d'ufficio"));
    scrividata(w->text4, 25, 3);
    // The cost is entered in two boxes with the same value, and the rate comes from the plan, so
    // that the caller can work out the expected depreciation from the same data.
    scrivi(w->text6, testo(p.costobene));
    scrivi(w->Text8, testo(p.costobene));
    scrivi(w->text9, QString::number(p.aliquotaammortamento));
    spunta(w->Check1, true);
    w->command1->click();
    w->Command2->click();
    nessunmessaggio(QStringLiteral("bene ammortizzabile"));
    chiudi(w);
}

// The year's depreciation posted from the asset register; the quota its list shows is what the
// user enters as an other amount on the depreciation account.
Centesimi ammortamentoanno() {
    giorno(31, 12);
    AMMBENE* w = apri<AMMBENE>(QStringLiteral("AMMBENE"));
    if (!w) return 0;
    scrivi(w->text1, QStringLiteral("2026"));
    w->command3->click();
    Centesimi quota = 0;
    // One asset is registered, so exactly one row is expected. The quota is read from character 31
    // of the row to its end, and letto trims the padding; a change in the list's column widths
    // would have to be followed here. With any other number of rows the quota stays 0.
    if (w->List1->count() != 1)
        guasto(QStringLiteral("ammortamento"), QStringLiteral("righe: %1").arg(w->List1->count()));
    else
        quota = letto(w->List1->item(0)->text().mid(31));
    messaggiotest::accoda(RispostaSi);
    w->command2->click();
    // Takes the messages of the posting off the queue, so that the next action's check does not
    // find them.
    messaggiotest::prendi();
    chiudi(w);
    return quota;
}

// Whole cents; an amount with a fraction of a cent is a fault of its own.
Centesimi incentesimi(Importo i) {
    // Importo counts ten-thousandths, so a whole number of cents is a multiple of 100: 12,34 is
    // 123400 and gives 1234, while 12,3456 leaves a remainder of 56 and is reported. The division
    // then drops the fraction.
    if (i.diecimillesimi() % 100 != 0)
        guasto(QStringLiteral("importo"),
               QStringLiteral("frazione di centesimo ") + formattaimporto(i, 4));
    return i.diecimillesimi() / 100;
}

// The values are matched to the members of Liquidata by position, so their order must follow its
// declaration.
Liquidata liquidata(const Liquidazione& l) {
    return {incentesimi(l.venditenormale.iva),
            incentesimi(l.splitiva),
            incentesimi(l.vendite),
            incentesimi(l.acquistinormale.iva),
            incentesimi(l.acquisti),
            incentesimi(l.precedente),
            incentesimi(l.saldo)};
}

void liquidazionemese(Anno& anno, int mese) {
    // The settlement is made on the 16th of the following month, so March is settled on 16 April;
    // December stays on 16 December, within the year.
    giorno(16, mese < 12 ? mese + 1 : 12);
    SceltaLiquidazione scelta;
    scelta.mese = mese;
    // The figures come from the calculation itself and are kept before the window is run for the
    // same month, so they reflect the archives as they stood at that point. The array is indexed
    // by the month number, from 1 to 12.
    anno.mesi[mese] =
        liquidata(calcolaliquidazione(scelta, letturaparam.pg_importo_liquidazione_iva));
    LIQIVA* w = apri<LIQIVA>(QStringLiteral("LIQIVA"));
    if (!w) return;
    w->mese[mese]->click();
    spunta(w->Check1, true);
    spunta(w->Check3, false);
    w->command1->click();
    nessunmessaggio(dove("liquidazione", 1, mese));
    chiudi(w);
}

// The registers of the month printed as final through their windows, each from the progressive
// number its window proposes; the gaps they tell are kept.
void registrimese(Anno& anno, int mese) {
    // Three passes: the sales window with Check15 off, the same window with it on, then the
    // purchases window. They share a base class, and the cast reaches the box that belongs to the
    // sales window. If a window does not open, the remaining registers of the month are left out.
    for (int r = 0; r < 3; ++r) {
        const QString nomefinestra = r < 2 ? QStringLiteral("STRIV") : QStringLiteral("STRIA");
        FinestraRegistro* w = apri<FinestraRegistro>(nomefinestra);
        if (!w) return;
        if (auto* v = qobject_cast<STRIV*>(w)) spunta(v->Check15, r == 1);
        w->mese[mese]->click();
        spunta(w->Check1, true);
        spunta(w->Check2, false);
        w->command1->click();
        // Messages are collected here instead of being treated as faults, and taking them also
        // empties the queue for the next register.
        anno.salti << messaggiotest::prendi();
        chiudi(w);
    }
}

} // namespace annata
