/*
 * Holds the causal codes with their texts and turns them into the entries of the windows' lists.
 * vocicausali builds a list by putting its head entry, if it has one, before the table's rows as
 * written by voce. codicecausale goes the other way and takes the code back out of a chosen entry.
 * The two only agree while codes have at most two characters and voce keeps them at the start of
 * the entry. creacombocausali joins the steps into a filled list box set on its opening entry.
 */
#include "withholding/causali.h"

#include "common/controlli.h"
#include "common/impaginazione.h"

#include <QComboBox>

namespace {

struct Causale {
    const char* codice;
    const char* testo; // after the code and its blanks
};

// The year of the contracts of code W is the one of the certification's edition.
constexpr const char* codiceanno = "W";
// This text is searched for word for word in the entry of W. If the table's wording changes and no
// longer contains it, the replacement finds nothing and the certification list keeps the
// register's year without any error.
constexpr const char* annoregistro = "nel 2014";
constexpr const char* annocertificazione = "nel 2015";

// The order here is the order of the lists, and A has to stay first because vocecausaleiniziale
// counts on its position. The texts hold accents and typographic apostrophes, so they are to be
// read as UTF-8, as voce does. A code longer than two characters would be cut by codicecausale.
constexpr Causale tabella[] = {
    {"A", "prestazioni di lavoro autonomo rientranti nell’esercizio di arte o professione "
          "abituale"},
    {"B", "utilizzazione economica, da parte dell’autore o dell’inventore, di opere dell’ingegno, "
          "di brevetti industriali e di processi, formule o informazioni relativi ad esperienze "
          "acquisite in campo industriale, commerciale o scientifico"},
    {"C", "utili derivanti da contratti di associazione in partecipazione e da contratti di "
          "cointeressenza, quando l’apporto è costituito esclusivamente dalla prestazione di "
          "lavoro"},
    {"D", "utili spettanti ai soci promotori ed ai soci fondatori delle società di capitali"},
    {"E", "levata di protesti cambiari da parte dei segretari comunali"},
    {"G", "indennità corrisposte per la cessazione di attività sportiva professionale"},
    {"H", "indennità corrisposte per la cessazione dei rapporti di agenzia delle persone fisiche e "
          "delle società di persone con esclusione delle somme maturate entro il 31 dicembre "
          "2003, già imputate per competenza e tassate come reddito d’impresa "},
    {"I", "indennità corrisposte per la cessazione da funzioni notarili"},
    {"L", "redditi derivanti dall’utilizzazione economica di opere dell’ingegno, di brevetti "
          "industriali e di processi, formule e informazioni relativi a esperienze acquisite in "
          "campo industriale, commerciale o scientifico, che sono percepiti dagli aventi causa a "
          "titolo gratuito (ad es. eredi e legatari dell’autore e inventore)"},
    {"L1", "redditi derivanti dall’utilizzazione economica di opere dell’ingegno, di brevetti "
           "industriali e di processi, formule e informazioni relativi a esperienze acquisite in "
           "campo industriale, commerciale o scientifico, che sono percepiti da soggetti che "
           "abbiano acquistato a titolo oneroso i diritti alla loro utilizzazione"},
    {"M", "prestazioni di lavoro autonomo non esercitate abitualmente"},
    {"M1", "redditi derivanti dall’assunzione di obblighi di fare, di non fare o permettere"},
    {"N", "indennità di trasferta, rimborso forfetario di spese, premi e compensi erogati "
          "nell’esercizio diretto di attività sportive dilettantistiche; in relazione a rapporti "
          "di collaborazione coordinata e continuativa di carattere amministrativo-gestionale di "
          "natura non professionale resi a favore di società e associazioni sportive "
          "dilettantistiche e di cori, bande e filodrammatiche da parte del direttore e dei "
          "collaboratori tecnici"},
    {"O", "prestazioni di lavoro autonomo non esercitate abitualmente, per le quali non sussiste "
          "l’obbligo di iscrizione alla gestione separata (Circ. INPS n. 104/2001)"},
    {"O1", "redditi derivanti dall’assunzione di obblighi di fare, di non fare o permettere, per "
           "le quali non sussiste l’obbligo di iscrizione alla gestione separata (Circ. INPS n. "
           "104/2001)"},
    {"P", "compensi corrisposti a soggetti non residenti privi di stabile organizzazione per l’uso "
          "o la concessione in uso di attrezzature industriali, commerciali o scientifiche che si "
          "trovano nel territorio dello Stato ovvero a società svizzere o stabili organizzazioni "
          "di società svizzere che possiedono i requisiti di cui all’art. 15, comma 2 "
          "dell’Accordo tra la Comunità europea e la Confederazione svizzera del 26 ottobre 2004 "
          "(pubblicato in G.U.C.E. del 29 dicembre 2004 n.L385/30)"},
    {"Q", "provvigioni corrisposte ad agente o rappresentante di commercio monomandatario"},
    {"R", "provvigioni corrisposte ad agente o rappresentante di commercio plurimandatario"},
    {"S", "provvigioni corrisposte a commissionario"},
    {"T", "provvigioni corrisposte a mediatore"},
    {"U", "provvigioni corrisposte a procacciatore di affari"},
    {"V", "provvigioni corrisposte a incaricato per le vendite a domicilio; provvigioni "
          "corrisposte a incaricato per la vendita porta a porta e per la vendita ambulante di "
          "giornali quotidiani e periodici (L. 25 febbraio 1987, n. 67)"},
    {"V1", "redditi derivanti da attività commerciali non esercitate abitualmente (ad esempio, "
           "provvigioni corrisposte per prestazioni occasionali ad agente o rappresentante di "
           "commercio, mediatore, procacciatore d’affari o incaricato per le vendite a "
           "domicilio)"},
    {"W", "corrispettivi erogati nel 2014 per prestazioni relative a contratti d’appalto cui si "
          "sono resi applicabili le disposizioni contenute nell’art. 25-ter del D.P.R. n. 600 del "
          "29 settembre 1973"},
    {"X", "canoni corrisposti nel 2004 da società o enti residenti ovvero da stabili "
          "organizzazioni di società estere di cui all’art. 26-quater, comma 1, lett. a) e b) del "
          "D.P.R. 600 del 29 settembre 1973, a società o stabili organizzazioni di società, "
          "situate in altro stato membro dell’Unione Europea in presenza dei requisiti di cui al "
          "citato art. 26-quater, del D.P.R. 600 del 29 settembre 1973, per i quali è stato "
          "effettuato, nell’anno 2006, il rimborso della ritenuta ai sensi dell’art. 4 del D.Lgs. "
          "30 maggio 2005 n. 143"},
    {"Y", "canoni corrisposti dal 1° gennaio 2005 al 26 luglio 2005 da società o enti residenti "
          "ovvero da stabili organizzazioni di società estere di cui all’art. 26-quater, comma 1, "
          "lett. a) e b) del D.P.R. n. 600 del 29 settembre 1973, a società o stabili "
          "organizzazioni di società, situate in altro stato membro dell’Unione Europea in "
          "presenza dei requisiti di cui al citato art. 26-quater, del D.P.R. n. 600 del 29 "
          "settembre 1973, per i quali è stato effettuato, nell’anno 2006, il rimborso della "
          "ritenuta ai sensi dell’art. 4 del D.Lgs. 30 maggio 2005 n. 143"},
    {"Z", "titolo diverso dai precedenti"},
};

// The code is padded to three characters so that the texts line up and the first two always hold
// the code alone: A is followed by two blanks, L1 by one.
QString voce(const Causale& c) {
    const QString codice = QString::fromUtf8(c.codice);
    return codice.leftJustified(3, u' ') + QString::fromUtf8(c.testo);
}

} // namespace

// The heads shift the positions of the codes: A is entry 0 in the registration list and entry 1 in
// the other two. Code that works with positions has to know which list it has, while codicecausale
// works from the text and does not.
QStringList vocicausali(ElencoCausali elenco) {
    QStringList voci;
    // The blank is a real character here and the certification's head is an empty text, yet
    // codicecausale turns both into the same empty code.
    if (elenco == ElencoCausali::Visualizzazione) voci.append(QStringLiteral(" "));
    if (elenco == ElencoCausali::Certificazione) voci.append(QString());
    for (const Causale& c : tabella) {
        QString v = voce(c);
        // The whole code is compared, so the years named in the texts of other codes, such as X
        // and Y, are left alone. The change is made on the copy in v and the table keeps the
        // register's wording for the next list.
        if (elenco == ElencoCausali::Certificazione && qstrcmp(c.codice, codiceanno) == 0)
            v.replace(QString::fromUtf8(annoregistro), QString::fromUtf8(annocertificazione));
        voci.append(v);
    }
    return voci;
}

// The numbers follow from the heads added in vocicausali, so a change to a head has to be made in
// both places.
int vocecausaleiniziale(ElencoCausali elenco) {
    // The view starts on its blank entry (every code); the others on code A.
    return elenco == ElencoCausali::Certificazione ? 1 : 0;
}

// The blank that pads a one-letter code is removed, so the entry of A gives A and that of L1 gives
// L1. An entry shorter than two characters is taken as it is, without an error.
QString codicecausale(const QString& voce) {
    return voce.left(2).remove(u' ');
}

QComboBox* creacombocausali(QWidget* genitore, const char* nome, ElencoCausali elenco) {
    QComboBox* combo = creacombo(genitore, nome, vocicausali(elenco));
    // The opening entry is chosen once the list is filled, since a position can only be selected
    // if its entry exists.
    combo->setCurrentIndex(vocecausaleiniziale(elenco));
    vocilunghe(combo, 40);
    return combo;
}
