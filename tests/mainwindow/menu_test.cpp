/*
 * Checks the menu bar of the main window and the windows its keys open, by triggering the actions
 * or, for keys no item carries, by calling eseguimenu. Two tables drive the broad tests: attesi
 * lists the bar as it must look, aperture the window behind each key. A window in the area is
 * found by name after the trigger, while a modal one is caught by a helper that is given the
 * trigger to run. The tests share global state such as the message list, letturaparam and the
 * hand-over variables, so they clear the messages and close the child windows before they count
 * either.
 */
#include "common/archivi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "duedates/REGSCA.h"
#include "duedates/SOLL.h"
#include "duedates/STSCAD.h"
#include "duedates/VARSCA.h"
#include "duedates/VISSCA.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/SCELTA.h"
#include "mainwindow/finestre.h"
#include "mainwindow/menu.h"
#include "mainwindow/principale.h"
#include "office/esporta.h"
#include "purchasereg/MCFA.h"
#include "salesreg/mcfv.h"
#include "selfinvoice/MCREVERSE.h"
#include "support/azienda.h"
#include "support/modale.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <functional>
#include <new>
#include <utility>

namespace {

// The bar as it must be: "key|caption" for a command, "-" for a separator, ">group|caption"
// for a submenu entry.
struct Gruppo {
    const char* chiave;
    const char* didascalia;
    std::vector<const char*> voci;
};

// Built once and kept until the program ends, so the tests may hold pointers to its groups.
const std::vector<Gruppo>& attesi() {
    static const std::vector<Gruppo> g = {
        {"ma",
         "Azienda",
         {"a1|Scelta azienda", "-", "a2|Nuova azienda", "sv1|Apertura archivi nuovo anno", "-",
          "a3|Dati aziendali"}},
        {"mb",
         "Registrazioni",
         {"b1|Fattura vendita", "b3|Fattura acquisto",
          "b4|Fattura acquisto senza indicazione conto", "b3x|Fattura acquisto reverse charge",
          "b3y|Fattura acquisto intracomunitaria", "b6|Nota credito cliente",
          "b7|Nota credito fornitore", "b8a|Visualizzazione registrazioni iva",
          "b9|Revisione e annullamento registrazioni iva", "-",
          "f5ya|Registrazione altri importi fuori iva",
          "f5y|Registrazione incasso/pagamento fattura",
          "f6y|Registrazione manuale incasso fattura",
          "f7y|Registrazione manuale pagamento fattura",
          "f8y|Annullamento registrazione incasso/pagamento", "-",
          "b10|Esportazione/Stampa dati fatture vendita"}},
        {"mc",
         "Contabilità",
         {"c1x|Incassi e pagamenti", "c1y|Registro incassi e pagamenti (anno in corso)",
          "c1z|Elenco fatture non pagate/incassate anno in corso (registro incassi e "
          "pagamenti)",
          "c1|Scheda contabile", "c9y|Riepilogo dati quadro RE",
          "c3|Riepilogo generale costi e ricavi", "c3w|Elenco ritenute subite",
          "c3a|Progressivi contabili", ">mcs1|Beni ammortizzabili", ">mcs2|Ritenute d'acconto"}},
        {"mcs1",
         nullptr,
         {"sc1|Registrazione", "sc2|Variazione", "sc3|Visualizzazione", "sc4|Annullamento",
          "sc5|Stampa schede", "sc6|Ammortamento", "sc7|Annullamento ammortamento", "sc8|Riepilogo",
          "sc9|Elenco", "sc10|Piano amm. manuale", "sc11|Dismissione"}},
        {"mcs2",
         nullptr,
         {"kfj1|Registrazione", "kfj2|Visualizzazione registrazioni",
          "kfj5|Annullamento registrazione", "-", "kfj4a|Certificazione Unica 2016"}},
        {"md",
         "Piano conti",
         {"d1|Registrazione", "d2|Variazione", "d4|Annullamento", "d5|Stampa"}},
        {"me",
         "Iva",
         {"e1|Registrazione tabella", "e2|Visualizzazione tabella", "e3|Registro iva vendite",
          "e4|Registro iva acquisti", "e6|Liquidazione", "e7|Liquidazione annuale",
          "e8|Situazione iva", "e10|Registraz. credito anno prec.",
          "e14|Variazione saldo liquidazione", "-",
          "e12x|Comunicazione Operazioni IVA Spesometro 2016"}},
        {"mf",
         "Scadenzari",
         {"f1|Registrazione", "f2|Variazione", "f3|Visualizzazione", "f4|Stampa"}},
        {"mg",
         "Clienti",
         {"g1|Visualizzazione", "g2|Registrazione", "g3|Variazione", "g4|Stampa parametrica",
          "g5|Sollecito pagamenti", "g5x|Ricerca cliente"}},
        {"mh",
         "Fornitori",
         {"h1|Visualizzazione", "h2|Registrazione", "h3|Variazione", "h4|Stampa parametrica",
          "h5x|Ricerca fornitore"}},
        {"mi",
         "Cassa e c/c",
         {"o1|Registrazione movimenti", "o1a|Registrazione giroconto  c/c e cassa contante",
          "o2|Visualizzazione movimenti", "o3|Stampa movimenti", "o4|Registrazione conto corrente",
          "o5|Visualizzazione conto corrente", "o6|Variazione conto corrente",
          "o7|Annullamento conto corrente", "o8|Situazione c/c e cassa contante",
          "o9|Visualizzazione movimenti cassa", "o10|Stampa movimenti cassa",
          "o11|Annullamento movimenti"}},
        {"mp",
         "Documenti",
         {"q1|Emissione", "q3|Visualizzazione", "q4|Revisione", "q5|Ristampa", "q5a|Elenco",
          "q7|Annullamento", "q8|Schema documento", "-",
          "q17y|Fattura elettronica Pubblica Amministrazione"}},
        {"mv",
         "Varie",
         {"v1|Agenda", "v2|Cambio password", "v3|Condizioni pagamento", "v3a|Etichette",
          "v3b|Foglio elettronico", "v6|Notes", "v4|Numerazione fogli", "v5|Parametri",
          "v7|Registrazione moduli stampa", "v9|Rubrica", "v12|Ricostruzione indici", "-",
          "v13|Copia archivi", "v14|Cancellazione archivi", "-", "v16|Backup archivi",
          "v17|Ripristino archivi"}},
        {"mz", "?", {"z1|Guida - Informazioni su ..."}},
    };
    return g;
}

// Every command key with the window it opens and whether it opens modally.
struct Apertura {
    const char* chiave;
    const char* finestra;
    bool modale;
};

// Two keys may open the same window, as g5x and h5x do with TROVA, so a row is identified by its
// key. a1 is left out because its dialog closes and reopens the archives.
const std::vector<Apertura>& aperture() {
    static const std::vector<Apertura> a = {
        {"a2", "APRIAZ", true},       {"sv1", "APANNO", true},    {"a3", "REGDATI", false},
        {"b1", "mcfv", false},        {"b3", "MCFA", false},      {"b4", "MCFAW", false},
        {"b3x", "MCREVERSE", false},  {"b3y", "MCINTRA", false},  {"b6", "mcCV", false},
        {"b7", "MCCA", false},        {"b8a", "VISREG", false},   {"b9", "ANN", true},
        {"f5ya", "REGXX", false},     {"f5y", "REGPF", false},    {"f6y", "PAGINC", false},
        {"f7y", "PAGMAN", false},     {"f8y", "ANNPP", true},     {"b10", "ESPORTAFV", false},
        {"c1x", "VISPP", false},      {"c1y", "STAPP", false},    {"c1z", "STAPP2", false},
        {"c1", "STASCHE", false},     {"c9y", "riepRE", false},   {"c3", "riep2", false},
        {"c3w", "ELRIT", false},      {"c3a", "PROGRES", false},  {"sc1", "REGBENE", false},
        {"sc2", "VARBENE", false},    {"sc3", "VISBENE", false},  {"sc4", "ANNBENE", true},
        {"sc5", "STABENE", false},    {"sc6", "AMMBENE", false},  {"sc7", "ANNAMM", false},
        {"sc8", "RIEPBENE", false},   {"sc9", "ELENBENE", false}, {"sc10", "PIANOBENE", false},
        {"sc11", "DIMISBENE", false}, {"kfj1", "REGRAK", false},  {"kfj2", "VISRAK", false},
        {"kfj5", "ANNRAK", true},     {"kfj4a", "CU2016", false}, {"d1", "RPC", false},
        {"d2", "VARPC", false},       {"d4", "anpc", true},       {"d5", "STPC", false},
        {"e1", "rtiva", true},        {"e2", "vistiva", false},   {"e3", "STRIV", false},
        {"e4", "STRIA", false},       {"e6", "LIQIVA", false},    {"e7", "LIQIVA1", true},
        {"e8", "VIVA", false},        {"e10", "REGCRED", false},  {"e14", "varsi", true},
        {"e12x", "ELENCO", false},    {"f1", "REGSCA", false},    {"f2", "VARSCA", false},
        {"f3", "VISSCA", false},      {"f4", "STSCAD", false},    {"g1", "VISCLI", false},
        {"g2", "RCLIENTE", false},    {"g3", "VARCLI", false},    {"g4", "sps", false},
        {"g5", "SOLL", false},        {"g5x", "TROVA", false},    {"h1", "visforn", false},
        {"h2", "regforn", false},     {"h3", "varforn", false},   {"h4", "spsforn", false},
        {"h5x", "TROVA", false},      {"o1", "REGMOVCC", false},  {"o1a", "REGMVCC2", false},
        {"o2", "VISMOVCC", false},    {"o3", "STAMOVCC", false},  {"o4", "REGCC", false},
        {"o5", "VISCC", false},       {"o6", "VARCC", false},     {"o7", "ANNCC", true},
        {"o8", "SITCC", false},       {"o9", "VISMOVCA", false},  {"o10", "STAMOVCA", false},
        {"o11", "ANNMOVCA", true},    {"q1", "EMSERV", false},    {"q3", "VISDOC", false},
        {"q4", "REVERV", false},      {"q5", "RISTDOC2", false},  {"q5a", "ELDOC", false},
        {"q7", "ANNDOC", true},       {"q8", "REGSCHE2", false},  {"q17y", "FATTELETTR", false},
        {"v1", "AGENDA", false},      {"v2", "PASSW", true},      {"v3", "REGPAG", false},
        {"v3a", "ETIC", false},       {"v3b", "Foglio", false},   {"v6", "NOTES", false},
        {"v4", "NUMERAZ", false},     {"v5", "Parges", false},    {"v7", "REGVISUAL", false},
        {"v9", "RUBRICA", false},     {"v12", "VALL2", true},     {"v13", "COPIAPC", true},
        {"v14", "cancella", true},    {"v16", "BACK1", true},     {"v17", "BACK2", true},
        {"z1", "ABOUT", true},
    };
    return a;
}

// The tables hold UTF-8 text; a Latin-1 reading would spoil captions such as "Contabilità".
QString testo(const char* t) {
    return QString::fromUtf8(t);
}

class Menu : public testsupport::PrincipaleTest {
protected:
    // The object name of an action is its key. The result is nullptr when no item has the key, and
    // two tests rely on that.
    QAction* comando(const char* chiave) {
        return principale->Menu1->findChild<QAction*>(QString::fromLatin1(chiave));
    }
};

TEST_F(Menu, TheBarHoldsEveryGroupItemSeparatorAndKey) {
    // Filled while the groups of the bar are compared, then read for the groups without a caption,
    // so the two loops below must keep this order.
    std::map<QString, QMenu*> sottomenu;
    const QList<QAction*> barra = principale->Menu1->actions();
    std::vector<const Gruppo*> sullabarra;
    // Only the groups with a caption are on the bar; mcs1 and mcs2 are left for the second loop.
    for (const Gruppo& g : attesi())
        if (g.didascalia) sullabarra.push_back(&g);
    ASSERT_EQ(barra.size(), static_cast<qsizetype>(sullabarra.size()));
    int comandi = 0, separatori = 0;
    // Compares one menu with its row, entry by entry and in order. It also counts commands and
    // separators and stores each submenu it meets under the key after the ">".
    auto confronta = [&](QMenu* m, const Gruppo& g) {
        SCOPED_TRACE(g.chiave);
        EXPECT_EQ(m->objectName(), g.chiave);
        const QList<QAction*> voci = m->actions();
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(voci.size(), static_cast<qsizetype>(g.voci.size()));
        for (size_t i = 0; i < g.voci.size(); ++i) {
            const QString atteso = testo(g.voci[i]);
            QAction* a = voci[static_cast<qsizetype>(i)];
            SCOPED_TRACE(g.voci[i]);
            if (atteso == u"-") {
                EXPECT_TRUE(a->isSeparator());
                ++separatori;
            } else if (atteso.startsWith(u'>')) {
                ASSERT_NE(a->menu(), nullptr);
                EXPECT_EQ(a->text(), atteso.section(u'|', 1));
                EXPECT_FALSE(a->data().isValid()); // no key of its own
                // ">mcs1|Beni ammortizzabili" has the caption "Beni ammortizzabili"; the part
                // before the bar, without its first character, gives the key "mcs1".
                sottomenu[atteso.section(u'|', 0, 0).mid(1)] = a->menu();
            } else {
                EXPECT_FALSE(a->isSeparator());
                EXPECT_EQ(a->menu(), nullptr);
                // A command carries its key twice, as object name and as data. For "b1|Fattura
                // vendita" both must be "b1" and the text "Fattura vendita".
                EXPECT_EQ(a->objectName(), atteso.section(u'|', 0, 0));
                EXPECT_EQ(a->data().toString(), atteso.section(u'|', 0, 0));
                EXPECT_EQ(a->text(), atteso.section(u'|', 1));
                ++comandi;
            }
        }
    };
    for (size_t i = 0; i < sullabarra.size(); ++i) {
        QAction* gruppo = barra[static_cast<qsizetype>(i)];
        ASSERT_NE(gruppo->menu(), nullptr);
        EXPECT_EQ(gruppo->text(), testo(sullabarra[i]->didascalia));
        confronta(gruppo->menu(), *sullabarra[i]);
    }
    for (const Gruppo& g : attesi()) {
        if (g.didascalia) continue;
        // A group that no ">" entry led to would otherwise give a null menu from the map.
        ASSERT_TRUE(sottomenu.count(g.chiave)) << g.chiave;
        confronta(sottomenu[g.chiave], g);
    }
    // The totals cover the submenus too. Entries that open a submenu count neither as commands nor
    // as separators.
    EXPECT_EQ(comandi, 107);
    EXPECT_EQ(separatori, 9);
    // Keys are unique over the whole bar; every one of them opens something.
    EXPECT_EQ(aperture().size() + 1, 107u); // "a1" is tested on its own
}

TEST_F(Menu, EachKeyOpensItsWindowOrItsStandIn) {
    // With this parameter empty the key v6 opens NOTES, as the table expects; other values can
    // open NOTES2 or nothing.
    letturaparam.pg_notes.clear();
    for (const Apertura& a : aperture()) {
        SCOPED_TRACE(a.chiave);
        // Has to come before each key, since several commands refuse to run while another window
        // is open.
        chiudifiglie();
        messaggiotest::pulisci();
        QAction* voce = comando(a.chiave);
        ASSERT_NE(voce, nullptr);
        const QString nome = QString::fromLatin1(a.finestra);
        if (a.modale) {
            // The helper runs the trigger and gives the name of the modal window that came up.
            // Once it returns, no window of that name may be left open.
            EXPECT_EQ(testsupport::nomemodale([voce] { voce->trigger(); }), nome);
            EXPECT_EQ(finestraaperta(nome), nullptr);
        } else {
            voce->trigger();
            QWidget* w = finestraaperta(nome);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->objectName(), nome);
            // The window must sit in a subwindow of the area and not float on its own; the next
            // check wants it to be the current one as well.
            ASSERT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
            EXPECT_EQ(principale->area->currentSubWindow()->widget(), w);
            const VoceFinestra* riga = cercafinestra(nome);
            ASSERT_NE(riga, nullptr);
            if (!riga->fabbrica) {
                EXPECT_EQ(w->windowTitle(), testo(riga->titolo));
                ASSERT_NE(w->findChild<QLabel*>(), nullptr);
                EXPECT_EQ(w->findChild<QLabel*>()->text(), testonondisponibile());
            }
            // The communication of 2016 is for the working year 2015 only.
            if (nome == u"ELENCO") {
                EXPECT_EQ(messaggiotest::prendi(),
                          QStringList{"Questa funzione non è per l'anno contabile selezionato"});
            }
            // The certification warns for another working year and opens anyway.
            if (nome == u"CU2016" && annolavoro != u"2015") {
                EXPECT_EQ(messaggiotest::prendi(),
                          QStringList{"Questa procedura è solo per la CU2016 relativa ai dati "
                                      "dell'anno 2015. Non può essere utilizzata per altri anni."});
            }
        }
        // The text after << is evaluated only when the check fails, so the first message is read
        // only if there is one.
        EXPECT_TRUE(messaggiotest::mostrati().empty())
            << messaggiotest::mostrati()[0].testo.toStdString();
    }
    chiudifiglie();
}

TEST_F(Menu, TheCashBookAndDocumentKeysOpenTheirOwnWindows) {
    // Pairs written out a second time on purpose: if a key were changed in both the menu and the
    // table above, this test would still notice.
    const std::pair<const char*, const char*> voci[] = {
        {"f5y", "REGPF"}, {"f6y", "PAGINC"}, {"f7y", "PAGMAN"},  {"f5ya", "REGXX"},
        {"f8y", "ANNPP"}, {"c1x", "VISPP"},  {"c1y", "STAPP"},   {"c1z", "STAPP2"},
        {"c3w", "ELRIT"}, {"q3", "VISDOC"},  {"q5", "RISTDOC2"}, {"q5a", "ELDOC"},
        {"q7", "ANNDOC"}, {"q8", "REGSCHE2"}};
    for (const auto& [chiave, nome] : voci) {
        SCOPED_TRACE(chiave);
        const auto trovata =
            std::find_if(aperture().begin(), aperture().end(), [&](const Apertura& a) {
                return QLatin1String(a.chiave) == QLatin1String(chiave);
            });
        // trovata is used just below and would point past the table if the key had no row.
        ASSERT_NE(trovata, aperture().end());
        EXPECT_EQ(QString::fromLatin1(trovata->finestra), QString::fromLatin1(nome));
        const VoceFinestra* riga = cercafinestra(QString::fromLatin1(nome));
        ASSERT_NE(riga, nullptr);
        EXPECT_TRUE(riga->fabbrica);
    }
}

TEST_F(Menu, TheKeyThatNoItemCarriesOpensTheBudgetComparison) {
    // Shows first that the bar has no such item; the key is then run directly through eseguimenu,
    // the only way this test can reach it.
    EXPECT_EQ(comando("c5"), nullptr);
    eseguimenu(QStringLiteral("c5"));
    QWidget* w = finestraaperta(QStringLiteral("riep3"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Stampa bilancio previsionale");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    chiudifiglie();
}

TEST_F(Menu, TheKeyThatNoItemCarriesOpensTheCommunicationOf2015) {
    EXPECT_EQ(comando("e12"), nullptr);
    // Set to a value that is no edition, so the 2015 below can come only from this call.
    edizioneelenco = 0;
    eseguimenu(QStringLiteral("e12"));
    EXPECT_EQ(edizioneelenco, 2015);
    QWidget* w = finestraaperta(QStringLiteral("ELENCO"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Comunicazione Operazioni IVA Spesometro");
    // The working year is not 2014: the window opens gated.
    EXPECT_EQ(messaggiotest::testi(),
              QStringList{"Questa funzione non è per l'anno contabile selezionato"});
    // Shown again, it comes forward without a new load.
    messaggiotest::pulisci();
    // e12x asks for another edition, but the window is already loaded and is the same object as
    // before. The year message belongs to the load, so none appears this time.
    comando("e12x")->trigger();
    EXPECT_EQ(finestraaperta(QStringLiteral("ELENCO")), w);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    chiudifiglie();
}

TEST_F(Menu, TheDueDateAndPurchaseKeysOpenTheirWindows) {
    // The class to cast to must be known when the code is compiled, so each row brings its own
    // small function and not just a name.
    const std::pair<const char*, std::function<bool(QWidget*)>> casi[] = {
        {"b3", [](QWidget* w) { return qobject_cast<MCFA*>(w) != nullptr; }},
        {"b4", [](QWidget* w) { return qobject_cast<MCFAW*>(w) != nullptr; }},
        {"b7", [](QWidget* w) { return qobject_cast<MCCA*>(w) != nullptr; }},
        {"f1", [](QWidget* w) { return qobject_cast<REGSCA*>(w) != nullptr; }},
        {"f2", [](QWidget* w) { return qobject_cast<VARSCA*>(w) != nullptr; }},
        {"f3", [](QWidget* w) { return qobject_cast<VISSCA*>(w) != nullptr; }},
        {"f4", [](QWidget* w) { return qobject_cast<STSCAD*>(w) != nullptr; }},
        {"g5", [](QWidget* w) { return qobject_cast<SOLL*>(w) != nullptr; }},
    };
    for (const auto& [chiave, tipo] : casi) {
        SCOPED_TRACE(chiave);
        chiudifiglie();
        comando(chiave)->trigger();
        // Looks at the current window of the area and not for a name, so the test depends on the
        // class alone.
        ASSERT_NE(principale->area->currentSubWindow(), nullptr);
        EXPECT_TRUE(tipo(principale->area->currentSubWindow()->widget()));
    }
    chiudifiglie();
}

TEST_F(Menu, TheReverseChargeAndIntraEuKeysOpenOneWindowUnderTwoNamesAtOnce) {
    const struct {
        const char* chiave;
        const char* nome;
        const char* titolo;
    } casi[] = {
        {"b3x", "MCREVERSE", "Registrazione fattura acquisto reverse charge"},
        {"b3y", "MCINTRA", "Registrazione fattura acquisto intracomunitaria"},
    };
    // Closes once before the loop and not between the two keys, because both windows have to be
    // open together at the end.
    chiudifiglie();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.chiave);
        comando(c.chiave)->trigger();
        auto* w = qobject_cast<MCREVERSE*>(finestraaperta(QString::fromLatin1(c.nome)));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), testo(c.titolo));
    }
    // One class serves both keys, yet each name has its own window: the second key must not bring
    // the first window forward.
    EXPECT_EQ(principale->area->subWindowList().size(), 2);
    chiudifiglie();
}

TEST_F(Menu, TheRegistryMakesThePurchaseRevisions) {
    // The revisions the chooser opens by name, modally; for a number the register does not
    // hold they open empty.
    const std::pair<const char*, std::function<bool(QWidget*)>> revisioni[] = {
        {"MCFA2", [](QWidget* w) { return qobject_cast<MCFA2*>(w) != nullptr; }},
        {"MCCA2", [](QWidget* w) { return qobject_cast<MCCA2*>(w) != nullptr; }},
        {"MCFAW2", [](QWidget* w) { return qobject_cast<MCFAW2*>(w) != nullptr; }},
    };
    for (const auto& [nome, tipo] : revisioni) {
        SCOPED_TRACE(nome);
        const VoceFinestra* v = cercafinestra(QString::fromLatin1(nome));
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->fabbrica);
        // Set before the factory runs, because the revision is opened for the number held in this
        // variable.
        chiavericerca = QStringLiteral("00000999");
        // The window is only built, never run modally, so the test cannot block here; unique_ptr
        // deletes it, as it has no parent.
        std::unique_ptr<QWidget> w(v->fabbrica(nullptr));
        EXPECT_TRUE(tipo(w.get()));
        // The leading :: picks the registry's type over the struct of the same name in this file.
        EXPECT_EQ(v->apertura, ::Apertura::Modale);
    }
}

TEST_F(Menu, TheStandInsCarryTheTitlesOfTheirWindows) {
    struct Caso {
        const char* nome;
        const char* titolo;
    };
    const Caso casi[] = {
        {"MCFAW", "Registrazione fattura acquisto senza indicazione del conto "},
        {"REGMVCC2", "Registrazione giroconto  c/c e cassa contante"},
        {"REGXX", "Registrazione altri importi nel registro incasssi/pagamenti"},
        {"BACK2", "Ripristino archivi (effettuare l'operazione dal server)"},
        {"VISRAK", "Visualizzazione registrazioni ritenute d'acconto"},
        {"riep2", "Stampa riepilogo generale costi e ricavi"},
    };
    for (const Caso& c : casi) {
        const VoceFinestra* v = cercafinestra(QString::fromLatin1(c.nome));
        ASSERT_NE(v, nullptr) << c.nome;
        std::unique_ptr<QWidget> w(creasostituto(*v, nullptr));
        EXPECT_EQ(w->windowTitle(), testo(c.titolo));
        EXPECT_EQ(w->objectName(), c.nome);
    }
}

TEST_F(Menu, ASecondChoiceBringsTheSameWindowToTheFront) {
    comando("b1")->trigger();
    QWidget* fattura = finestraaperta("mcfv");
    ASSERT_NE(qobject_cast<mcfv*>(fattura), nullptr);
    EXPECT_NE(fattura->findChild<QPushButton*>(QStringLiteral("command1")), nullptr);
    comando("b3")->trigger();
    EXPECT_EQ(principale->area->currentSubWindow()->widget(), finestraaperta("MCFA"));
    // The load step does not run again: what the window holds stays.
    fattura->setProperty("segno", 42);
    comando("b1")->trigger();
    EXPECT_EQ(finestraaperta("mcfv"), fattura);
    EXPECT_EQ(fattura->property("segno").toInt(), 42);
    EXPECT_EQ(principale->area->subWindowList().size(), 2);
    EXPECT_EQ(principale->area->currentSubWindow()->widget(), fattura);

    // The search window keeps what it loaded with; the new mode waits for the next load.
    comando("g5x")->trigger();
    QWidget* trova = finestraaperta("TROVA");
    // The mode follows the key each time, from 1 to 2, while TROVA stays the object already open.
    EXPECT_EQ(modotrova, 1);
    comando("h5x")->trigger();
    EXPECT_EQ(modotrova, 2);
    EXPECT_EQ(finestraaperta("TROVA"), trova);
    // The invoice windows mcfv and MCFA plus a single TROVA.
    EXPECT_EQ(principale->area->subWindowList().size(), 3);

    // A closed window loads anew.
    finestraaperta("mcfv")->parentWidget()->close();
    // Closing only schedules the deletion. Without this call the old window could still be found
    // by name and the next check would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finestraaperta("mcfv"), nullptr);
    comando("b1")->trigger();
    EXPECT_NE(finestraaperta("mcfv"), nullptr);
    chiudifiglie();
}

TEST_F(Menu, EscAndF1InAChildWindowActOnThatWindowNotOnTheFrame) {
    std::vector<QStringList> avvii;
    // Puts a recorder in place of the program launcher, so F1 starts nothing real. It returns
    // true, as a start that succeeded would, and keeps the arguments for the checks below.
    impostaavviatoreprogramma([&](const QString&, const QStringList& argomenti) {
        avvii.push_back(argomenti);
        return true;
    });
    cartelladati = QString::fromStdString(folder());
    // The manual and the reader only have to exist as files; they can stay empty because nothing
    // opens them.
    QFile manuale(cartelladati + "manualeTarvo9professionisti.pdf");
    ASSERT_TRUE(manuale.open(QIODevice::WriteOnly));
    manuale.close();
    QFile lettore(cartelladati + "okular");
    ASSERT_TRUE(lettore.open(QIODevice::WriteOnly));
    lettore.close();
    letturaparam.pg_percorso_acrobat = lettore.fileName();

    comando("g3")->trigger();
    QWidget* variazione = finestraaperta("VARCLI");
    ASSERT_NE(variazione, nullptr);
    auto* nome = variazione->findChild<QLineEdit*>("text17");
    ASSERT_NE(nome, nullptr);
    nome->setFocus();
    // The key is sent to a box inside the child window, so it has to travel up to that window and
    // not stop in the box.
    QTest::keyClick(nome, Qt::Key_F1);
    // A hard stop, because the first recorded start is read on the next line.
    ASSERT_EQ(avvii.size(), 1u);
    EXPECT_EQ(avvii[0].value(1), "35");
    QTest::keyClick(nome, Qt::Key_Escape);
    // Carries out the deletion that Esc has only scheduled; the window is then no longer found,
    // while the frame stays visible.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finestraaperta("VARCLI"), nullptr);
    EXPECT_TRUE(principale->isVisible());
    // The recorder refers to the local avvii and must be removed before this function ends, or a
    // later start would write to a list that is gone.
    impostaavviatoreprogramma(nullptr);
    letturaparam.pg_percorso_acrobat.clear();
}

TEST_F(Menu, AReopenedWindowReplacesTheLoadedOne) {
    comando("g1")->trigger();
    // A QPointer becomes null when its widget is deleted, which lets the test see further down
    // that the old window is really gone.
    QPointer<QWidget> prima = finestraaperta("VISCLI");
    ASSERT_NE(prima, nullptr);
    riaprifinestra(QStringLiteral("VISCLI"));
    QWidget* dopo = finestraaperta("VISCLI");
    ASSERT_NE(dopo, nullptr);
    EXPECT_NE(dopo, prima.data());
    // The replaced window may still be waiting for its deletion; only after this can the area be
    // expected to hold a single window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prima.isNull());
    EXPECT_EQ(principale->area->subWindowList().size(), 1);
    EXPECT_EQ(principale->area->currentSubWindow()->widget(), dopo);
    // Not loaded: it simply opens.
    riaprifinestra(QStringLiteral("visforn"));
    EXPECT_NE(finestraaperta("visforn"), nullptr);
    EXPECT_EQ(principale->area->subWindowList().size(), 2);
    chiudifiglie();
}

TEST_F(Menu, SingleWindowOperationsRefuseWhileAnotherWindowIsOpen) {
    comando("v1")->trigger(); // the agenda counts as an open window
    // The count includes the main window, so the agenda brings it to 2. If it were not counted,
    // none of the refusals below would be tested.
    ASSERT_EQ(contafinestre(), 2);
    struct Caso {
        const char* chiave;
        const char* testo;
    };
    // Two wordings exist for the same refusal. Each row names the one its command uses, and the
    // comparison below turns that name into the text.
    const QString lungo = QStringLiteral(
        "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");
    const QString breve = QStringLiteral("Tutte le finestre devono essere chiuse");
    const Caso casi[] = {{"a1", "breve"},  {"a2", "breve"},  {"kfj5", "breve"}, {"sv1", "lungo"},
                         {"b9", "lungo"},  {"f8y", "lungo"}, {"sc4", "lungo"},  {"d4", "lungo"},
                         {"e1", "lungo"},  {"e14", "lungo"}, {"q7", "lungo"},   {"v2", "lungo"},
                         {"v12", "lungo"}, {"v13", "lungo"}, {"v14", "lungo"},  {"v16", "lungo"},
                         {"v17", "lungo"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chiave);
        messaggiotest::pulisci();
        // An empty name means that no modal window came up, so the command stopped at the message.
        EXPECT_EQ(testsupport::nomemodale([&] { comando(c.chiave)->trigger(); }), QString());
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo,
                  QLatin1String(c.testo) == u"breve" ? breve : lungo);
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        EXPECT_EQ(messaggiotest::mostrati()[0].titolo, QString());
    }
    // A refused company choice left the company's archives open.
    EXPECT_EQ(apertearchivio("pc"), 1);
    EXPECT_EQ(apertearchivio("pr"), 1);
    EXPECT_EQ(apertearchivio("ct"), 1);

    // These open also while other windows are open.
    messaggiotest::pulisci();
    // The agenda is still open here, and these four must bring up their dialogs with no message.
    for (const char* chiave : {"o7", "o11", "e7", "z1"})
        EXPECT_FALSE(testsupport::nomemodale([&] { comando(chiave)->trigger(); }).isEmpty())
            << chiave;
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    chiudifiglie();
}

TEST_F(Menu, AHiddenLoadedWindowDoesNotCount) {
    // Leaves the spreadsheet loaded but hidden, as the two checks below confirm: one subwindow in
    // the area, and not visible.
    nascondifoglio();
    ASSERT_EQ(principale->area->subWindowList().size(), 1);
    EXPECT_FALSE(principale->area->subWindowList()[0]->isVisible());
    // Only the main window is counted, so a command that wants all the others closed can go ahead.
    EXPECT_EQ(contafinestre(), 1);
    EXPECT_EQ(testsupport::nomemodale([&] { comando("v16")->trigger(); }), "BACK1");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // The spreadsheet menu shows the one already loaded.
    QWidget* foglio = principale->area->subWindowList()[0]->widget();
    comando("v3b")->trigger();
    EXPECT_EQ(finestraaperta("Foglio"), foglio);
    EXPECT_TRUE(principale->area->subWindowList()[0]->isVisible());
    EXPECT_EQ(principale->area->subWindowList().size(), 1);
    chiudifiglie();
}

TEST_F(Menu, TheCompanyChoiceClosesTheCompanyArchivesAndOpensThemAgain) {
    std::vector<int> aperti;
    // Prepared before the trigger, because a1 blocks until its dialog is closed. While the dialog
    // is up the function records how often each archive is open, then picks the company already in
    // use and confirms.
    const auto attesa = testsupport::quandomodale<SCELTA>([&](SCELTA* scelta) {
        aperti = {apertearchivio("pc"), apertearchivio("pr"), apertearchivio("ct")};
        scelta->Combo1->setCurrentIndex(scelta->Combo1->findText(ragionesociale));
        scelta->command1->click();
    });
    comando("a1")->trigger();
    // Three zeros prove two things: the archives were closed while the choice was open, and the
    // function above really ran, since aperti starts out empty.
    EXPECT_EQ(aperti, (std::vector<int>{0, 0, 0}));
    // Back to one opening each, so closing and reopening balance.
    EXPECT_EQ(apertearchivio("pc"), 1);
    EXPECT_EQ(apertearchivio("pr"), 1);
    EXPECT_EQ(apertearchivio("ct"), 1);
    EXPECT_EQ(principale->Label4->text(), ragionesociale);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Menu, HandOversAreSetBeforeTheWindowsOpen) {
    // Filled again before each key, because each of the three steps leaves it empty. g1 and g3
    // must not pass an old name on to the window they open.
    nomeanagrafica = QStringLiteral("Rossi Mario");
    comando("g1")->trigger();
    EXPECT_EQ(nomeanagrafica, "");
    nomeanagrafica = QStringLiteral("Rossi Mario");
    comando("g3")->trigger();
    EXPECT_EQ(nomeanagrafica, "");
    nomeanagrafica = QStringLiteral("Rossi Mario");
    comando("h1")->trigger(); // the menu leaves the name to the supplier card, which takes it
    EXPECT_EQ(nomeanagrafica, "");
    ASSERT_NE(finestraaperta("visforn"), nullptr);
    // The name has moved from the variable into the box, so it was still there when the window
    // loaded.
    EXPECT_EQ(finestraaperta("visforn")->findChild<QLineEdit*>("text1")->text(), "Rossi Mario");
    // Cleared first, so the 2016 below can come only from the menu command.
    edizioneelenco = 0;
    comando("e12x")->trigger();
    EXPECT_EQ(edizioneelenco, 2016);
    chiudifiglie();
    messaggiotest::pulisci(); // the window's year gate

    struct Caso {
        double alternativa;
        const char* finestra;
    };
    // Only the value 1 chooses LIQIVAXX. Both 0 and 2 give LIQIVA, so this is a test for 1 and not
    // for any value other than zero.
    for (const Caso& c : {Caso{1.0, "LIQIVAXX"}, Caso{0.0, "LIQIVA"}, Caso{2.0, "LIQIVA"}}) {
        letturaparam.pg_liquidazione_alternativa = c.alternativa;
        comando("e6")->trigger();
        EXPECT_NE(finestraaperta(c.finestra), nullptr) << c.alternativa;
        EXPECT_EQ(principale->area->subWindowList().size(), 1);
        // Each round must start with an empty area, since the count above allows one window only.
        chiudifiglie();
    }

    struct Notes {
        const char* parametro;
        const char* finestra; // nullptr: nothing opens
    };
    // Empty, "0" and "1" open NOTES and "2" opens NOTES2, also with a blank before it. "3" and "a"
    // open nothing and, as checked after the loop, give no message either.
    const Notes notes[] = {{"", "NOTES"},  {"1", "NOTES"}, {"0", "NOTES"},  {"2", "NOTES2"},
                           {"3", nullptr}, {"a", nullptr}, {" 2", "NOTES2"}};
    for (const Notes& n : notes) {
        SCOPED_TRACE(n.parametro);
        letturaparam.pg_notes = QString::fromLatin1(n.parametro);
        comando("v6")->trigger();
        if (n.finestra) {
            EXPECT_NE(finestraaperta(n.finestra), nullptr);
            EXPECT_EQ(principale->area->subWindowList().size(), 1);
        } else {
            EXPECT_TRUE(principale->area->subWindowList().isEmpty());
        }
        chiudifiglie();
    }
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // letturaparam is global, so the values tried here are cleared for the tests that follow.
    letturaparam = RecParam{};
}

TEST_F(Menu, UnknownKeysAndWindowsThatCannotLoadAreReported) {
    // Text put in the label beforehand shows that running a key empties it, even a key that is not
    // recognised.
    principale->Label1->setText(QStringLiteral("F5 ricerca facilitata"));
    eseguimenu(QStringLiteral("B1")); // keys match case and all
    EXPECT_EQ(principale->Label1->text(), "");
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "non identificato B1");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "");
    EXPECT_TRUE(principale->area->subWindowList().isEmpty());

    // One way for a factory to fail, with the number expected at the end of the message. Running
    // out of memory ends in "(7)", a factory that gives no window in "(5)".
    struct Caso {
        FabbricaFinestra fabbrica;
        const char* testo;
    };
    const Caso casi[] = {
        {[](QWidget*) -> QWidget* { throw std::bad_alloc(); }, "(7)"},
        {[](QWidget*) -> QWidget* { return nullptr; }, "(5)"},
    };
    for (const Caso& c : casi) {
        messaggiotest::pulisci();
        // Gives back the factory that was set before. It is restored right after the trigger and
        // ahead of the checks, so a failed ASSERT cannot leave the failing factory in the registry
        // for later tests.
        const FabbricaFinestra prima = impostafabbrica(QStringLiteral("mcfv"), c.fabbrica);
        comando("b1")->trigger();
        impostafabbrica(QStringLiteral("mcfv"), prima);
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo,
                  QStringLiteral("Impossibile caricare il modulo. Chiudere le finestre aperte e "
                                 "ritentare. ") +
                      c.testo);
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 16);
        // After a failed load nothing may stay registered under the name, or the next b1 would
        // bring forward a window that does not exist.
        EXPECT_EQ(finestraaperta("mcfv"), nullptr);
    }
}

} // namespace
