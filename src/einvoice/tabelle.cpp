/*
 * Holds the texts of the invoice window's drop-down lists and reads codes back out of them. Each
 * table function builds its list through voci on its first call and then returns a reference to
 * that same list, so callers share one read-only copy. StatoFattura keeps only an index into these
 * lists, so the order of the entries is part of the stored data: an entry inserted or moved
 * changes what a saved index means. The codes are cut out of the texts themselves, codicenatura
 * and notadicredito included, so the wording around a code has to keep its shape.
 */
#include "einvoice/tabelle.h"

namespace {

// The literals are decoded as UTF-8 because several entries hold accented letters, the euro sign
// or curly apostrophes. An empty literal stays in the list as an entry of its own, which keeps the
// later indexes in step.
QStringList voci(std::initializer_list<const char*> testi) {
    QStringList l;
    for (const char* t : testi)
        l.append(QString::fromUtf8(t));
    return l;
}

} // namespace

// There is no empty entry, so the index is the code's number less one: RF01 is 0, which is also
// Combo1's starting value, and RF19 is 18. Long entries are split into adjacent literals that the
// language joins; a comma lost between two entries would join them the same way and shift every
// index after them.
const QStringList& regimifiscali() {
    static const QStringList l = voci({
        "RF01 Ordinario",
        "RF02 Contribuenti minimi (art. 1, c.96-117, L. 244/2007)",
        "RF03 Nuove iniziative produttive (art.13, L. 388/2000)",
        "RF04 Agricoltura e attività connesse e pesca",
        "RF05 Vendita sali e tabacchi (art. 74, c.1, D.P.R. 633/1972)",
        "RF06 Commercio dei fiammiferi",
        "RF07 Editoria (art. 74, c.1, D.P.R. 633/1972)",
        "RF08 Gestione di servizi di telefonia pubblica",
        "RF09 Rivendita di documenti di trasporto pubblico e di sosta",
        "RF10 Intrattenimenti, giochi e altre attività di cui alla tariffa allegata al D.P.R. n. "
        "640/72 (art. 74, c.6, D.P.R. 633/1972)",
        "RF11 Agenzie di viaggi e turismo (art. 74-ter, D.P.R. 633/1972)",
        "RF12 Agriturismo (art. 5, c.2, L. 413/1991)",
        "RF13 Vendite a domicilio (art. 25-bis, c.6, D.P.R. 600/1973)",
        "RF14 Rivendita di beni usati, di oggetti d’arte, d’antiquariato o da collezione (art. "
        "36, D.L. 41/1995)",
        "RF15 Agenzie di vendite all’asta di oggetti d’arte, antiquariato o da collezione (art. "
        "40-bis, D.L. 41/1995)",
        "RF16 IVA per cassa P.A. (art. 6, c.5, D.P.R. 633/1972)",
        "RF17 IVA per cassa soggetti con volume d’affari inferiore a € 200.000 (art. 7, D.L. "
        "185/2008)",
        "RF18 Altro",
        "RF19 Forfettario (art.1, c. 54-89, L. 190/2014)",
    });
    return l;
}

// Index 0 is the empty entry and gives no code. It differs from -1, Combo2's starting value, which
// is no position in the list and must be ruled out before indexing.
const QStringList& sociounico() {
    static const QStringList l =
        voci({"", "SU società a socio unico", "SM società non a socio unico"});
    return l;
}

const QStringList& statoliquidazione() {
    static const QStringList l =
        voci({"", "LS società in liquidazione", "LN società non in liquidazione"});
    return l;
}

// The code is read from the end of the text, so nothing may follow it. The padding brings each
// description to 31 characters: "Acconto/anticipo su fattura" has 27 and takes four blanks.
const QStringList& tipidocumento() {
    // The code stands in characters 32 to 35.
    static const QStringList l = voci({
        "Fattura                        TD01",
        "Acconto/anticipo su fattura    TD02",
        "Acconto/anticipo su parcella   TD03",
        "Nota di credito                TD04",
        "Nota di debito                 TD05",
        "Parcella                       TD06",
    });
    return l;
}

// The empty entry at 0 makes the index equal the code's number: 1 is RT01, 2 is RT02.
const QStringList& tipiritenuta() {
    static const QStringList l =
        voci({"", "RT01 Ritenuta persone fisiche", "RT02 Ritenuta persone giuridiche"});
    return l;
}

// With the empty entry first, the index is the code's number, up to TC22 at 22. Both welfare funds
// store indexes into this one list, so a change of order affects the two alike.
const QStringList& casseprevidenza() {
    static const QStringList l = voci({
        "",
        "TC01 Cassa nazionale previdenza e assistenza avvocati e procuratori legali",
        "TC02 Cassa previdenza dottori commercialisti",
        "TC03 Cassa previdenza e assistenza geometri",
        "TC04 Cassa nazionale previdenza e assistenza ingegneri e architetti liberi "
        "professionisti",
        "TC05 Cassa nazionale del notariato",
        "TC06 Cassa nazionale previdenza e assistenza ragionieri e periti commerciali",
        "TC07 Ente nazionale assistenza agenti e rappresentanti di commercio (ENASARCO)",
        "TC08 Ente nazionale previdenza e assistenza consulenti del lavoro (ENPACL)",
        "TC09 Ente nazionale previdenza e assistenza medici (ENPAM)",
        "TC10 Ente nazionale previdenza e assistenza farmacisti (ENPAF)",
        "TC11 Ente nazionale previdenza e assistenza veterinari (ENPAV)",
        "TC12 Ente nazionale previdenza e assistenza impiegati dell'agricoltura (ENPAIA)",
        "TC13 Fondo previdenza impiegati imprese di spedizione e agenzie marittime",
        "TC14 Istituto nazionale previdenza giornalisti italiani (INPGI)",
        "TC15 Opera nazionale assistenza orfani sanitari italiani (ONAOSI)",
        "TC16 Cassa autonoma assistenza integrativa giornalisti italiani (CASAGIT)",
        "TC17 Ente previdenza periti industriali e periti industriali laureati (EPPI)",
        "TC18 Ente previdenza e assistenza pluricategoriale (EPAP)",
        "TC19 Ente nazionale previdenza e assistenza biologi (ENPAB)",
        "TC20 Ente nazionale previdenza e assistenza professione infermieristica (ENPAPI)",
        "TC21 Ente nazionale previdenza e assistenza psicologi (ENPAP)",
        "TC22 INPS",
    });
    return l;
}

// Indexes do not follow the order of the codes: N2 is 2 but N2.1 is 7, N6.9 is 23 and N7 is 24. A
// new entry belongs at the end. Codes are two or four characters long, so they are taken with
// codicenatura and not by a fixed width.
const QStringList& nature() {
    // The first seven keep their places, as stored indexes point at them; the sub-codes that
    // replace the generic N2, N3 and N6 follow.
    static const QStringList l = voci({
        "",
        "N1 escluse ex art. 15",
        "N2 non soggette",
        "N3 non imponibili",
        "N4 esenti",
        "N5 regime del margine",
        "N6 inversione contabile",
        "N2.1 Non soggette ad IVA ai sensi degli artt. da 7 a 7-septies del DPR 633/72",
        "N2.2 Non soggette - altri casi",
        "N3.1 Non Imponibili - esportazioni",
        "N3.2 Non Imponibili - cessioni intracomunitarie",
        "N3.3 Non Imponibili - cessioni verso San Marino",
        "N3.4 Non Imponibili - operazioni assimilate alle cessioni all'esportazione",
        "N3.5 Non Imponibili - a seguito di dichiarazioni d'intento",
        "N3.6 Non Imponibili - altre operazioni che non concorrono alla formazione del plafond",
        "N6.1 Inversione contabile - cessione di rottami e altri materiali di recupero",
        "N6.2 Inversione contabile - cessione di oro e argento ai sensi della legge 7/2000 nonché "
        "di oreficeria usata ad OPO",
        "N6.3 Inversione contabile - subappalto nel settore edile",
        "N6.4 Inversione contabile - cessione di fabbricati",
        "N6.5 Inversione contabile - cessione di telefoni cellulari",
        "N6.6 Inversione contabile - cessione di prodotti elettronici",
        "N6.7 Inversione contabile - prestazioni comparto edile e settori connessi",
        "N6.8 Inversione contabile - operazioni settore energetico",
        "N6.9 Inversione contabile - altri casi",
        "N7 IVA assolta in altro stato UE (prestazione di servizi di telecomunicazioni, "
        "tele-radiodiffusione ed elettronici ex art. 7-octies lett. a, b, art. 74-sexies DPR "
        "633/72)",
    });
    return l;
}

const QStringList& tipiriga() {
    static const QStringList l =
        voci({"", "SC sconto", "PR premio", "AB abbuono", "AC spesa accessoria"});
    return l;
}

// Combo11 starts at 1, which is TP02 here; an entry put before it would change what a new invoice
// starts with.
const QStringList& condizionipagamento() {
    static const QStringList l =
        voci({"TP01 pagamento a rate", "TP02 pagamento completo", "TP03 anticipo"});
    return l;
}

// No empty entry: the index is the code's number less one, so MP05 is 4, and Combo12's starting 0
// is MP01.
const QStringList& modalitapagamento() {
    static const QStringList l = voci({
        "MP01 contanti",
        "MP02 assegno",
        "MP03 assegno circolare",
        "MP04 contanti presso Tesoreria",
        "MP05 bonifico",
        "MP06 vaglia cambiario",
        "MP07 bollettino bancario",
        "MP08 carta di credito",
        "MP09 RID",
        "MP10 RID utenze",
        "MP11 RID veloce",
        "MP12 RIBA",
        "MP13 MAV",
        "MP14 quietanza erario",
        "MP15 giroconto su conti di contabilità speciale",
        "MP16 domiciliazione bancaria",
        "MP17 domiciliazione postale",
        "MP18 bollettino di c/c postale",
        "MP19 SEPA Direct Debit",
        "MP20 SEPA Direct Debit CORE",
        "MP21 SEPA Direct Debit B2B",
    });
    return l;
}

// Combo13 starts at 0, the empty entry, so a new invoice names no issuer code until one is chosen.
const QStringList& soggettoemittente() {
    static const QStringList l = voci({"", "CC Cessionario/Committente", "TZ Soggetto Terzo"});
    return l;
}

QString codicenatura(const QString& natura) {
    // Trimmed first, since a leading blank would otherwise be found at position 0 and give an
    // empty code.
    const QString t = natura.trimmed();
    // "N2.1 Non soggette..." has its first blank at 4 and gives "N2.1"; a bare "N4" has none and
    // is returned whole.
    return t.left(t.indexOf(QLatin1Char(' ')) < 0 ? t.size() : t.indexOf(QLatin1Char(' ')));
}

// Looks at the entry's text rather than for a fixed index, so it follows the table if the entries
// move. Today only index 3 answers true.
bool notadicredito(int tipodocumento) {
    // The range is checked before the list is indexed: -1, no entry chosen, and anything from 6 up
    // answer false without touching it.
    return tipodocumento >= 0 && tipodocumento < tipidocumento().size() &&
           tipidocumento()[tipodocumento].endsWith(QLatin1String("TD04"));
}
