/*
 * Turns an invoice state into twelve Windows-1252 texts and back again. Tables of member pointers
 * say which members go on which lines, and the same tables serve the save and the load, so their
 * order is the file format. A save checks the number, asks, then hands the twelve texts over in
 * one call. A load takes a key from the chooser through the shared valorepassato, reads into a
 * copy, checks it and only then replaces the caller's invoice. Names, texts and reads are matched
 * by position alone.
 */
#include "einvoice/salvataggi.h"

#include "common/codifica.h"
#include "common/filesicuro.h"
#include "common/insiemefile.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "einvoice/calcoli.h"
#include "einvoice/daticedente.h"
#include "einvoice/operazioni.h"
#include "einvoice/tabelle.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// testorighe writes through this table and leggirighe reads through it, so an entry moved or put
// in the middle would make files already saved load into the wrong members. The table belongs to
// the second file, index 1.
const std::vector<RigaSalvata>& righedocumento() {
    using S = StatoFattura;
    static const std::vector<RigaSalvata> r = {
        indice(&S::Combo4, tipidocumento),
        testo(&S::Text2n),
        testo(&S::Text1n),
        testo(&S::Text210),
        testo(&S::Text950),
        testo(&S::Text200a),
        testo(&S::Text200),
        testo(&S::Text201),
        testo(&S::Text202),
        testo(&S::Text203),
        testo(&S::Text204),
        testo(&S::Text205),
        testo(&S::Text250),
        testo(&S::Text220),
        spunta(&S::Check2),
        spunta(&S::Check10),
        spunta(&S::Check8),
    };
    return r;
}

// Kept in the file at index 10, after the lists. The members ending in w, such as Combo6w and
// Text320w, are not in this table, which is why leggidatifattura resets them itself.
const std::vector<RigaSalvata>& righeritenute() {
    using S = StatoFattura;
    static const std::vector<RigaSalvata> r = {
        indice(&S::Combo5, tipiritenuta),
        testo(&S::Text300),
        testo(&S::text301),
        testo(&S::Text302),
        testo(&S::Text310),
        testo(&S::Text311),
        indice(&S::Combo6, casseprevidenza),
        testo(&S::Text320),
        testo(&S::Text321),
        testo(&S::Text322),
        testo(&S::Text323),
        testo(&S::Text321x),
        indice(&S::Combo7, nature),
        spunta(&S::Check5a),
        spunta(&S::Check3),
        spunta(&S::Check4),
        spunta(&S::Check5),
    };
    return r;
}

// Kept in the last file, index 11. The totals are saved as the text the boxes hold, and
// difettosalvato checks some of them again after a load.
const std::vector<RigaSalvata>& righetotali() {
    using S = StatoFattura;
    static const std::vector<RigaSalvata> r = {
        testo(&S::Text960), testo(&S::Text961), testo(&S::Text962), testo(&S::Text963),
        testo(&S::Text964), testo(&S::Text965), testo(&S::Text966),
    };
    return r;
}

// The list files in their order, with their lists' columns.
struct Lista {
    // A pointer to the member rather than to a list, so one table serves both the const invoice
    // being saved and the copy being loaded.
    Righe StatoFattura::*righe;
    // Also the number of lines a row takes in the file. Rows are cut by this count alone, so
    // changing it would misread the files already saved.
    int colonne;
};
// Entry k goes to the file at index 2 + k: XPLV4 comes first and so lands in the SP1 file, XPLV8
// in SP8. A further entry would also need another name in nomisalvataggio, a longer loop in
// leggidatifattura and new indexes for the two tables read after the lists.
const Lista liste[] = {
    {&StatoFattura::XPLV4, 16}, {&StatoFattura::XPLV1, 8}, {&StatoFattura::XPLV2, 8},
    {&StatoFattura::XPLV3, 8},  {&StatoFattura::XPLV5, 8}, {&StatoFattura::XPLV6, 7},
    {&StatoFattura::XPLV7, 18}, {&StatoFattura::XPLV8, 3},
};

// A cell must stay on one line, or each cell after it would shift by one when read back. A
// carriage return followed by a line feed becomes two spaces.
QString senzaacapo(QString t) {
    return t.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Writes exactly colonne lines for each row: missing cells become empty lines and cells beyond the
// width are left out. A row of two cells in a list of three columns gives three lines, the last
// one empty. An empty list gives an empty text.
QString testolista(const Righe& righe, int colonne) {
    QString t;
    for (const QStringList& r : righe)
        for (int i = 0; i < colonne; ++i)
            t += senzaacapo(i < r.size() ? r[i] : QString()) + QStringLiteral("\r\n");
    return t;
}

// The twelve texts in the order of the names.
QStringList testi(const StatoFattura& s) {
    // The order must follow nomisalvataggio: two tables, eight lists, two tables, twelve in all.
    QStringList t{testorighe(s, righecedente()), testorighe(s, righedocumento())};
    for (const Lista& l : liste)
        t.append(testolista(s.*l.righe, l.colonne));
    t.append(testorighe(s, righeritenute()));
    t.append(testorighe(s, righetotali()));
    return t;
}

// Puts the twelve files in place together; "" or the system's text.
QString scrivitutti(const QString& cartella, const QStringList& nomi, const QStringList& testi) {
    std::vector<std::pair<QString, QByteArray>> file;
    // Name i takes text i, so testi must hold at least as many entries as nomi.
    for (qsizetype i = 0; i < nomi.size(); ++i)
        file.emplace_back(cartella + QLatin1Char('/') + nomi[i], inwindows1252(testi[i]));
    return scriviinsieme(file);
}

// Keeps the order of the names, because the load uses the same index for the locked file, its path
// and its name.
QStringList percorsi(const QStringList& nomi) {
    QStringList p;
    for (const QString& n : nomi)
        p.append(cartellasalvataggi() + QLatin1Char('/') + n);
    return p;
}

} // namespace

QString chiavefattura(const StatoFattura& s) {
    // The amount counts ten-thousandths, so the division gives the whole number: 12 is held as
    // 120000, and 120000 / 10000 = 12 becomes "00012", then "000012" with the zero in front. Five
    // digits is a minimum width; 123456 gives "0123456".
    const qint64 numero = valorecasella(s.Text1n).diecimillesimi() / 10000;
    return QLatin1Char('0') + QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'));
}

// Key "000012" gives SPG1000012.spg, SPG2000012.dat, then SP1000012.dat up to SP10000012.dat. Only
// the first ends in .spg, and fatturesalvate recognises a saved invoice by it.
QStringList nomisalvataggio(const QString& k) {
    QStringList n{QStringLiteral("SPG1") + k + QStringLiteral(".spg"),
                  QStringLiteral("SPG2") + k + QStringLiteral(".dat")};
    for (int i = 1; i <= 10; ++i)
        n.append(QStringLiteral("SP%1").arg(i) + k + QStringLiteral(".dat"));
    return n;
}

QString cartellasalvataggi() {
    return cartellafatture() + QStringLiteral("/Dati");
}

bool salvadatifattura(const StatoFattura& s) {
    // Refused before anything else, because the key and all twelve names are made from this
    // number.
    if (valorecasella(s.Text1n) == Importo{}) {
        messaggio(
            QStringLiteral(
                "Non è stato inserito il numero fattura. Deve essere inserito prima di salvare."),
            48, QString());
        return false;
    }
    const QStringList nomi = nomisalvataggio(chiavefattura(s));
    // One question covers the whole set, and a refusal ends the save before scrivitutti is called.
    if (!salvataggioconfermato(percorsi(nomi))) return false;
    const QString errore = scrivitutti(cartellasalvataggi(), nomi, testi(s));
    if (!errore.isEmpty()) {
        messaggio(errore, 48, QStringLiteral("Errore"));
        return false;
    }
    messaggio(QStringLiteral("Operazione effettuata"), 64, QString());
    return true;
}

// Goes through the three lists row by row, then the single boxes, and stops at the first fault.
// Blank amounts and cells without a code pass, so an invoice only partly filled in can still be
// loaded.
QString difettosalvato(const StatoFattura& s) {
    // Both the cell and the list entry go through codicenatura, so they match on the code it
    // gives, not on their whole text.
    const auto nellelenco = [](const QString& cella, const QStringList& voci) {
        const QString codice = codicenatura(cella);
        return codice.isEmpty() || std::any_of(voci.begin(), voci.end(), [&](const QString& v) {
                   return codicenatura(v) == codice;
               });
    };
    const auto importo = [](const QString& t) {
        return t.trimmed().isEmpty() || leggiimporto(t).has_value();
    };
    // Named lists rather than temporaries, because codici below keeps pointers to them.
    static const QStringList ritenuta{QStringLiteral("SI")};
    static const QStringList generi{QStringLiteral("1"), QStringLiteral("2")};
    // The columns count from 0 and must stay below the widths in liste: 16 for XPLV4, 7 for XPLV6,
    // 18 for XPLV7. Past the end of a row value() gives an empty string, which passes, so a wrong
    // column number would go unnoticed.
    const struct {
        const Righe* righe;
        const char* nome;
        std::vector<int> importi;
        std::vector<std::pair<int, const QStringList*>> codici;
    } elenchi[] = {
        {&s.XPLV4,
         "Riga fattura %1",
         {2, 3, 4, 5, 6, 15},
         {{7, &nature()}, {10, &ritenuta}, {11, &tipiriga()}, {14, &generi}}},
        {&s.XPLV6, "Riga riepilogo %1", {0, 2, 3, 4}, {{1, &nature()}}},
        {&s.XPLV7, "Pagamento %1", {5, 12, 14}, {{0, &modalitapagamento()}}},
    };
    for (const auto& e : elenchi)
        for (size_t r = 0; r < e.righe->size(); ++r) {
            const QStringList& riga = (*e.righe)[r];
            // Rows are counted from 1 for the user: index 0 of XPLV4 reads "Riga fattura 1".
            const QString dove = QString::fromLatin1(e.nome).arg(r + 1);
            for (int c : e.importi)
                if (!importo(riga.value(c)))
                    return dove + QStringLiteral(": l'importo \"") + riga.value(c) +
                           QStringLiteral("\" non è leggibile");
            for (const auto& [c, voci] : e.codici)
                if (!nellelenco(riga.value(c), *voci))
                    return dove + QStringLiteral(": il codice \"") + riga.value(c).trimmed() +
                           QStringLiteral("\" non è tra quelli previsti");
        }
    const std::pair<const char*, const QString*> caselle[] = {
        {"Importo ritenuta", &s.Text300},   {"Aliquota ritenuta", &s.text301},
        {"Importo bollo", &s.Text311},      {"Aliquota cassa", &s.Text320},
        {"Contributo cassa", &s.Text321},   {"Imponibile cassa", &s.Text322},
        {"Aliquota IVA cassa", &s.Text323}, {"Totale imponibile", &s.Text960},
        {"Totale IVA", &s.Text961},         {"Totale documento", &s.Text966}};
    for (const auto& [nome, testo] : caselle)
        if (!importo(*testo))
            return QString::fromUtf8(nome) + QStringLiteral(": l'importo \"") + *testo +
                   QStringLiteral("\" non è leggibile");
    return {};
}

std::optional<QStringList> leggidatifattura(StatoFattura& destinazione, const QString& chiave) {
    // All the work is done on this copy, so each return of nullopt leaves the caller's invoice as
    // it was. Members neither reset nor read below keep the values they had in it.
    StatoFattura s = destinazione;
    // What the files do not keep starts as at opening, so that no other invoice's attachment
    // or second fund is carried over.
    const StatoFattura nuovo;
    s.Combo13 = nuovo.Combo13;
    s.Check10x = nuovo.Check10x;
    s.Check750 = false;
    s.Text750.clear();
    s.Text751.clear();
    s.Text752.clear();
    s.Text753.clear();
    for (bool StatoFattura::*m : {&StatoFattura::Check5w, &StatoFattura::Check5aw})
        s.*m = false;
    for (QString StatoFattura::*m :
         {&StatoFattura::Text320w, &StatoFattura::Text322w, &StatoFattura::Text321w,
          &StatoFattura::Text323w, &StatoFattura::Text321xw})
        (s.*m).clear();
    s.Combo6w = nuovo.Combo6w;
    s.Combo7w = nuovo.Combo7w;
    s.Combo11 = nuovo.Combo11;
    s.Text990 = nuovo.Text990;
    s.LabelXXX.clear();

    const QStringList nomi = nomisalvataggio(chiave);
    QStringList mancanti;
    QString errore;
    {
        // The twelve as one save left them, not halfway through another's; no message is
        // shown while another workstation waits for them.
        const BloccoInsieme blocco(percorsi(nomi));
        // When the set could not be locked, errore is filled here and the whole read below is
        // skipped.
        errore = blocco.errore();
        const QStringList salvati = percorsi(nomi);
        // Reads file i into lines. A missing file is noted and gives the lines of an empty text;
        // the first read error is kept and later ones do not replace it.
        const auto leggi = [&](qsizetype i, bool& trovato) {
            const FileLetto letto = leggifileproprio(blocco.file(i), massimofiledati, salvati[i]);
            trovato = !letto.mancante;
            // A file the disk cannot read is not a file missing: nothing is loaded.
            if (errore.isEmpty() && !letto.dati && !letto.mancante) errore = letto.errore;
            if (!trovato) mancanti.append(nomi[i]);
            return linee(dawindows1252(letto.dati.value_or(QByteArray())));
        };
        const auto righe = [&](qsizetype i, const std::vector<RigaSalvata>& r) {
            bool trovato = false;
            const QStringList l = leggi(i, trovato);
            // Only a file that was found is tested for being short, since leggi has already listed
            // a missing one; its name would otherwise appear twice.
            if (trovato && leggirighe(s, r, l) < static_cast<qsizetype>(r.size()))
                mancanti.append(nomi[i]);
        };
        if (errore.isEmpty()) {
            righe(0, righecedente());
            righe(1, righedocumento());
            for (qsizetype k = 0; k < 8; ++k) {
                const Lista& lista = liste[k];
                Righe& dest = s.*lista.righe;
                // Emptied before the read, so a missing file leaves an empty list and not the rows
                // of the invoice shown before.
                dest.clear();
                bool trovato = false;
                const QStringList l = leggi(2 + k, trovato);
                // Takes whole rows only. With 16 columns and 35 lines, rows start at 0 and 16, and
                // the last 3 lines are left out because 32 + 16 is more than 35.
                for (qsizetype r = 0; r + lista.colonne <= l.size(); r += lista.colonne)
                    dest.push_back(l.mid(r, lista.colonne));
            }
            righe(10, righeritenute());
            righe(11, righetotali());
        }
    }
    if (!errore.isEmpty()) {
        messaggio(QStringLiteral("I dati salvati non possono essere caricati. ") + errore, 48,
                  QString());
        return std::nullopt;
    }
    if (const QString difetto = difettosalvato(s); !difetto.isEmpty()) {
        messaggio(QStringLiteral("I dati salvati non possono essere caricati. ") + difetto, 48,
                  QString());
        return std::nullopt;
    }
    // The rules run once everything is read and checked, still on the copy, so the caller receives
    // an invoice that already follows them.
    applicaregole(s);
    destinazione = s;
    return mancanti;
}

std::optional<QStringList> caricadatifattura(StatoFattura& s, QWidget* genitore) {
    // Cleared first, because a cancelled chooser leaves it untouched and an old value would pass
    // for a choice.
    valorepassato.clear();
    ELAPRIFE scelta(genitore);
    // The constructor has already looked for the saved invoices, so a failure is known before the
    // dialog is shown.
    if (!scelta.errore().isEmpty()) {
        messaggio(QStringLiteral("I dati salvati non possono essere caricati. ") + scelta.errore(),
                  48, QString());
        return std::nullopt;
    }
    scelta.exec();
    const QString chiave = valorepassato;
    valorepassato.clear();
    if (chiave.isEmpty()) return std::nullopt;
    if (messaggio(QStringLiteral("I dati salvati saranno caricati al posto di quelli eventualmente "
                                 "già visualizzati. Confermare l'operazione ?"),
                  292, QString()) != RispostaSi)
        return std::nullopt;
    return leggidatifattura(s, chiave);
}

// The two notices are independent and both may appear: one for files missing or short, one when
// neither Option1 nor Option2 is set.
void avvisocaricamento(const StatoFattura& s, const QStringList& mancanti) {
    if (!mancanti.isEmpty())
        messaggio(QStringLiteral("Alcuni dati salvati non sono stati trovati: ") +
                      mancanti.join(QStringLiteral(", ")),
                  48, QString());
    if (!s.Option1 && !s.Option2)
        messaggio(QStringLiteral("Selezionare persona giuridica/fisica"), 48, QString());
}

std::optional<QStringList> fatturesalvate(QString* errore) {
    // The group in brackets is the key, "000012" in SPG1000012.spg. The other eleven names do not
    // match, so a set is found through one file.
    static const QRegularExpression nome(QStringLiteral("^SPG1(\\d+)\\.spg$"));
    QString rifiuto;
    std::optional<QStringList> chiavi = insiemisalvati(
        cartellasalvataggi(), nome,
        [](const QString& chiave) { return percorsi(nomisalvataggio(chiave)); }, rifiuto);
    if (errore) *errore = rifiuto;
    if (chiavi)
        std::sort(chiavi->begin(), chiavi->end(), [](const QString& a, const QString& b) {
            // Compared as numbers because keys differ in length: as text, "0123456" would come
            // before "099999".
            return a.toLongLong() < b.toLongLong();
        });
    return chiavi;
}

ELAPRIFE::ELAPRIFE(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ELAPRIFE"));
    setWindowTitle(QStringLiteral("Fatture salvate"));
    setModal(true);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Command1 = new QPushButton(QStringLiteral("&Apri"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // A refusal leaves the list empty and its reason in errore_, which the caller must look at
    // before exec.
    chiavi_ = fatturesalvate(&errore_).value_or(QStringList());
    // Row i of List1 stands for chiavi_[i], so the widget must not be sorted or filtered on its
    // own. The user sees 12 for the key "000012".
    for (const QString& k : chiavi_)
        List1->addItem(QString::number(k.toLongLong()));
    if (!chiavi_.isEmpty()) List1->setCurrentRow(0);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(List1);
    auto* riga = new QHBoxLayout;
    riga->addWidget(Command1);
    riga->addStretch();
    riga->addWidget(Command2);
    colonna->addLayout(riga);
    resize(260, 320);
    preparafinestra(this, AltoFinestra::Meta);
    connect(Command1, &QPushButton::clicked, this, &ELAPRIFE::scegli);
    connect(List1, &QListWidget::itemDoubleClicked, this, &ELAPRIFE::scegli);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void ELAPRIFE::scegli() {
    const int riga = List1->currentRow();
    // With no row selected currentRow is -1; the dialog then simply stays open.
    if (riga < 0 || riga >= chiavi_.size()) return;
    // The full key is passed, not the number shown, and before accept, so that it is there when
    // exec returns.
    valorepassato = chiavi_[riga];
    accept();
}
