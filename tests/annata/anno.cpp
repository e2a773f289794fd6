/*
 * Types a whole professional year into a temporary data folder by driving the application's own
 * windows, then keeps what was left for the tests to check. The build is one long sequence in
 * costruisci: company and December 2025, the new year, twelve months of 2026 each closed by its
 * settlement and registers, then the year-end figures. The archives and reports are captured,
 * backed up, restored into a second empty folder and captured again with the same calls. The steps
 * talk through globals such as cartelladati, annolavoro, codiceazienda and letturaparam, so their
 * order matters. anno() runs the build once and turns an exception into a recorded fault.
 */
#include "anno.h"

#include "azioni.h"
#include "cashbook/ELRIT.h"
#include "cashbook/elenchi.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/APANNO.h"
#include "company/APRIAZ.h"
#include "company/BACK1.h"
#include "company/BACK2.h"
#include "company/backup.h"
#include "company/installazione.h"
#include "duedates/STSCAD.h"
#include "printing/uscita.h"
#include "rapporti.h"
#include "reports/costiricavi.h"
#include "reports/riep2.h"
#include "reports/riepRE.h"
#include "reports/riepilogore.h"
#include "support/archivio.h"
#include "support/datafolder.h"
#include "support/dialoghitest.h"
#include "support/modale.h"
#include "support/stampa.h"
#include "tastiera.h"
#include "vatsettlement/LIQIVA1.h"
#include "vatsettlement/liquidazione.h"

#include <QCheckBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <stdexcept>

namespace annata {

namespace {

// The company, its year 2025 with the one client and the accounts of December.
// The company and its first year, 2025, typed in the window of a new company.
void creaazienda() {
    preparainstallazione();
    // dataz and civa stay open from here through both years; chiuditutto closes them just before
    // the data folder is switched.
    apridataz(0);
    apriciva(0);
    const QString ragione = QStringLiteral("Studio Rossi");
    testsupport::rispondimodale<APRIAZ>([] { aprimodale(QStringLiteral("APRIAZ")); },
                                        [&](APRIAZ* w) {
                                            attiva(w);
                                            scrivi(w->text1, ragione);
                                            scrivi(w->text2, QStringLiteral("Via Roma 1"));
                                            scrivi(w->text3, QStringLiteral("Milano"));
                                            scrivi(w->text4, QStringLiteral("01234560017"));
                                            scrivi(w->text5, QStringLiteral("2025"));
                                            w->command1->click();
                                        });
    nessunmessaggio(QStringLiteral("nuova azienda"), {QStringLiteral("Operazione effettuata")});
    // The window does not hand back the key it gave the company, so the archive is searched for
    // the name just typed. The key ends up in codiceazienda, which becomes part of the archive
    // file names.
    for (const auto& [k, d] :
         testsupport::recordperchiave<RecDataz>(cartelladati + QStringLiteral("dataz")))
        if (d.ragione_sociale == ragione) codiceazienda = k;
    if (codiceazienda.isEmpty()) throw std::runtime_error("azienda non creata");
    // Loads the company's record into the shared letturadataz, as it is loaded again after the
    // restore.
    leggirecord(hdataz, 0, vmx::ModeEqual, codiceazienda, letturadataz);
}

// Sets the working year before opening the year's archives. For "2026" the date mask becomes
// "__/__/2026" and the first day "01/01/2026". Archives of another year must be closed first with
// chiudiazienda.
void apriazienda(const QString& anno) {
    annolavoro = anno;
    mascheradata = QStringLiteral("__/__/") + anno;
    primogiornoanno = QStringLiteral("01/01/") + anno;
    apripr(0);
    aprict(0);
    apripc(0);
}

// An archive can be open more than once, so each is closed until its count of openings is zero
// rather than a single time.
void chiudiazienda() {
    while (apertearchivio("ct") > 0)
        chiudict(0);
    while (apertearchivio("pc") > 0)
        chiudipc(0);
    while (apertearchivio("pr") > 0)
        chiudipr(0);
}

// Sets the options in memory that the plan's figures depend on. The last one, 160.0, is read back
// by costruisci as the settlement's minimum and handed to the expected figures.
void parametri() {
    letturaparam.pg_completamento_automatico = 0;
    letturaparam.pg_ritenuta_su_cassa = 0;
    letturaparam.pg_test_indetraibile = 1;
    letturaparam.pg_registra_nota_credito_scad = 1;
    letturaparam.pg_importo_liquidazione_iva = 160.0;
}

// Takes the prints captured since the last call and insists on exactly one document. With none or
// several it records a fault under the given name and returns an empty list, which the comparison
// of the reports then rejects too.
QStringList stampato(const QString& nome) {
    const std::vector<QStringList> stampati = prendistampe();
    if (stampati.size() != 1) {
        guasto(nome, QStringLiteral("documenti stampati: %1").arg(stampati.size()));
        return {};
    }
    return stampati.front();
}

// The year-end prints, from their windows: the annual settlement, section RE in detail, the
// cost and revenue summary, the withholding list and the unpaid due dates of both sides.
std::map<QString, QStringList> stampefineanno() {
    std::map<QString, QStringList> r;
    giorno(31, 12);
    // The result is dropped on purpose: prints left by the months before would otherwise be
    // counted with the first window's.
    prendistampe();
    testsupport::rispondimodale<LIQIVA1>([] { aprimodale(QStringLiteral("LIQIVA1")); },
                                         [](LIQIVA1* w) {
                                             attiva(w);
                                             spunta(w->Check1, false);
                                             w->command1->click();
                                             // The window is modal, so it has to be closed for the
                                             // run to go on; the button is pressed only if
                                             // printing has not already closed it.
                                             if (w->isVisible()) w->Command2->click();
                                         });
    r[QStringLiteral("stampa LIQIVA1")] = stampato(QStringLiteral("LIQIVA1"));
    if (riepRE* w = apri<riepRE>(QStringLiteral("riepRE"))) {
        spunta(w->Check1, false);
        spunta(w->Check2, true);
        w->command1->click();
        r[QStringLiteral("stampa riepRE")] = stampato(QStringLiteral("riepRE"));
        chiudi(w);
    }
    if (riep2* w = apri<riep2>(QStringLiteral("riep2"))) {
        spunta(w->Check1, false);
        w->command1->click();
        r[QStringLiteral("stampa riep2")] = stampato(QStringLiteral("riep2"));
        chiudi(w);
    }
    // This list is read from the screen instead of from a print: each row becomes its cells joined
    // by a bar, as "a|b|c", and the texts of the two labels follow as the last lines.
    if (ELRIT* w = apri<ELRIT>(QStringLiteral("ELRIT"))) {
        QStringList righe;
        for (int i = 0; i < w->XPLV1->topLevelItemCount(); ++i) {
            QStringList celle;
            for (int c = 0; c < w->XPLV1->columnCount(); ++c)
                celle << w->XPLV1->topLevelItem(i)->text(c);
            righe << celle.join(QLatin1Char('|'));
        }
        r[QStringLiteral("elenco ELRIT")] = righe << w->Label2->text() << w->Label3->text();
        chiudi(w);
    }
    // The same window is opened afresh for each side, with Option1 for clients and Option3 for
    // suppliers, so no choice carries over from one print to the next.
    for (bool clienti : {true, false}) {
        STSCAD* w = apri<STSCAD>(QStringLiteral("STSCAD"));
        if (!w) break;
        spunta(clienti ? w->Option1 : w->Option3, true);
        spunta(w->Option6, true);
        spunta(w->Option4, true);
        spunta(w->Check1, false);
        w->text1->setText(data(1, 1, 2025));
        // The range runs past the end of 2026 so that due dates of December documents falling in
        // the following year are listed as well.
        w->text2->setText(data(31, 12, 2027));
        w->command1->click();
        r[clienti ? QStringLiteral("stampa STSCAD clienti")
                  : QStringLiteral("stampa STSCAD fornitori")] = stampato(QStringLiteral("STSCAD"));
        chiudi(w);
    }
    nessunmessaggio(QStringLiteral("stampe di fine anno"));
    return r;
}

// Reads one archive of the current company and year into a map by record key. The record type must
// be the one that archive code holds, since nothing here checks the pair.
template <typename R> std::map<QString, R> tutti(const char* codice) {
    return testsupport::recordperchiave<R>(nomeannoazienda(QString::fromLatin1(codice)));
}

void leggiarchivi(Anno& anno) {
    anno.iv = tutti<RecIv>("iv");
    anno.ia = tutti<RecIa>("ia");
    anno.xx = tutti<RecXx>("xx");
    anno.pp = tutti<RecPp>("pp");
    anno.sd = tutti<RecSd>("sd");
    anno.sf = tutti<RecSf>("sf");
    anno.cc = tutti<RecCc>("cc");
    anno.cx = tutti<RecCx>("cx");
    // The working year is 2026 by now, so the path of the 2025 sales register is put together by
    // hand.
    anno.ivprecedente = testsupport::recordperchiave<RecIv>(cartelladati + QStringLiteral("2025") +
                                                            codiceazienda + QStringLiteral("iv"));
    for (Cliente c : {Cliente::Alfa, Cliente::Verdi, Cliente::Comune, Cliente::Beta})
        anno.codici[nome(c)] = codice(c);
    anno.codici[immobilizzazioni] = codicedi(immobilizzazioni);
    // Accounts are entered by description, which is how the tests find the bank's code; of two
    // with the same description the later key would stay.
    for (const auto& [k, c] : anno.cc)
        anno.codici[c.descrizione] = k;
    for (const auto& [k, r] : tutti<RecPr>("pr"))
        if (k.startsWith(QLatin1String("regi"))) anno.progressi[k] = r;
    const RitenuteSubite ritenute = ritenutesubite();
    for (const RitenutaCliente& c : ritenute.righe)
        anno.ritenute[c.codice] = incentesimi(c.totale);
    // The total goes under the empty key, beside the clients' own amounts, so one map comparison
    // covers both.
    anno.ritenute[QString()] = incentesimi(ritenute.totale);
    EsitoLettura letti;
    // vocipiano supplies the entries and sommaregistri adds the year's amounts to them in place.
    // Both report read failures through the same letti, so a single test after the second call
    // covers the two.
    std::vector<VoceRiepilogo> voci = vocipiano(QStringLiteral("m"), letti);
    sommaregistri(voci, QStringLiteral("20260101"), QStringLiteral("20261231"), true, letti);
    if (letti.fallita()) guasto(QStringLiteral("riepilogo costi e ricavi"), QString());
    for (const VoceRiepilogo& v : voci)
        anno.mastri[v.codice] = incentesimi(v.importo);
    // The assets' archive is named by company alone, without a year, so tutti cannot read it.
    for (const auto& [k, b] :
         testsupport::recordperchiave<RecBa>(cartelladati + codiceazienda + QStringLiteral("ba")))
        anno.beni.push_back(b);
    // The settlement's carried amounts sit in the one record with key "1"; if it is absent,
    // anno.si stays default-constructed.
    const auto si = tutti<RecSi>("si");
    if (si.count(QStringLiteral("1"))) anno.si = si.at(QStringLiteral("1"));
}

// mkdtemp replaces the X's in the string it is given, hence the writable copy. The path returned
// ends in a slash because file names are appended to it directly.
QString nuovacartella() {
    auto modello = (testsupport::baseCartelle(false) / "tarvo-annata-XXXXXX").string();
    if (!mkdtemp(modello.data())) throw std::runtime_error("mkdtemp");
    return QString::fromStdString(modello) + QLatin1Char('/');
}

// Closes the year's archives first and then the shared ones. It must run before cartelladati
// changes or the folders are deleted.
void chiuditutto() {
    chiudiazienda();
    while (apertearchivio("dataz") > 0)
        chiudidataz(0);
    while (apertearchivio("civa") > 0)
        chiudiciva(0);
}

void costruisci(Anno& anno) {
    // Message boxes and prints are diverted before the first window opens, since an unanswered box
    // would block the run.
    messaggiotest::attiva();
    catturastampe();
    const QString cartella = nuovacartella();
    cartelladati = cartella;
    preparacornice();
    giorno(1, 12, 2025);
    creaazienda();
    apriazienda(QStringLiteral("2025"));
    parametri();
    termini();
    contidicembre();
    nessunmessaggio(QStringLiteral("creazione azienda"));
    const Piano& p = piano();
    // The sale of December 2025 is collected only in January 2026, so the new year starts with an
    // open item from the old one.
    registravendita(p.precedente);

    giorno(31, 12, 2025);
    testsupport::rispondimodale<APANNO>([] { aprimodale(QStringLiteral("APANNO")); },
                                        [](APANNO* w) {
                                            attiva(w);
                                            // The confirmation appears while the click is being
                                            // handled, so the answer has to be queued beforehand.
                                            messaggiotest::accoda(RispostaSi);
                                            w->command1->click();
                                        });
    nessunmessaggio(QStringLiteral("nuovo anno"), {QStringLiteral("Confermare l'operazione?"),
                                                   QStringLiteral("Operazione effettuata")});
    // The 2025 archives are closed before the year changes, or the entries that follow could still
    // reach them.
    chiudiazienda();
    apriazienda(QStringLiteral("2026"));
    anagrafichegennaio();
    apertura(p.apertura);

    // Thirteen places let a month be its own index; place 0 stays unused.
    anno.mesi.resize(13);
    std::map<int, QString> registrazioni; // of the sales, by index in the plan
    QString beta;
    // Each month goes in a fixed order: sales, purchases, collections and payments, special
    // entries, and last the settlement and the registers. A collection in the month of its sale
    // works because the sales loop has finished by then.
    for (int m = 1; m <= 12; ++m) {
        if (m == 1) {
            giorno(p.precedente.giornoincasso, 1);
            regpf(QStringLiteral("incasso dell'anno prima"), true, nome(Cliente::Alfa),
                  codice(Cliente::Alfa), QString(), true);
        }
        for (size_t i = 0; i < p.vendite.size(); ++i) {
            const Vendita& v = p.vendite[i];
            if (v.mese != m) continue;
            if (v.emesso)
                emettidocumento(v);
            else
                registravendita(v);
            registrazioni[static_cast<int>(i)] = registrazionevendita(v);
            if (v.revisionea) {
                revisiona(v);
                // The registration is looked up again after a revision, so that the later
                // collection uses the one the register now holds.
                registrazioni[static_cast<int>(i)] = registrazionevendita(v);
            }
            if (v.incasso == Incasso::Annullata) annulla(v);
            // Kept across the months, because Beta's instalments fall due after the sale and need
            // its registration.
            if (v.cliente == Cliente::Beta) beta = registrazioni[static_cast<int>(i)];
        }
        for (const Acquisto& a : p.acquisti) {
            if (a.mese != m) continue;
            if (a.reverse)
                registrareverse(a);
            else
                registraacquisto(a);
            if (a.rivisto) revisionaacquisto(a);
        }
        // Collections and payments dated in this month.
        for (size_t i = 0; i < p.vendite.size(); ++i) {
            const Vendita& v = p.vendite[i];
            // The month compared is that of collection, not of the sale: a sale of March collected
            // in May is entered here when m is 5, with the registration stored in March.
            if (v.incasso != Incasso::Regpf || v.meseincasso != m) continue;
            giorno(v.giornoincasso, m);
            regpf(dove("incasso", v.giornoincasso, m) + QLatin1Char(' ') + nome(v.cliente), true,
                  nome(v.cliente), codice(v.cliente), registrazioni[static_cast<int>(i)],
                  v.cliente != Cliente::Verdi);
        }
        for (const Acquisto& a : p.acquisti) {
            if (a.mesepagamento != m) continue;
            giorno(a.giornopagamento, m);
            regpf(dove("pagamento", a.giornopagamento, m), false, nome(a.fornitore),
                  codice(a.fornitore), QString(), true);
        }
        for (const Rata& r : p.rate)
            if (r.mese == m) rata(r, beta);
        if (m == 6) giroconto(p.giroconto);
        if (m == 7) pagamentomanuale(p.pagamentomanuale);
        if (m == 9) {
            giorno(16, 9);
            altroimporto(QStringLiteral("altro incasso"), true, p.altroincasso, altricompensi,
                         altricompensi, true);
        }
        if (m == 3) registrabene(p);
        // The depreciation comes from the asset entered in March and is booked as a cost before
        // December is settled.
        if (m == 12) {
            const Centesimi quota = ammortamentoanno();
            altroimporto(QStringLiteral("ammortamento"), false, quota,
                         QStringLiteral("Ammortamento computer"), ammortamenti, false);
        }
        // Runs once everything for the month has been entered, since both the settlement and the
        // registers read the archives as they stand.
        liquidazionemese(anno, m);
        registrimese(anno, m);
    }
    giorno(31, 12);
    // Whole cents, rounded by the added half: 160.0 gives 16000.5, cut to 16000. It is taken from
    // the live parameter so that the expected figures use the same minimum as the program.
    anno.minimo = static_cast<Centesimi>(letturaparam.pg_importo_liquidazione_iva * 100 + 0.5);
    SceltaLiquidazione annuale;
    annuale.periodo = PeriodoIva::Anno;
    anno.annuale =
        liquidata(calcolaliquidazione(annuale, letturaparam.pg_importo_liquidazione_iva));
    const DatiQuadroRE re =
        raccogliquadrore(QStringLiteral("20260101"), QStringLiteral("20261231"));
    Importo compensi, spese;
    // Rows 2 to 5 make up the fees and rows 7 to 19 the expenses. They are added up here, apart
    // from the totals the summary prints, which the tests check on their own.
    for (int k = 2; k <= 5; ++k)
        compensi += re.totali[k];
    for (int k = 7; k <= 19; ++k)
        spese += re.totali[k];
    anno.compensi = incentesimi(compensi);
    anno.spese = incentesimi(spese);

    leggiarchivi(anno);
    // The archives are captured before the year-end prints, and the same order is kept after the
    // restore, so both captures are taken at the same point. merge leaves an entry already present
    // untouched, so the names of the prints must differ from those of istantanea.
    anno.prima = istantanea();
    anno.prima.rapporti.merge(stampefineanno());
    anno.righere = anno.prima.rapporti[QStringLiteral("stampa riepRE")];

    // The backup of the whole data folder, restored into an empty one.
    // The backup of the whole data folder, restored into an empty one.
    const QString nomezip = QStringLiteral("fineanno");
    testsupport::rispondimodale<BACK1>([] { aprimodale(QStringLiteral("BACK1")); },
                                       [&](BACK1* w) {
                                           attiva(w);
                                           w->impostacartella(cartella);
                                           spunta(w->Check3, true);
                                           scrivi(w->text1, nomezip);
                                           w->command1->click();
                                           w->Command2->click();
                                       });
    // The message shown contains the full path of the backup, so the path is needed to recognise
    // it.
    const QString zip = percorsobackup(cartella, nomezip);
    nessunmessaggio(
        QStringLiteral("backup"),
        {QStringLiteral("Operazione effettuata. Il backup è stato salvato nel file ") + zip});
    // Nothing of the first folder may stay open when cartelladati moves to the second, or the
    // comparison could read the original data instead of the restored.
    chiuditutto();
    const QString ripristinata = nuovacartella();
    cartelladati = ripristinata;
    testsupport::DialoghiTest scelte;
    // The file to restore is queued for the file dialog before the window opens, and the object
    // has to live until the window has closed.
    scelte.file.push_back(zip);
    testsupport::rispondimodale<BACK2>([] { aprimodale(QStringLiteral("BACK2")); },
                                       [](BACK2* w) {
                                           attiva(w);
                                           spunta(w->Check1, true);
                                           w->Command1->click();
                                           messaggiotest::accoda(RispostaSi);
                                           w->command2->click();
                                       });
    const QStringList detti = messaggiotest::prendi();
    // Only the last message is compared, as others may come before it; the empty case is tested
    // first because back() needs an element.
    if (detti.isEmpty() || detti.back() != QStringLiteral("Ripristino effettuato"))
        guasto(QStringLiteral("ripristino"), detti.join(QLatin1Char('|')));
    // Any opening of dataz left over is closed, so that the company is read afresh from the
    // restored archive.
    while (apertearchivio("dataz") > 0)
        chiudidataz(0);
    apridataz(0);
    apriciva(0);
    leggirecord(hdataz, 0, vmx::ModeEqual, codiceazienda, letturadataz);
    apriazienda(QStringLiteral("2026"));
    anno.dopo = istantanea();
    anno.dopo.rapporti.merge(stampefineanno());
    // Composed while the restored year is still open. The codes come from the first folder and
    // hold here because the restore keeps the keys.
    anno.fogli = fogli(anno.codici);
    chiuditutto();
    chiudicornice();
    uscita::ripristina();
    messaggiotest::disattiva();
    for (const QString& c : {cartella, ripristinata})
        std::filesystem::remove_all(c.toStdString());
}

} // namespace

// The static is built by the first caller and shared by every test. If the exception were let out,
// the initialisation would count as not done and each later call would type the year again;
// catching it returns the partly filled year instead. The faults are copied last, so that one is
// among them.
const Anno& anno() {
    static const Anno a = [] {
        Anno a;
        try {
            costruisci(a);
        } catch (const std::exception& e) {
            guasto(QStringLiteral("costruzione"), QString::fromUtf8(e.what()));
        }
        a.guasti = guasti();
        return a;
    }();
    return a;
}

} // namespace annata
