/*
 * Changes the invoice state in place: entry boxes are checked and turned into list rows, rows are
 * loaded back into the boxes, and the totals are worked out again. Amounts and dates stay text in
 * the state; valorecasella reads an amount, testoimporto writes it, and datavuota stands for a
 * date not entered. A row is a QStringList whose cell order is agreed between the function that
 * builds it and the one that loads it, so both must change together. Whatever alters the summary
 * rows in XPLV6 has to be followed by calcolatotaliriepilogo, which ends in calcolatotalefattura
 * and Text966. applicaregole empties the boxes that depend on an unticked check box.
 */
#include "einvoice/operazioni.h"

#include "common/controllodata.h"
#include "common/messaggio.h"
#include "einvoice/calcoli.h"
#include "einvoice/tabelle.h"

#include <array>

namespace {

const QString titoloattenzione = QStringLiteral("Attenzione");
const QString domandavaria = QStringLiteral("Variare i dati della riga selezionata? ");
const QString domandaelimina = QStringLiteral("Eliminare la riga selezionata? ");
const QString domandaeliminaelenco = QStringLiteral("Eliminare dall'elenco la riga selezionata? ");

bool conferma(const QString& domanda) {
    return messaggio(domanda, 292, titoloattenzione) == RispostaSi;
}

// A combo with nothing chosen has index -1 and gives "", which the checks on the nature read as no
// choice. With three entries, 0 to 2 give a text and 3 gives "".
QString voce(const QStringList& voci, int indice) {
    return indice >= 0 && indice < voci.size() ? voci[indice] : QString();
}

// The index of the entry with that text, -1 for an empty text or none.
int indicevoce(const QStringList& voci, const QString& testo) {
    // The empty text is caught first, since indexOf would otherwise find an empty entry if the
    // list had one.
    return testo.isEmpty() ? -1 : static_cast<int>(voci.indexOf(testo));
}

// A date box's text as a cell holds it: "" for the empty mask.
QString celladata(const QString& data) {
    return data == datavuota ? QString() : data;
}

// A date box refused by the date check, which has told the user; the empty mask passes.
bool datarifiutata(const QString& data) {
    if (data == datavuota) return false;
    // controlladata gets a copy, so whatever it does to its argument cannot reach the box.
    QString copia = data;
    return !controlladata(copia);
}

QString zero() {
    return testoimporto(Importo{});
}

bool valida(const Righe& righe, int riga) {
    return riga >= 0 && riga < static_cast<int>(righe.size());
}

// A row with fewer cells than expected reads as "" instead of going out of range. Trimming also
// turns the single blank that some rows hold in an empty first cell back into "".
QString cella(const QStringList& riga, int i) {
    return i < riga.size() ? riga[i].trimmed() : QString();
}

// Erasing moves the later rows up by one, so an index kept from before the call may point to
// another row afterwards.
bool rimuovi(Righe& righe, int riga, const QString& domanda) {
    if (!conferma(domanda) || !valida(righe, riga)) return false;
    righe.erase(righe.begin() + riga);
    return true;
}

// The boxes of one welfare fund.
struct Cassa {
    // The fields are references into the state: assigning to one changes the invoice itself, and a
    // Cassa must not outlive its StatoFattura.
    bool& spunta;
    int& tipo;
    QString& aliquotacassa;
    QString& imponibile;
    QString& contributo;
    QString& aliquota;
    int& natura;
    QString& iva;
};

// The initialisers follow the field order of Cassa, not the box numbers: Text322 comes before
// Text321. Swapping two of the same type would still compile and would mix up base and
// contribution. 0 picks the first fund, any other value the one with the w boxes.
Cassa cassa(StatoFattura& s, int quale) {
    if (quale == 0)
        return {s.Check5,  s.Combo6,  s.Text320, s.Text322,
                s.Text321, s.Text323, s.Combo7,  s.Text321x};
    return {s.Check5w,  s.Combo6w,  s.Text320w, s.Text322w,
            s.Text321w, s.Text323w, s.Combo7w,  s.Text321xw};
}

// The entry boxes of a reference list, box 2 a date.
struct Elenco {
    Righe& righe;
    std::array<QString*, 7> caselle;
};

Elenco elenco(StatoFattura& s, Riferimenti quale) {
    switch (quale) {
    case Riferimenti::Ordine:
        return {
            s.XPLV1,
            {&s.Text600, &s.Text601, &s.Text602, &s.Text603, &s.Text604, &s.Text605, &s.Text606}};
    case Riferimenti::Contratto:
        return {
            s.XPLV2,
            {&s.Text610, &s.Text611, &s.Text612, &s.Text613, &s.Text614, &s.Text615, &s.Text616}};
    case Riferimenti::Convenzione:
        return {
            s.XPLV3,
            {&s.Text620, &s.Text621, &s.Text622, &s.Text623, &s.Text624, &s.Text625, &s.Text626}};
    case Riferimenti::Collegate:
        // Leaves for the return after the switch, so the function has a result on every path.
        break;
    }
    return {s.XPLV5,
            {&s.Text630, &s.Text631, &s.Text632, &s.Text633, &s.Text634, &s.Text635, &s.Text636}};
}

// The parameter is a copy, but its pointers still lead to the boxes of the state. The date is
// cleared with the rest and then set to the empty mask, so the loop has to come first.
void svuotariferimento(Elenco e) {
    for (QString* c : e.caselle)
        c->clear();
    *e.caselle[2] = datavuota;
}

// Option5 and Option6 are left as they are, so the choice carries over to the next line entered.
void svuotariga(StatoFattura& s) {
    for (QString* c : {&s.Text700, &s.Text701, &s.Text702, &s.Text703, &s.Text704, &s.Text705,
                       &s.Text706, &s.Text709})
        c->clear();
    s.Text707 = datavuota;
    s.Text708 = datavuota;
    s.Combo8 = -1;
    s.Combo9 = -1;
    s.Check7 = false;
    s.Text704x = zero();
}

void svuotariepilogo(StatoFattura& s) {
    for (QString* c : {&s.Text800, &s.Text801, &s.Text802, &s.Text803, &s.Text804})
        c->clear();
    s.Combo10 = -1;
}

// The payment boxes Text850 to Text865, the dates among them.
std::array<QString*, 16> caselepagamento(StatoFattura& s) {
    return {&s.Text850, &s.Text851, &s.Text852, &s.Text853, &s.Text854, &s.Text855,
            &s.Text856, &s.Text857, &s.Text858, &s.Text859, &s.Text860, &s.Text861,
            &s.Text862, &s.Text863, &s.Text864, &s.Text865};
}
// Positions in the array of caselepagamento, which are the box numbers less 850: Text851, Text853,
// Text862 and Text864 hold dates. Reordering that array would break this test.
bool datapagamento(size_t i) {
    return i == 1 || i == 3 || i == 12 || i == 14;
}

void svuotapagamento(StatoFattura& s) {
    const auto caselle = caselepagamento(s);
    for (size_t i = 0; i < caselle.size(); ++i)
        *caselle[i] = datapagamento(i) ? datavuota : QString();
}

// The first fault found is the one shown. A rate of 0 needs a nature and a rate above 0 excludes
// it: 22 with a nature chosen is refused, and so is 0 without one. The dates are checked last, and
// the second only if the first passes, so the user meets one message at a time.
bool rigafatturavalida(const StatoFattura& s) {
    const QString* errore = nullptr;
    static const QString descrizione = QStringLiteral("La descrizione è obbligatoria");
    static const QString prezzo = QStringLiteral("Il prezzo unitario è obbligatorio");
    static const QString importo = QStringLiteral("L'importo è obbligatorio");
    static const QString senzanatura =
        QStringLiteral("Se aliquota iva=0 si deve selezionare la natura");
    static const QString connatura =
        QStringLiteral("Se aliquota iva>0 non si deve selezionare la natura");
    const Importo aliquota = valorecasella(s.Text706);
    const bool natura = !voce(nature(), s.Combo8).isEmpty();
    if (s.Text700.trimmed().isEmpty())
        errore = &descrizione;
    else if (valorecasella(s.Text703) == Importo{})
        errore = &prezzo;
    else if (valorecasella(s.Text705) == Importo{})
        errore = &importo;
    else if (aliquota == Importo{} && !natura)
        errore = &senzanatura;
    else if (aliquota > Importo{} && natura)
        errore = &connatura;
    if (errore) {
        avvisosistema(*errore);
        return false;
    }
    return !datarifiutata(s.Text707) && !datarifiutata(s.Text708);
}

// Sixteen cells, read back by position in caricarigafattura: 0 to 6 the boxes Text700 to Text706,
// 7 the nature, 8 and 9 the dates, 10 the tick, 11 the type, 12 Text709, 14 the option, 15
// Text704x. Cell 13 stays empty but keeps the later ones in place.
QStringList rigafattura(const StatoFattura& s) {
    QString genere;
    // The option is recorded only when Text704 is not zero. Otherwise the cell is empty, and
    // loading the row leaves the options alone.
    if (valorecasella(s.Text704) != Importo{})
        genere = s.Option5 ? QStringLiteral("1") : s.Option6 ? QStringLiteral("2") : QString();
    return {s.Text700,
            s.Text701,
            s.Text702,
            s.Text703,
            s.Text704,
            s.Text705,
            s.Text706,
            voce(nature(), s.Combo8),
            celladata(s.Text707),
            celladata(s.Text708),
            s.Check7 ? QStringLiteral("SI") : QString(),
            voce(tipiriga(), s.Combo9),
            s.Text709,
            QString(),
            genere,
            s.Text704x};
}

bool rigariepilogovalida(const StatoFattura& s) {
    const Importo aliquota = valorecasella(s.Text800);
    const bool natura = !voce(nature(), s.Combo10).isEmpty();
    // This flag hides the function imposta within this block. Tax and rate must agree: 22 without
    // tax is refused, and so is 0 with a tax.
    const bool imposta = valorecasella(s.Text803) != Importo{};
    const char* errore = nullptr;
    if (valorecasella(s.Text802) == Importo{})
        errore = "L'imponibile è obbligatorio";
    else if (aliquota == Importo{} && !natura)
        errore = "Se aliquota iva=0 si deve selezionare la natura";
    else if (aliquota > Importo{} && natura)
        errore = "Se aliquota iva>0 non si deve selezionare la natura";
    else if (aliquota > Importo{} && !imposta)
        errore = "Se aliquota iva>0 si deve inserire l'imposta";
    else if (aliquota == Importo{} && imposta)
        errore = "Se aliquota iva=0 non si deve inserire l'imposta";
    if (errore) avvisosistema(QString::fromUtf8(errore));
    return !errore;
}

QStringList rigariepilogo(const StatoFattura& s) {
    const QString aliquota = s.Text800.trimmed();
    // An empty rate is held as one blank, which cella trims away when the row is loaded.
    return {aliquota.isEmpty() ? QStringLiteral(" ") : aliquota,
            voce(nature(), s.Combo10),
            s.Text801,
            s.Text802,
            s.Text803,
            s.Text804,
            QString()};
}

} // namespace

void azzeradatifattura(StatoFattura& s) {
    for (const Campo<Righe>& c : campiliste())
        (s.*c.membro).clear();
    for (QString* t :
         {&s.Text960, &s.Text961, &s.Text962, &s.Text963, &s.Text964, &s.Text965, &s.Text966})
        *t = zero();
    svuotariga(s);
    svuotariepilogo(s);
    for (Riferimenti r : {Riferimenti::Ordine, Riferimenti::Contratto, Riferimenti::Convenzione,
                          Riferimenti::Collegate})
        svuotariferimento(elenco(s, r));
    s.Text880.clear();
    s.Text881 = datavuota;
    s.Text882.clear();
    svuotapagamento(s);
    s.Text9c.clear();
    // Each ticked and unticked: its boxes emptied by its rule.
    s.Check3 = false;
    s.Check4 = false;
    s.Check5 = false;
    // Runs after the ticks are off, because it empties only boxes whose tick is off. If Text300 or
    // Text311 still held text, it also works the total out again.
    applicaregole(s);
}

void nuovafattura(StatoFattura& s) {
    azzeradatifattura(s);
    s.Text1n.clear();
    for (QString* t : {&s.Text200, &s.Text200a, &s.Text201, &s.Text202, &s.Text203, &s.Text204,
                       &s.Text205, &s.Text250, &s.Text220, &s.Text990})
        t->clear();
    s.LabelXXX.clear();
}

// Looks only at the current ticks and options, so it can be run after any change, and a second run
// finds nothing more to do.
void applicaregole(StatoFattura& s) {
    if (!s.Check3) {
        // Noted before the box is cleared. Without this test each run with Check3 off would
        // rewrite Text965 and the total even when there was nothing to remove.
        const bool cambiata = !s.Text300.isEmpty();
        s.Combo5 = -1;
        s.Text300.clear();
        s.text301.clear();
        s.Text302.clear();
        if (cambiata) cambioritenuta(s);
    }
    if (!s.Check4) {
        const bool cambiata = !s.Text311.isEmpty();
        s.Text310.clear();
        s.Text311.clear();
        if (cambiata) cambiobollo(s);
    }
    for (int i = 0; i < 2; ++i) {
        Cassa c = cassa(s, i);
        if (c.spunta) continue;
        c.tipo = -1;
        c.natura = -1;
        for (QString* t : {&c.aliquotacassa, &c.imponibile, &c.contributo, &c.aliquota})
            t->clear();
    }
    if (!s.Check750)
        for (QString* t : {&s.Text750, &s.Text751, &s.Text752, &s.Text753})
            t->clear();
    // When both of a pair are set, Check10 wins over Check10x and Option1 over Option2.
    if (s.Check10) s.Check10x = false;
    if (s.Option1) s.Option2 = false;
}

void cliccaspunta(StatoFattura& s, const QString& nome) {
    // Lets the last click win. With Check10 ticked, a click on Check10x sets both; Check10 has to
    // go first, or applicaregole would untick Check10x at once.
    if (nome == QLatin1String("Check10x") && s.Check10x) s.Check10 = false;
    applicaregole(s);
}

void calcolaimportoriga(StatoFattura& s) {
    const ImportoRiga r = importoriga(valorecasella(s.Text702), valorecasella(s.Text703),
                                      valorecasella(s.Text704), s.Option5, s.Option6);
    s.Text704x = testoimporto(r.maggiorazione);
    // importoriga may give no amount; Text705 then keeps what it held, while Text704x is rewritten
    // in either case.
    if (r.importo) s.Text705 = testoimporto(*r.importo);
}

bool inseriscirigafattura(StatoFattura& s) {
    if (!rigafatturavalida(s)) return false;
    s.XPLV4.push_back(rigafattura(s));
    svuotariga(s);
    // The summary was drawn from the earlier lines and no longer matches them; caricariepilogo
    // builds it again.
    s.XPLV6.clear();
    return true;
}

bool variarigafattura(StatoFattura& s, int riga) {
    // The box checks come last, so their messages appear only after the user has confirmed and the
    // row is known to exist.
    if (!conferma(domandavaria) || !valida(s.XPLV4, riga) || !rigafatturavalida(s)) return false;
    s.XPLV4[riga] = rigafattura(s);
    svuotariga(s);
    s.XPLV6.clear();
    return true;
}

bool eliminarigafattura(StatoFattura& s, int riga) {
    return rimuovi(s.XPLV4, riga, domandaelimina);
}

void caricarigafattura(StatoFattura& s, int riga) {
    if (!valida(s.XPLV4, riga)) return;
    const QStringList& r = s.XPLV4[riga];
    QString* const caselle[] = {&s.Text700, &s.Text701, &s.Text702, &s.Text703,
                                &s.Text704, &s.Text705, &s.Text706};
    for (int i = 0; i < 7; ++i)
        *caselle[i] = cella(r, i);
    s.Text707 = cella(r, 8).isEmpty() ? datavuota : cella(r, 8);
    s.Text708 = cella(r, 9).isEmpty() ? datavuota : cella(r, 9);
    s.Text709 = cella(r, 12);
    s.Text704x = cella(r, 15);
    s.Combo8 = indicevoce(nature(), cella(r, 7));
    s.Combo9 = indicevoce(tipiriga(), cella(r, 11));
    s.Check7 = cella(r, 10) == QLatin1String("SI");
    const QString genere = cella(r, 14);
    // Without a recorded option the row is complete as loaded: the options stay as they are and
    // the stored amount is not worked out again.
    if (genere != QLatin1String("1") && genere != QLatin1String("2")) return;
    // Choosing an option is its click: the amount follows.
    s.Option5 = genere == QLatin1String("1");
    s.Option6 = !s.Option5;
    calcolaimportoriga(s);
}

void proponiiva(StatoFattura& s) {
    s.Text803 = testoimporto(imposta(valorecasella(s.Text802), valorecasella(s.Text800)));
}

bool inserisciriepilogo(StatoFattura& s) {
    if (!rigariepilogovalida(s)) return false;
    s.XPLV6.push_back(rigariepilogo(s));
    // The totals are read from XPLV6, so this has to follow the change to the rows.
    calcolatotaliriepilogo(s);
    svuotariepilogo(s);
    return true;
}

bool variariepilogo(StatoFattura& s, int riga) {
    if (!conferma(domandavaria) || !valida(s.XPLV6, riga) || !rigariepilogovalida(s)) return false;
    s.XPLV6[riga] = rigariepilogo(s);
    calcolatotaliriepilogo(s);
    svuotariepilogo(s);
    return true;
}

bool eliminariepilogo(StatoFattura& s, int riga) {
    if (!rimuovi(s.XPLV6, riga, domandaelimina)) return false;
    // The totals follow the rows, so that the file never carries a removed row's amounts.
    calcolatotaliriepilogo(s);
    return true;
}

void caricarigariepilogo(StatoFattura& s, int riga) {
    if (!valida(s.XPLV6, riga)) return;
    const QStringList& r = s.XPLV6[riga];
    s.Text800 = cella(r, 0);
    s.Combo10 = indicevoce(nature(), cella(r, 1));
    s.Text801 = cella(r, 2);
    s.Text802 = cella(r, 3);
    s.Text803 = cella(r, 4);
    s.Text804 = cella(r, 5);
}

bool caricariepilogo(StatoFattura& s) {
    // The question is asked only when there are rows to lose. The new summary replaces them whole,
    // so changes made to them by hand do not survive.
    if (!s.XPLV6.empty() &&
        messaggio(QStringLiteral("I dati caricati sostituiranno quelli già presenti. Confermare "
                                 "l'operazione ?"),
                  292, QString()) != RispostaSi)
        return false;
    messaggio(QStringLiteral("I dati inseriti vengono prelevati da quelli inseriti nelle righe "
                             "fattura, Devono essere controllati ed integrati con altri dati "
                             "mancanti."),
              64, titoloattenzione);
    std::vector<CassaRiepilogo> casse;
    for (int i = 0; i < 2; ++i) {
        const Cassa c = cassa(s, i);
        // A fund that is not ticked stays out of the summary, whatever its boxes hold.
        if (c.spunta)
            casse.push_back(
                {valorecasella(c.contributo), valorecasella(c.aliquota), voce(nature(), c.natura)});
    }
    s.XPLV6 = costruisciriepilogo(s.XPLV4, casse);
    calcolatotaliriepilogo(s);
    svuotariepilogo(s);
    return true;
}

void calcolatotaliriepilogo(StatoFattura& s) {
    const TotaliRiepilogo t = totaliriepilogo(s.XPLV6);
    s.Text960 = testoimporto(t.imponibile);
    s.Text961 = testoimporto(t.iva);
    calcolatotalefattura(s);
}

// Takes Text960, Text961 and Text965 as they stand, so these must be written before the call.
// Text962, Text963 and Text964 are not read here.
void calcolatotalefattura(StatoFattura& s) {
    s.Text966 = testoimporto(totaledocumento(valorecasella(s.Text960), valorecasella(s.Text961),
                                             valorecasella(s.Text965)));
}

void cambioritenuta(StatoFattura& s) {
    s.Text965 = testoimporto(valorecasella(s.Text300));
    calcolatotalefattura(s);
}

void cambiobollo(StatoFattura& s) {
    s.Text962 = testoimporto(valorecasella(s.Text311));
    calcolatotalefattura(s);
}

namespace {

void ivacassa(StatoFattura& s, int quale) {
    Cassa c = cassa(s, quale);
    // Written before the sum, because c.iva is itself one of the two boxes added below. Only this
    // fund is worked out again; the other counts with its stored tax. With 10 in Text321x and 5 in
    // Text321xw, Text964 gets 15.
    c.iva = testoimporto(imposta(valorecasella(c.contributo), valorecasella(c.aliquota)));
    s.Text964 = testoimporto(valorecasella(s.Text321x) + valorecasella(s.Text321xw));
    calcolatotalefattura(s);
}

} // namespace

// The contribution feeds both its tax and the sum in Text963. The rate affects the tax alone, so
// uscitaaliquotacontributo stops at ivacassa.
void uscitacontributo(StatoFattura& s, int quale) {
    ivacassa(s, quale);
    s.Text963 = testoimporto(valorecasella(s.Text321) + valorecasella(s.Text321w));
    calcolatotalefattura(s);
}

void uscitaaliquotacontributo(StatoFattura& s, int quale) {
    ivacassa(s, quale);
}

void inserisciriferimento(StatoFattura& s, Riferimenti quale) {
    Elenco e = elenco(s, quale);
    const auto& c = e.caselle;
    // Eight cells: the seven boxes in order, then an empty one. An empty first box is stored as a
    // blank and the empty date mask as "".
    e.righe.push_back({c[0]->isEmpty() ? QStringLiteral(" ") : *c[0], *c[1], celladata(*c[2]),
                       *c[3], *c[4], *c[5], *c[6], QString()});
    svuotariferimento(e);
}

bool eliminariferimento(StatoFattura& s, Riferimenti quale, int riga) {
    return rimuovi(elenco(s, quale).righe, riga, domandaeliminaelenco);
}

bool inserisciddt(StatoFattura& s) {
    if (s.Text880.trimmed().isEmpty()) {
        avvisosistema(QStringLiteral("Il numero è obbligatorio"));
        return false;
    }
    s.XPLV8.push_back({s.Text880, celladata(s.Text881), s.Text882});
    s.Text880.clear();
    s.Text881 = datavuota;
    s.Text882.clear();
    return true;
}

bool eliminaddt(StatoFattura& s, int riga) {
    return rimuovi(s.XPLV8, riga, domandaelimina);
}

bool inseriscipagamento(StatoFattura& s) {
    if (valorecasella(s.Text854) == Importo{}) {
        avvisosistema(QStringLiteral("L'importo è obbligatorio"));
        return false;
    }
    // simplified drops outer spaces and joins inner runs, so " A " counts as one character and is
    // refused. An empty title passes.
    const qsizetype titolo = s.Text859.simplified().size();
    if (titolo > 0 && titolo < 2) {
        avvisosistema(QStringLiteral("Il titolo del quietanzante deve avere da 2 a 10 caratteri"));
        return false;
    }
    const auto caselle = caselepagamento(s);
    for (size_t i = 0; i < caselle.size(); ++i)
        if (datapagamento(i) && datarifiutata(*caselle[i])) return false;
    const QString modalita = voce(modalitapagamento(), s.Combo12);
    QStringList riga{modalita.isEmpty() ? QStringLiteral(" ") : modalita};
    // Cell 0 is the payment method, so box i lands in cell i + 1: Text854, at position 4, goes to
    // cell 5. With the closing empty cell the row has eighteen.
    for (size_t i = 0; i < caselle.size(); ++i)
        riga.append(datapagamento(i) ? celladata(*caselle[i]) : *caselle[i]);
    riga.append(QString());
    s.XPLV7.push_back(riga);
    // Combo12 is not among the boxes emptied, so the next payment starts with the same method.
    svuotapagamento(s);
    return true;
}

bool eliminapagamento(StatoFattura& s, int riga) {
    return rimuovi(s.XPLV7, riga, domandaelimina);
}
