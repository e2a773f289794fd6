/*
 * Builds the menu bar from a constant table and carries out its commands. costruiscimenu turns the
 * entries into menus and actions, each action holding just its key; when one is triggered,
 * eseguimenu looks the key up again, checks whether the window may open beside others, prepares
 * what the window needs and passes its name to aprifinestra. Some windows serve several items, so
 * the choice between them travels in shared variables set just before the opening. A new item
 * therefore needs a row in the table, and an Azione when opening the window is not enough.
 */
#include "mainwindow/menu.h"

#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/archivimanutenzione.h"
#include "mainwindow/pulsanti.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <map>

namespace {

// Who may open while other windows are open.
enum class Regola { Libera, Sola, SolaBreve };

// What a key does before (or instead of) opening its window.
enum class Azione {
    // The default: nothing is prepared, the window just opens.
    Apri,
    SceltaAzienda,  // closes the company's archives first
    SvuotaNome,     // empties nomeanagrafica
    TrovaClienti,   // modotrova 1
    TrovaFornitori, // modotrova 2
    Elenco2016,     // edizioneelenco 2016
    Elenco2015,     // edizioneelenco 2015
    Liquidazione,   // LIQIVA or LIQIVAXX by the parameters
    Notes,          // NOTES or NOTES2 by the parameters
    Parametri,      // under the hourglass pointer
};

// A Gruppo appears on the bar; a Sottogruppo is a menu built apart, which a Sottomenu entry hangs
// inside another menu.
enum class Tipo { Gruppo, Sottogruppo, Comando, Separatore, Sottomenu };

// One line of the table, used for all kinds of entry. The last three fields matter to commands
// alone; finestra stays null in the others and must not be read there.
struct Voce {
    Tipo tipo;
    const char* chiave; // the group's key, the command's key, the submenu entry's group
    const char* didascalia;
    const char* finestra = nullptr;
    Regola regola = Regola::Libera;
    Azione azione = Azione::Apri;
};

constexpr Voce gruppo(const char* chiave, const char* didascalia) {
    return {Tipo::Gruppo, chiave, didascalia};
}
// Has no caption of its own: the Sottomenu entry that opens it supplies the title.
constexpr Voce sottogruppo(const char* chiave) {
    return {Tipo::Sottogruppo, chiave, ""};
}
constexpr Voce voce(const char* chiave, const char* didascalia, const char* finestra,
                    Regola regola = Regola::Libera, Azione azione = Azione::Apri) {
    return {Tipo::Comando, chiave, didascalia, finestra, regola, azione};
}
constexpr Voce separatore() {
    return {Tipo::Separatore, "", ""};
}
// Takes the caption first, but stores the key of the group to open in chiave, where costruiscimenu
// looks for it.
constexpr Voce sottomenu(const char* didascalia, const char* gruppo) {
    return {Tipo::Sottomenu, gruppo, didascalia};
}

// Short names for the table's rows; L is needed where an action follows, since the rule comes
// before it in the argument list.
constexpr Regola S = Regola::Sola;
constexpr Regola B = Regola::SolaBreve;
constexpr Regola L = Regola::Libera;

// The bar, in the order of creation.
constexpr Voce menu[] = {
    gruppo("ma", "Azienda"),
    voce("a1", "Scelta azienda", "SCELTA", B, Azione::SceltaAzienda),
    separatore(),
    voce("a2", "Nuova azienda", "APRIAZ", B),
    voce("sv1", "Apertura archivi nuovo anno", "APANNO", S),
    separatore(),
    voce("a3", "Dati aziendali", "REGDATI"),

    gruppo("mb", "Registrazioni"),
    voce("b1", "Fattura vendita", "mcfv"),
    voce("b3", "Fattura acquisto", "MCFA"),
    voce("b4", "Fattura acquisto senza indicazione conto", "MCFAW"),
    voce("b3x", "Fattura acquisto reverse charge", "MCREVERSE"),
    voce("b3y", "Fattura acquisto intracomunitaria", "MCINTRA"),
    voce("b6", "Nota credito cliente", "mcCV"),
    voce("b7", "Nota credito fornitore", "MCCA"),
    voce("b8a", "Visualizzazione registrazioni iva", "VISREG"),
    voce("b9", "Revisione e annullamento registrazioni iva", "ANN", S),
    separatore(),
    voce("f5ya", "Registrazione altri importi fuori iva", "REGXX"),
    voce("f5y", "Registrazione incasso/pagamento fattura", "REGPF"),
    voce("f6y", "Registrazione manuale incasso fattura", "PAGINC"),
    voce("f7y", "Registrazione manuale pagamento fattura", "PAGMAN"),
    voce("f8y", "Annullamento registrazione incasso/pagamento", "ANNPP", S),
    separatore(),
    voce("b10", "Esportazione/Stampa dati fatture vendita", "ESPORTAFV"),

    gruppo("mc", "Contabilità"),
    voce("c1x", "Incassi e pagamenti", "VISPP"),
    voce("c1y", "Registro incassi e pagamenti (anno in corso)", "STAPP"),
    voce("c1z", "Elenco fatture non pagate/incassate anno in corso (registro incassi e pagamenti)",
         "STAPP2"),
    voce("c1", "Scheda contabile", "STASCHE"),
    voce("c9y", "Riepilogo dati quadro RE", "riepRE"),
    voce("c3", "Riepilogo generale costi e ricavi", "riep2"),
    voce("c3w", "Elenco ritenute subite", "ELRIT"),
    voce("c3a", "Progressivi contabili", "PROGRES"),
    sottomenu("Beni ammortizzabili", "mcs1"),
    sottomenu("Ritenute d'acconto", "mcs2"),

    sottogruppo("mcs1"),
    voce("sc1", "Registrazione", "REGBENE"),
    voce("sc2", "Variazione", "VARBENE"),
    voce("sc3", "Visualizzazione", "VISBENE"),
    voce("sc4", "Annullamento", "ANNBENE", S),
    voce("sc5", "Stampa schede", "STABENE"),
    voce("sc6", "Ammortamento", "AMMBENE"),
    voce("sc7", "Annullamento ammortamento", "ANNAMM"),
    voce("sc8", "Riepilogo", "RIEPBENE"),
    voce("sc9", "Elenco", "ELENBENE"),
    voce("sc10", "Piano amm. manuale", "PIANOBENE"),
    voce("sc11", "Dismissione", "DIMISBENE"),

    sottogruppo("mcs2"),
    voce("kfj1", "Registrazione", "REGRAK"),
    voce("kfj2", "Visualizzazione registrazioni", "VISRAK"),
    voce("kfj5", "Annullamento registrazione", "ANNRAK", B),
    separatore(),
    voce("kfj4a", "Certificazione Unica 2016", "CU2016"),

    gruppo("md", "Piano conti"),
    voce("d1", "Registrazione", "RPC"),
    voce("d2", "Variazione", "VARPC"),
    voce("d4", "Annullamento", "anpc", S),
    voce("d5", "Stampa", "STPC"),

    gruppo("me", "Iva"),
    voce("e1", "Registrazione tabella", "rtiva", S),
    voce("e2", "Visualizzazione tabella", "vistiva"),
    voce("e3", "Registro iva vendite", "STRIV"),
    voce("e4", "Registro iva acquisti", "STRIA"),
    voce("e6", "Liquidazione", "LIQIVA", L, Azione::Liquidazione),
    voce("e7", "Liquidazione annuale", "LIQIVA1"),
    voce("e8", "Situazione iva", "VIVA"),
    voce("e10", "Registraz. credito anno prec.", "REGCRED"),
    voce("e14", "Variazione saldo liquidazione", "varsi", S),
    separatore(),
    voce("e12x", "Comunicazione Operazioni IVA Spesometro 2016", "ELENCO", L, Azione::Elenco2016),

    gruppo("mf", "Scadenzari"),
    voce("f1", "Registrazione", "REGSCA"),
    voce("f2", "Variazione", "VARSCA"),
    voce("f3", "Visualizzazione", "VISSCA"),
    voce("f4", "Stampa", "STSCAD"),

    gruppo("mg", "Clienti"),
    voce("g1", "Visualizzazione", "VISCLI", L, Azione::SvuotaNome),
    voce("g2", "Registrazione", "RCLIENTE"),
    voce("g3", "Variazione", "VARCLI", L, Azione::SvuotaNome),
    voce("g4", "Stampa parametrica", "sps"),
    voce("g5", "Sollecito pagamenti", "SOLL"),
    voce("g5x", "Ricerca cliente", "TROVA", L, Azione::TrovaClienti),

    gruppo("mh", "Fornitori"),
    voce("h1", "Visualizzazione", "visforn"),
    voce("h2", "Registrazione", "regforn"),
    voce("h3", "Variazione", "varforn"),
    voce("h4", "Stampa parametrica", "spsforn"),
    voce("h5x", "Ricerca fornitore", "TROVA", L, Azione::TrovaFornitori),

    gruppo("mi", "Cassa e c/c"),
    voce("o1", "Registrazione movimenti", "REGMOVCC"),
    voce("o1a", "Registrazione giroconto  c/c e cassa contante", "REGMVCC2"),
    voce("o2", "Visualizzazione movimenti", "VISMOVCC"),
    voce("o3", "Stampa movimenti", "STAMOVCC"),
    voce("o4", "Registrazione conto corrente", "REGCC"),
    voce("o5", "Visualizzazione conto corrente", "VISCC"),
    voce("o6", "Variazione conto corrente", "VARCC"),
    voce("o7", "Annullamento conto corrente", "ANNCC"),
    voce("o8", "Situazione c/c e cassa contante", "SITCC"),
    voce("o9", "Visualizzazione movimenti cassa", "VISMOVCA"),
    voce("o10", "Stampa movimenti cassa", "STAMOVCA"),
    voce("o11", "Annullamento movimenti", "ANNMOVCA"),

    gruppo("mp", "Documenti"),
    voce("q1", "Emissione", "EMSERV"),
    voce("q3", "Visualizzazione", "VISDOC"),
    voce("q4", "Revisione", "REVERV"),
    voce("q5", "Ristampa", "RISTDOC2"),
    voce("q5a", "Elenco", "ELDOC"),
    voce("q7", "Annullamento", "ANNDOC", S),
    voce("q8", "Schema documento", "REGSCHE2"),
    separatore(),
    voce("q17y", "Fattura elettronica Pubblica Amministrazione", "FATTELETTR"),

    gruppo("mv", "Varie"),
    voce("v1", "Agenda", "AGENDA"),
    voce("v2", "Cambio password", "PASSW", S),
    voce("v3", "Condizioni pagamento", "REGPAG"),
    voce("v3a", "Etichette", "ETIC"),
    voce("v3b", "Foglio elettronico", "Foglio"),
    voce("v6", "Notes", "NOTES", L, Azione::Notes),
    voce("v4", "Numerazione fogli", "NUMERAZ"),
    voce("v5", "Parametri", "Parges", L, Azione::Parametri),
    voce("v7", "Registrazione moduli stampa", "REGVISUAL"),
    voce("v9", "Rubrica", "RUBRICA"),
    voce("v12", "Ricostruzione indici", "VALL2", S),
    separatore(),
    voce("v13", "Copia archivi", "COPIAPC", S),
    voce("v14", "Cancellazione archivi", "cancella", S),
    separatore(),
    voce("v16", "Backup archivi", "BACK1", S),
    voce("v17", "Ripristino archivi", "BACK2", S),

    gruppo("mz", "?"),
    voce("z1", "Guida - Informazioni su ...", "ABOUT"),
};

// The table's literals are UTF-8, as captions such as "Contabilità" need.
QString testo(const char* t) {
    return QString::fromUtf8(t);
}

// Keys that the dispatcher knows although no item of the bar carries them.
constexpr Voce senzavoce[] = {
    voce("c5", "", "riep3"),
    voce("e12", "", "ELENCO", L, Azione::Elenco2015),
};

// Finds a command by its key, first among the bar's items and then among the keys without one.
// Keys must be unique, as the first match wins.
const Voce* cerca(const QString& chiave) {
    // Testing the kind keeps the other entries from being run as commands: "ma" is a group, and
    // separators have an empty key that an empty request would otherwise match.
    for (const Voce& v : menu)
        if (v.tipo == Tipo::Comando && chiave == testo(v.chiave)) return &v;
    for (const Voce& v : senzavoce)
        if (chiave == testo(v.chiave)) return &v;
    return nullptr;
}

bool regolapassata(Regola regola) {
    // A free command passes without the check being called. The two others differ in the argument:
    // true for SolaBreve, false for Sola.
    return regola == Regola::Libera || finestraunicapermessa(regola == Regola::SolaBreve);
}

// "pg_notes" read as a number, empty counting as 1.
QString notesdalmenu() {
    // The parameter is text, so it is trimmed and converted: " 2 " gives NOTES2, while "0", "1"
    // and "1.0" give NOTES. A text that is no number, or another number such as "3", gives an
    // empty name, and eseguimenu then opens nothing.
    const QString parametro = letturaparam.pg_notes.trimmed();
    if (parametro.isEmpty()) return QStringLiteral("NOTES");
    bool numero = false;
    const double valore = parametro.toDouble(&numero);
    if (!numero) return {};
    if (valore == 0.0 || valore == 1.0) return QStringLiteral("NOTES");
    if (valore == 2.0) return QStringLiteral("NOTES2");
    return {};
}

} // namespace

// Goes over the table twice, since an entry can refer to a menu that is described further down:
// "mcs1" is hung in "mc" before its own group begins.
void costruiscimenu(QMenuBar* barra) {
    std::map<QString, QMenu*> gruppi;
    for (const Voce& v : menu) {
        if (v.tipo != Tipo::Gruppo && v.tipo != Tipo::Sottogruppo) continue;
        // addMenu places the menu on the bar at once, in table order. A subgroup is owned by the
        // bar but does not appear there; it becomes reachable when a Sottomenu entry adds it to
        // its menu.
        auto* m = v.tipo == Tipo::Gruppo ? barra->addMenu(testo(v.didascalia)) : new QMenu(barra);
        m->setObjectName(testo(v.chiave));
        gruppi[testo(v.chiave)] = m;
    }
    // Null until the first group is met, so the table has to begin with one; an item placed before
    // it would use a null pointer.
    QMenu* corrente = nullptr;
    for (const Voce& v : menu) {
        switch (v.tipo) {
        case Tipo::Gruppo:
        case Tipo::Sottogruppo:
            // The entries that follow go into this menu until the next group or subgroup. Items
            // meant for "mc" must therefore stand before "mcs1", as nothing leads back to the
            // outer menu.
            corrente = gruppi[testo(v.chiave)];
            break;
        case Tipo::Separatore:
            corrente->addSeparator();
            break;
        case Tipo::Sottomenu: {
            // Already created by the first pass. A key without a group would give a null pointer
            // here, so each Sottomenu must name an existing one.
            QMenu* aperto = gruppi[testo(v.chiave)];
            aperto->setTitle(testo(v.didascalia));
            corrente->addMenu(aperto);
            break;
        }
        case Tipo::Comando: {
            const QString chiave = testo(v.chiave);
            QAction* a = corrente->addAction(testo(v.didascalia));
            a->setObjectName(chiave);
            a->setData(chiave);
            // The key is captured by value because the local variable is gone when the item is
            // chosen. With the action as context, the connection ends together with it.
            QObject::connect(a, &QAction::triggered, a, [chiave] { eseguimenu(chiave); });
            break;
        }
        }
    }
}

// Also accepts keys that have no item on the bar, so it can be called from elsewhere with the same
// effect as a menu choice.
void eseguimenu(const QString& chiave) {
    // Runs before the switch, so that whatever it resets cannot undo the values set there for the
    // window.
    puliscistato();
    const Voce* v = cerca(chiave);
    if (!v) {
        messaggio(QStringLiteral("non identificato ") + chiave, 64, QString());
        return;
    }
    // A refusal returns before anything is prepared: no archive is closed and no shared variable
    // changes.
    if (!regolapassata(v->regola)) return;
    // A copy of the row's window, which the settlement and notes branches replace according to the
    // parameters.
    QString finestra = testo(v->finestra);
    bool clessidra = false;
    switch (v->azione) {
    case Azione::Apri:
        break;
    case Azione::SceltaAzienda:
        // A failed close is reported and the choice opens all the same.
        chiudipc(106);
        chiudipr(107);
        chiudict(108);
        break;
    case Azione::SvuotaNome:
        // VISCLI and VARCLI opened from the menu start without a name left over from earlier use.
        nomeanagrafica.clear();
        break;
    case Azione::TrovaClienti:
        // TROVA is one window for both clients and suppliers; this value, 1 or 2, tells which
        // search the item asked for.
        modotrova = 1;
        break;
    case Azione::TrovaFornitori:
        modotrova = 2;
        break;
    case Azione::Elenco2016:
        // Set on each opening, as the same ELENCO window serves both editions and would otherwise
        // find the value of the previous one.
        edizioneelenco = 2016;
        break;
    case Azione::Elenco2015:
        edizioneelenco = 2015;
        break;
    case Azione::Liquidazione:
        // Exactly 1 selects the alternative window; any other value, 0 included, leads to the
        // ordinary one.
        finestra = letturaparam.pg_liquidazione_alternativa == 1.0 ? QStringLiteral("LIQIVAXX")
                                                                   : QStringLiteral("LIQIVA");
        break;
    case Azione::Notes:
        finestra = notesdalmenu();
        break;
    case Azione::Parametri:
        // Just a flag here: aprifinestra receives it and deals with the pointer.
        clessidra = true;
        break;
    }
    // An empty name comes from a notes parameter that was not recognised; the command then ends
    // without opening a window.
    if (!finestra.isEmpty()) aprifinestra(finestra, clessidra);
}
