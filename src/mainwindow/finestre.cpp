/*
 * Opens the program's windows by name from one table whose rows give the way of opening and the
 * maker. mostrafinestra looks up the row, makes the window and takes one of two paths: a modal
 * window runs until it is closed and is then disposed of, while a child window is recorded by
 * name, framed in the MDI area and brought forward. finestraaperta and riaprifinestrafiglia share
 * that record, which is how a second request finds the window already there. Failures while making
 * a window come back as error numbers, not as exceptions.
 */
#include "mainwindow/finestre.h"

#include "assets/finestrabene.h"
#include "assets/finestrebeni.h"
#include "bank/ANNMOVCA.h"
#include "bank/REGCC.h"
#include "bank/REGMOVCC.h"
#include "bank/SITCC.h"
#include "bank/VISCC.h"
#include "bank/VISMOVCA.h"
#include "bank/VISMOVCC.h"
#include "cashbook/ELRIT.h"
#include "cashbook/REGPF.h"
#include "cashbook/REGXX.h"
#include "cashbook/STAPP.h"
#include "cashbook/VISPP.h"
#include "cashbook/manuale.h"
#include "common/chiusura.h"
#include "common/collocazione.h"
#include "common/stato.h"
#include "company/APANNO.h"
#include "company/APRIAZ.h"
#include "company/BACK1.h"
#include "company/BACK2.h"
#include "company/COPIAPC.h"
#include "company/NUMERAZ.h"
#include "company/Parges.h"
#include "company/REGDATI.h"
#include "company/VALL2.h"
#include "company/cancella.h"
#include "documents/ANNDOC.h"
#include "documents/ELDOC.h"
#include "documents/EMSERV.h"
#include "documents/REGSCHE2.h"
#include "documents/REVERV.h"
#include "documents/RISTDOC2.h"
#include "documents/VISDOC.h"
#include "duedates/REGSCA.h"
#include "duedates/SOLL.h"
#include "duedates/STSCAD.h"
#include "duedates/VARSCA.h"
#include "duedates/VISSCA.h"
#include "einvoice/FATTELETTR.h"
#include "mainwindow/ABOUT.h"
#include "mainwindow/PASSW.h"
#include "mainwindow/SCELTA.h"
#include "mainwindow/spazio.h"
#include "office/AGENDA.h"
#include "office/Foglio.h"
#include "office/NOTES.h"
#include "office/NOTES2.h"
#include "office/PARNOTE.h"
#include "office/RUBRICA.h"
#include "office/dialoghifoglio.h"
#include "parties/ETIC.h"
#include "parties/RCLIENTE.h"
#include "parties/TROVA.h"
#include "parties/VARCLI.h"
#include "parties/VISCLI.h"
#include "parties/sps.h"
#include "printing/REGVISUAL.h"
#include "purchasereg/MCFA.h"
#include "reports/PROGRES.h"
#include "reports/STASCHE.h"
#include "reports/riep2.h"
#include "reports/riep3.h"
#include "reports/riepRE.h"
#include "salesreg/ann.h"
#include "salesreg/esportafv.h"
#include "salesreg/mcfv.h"
#include "salesreg/visreg.h"
#include "selfinvoice/MCREVERSE.h"
#include "tables/REGPAG.h"
#include "tables/RPC.h"
#include "tables/STPC.h"
#include "tables/VARPC.h"
#include "tables/anpc.h"
#include "tables/rtiva.h"
#include "tables/vistiva.h"
#include "vatlist/ELENCO.h"
#include "vatregisters/STRIA.h"
#include "vatregisters/STRIV.h"
#include "vatsettlement/LIQIVA.h"
#include "vatsettlement/LIQIVA1.h"
#include "vatsettlement/REGCRED.h"
#include "vatsettlement/VIVA.h"
#include "withholding/ANNRAK.h"
#include "withholding/CU2016.h"
#include "withholding/REGRAK.h"
#include "withholding/VISRAK.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>
#include <new>
#include <vector>

namespace {

// Short forms that keep a row of the table readable on one line.
constexpr Apertura F = Apertura::Figlia;
constexpr Apertura M = Apertura::Modale;

// Has the signature of a maker but leaves the parent unused: caricafoglio decides which instance
// is handed over, so this one can come back with a frame already around it.
QWidget* foglio(QWidget*) {
    return caricafoglio();
}

// One row per window, grouped by the part of the program it belongs to.
std::vector<VoceFinestra>& tabella() {
    // Built on the first call and kept for the whole run. It is not const because impostafabbrica
    // swaps makers in place. Rows are not added or removed after that, which keeps the pointers
    // given out by riga and cercafinestra valid; growing the vector at run time would break them.
    static std::vector<VoceFinestra> finestre = {
        // Main window and start-up.
        {"SCELTA", "Scelte iniziali", M, crea<SCELTA>},
        {"PASSW", "Cambio password", M, crea<PASSW>},
        {"ABOUT", "Tarvo 9 Contabilità Professionisti", M, crea<ABOUT>},
        // Company archives, accounting year and maintenance.
        {"Parges", "Parametri di gestione", F, crea<Parges>},
        {"BACK1", "Backup archivi", M, crea<BACK1>},
        {"REGDATI", "Variazione dati aziendali", F, crea<REGDATI>},
        {"VALL2", "Ricostruzione indici archivi", M, crea<VALL2>},
        {"APRIAZ", "Apertura archivi nuova azienda", M, crea<APRIAZ>},
        {"APANNO", "Apertura archivi nuovo anno", M, crea<APANNO>},
        {"NUMERAZ", "Intestazione e numerazione fogli", F, crea<NUMERAZ>},
        {"COPIAPC", "Copia archivi", M, crea<COPIAPC>},
        {"cancella", "Cancellazione archivi", M, crea<cancella>},
        {"BACK2", "Ripristino archivi (effettuare l'operazione dal server)", M, crea<BACK2>},
        // Master tables.
        {"RPC", "Registrazione piano dei conti", F, crea<RPC>},
        {"VARPC", "Variazione conti", F, crea<VARPC>},
        {"anpc", "Annullamento voce del piano dei conti", M, crea<anpc>},
        {"STPC", "Stampa Piano dei Conti", F, crea<STPC>},
        {"rtiva", "Registrazione tabella Iva", M, crea<rtiva>},
        {"vistiva", "Tabella Iva", F, crea<vistiva>},
        {"REGPAG", "Registrazione condizioni pagamento", F, crea<REGPAG>},
        // Clients and suppliers.
        {"TROVA", "Ricerca cliente/fornitore", F, crea<TROVA>},
        {"VISCLI", "Scheda cliente", F, crea<VISCLI>},
        {"RCLIENTE", "Registrazione cliente", F, crea<RCLIENTE>},
        {"VARCLI", "Variazione scheda cliente", F, crea<VARCLI>},
        {"sps", "Stampa parametrica clienti", F, crea<sps>},
        {"visforn", "Scheda fornitore", F, crea<visforn>},
        {"regforn", "Registrazione fornitore", F, crea<regforn>},
        {"varforn", "Variazione scheda fornitore", F, crea<varforn>},
        {"spsforn", "Stampa parametrica fornitori", F, crea<spsforn>},
        {"ETIC", "Etichette", F, crea<ETIC>},
        // Print layouts.
        {"REGVISUAL", "Registrazione modulo", F, crea<REGVISUAL>},
        // Sales document registration.
        {"mcfv", "Registrazione fattura/parcella", F, crea<mcfv>},
        {"mcCV", "Registrazione nota credito", F, crea<mcCV>},
        {"ANN", "Revisione/annullamento registrazioni", M, crea<ANN>},
        {"MCFA2", "Revisione fattura acquisto", M, crea<MCFA2>},
        {"MCCA2", "Revisione nota di credito fornitore", M, crea<MCCA2>},
        {"MCFAW2", "Revisione fattura acquisto senza indicazione del conto", M, crea<MCFAW2>},
        {"VISREG", "Visualizzazione registrazioni", F, crea<VISREG>},
        {"ESPORTAFV", "Esportazione/stampa dati fatture vendita", F, crea<ESPORTAFV>},
        // Document issuing.
        {"EMSERV", "Emissione documento", F, crea<EMSERV>},
        {"VISDOC", "Visualizzazione documento", F, crea<VISDOC>},
        {"REVERV", "Revisione documento", F, crea<REVERV>},
        {"RISTDOC2", "Ristampa documento", F, crea<RISTDOC2>},
        {"ELDOC", "Elenco documenti emessi", F, crea<ELDOC>},
        {"ANNDOC", "Annullamento documento", M, crea<ANNDOC>},
        {"REGSCHE2", "Registrazione schema documento", F, crea<REGSCHE2>},
        // Income and payment register.
        {"VISPP", "Incassi e pagamenti", F, crea<VISPP>},
        {"REGPF", "Registrazione Incassi/Pagamenti", F, crea<REGPF>},
        {"REGXX", "Registrazione altri importi nel registro incasssi/pagamenti", F, crea<REGXX>},
        {"PAGINC", "Registrazione manuale incasso", F, crea<PAGINC>},
        {"PAGMAN", "Registrazione manuale pagamento", F, crea<PAGMAN>},
        {"ANNPP", "Annullamento registrazione incasso/pagamento", M, crea<ANNPP>},
        {"STAPP", "Stampa registro incassi/pagamenti", F, crea<STAPP>},
        {"STAPP2", "Elenco fatture non pagate/incassate", F, crea<STAPP2>},
        {"ELRIT", "Elenco ritenute subite (fatture incassate)", F, crea<ELRIT>},
        // Purchase invoices and supplier credit notes.
        {"MCFA", "Registrazione fattura acquisto", F, crea<MCFA>},
        {"MCCA", "Registrazione nota di credito fornitore", F, crea<MCCA>},
        {"MCFAW", "Registrazione fattura acquisto senza indicazione del conto ", F, crea<MCFAW>},
        // Reverse-charge and intra-EU purchases.
        {"MCREVERSE", "Registrazione fattura acquisto reverse charge", F, crea<MCREVERSE>},
        {"MCINTRA", "Registrazione fattura acquisto intracomunitaria", F,
         [](QWidget* genitore) -> QWidget* {
             // The same class serves two rows. This one needs a second constructor argument, which
             // crea cannot pass, hence the lambda.
             return new MCREVERSE(genitore, MCREVERSE::Genere::Intracomunitaria);
         }},
        // Due dates and payment reminders.
        {"REGSCA", "Registrazione scadenzario", F, crea<REGSCA>},
        {"VARSCA", "Variazione scadenzario", F, crea<VARSCA>},
        {"VISSCA", "Scadenzario", F, crea<VISSCA>},
        {"STSCAD", "Stampa scadenzario", F, crea<STSCAD>},
        {"SOLL", "Stampa lettera di sollecito pagamenti", F, crea<SOLL>},
        // Bank accounts and cash.
        {"REGMOVCC", "Registrazione movimenti c/c e cassa contante", F, crea<REGMOVCC>},
        {"REGMVCC2", "Registrazione giroconto  c/c e cassa contante", F, crea<REGMVCC2>},
        {"VISMOVCC", "Movimenti conto corrente/cassa contante", F, crea<VISMOVCC>},
        {"STAMOVCC", "Stampa movimenti c/c e cassa contante", F, crea<STAMOVCC>},
        {"REGCC", "Registrazione conto corrente", F, crea<REGCC>},
        {"VISCC", "Conto corrente", F, crea<VISCC>},
        {"VARCC", "Variazione dati conto corrente", F, crea<VARCC>},
        {"ANNCC", "Cancellazione conto corrente", M, crea<ANNCC>},
        {"SITCC", "Situazione conti correnti e cassa contante", F, crea<SITCC>},
        {"VISMOVCA", "Movimenti cassa", F, crea<VISMOVCA>},
        {"STAMOVCA", "Stampa movimenti cassa", F, crea<STAMOVCA>},
        {"ANNMOVCA", "Annullamento movimenti cassa", M, crea<ANNMOVCA>},
        // VAT settlement.
        {"LIQIVA", "Liquidazione Iva", F, crea<LIQIVA>},
        {"LIQIVAXX", "Liquidazione Iva", F, crea<LIQIVAXX>},
        {"LIQIVA1", "Liquidazione Iva annuale", M, crea<LIQIVA1>},
        {"VIVA", "Situazione Iva", F, crea<VIVA>},
        {"REGCRED", "Registrazione credito Iva anno precedente", F, crea<REGCRED>},
        {"varsi", "Variazione saldo liquidazione iva", M, crea<varsi>},
        // VAT registers.
        {"STRIV", "Stampa registro iva vendite", F, crea<STRIV>},
        {"STRIA", "Stampa registro iva acquisti", F, crea<STRIA>},
        // Depreciable assets.
        {"REGBENE", "Registrazione bene ammortizzabile", F, crea<REGBENE>},
        {"VARBENE", "Variazione bene ammortizzabile", F, crea<VARBENE>},
        {"VISBENE", "Bene ammortizzabile", F, crea<VISBENE>},
        {"ANNBENE", "Annullamento bene ammortizzabile", M, crea<ANNBENE>},
        {"STABENE", "Stampa schede beni ammortizzabili", F, crea<STABENE>},
        {"AMMBENE", "Ammortamento beni ammortizzabili", F, crea<AMMBENE>},
        {"ANNAMM", "Annullamento ammortamento beni ammortizzabili", F, crea<ANNAMM>},
        {"RIEPBENE", "Riepilogo ammortamenti", F, crea<RIEPBENE>},
        {"ELENBENE", "Stampa elenco beni ammortizzabili", F, crea<ELENBENE>},
        {"PIANOBENE", "Registrazione manuale piano ammortamento", F, crea<PIANOBENE>},
        {"DIMISBENE", "Dismissione bene ammortizzabile", F, crea<DIMISBENE>},
        // Accounting reports and summaries.
        {"STASCHE", "Scheda contabile", F, crea<STASCHE>},
        {"riepRE", "Riepilogo dati quadro RE", F, crea<riepRE>},
        {"riep2", "Stampa riepilogo generale costi e ricavi", F, crea<riep2>},
        {"PROGRES", "Progressivi contabili", F, crea<PROGRES>},
        {"riep3", "Stampa bilancio previsionale", F, crea<riep3>},
        // Electronic invoice.
        {"FATTELETTR", "Fattura elettronica pubblica amministrazione", F, crea<FATTELETTR>},
        // VAT operations communication.
        {"ELENCO", "Comunicazione Operazioni IVA Spesometro", F, crea<ELENCO>},
        // Withholding agent register and single certification.
        {"REGRAK", "Registrazione ritenuta d'acconto", F, crea<REGRAK>},
        {"VISRAK", "Visualizzazione registrazioni ritenute d'acconto", F, crea<VISRAK>},
        {"ANNRAK", "Annullamento registrazione ritenuta d'acconto", M, crea<ANNRAK>},
        {"CU2016", "Certificazione Unica 2016", F, crea<CU2016>},
        // Office tools.
        {"AGENDA", "Agenda", F, crea<AGENDA>},
        {"NOTES", "Notes", F, crea<NOTES>},
        {"NOTES2", "Notecards", F, crea<NOTES2>},
        {"Foglio", "Foglio elettronico", F, foglio},
        {"RUBRICA", "Rubrica", F, crea<RUBRICA>},
        {"fogliod1", "Altezza riga/Larghezza colonna", M, crea<fogliod1>},
        {"fogliod2", "Formato numero", M, crea<fogliod2>},
        {"fogliod3", "Ordinamento", M, crea<fogliod3>},
        {"FOGLIO2", "Impostazioni stampa", M, crea<FOGLIO2>},
        {"PARNOTE1", "Parametri Notebook", M, crea<PARNOTE1>},
        {"PARNOTE2", "Parametri Notecards", M, crea<PARNOTE2>},
    };
    return finestre;
}

// The loaded child windows, by name.
std::map<QString, QPointer<QWidget>>& aperte() {
    // QPointer turns null by itself when the widget is deleted, so an entry left behind by a
    // closed window reads as not loaded and never dangles. The entry itself stays until the name
    // is opened again or erased.
    static std::map<QString, QPointer<QWidget>> finestre;
    return finestre;
}

// Compares the names exactly, case included: "ANN" is a row, "ann" is not. The pointer leads into
// the table itself, so a change made through it lasts for the run.
VoceFinestra* riga(const QString& nome) {
    for (VoceFinestra& v : tabella())
        if (nome == QLatin1String(v.nome)) return &v;
    return nullptr;
}

void componi(QWidget* w, const VoceFinestra& voce) {
    w->setObjectName(QString::fromLatin1(voce.nome));
    // Titles are decoded as UTF-8 because some hold accented letters; the names are plain ASCII,
    // for which Latin-1 is enough.
    w->setWindowTitle(QString::fromUtf8(voce.titolo));
    auto* colonna = new QVBoxLayout(w);
    auto* testo = new QLabel(testonondisponibile(), w);
    testo->setObjectName(QStringLiteral("Label1"));
    testo->setAlignment(Qt::AlignCenter);
    testo->setWordWrap(true);
    // The stretch of 1 gives the spare height to the text, so that a row of buttons added
    // afterwards stays at the bottom.
    colonna->addWidget(testo, 1);
}

QWidget* fabbrica(const VoceFinestra& voce, QWidget* genitore) {
    if (voce.fabbrica) return voce.fabbrica(genitore);
    return creasostituto(voce, genitore);
}

// The maker's failure as an error number; nullptr counts as a failure too.
QWidget* carica(const VoceFinestra& voce, QWidget* genitore, int* errore) {
    // Nothing thrown by a constructor may get past this point, since the call usually comes from a
    // Qt signal and exceptions are not meant to cross the event loop. Memory exhaustion is caught
    // first to keep its own number, 7; everything else becomes 5.
    try {
        QWidget* w = fabbrica(voce, genitore);
        *errore = w ? 0 : 5;
        return w;
    } catch (const std::bad_alloc&) {
        *errore = 7;
    } catch (...) {
        *errore = 5;
    }
    return nullptr;
}

// Brings a window to the front whether it sits in an MDI frame or stands alone. The widget is
// shown before the frame because a child hidden on its own would stay hidden inside a visible
// frame.
void avanti(QWidget* w) {
    auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    w->show();
    // Without a frame the window is handled as a top-level one, which has to be raised and given
    // the focus directly.
    if (!cornice) {
        w->raise();
        w->activateWindow();
        return;
    }
    cornice->show();
    // Activation goes through the area, which keeps track of the current subwindow; a frame may
    // have no area, so the pointer is tested.
    if (QMdiArea* area = cornice->mdiArea()) area->setActiveSubWindow(cornice);
    cornice->raise();
}

// Modal windows are dialogs; anything else cannot be shown so.
bool mostramodale(QWidget* w) {
    // The window could be deleted while exec runs its own event loop. The guarded pointer then
    // yields null below, where the plain one would refer to freed memory.
    QPointer<QWidget> finestra(w);
    auto* dialogo = qobject_cast<QDialog*>(w);
    // A window that is not a dialog is never shown: it goes straight to eliminafinestra and the
    // answer is false, which mostrafinestra turns into error 5.
    if (dialogo) {
        adattadialogo(dialogo);
        collocamodale(dialogo);
        dialogo->exec();
    }
    eliminafinestra(finestra.data());
    return dialogo != nullptr;
}

} // namespace

QString testonondisponibile() {
    return QStringLiteral("Questa funzione non è ancora disponibile.");
}

// Makes a plain widget for a child row and a dialog for a modal one, because mostramodale accepts
// nothing but a QDialog.
QWidget* creasostituto(const VoceFinestra& voce, QWidget* genitore) {
    if (voce.apertura == Apertura::Figlia) {
        auto* w = new QWidget(genitore);
        componi(w, voce);
        // An explicit resize also sets WA_Resized, the mark by which mostrafinestra knows that the
        // window chose its own size and that 480 by 160 is to be kept.
        w->resize(480, 160);
        return w;
    }
    auto* d = new QDialog(genitore);
    componi(d, voce);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok, d);
    // The fixed caption replaces the standard one, which depends on the platform and on the
    // translation loaded.
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    pulsanti->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("command1"));
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, d, &QDialog::accept);
    // layout() is the column that componi created, so componi must have run before this line.
    d->layout()->addWidget(pulsanti);
    d->resize(420, 150);
    return d;
}

QStringList nomifinestre() {
    QStringList nomi;
    for (const VoceFinestra& v : tabella())
        nomi.append(QString::fromLatin1(v.nome));
    return nomi;
}

// Read-only access for callers outside; replacing a maker goes through impostafabbrica.
const VoceFinestra* cercafinestra(const QString& nome) {
    return riga(nome);
}

FabbricaFinestra impostafabbrica(const QString& nome, FabbricaFinestra nuova) {
    VoceFinestra* v = riga(nome);
    if (!v) return {};
    // Moving leaves the old function in an unspecified state, which does no harm because the next
    // line assigns it anew.
    FabbricaFinestra vecchia = std::move(v->fabbrica);
    v->fabbrica = std::move(nuova);
    return vecchia;
}

QWidget* finestraaperta(const QString& nome) {
    // find is used and not the index operator, which would add an empty entry for each name merely
    // asked about.
    const auto trovata = aperte().find(nome);
    if (trovata == aperte().end()) return nullptr;
    // One closed but not yet deleted is no longer open: it is hidden, its frame about to go.
    QWidget* w = trovata->second.data();
    return w && !inchiusura(w) ? w : nullptr;
}

// Unlike mostrafinestra, which brings a loaded window forward with its contents as they are, this
// starts again from a new one. Modal windows are not in the record, so for them the call amounts
// to mostrafinestra.
int riaprifinestrafiglia(const QString& nome, QMdiArea* area, QWidget* principale) {
    if (QWidget* w = finestraaperta(nome)) {
        // The frame is deleted later; forget it now so that a new window is made.
        aperte().erase(nome);
        chiudifinestrafiglia(w);
    }
    return mostrafinestra(nome, area, principale);
}

// The row decides the path. For a modal window the call blocks inside exec and the record of open
// windows is left alone; for a child window it returns as soon as the window is shown. An unknown
// name answers 5, like a window that could not be made.
int mostrafinestra(const QString& nome, QMdiArea* area, QWidget* principale) {
    const VoceFinestra* voce = riga(nome);
    if (!voce) return 5;
    int errore = 0;
    if (voce->apertura == Apertura::Modale) {
        // The main window becomes the parent, which keeps the dialog above it.
        QWidget* w = carica(*voce, principale, &errore);
        // When carica gives nothing, mostramodale is skipped and errore keeps the number carica
        // has set, 5 or 7.
        if (w && !mostramodale(w)) errore = 5;
        return errore;
    }
    // One instance per name: a loaded window is shown again and its maker is not called.
    if (QWidget* w = finestraaperta(nome)) {
        avanti(w);
        return 0;
    }
    // Made without a parent, as the frame adopts it further down.
    QWidget* w = carica(*voce, nullptr, &errore);
    if (!w) return errore;
    // Recorded before it is shown, so that code running during the showing already finds the
    // window by its name. This also overwrites an entry whose window has since been deleted.
    aperte()[nome] = w;
    // A maker that hands back a kept instance may return one that is still framed; framing it
    // twice would be wrong, so it just comes forward at the end. The same happens when there is no
    // area.
    if (area && !qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        // The frame keeps the size the window gave itself.
        const QSize voluta = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
        // The wanted size has to be read before this line, because framing and showing may change
        // the size of the widget.
        QMdiSubWindow* cornice = incornicia(area, w);
        avanti(w);
        // Enlarges the frame by what the window is missing. If it asked for 480 by 160 and was
        // given 300 by 200, the difference is 180 by -40; expandedTo raises the negative part to
        // 0, so the frame grows by 180 in width and keeps its height. An invalid size means that
        // the window asked for none.
        if (voluta.isValid())
            cornice->resize(cornice->size() + (voluta - w->size()).expandedTo(QSize(0, 0)));
        // Comes last because it has to work on the frame's final size.
        adattacornice(cornice);
        return 0;
    }
    avanti(w);
    return 0;
}
