/*
 * Holds the column tables, the fixed texts and the small conversions behind the seven lists.
 * colonne() joins the measures kept here with the captions of intestazionielenco(), and its column
 * order is the order of the cells in a RigaOperazione. daticomunicazione() then copies the
 * declarant and those cells into what the telematic file reads. The tables are indexed by the
 * number of a Lista, so a list added or moved in the enumeration must be changed in colonne(),
 * nomelista() and daticomunicazione() too.
 */
#include "vatlist/datielenco.h"

#include "common/tracciato.h"
#include "vatfile/comunicazione.h"

namespace {

// Short names keep the tables below readable: {110, S, C} is a column 110 wide with its header on
// the left and its cells centred.
constexpr Allineamento S = Allineamento::Sinistra;
constexpr Allineamento C = Allineamento::Centro;
constexpr Allineamento D = Allineamento::Destra;

// The widths and alignments of a list's columns (header, cells), beside the captions that the
// file's messages name them by.
struct Misura {
    // A width of 0 still makes a column: its cell has a place in the row and a line in the working
    // copy, so it cannot be dropped from a table without moving the cells after it.
    int larghezza;
    Allineamento intestazione, cella;
};

// Pairs measures and captions by position and stops at the shorter of the two, with no error: 12
// measures against 11 captions would give 11 columns. A column therefore has to be added on both
// sides.
std::vector<Colonna> colonnelista(int lista, std::vector<Misura> misure) {
    // Colonna keeps the pointer to a caption and not a copy of it, so the caption texts must live
    // as long as the tables of colonne(), that is to the end of the program.
    const std::vector<const char*>& titoli = intestazionielenco(lista);
    std::vector<Colonna> c;
    for (size_t i = 0; i < misure.size() && i < titoli.size(); ++i)
        c.push_back({titoli[i], misure[i].larghezza, misure[i].intestazione, misure[i].cella});
    return c;
}

// Columns 1 to 10 of the two lists of non-residents.
std::vector<Misura> anagrafenonresidenti() {
    return {{120, S, S}, {100, S, S}, {90, S, S}, {90, S, S}, {90, S, S},
            {90, S, S},  {90, S, S},  {90, S, S}, {90, S, S}, {90, S, S}};
}

// Adds columns 11 to 16. The two aligned on the right are the 13th and 14th, followed by a wide
// one and the narrow last one.
std::vector<Misura> nonresidenti() {
    std::vector<Misura> c = anagrafenonresidenti();
    c.insert(c.end(), {{90, S, S}, {90, S, S}, {90, D, D}, {90, D, D}, {120, S, S}, {30, S, S}});
    return c;
}

// Sixteen columns as well, but with three aligned on the left after the shared ten, so that the
// two aligned on the right are the 14th and 15th. Code that reads cells by position cannot treat
// the two lists alike past column 12.
std::vector<Misura> acquistinonresidenti() {
    std::vector<Misura> c = anagrafenonresidenti();
    c.insert(c.end(), {{90, S, S}, {90, S, S}, {90, S, S}, {90, D, D}, {90, D, D}, {30, S, S}});
    return c;
}

} // namespace

// The tables are built at the first call and kept, so the reference stays valid and later calls
// cost an index. Changing the number of columns also changes the blocks of the working copy, which
// are sized from here.
const std::vector<Colonna>& colonne(Lista lista) {
    // The number given to colonnelista() must equal the entry's position here and the value of its
    // Lista: it picks the captions, while the position picks the table.
    static const std::array<std::vector<Colonna>, numeroliste> tabelle = {{
        colonnelista(0, {{220, S, S},
                         {90, S, S},
                         {70, S, S},
                         {80, S, S},
                         {80, S, S},
                         {80, D, D},
                         {70, D, D},
                         {110, S, C},
                         {90, S, C},
                         {90, S, S},
                         {0, S, S},
                         {30, S, S}}),
        colonnelista(1, {{220, S, S},
                         {100, S, S},
                         {80, S, S},
                         {80, D, D},
                         {70, D, D},
                         {110, S, C},
                         {110, S, C},
                         {90, S, C},
                         {120, S, S},
                         {120, S, S},
                         {0, S, S},
                         {30, S, S}}),
        colonnelista(2, {{220, S, S},
                         {90, S, S},
                         {70, S, S},
                         {80, S, S},
                         {80, S, S},
                         {80, D, D},
                         {70, D, D},
                         {0, S, S},
                         {30, S, S}}),
        colonnelista(3, {{220, S, S},
                         {100, S, S},
                         {80, S, S},
                         {80, D, D},
                         {70, D, D},
                         {120, S, S},
                         {120, S, S},
                         {0, S, S},
                         {30, S, S}}),
        colonnelista(4,
                     {{220, S, S}, {150, S, S}, {80, S, S}, {100, D, D}, {130, D, S}, {30, S, S}}),
        colonnelista(5, nonresidenti()),
        colonnelista(6, acquistinonresidenti()),
    }};
    return tabelle[static_cast<int>(lista)];
}

QString nomelista(Lista lista) {
    // In the order of Lista, which is the index; the numbers in the names do not follow it, as
    // XPLV6 stands at 3.
    static const char* const nomi[numeroliste] = {"XPLV1", "FXPLV1", "XPLV2", "XPLV6",
                                                  "XPLV7", "XPLV8",  "XPLV9"};
    return QString::fromLatin1(nomi[static_cast<int>(lista)]);
}

// Takes in the notes received, which the working copy saves without their account code.
bool haconto(Lista lista) {
    return lista == Lista::FattureEmesse || lista == Lista::FattureRicevute ||
           lista == Lista::NoteEmesse || lista == Lista::NoteRicevute;
}

// "A & B" becomes "A && B". To be applied once to a plain name: a second pass would give four
// signs, and nomedallista() would bring back only two of them.
QString nomeinlista(const QString& nome) {
    QString t = nome;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Pairs are replaced from left to right, so "A && B" gives "A & B" and a single "&" stays. A name
// that never went through nomeinlista() and holds two in a row would lose one.
QString nomedallista(const QString& testo) {
    QString t = testo;
    return t.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Position and code agree: the blank stands at 0, "01" at 1 and so on to "12" at 12. The blank has
// to stay first, because the declarant panel goes back to position 0 when there is no separate
// signatory.
QStringList ruolifirmatario() {
    return {
        QStringLiteral(" "),
        QStringLiteral("01 Rappresentante legale, negoziale o di fatto, socio amministratore"),
        QStringLiteral("02 Rappresentante di minore, inabilitato o interdetto, ovvero curatore "
                       "dell’eredità giacente"),
        QStringLiteral("03 Curatore fallimentare"),
        QStringLiteral("04 Commissario liquidatore (liquidazione coatta amministrativa ovvero "
                       "amministrazione straordinaria)"),
        QStringLiteral("05 Commissario giudiziale"),
        QStringLiteral("06 Rappresentante fiscale di soggetto non residente"),
        QStringLiteral("07 Erede"),
        QStringLiteral("08 Liquidatore (liquidazione volontaria"),
        QStringLiteral("09 Soggetto tenuto a presentare la dichiarazione ai fini IVA per conto "
                       "del soggetto estinto a seguito di operazioni straordinarie o altre "
                       "trasformazioni sostanziali soggettive (cessionario d’azienda, società "
                       "beneficiaria, incorporante, conferitaria, ecc.)"),
        QStringLiteral("10 Rappresentante fiscale di soggetto non residente con le limitazioni "
                       "di cui all’art. 44, comma 3, del D.L. n. 331/1993"),
        QStringLiteral("11 Soggetto esercente l’attività tutoria del minore o interdetto in "
                       "relazione alla funzione istituzionale rivestita"),
        QStringLiteral("12 Liquidatore (liquidazione volontaria di ditta individuale - periodo "
                       "ante messa in liquidazione)"),
    };
}

// The empty first item stands for no type. ELENCO2X selects position 0 when it opens, so putting a
// type there would make it the answer of a user who chose nothing.
QStringList tipinoleggio() {
    return {QString(),
            QStringLiteral("A - Autovetture"),
            QStringLiteral("B - Caravan"),
            QStringLiteral("C - Altri veicoli"),
            QStringLiteral("D - Unità da diporto"),
            QStringLiteral("E - Aereomobili")};
}

// The order carries meaning: the declarant panel records the choice as its position counted from
// 1, so the first text gives 1 and the second 2. Rewording a text leaves that number alone,
// swapping the two does not.
QStringList vociimpegno() {
    return {QStringLiteral("Comunicazione predisposta dal contribuente"),
            QStringLiteral("Comunicazione predisposta da chi effettua l'invio")};
}

// Blanks alone count as no code, so a text1 of three spaces gives the empty answer too.
QString testopercorsofile(const DatiDichiarante& d) {
    if (senzablanchi(d.text1).isEmpty()) return {};
    return QStringLiteral("Il file sarà salvato nella cartella: ") + percorsocomunicazione(d);
}

// Copies the window's data into the form that the file's writer takes, list by list and with the
// rows in their order. The VAT code choices and the account codes stay behind, since only the
// declarant and the cells are passed on.
DatiComunicazione daticomunicazione(const DatiElenco& d) {
    DatiComunicazione c;
    // The assignment goes through a reference to the base part, so it fills the declarant's fields
    // and leaves the seven lists of c empty for the loop below.
    static_cast<DatiDichiarante&>(c) = d.dichiarante;
    // In the order of Lista.
    RigheElenco DatiComunicazione::*const liste[numeroliste] = {
        &DatiComunicazione::XPLV1, &DatiComunicazione::FXPLV1, &DatiComunicazione::XPLV2,
        &DatiComunicazione::XPLV6, &DatiComunicazione::XPLV7,  &DatiComunicazione::XPLV8,
        &DatiComunicazione::XPLV9};
    for (Lista l : tutteleliste) {
        // Picks the member of c that belongs to this list. The cells go over as they stand, so a
        // name still has every "&" doubled and empty cells keep their places.
        RigheElenco& righe = c.*liste[static_cast<int>(l)];
        for (const RigaOperazione& r : d.righe(l))
            righe.push_back(r.celle);
    }
    return c;
}

// The literals are joined into one text with nothing between them: each needs its own blank at the
// end where a sentence goes on, and "\n\n" where a paragraph closes.
QString testoguida() {
    return QStringLiteral(
        "La procedura genera il file per la trasmissione telematica secondo le specifiche "
        "tecniche dell'Agenzia delle Entrate per la comunicazione delle operazioni rilevanti ai "
        "fini IVA.\n\n"
        "Il file viene generato in forma analitica: ogni fattura e ogni nota di variazione è "
        "comunicata singolarmente.\n\n"
        "Gli elenchi sono compilati, dove possibile, dalle registrazioni effettuate nei registri "
        "IVA vendite e acquisti; le operazioni che non risultano dalle registrazioni vanno "
        "inserite manualmente.\n\n"
        "La procedura non può verificare: le operazioni con soggetti non residenti, i pagamenti "
        "effettuati con mezzi che escludono l'operazione dalla comunicazione, i dati già "
        "comunicati con altri adempimenti, le operazioni di noleggio o leasing. Queste "
        "informazioni vanno controllate e corrette dall'utente.\n\n"
        "L'utente deve in ogni caso controllare i dati prima di generare il file.\n\n"
        "Gli importi inseriti sono troncati all'unità.\n\n"
        "- Parametri Iva: indicare i codici IVA delle registrazioni da escludere, quelli delle "
        "operazioni con IVA non esposta in fattura e quelli degli acquisti in reverse charge. "
        "Per cancellare un codice selezionato premere il tasto canc.\n\n"
        "- Fatture emesse: \"Carica dati\" riporta le fatture registrate nel registro IVA "
        "vendite dell'anno, una riga per documento; \"Inserimento dati manuale\" aggiunge una "
        "fattura che non risulta dalle registrazioni.\n\n"
        "- Fatture ricevute: \"Carica dati\" riporta le fatture registrate nel registro IVA "
        "acquisti dell'anno, una riga per documento; \"Inserimento dati manuale\" aggiunge una "
        "fattura o un documento riepilogativo.\n\n"
        "- Note variazione emesse: \"Carica dati\" riporta le note di credito del registro IVA "
        "vendite; \"Inserimento dati manuale\" aggiunge una nota.\n\n"
        "- Note variazione ricevute: \"Carica dati\" riporta le note di credito del registro IVA "
        "acquisti; \"Inserimento dati manuale\" aggiunge una nota.\n\n"
        "- Operazioni senza fattura a residenti: le operazioni vanno inserite manualmente con "
        "i campi della pagina e il pulsante \"Inserisci\".\n\n"
        "- Operazioni con soggetti non residenti: le operazioni vanno inserite manualmente con "
        "i campi della pagina e il pulsante \"Inserisci\".\n\n"
        "- Acquisti da soggetti non residenti: gli acquisti di servizi vanno inseriti "
        "manualmente con i campi della pagina e il pulsante \"Inserisci\".\n\n"
        "Il file generato prende il nome dal codice fiscale del contribuente e dall'anno; una "
        "nuova generazione sostituisce il file precedente. Prima dell'invio il file deve essere "
        "controllato con il software di controllo dell'Agenzia delle Entrate.\n\n"
        "I pulsanti \"Salva\" e \"Apri\" conservano e ricaricano i dati inseriti nella finestra. "
        "Il salvataggio dei dati NON corrisponde alla generazione del file da trasmettere.\n\n"
        "NOTE PER SEGNALAZIONE ERRORI DEL SOFTWARE DI CONTROLLO\n\n"
        "Partita IVA o codice fiscale errati: correggere il dato nel piano dei conti o nella "
        "riga dell'elenco e generare di nuovo il file.\n\n"
        "Riga con imponibile e imposta entrambi a zero: un importo inferiore a 1 euro viene "
        "troncato a 0; eliminare la riga e inserirla manualmente con 1 euro.\n\n"
        "Imposta superiore al 22% dell'imponibile: controllare gli importi della riga ed "
        "eventualmente correggerli inserendo la riga manualmente.");
}
