// The operations of the certification window: the recipient rows, "Carica dati", the saved
// entries, the file and the printout.
#include "common/allauscita.h"
#include "common/codicefiscale.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "withholding/CU2016.h"
#include "withholding/ELAPRIK.h"
#include "withholding/stampacertificazione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// What displayText() gives for a date box nobody has typed in, its mask showing through. Comparing
// with it tells a date left blank from a typed one.
const QString maschera = QStringLiteral("__/__/____");

// The combo's entry of that text, the first entry for an empty cell; a text it does not offer
// leaves it as it was.
void sceglivoce(QComboBox* combo, const QString& cella) {
    if (cella.isEmpty()) {
        combo->setCurrentIndex(0);
        return;
    }
    const int i = combo->findText(cella);
    if (i >= 0) combo->setCurrentIndex(i);
}

} // namespace

// QTreeWidgetItem::text gives an empty string for a column the item does not hold, so the list has
// colonnecertificazione cells even for a row built from fewer.
QStringList cellecertificazione(const QTreeWidgetItem* riga) {
    QStringList celle;
    for (int c = 0; c < colonnecertificazione; ++c)
        celle << riga->text(c);
    return celle;
}

// The rows from top to bottom as the list shows them; both dati() and salva() take them from here,
// so the file and the saved entries see the same cells.
RigheCertificazione CU2016::righe() const {
    RigheCertificazione r;
    for (int i = 0; i < XPLV1->topLevelItemCount(); ++i)
        r.push_back(cellecertificazione(XPLV1->topLevelItem(i)));
    return r;
}

DatiCertificazione CU2016::dati() const {
    DatiCertificazione d;
    d.text1 = text1->text();
    d.text3 = text3->text();
    d.text500 = text500->text();
    d.Text501 = Text501->text();
    d.Text4 = Text4->text();
    d.Text5 = Text5->text();
    d.Text6 = Text6->text();
    d.Text8 = Text8->text();
    d.Text8A = Text8A->text();
    d.Text8b = Text8b->text();
    d.Text9a = Text9a->text();
    d.Text9b = Text9b->text();
    d.Text601 = Text601->text();
    d.Combo601 = Combo601->currentText();
    d.Text605 = Text605->text();
    d.Text606 = Text606->text();
    d.Text602 = Text602->text();
    d.text7 = text7->text();
    d.combo2 = combo2->currentText();
    // currentIndex() is -1 when nothing is chosen; that is passed on as 0, the same as the first
    // entry.
    d.combo2scelta = std::max(0, combo2->currentIndex());
    // In a masked box text() drops the blank positions, while displayText() keeps them, so the
    // reader gets the characters at their fixed places.
    d.text9 = text9->displayText();
    d.Option10 = Option10->isChecked();
    d.Option11 = Option11->isChecked();
    d.Option12 = Option12->isChecked();
    d.Text650 = Text650->text();
    d.Text651 = Text651->text();
    d.Text9x = Text9x->displayText();
    d.XPLV1 = righe();
    return d;
}

// The path shown follows the code just typed, and an empty code hides the label. apri() calls this
// too, because filling text1 from the program is not the same as leaving it.
void CU2016::codicelasciato() {
    const QString testo = text1->text();
    if (testo.isEmpty()) {
        Label555->hide();
        return;
    }
    controllacodicelasciato(testo);
    Label555->setText(percorsocertificazione(testo));
    Label555->show();
}

// A blank date may be left freely; a typed one that controlladata refuses gets the focus back.
void CU2016::controlladatalasciata(QLineEdit* casella) {
    QString data = casella->displayText();
    if (data.isEmpty() || data == maschera) return;
    if (!controlladata(data)) rimettifuoco(casella);
}

// Builds the row's cells from the fields; rigaincampi does the reverse, so a column changed here
// must change there as well. Cells 0 to 8 come from Text701 to Combo708, 9 to 19 from the next
// eleven boxes, 20 to 28 from Combo801 to Text809, and 29 to 42 from the Text810 array. All cells
// are first created empty, so indexing is valid and a skipped field leaves an empty text.
QStringList CU2016::rigadaicampi() const {
    QStringList r;
    for (int i = 0; i < colonnecertificazione; ++i)
        r << QString();
    r[0] = Text701->text().toUpper().trimmed();
    r[1] = Text702->text().toUpper().trimmed();
    r[2] = Text703->text().toUpper().trimmed();
    // With no entry chosen the cell holds one blank; rigaincampi trims it and falls back to the
    // combo's first entry.
    r[3] = Combo700->currentIndex() < 0 ? QStringLiteral(" ") : Combo700->currentText().toUpper();
    // An untyped date leaves the cell empty, so the mask's underscores never get into the row from
    // here.
    if (Text704->displayText() != maschera) r[4] = Text704->displayText();
    r[5] = Text705->text().toUpper();
    r[6] = Text706->text().toUpper();
    r[7] = Combo707->currentText().toUpper();
    r[8] = Combo708->currentText().toUpper();
    QLineEdit* const anagrafici[] = {Text709, Text710, Text711, Text712, Text713, Text714,
                                     Text715, Text716, Text717, Text718, Text719};
    // Text709 goes to cell 9 and Text719, the eleventh, to cell 19.
    for (int i = 0; i < 11; ++i)
        r[9 + i] = anagrafici[i]->text().toUpper();
    // Only the first two characters of the entry are kept, and rigaincampi finds the entry again
    // by those same two.
    r[20] = Combo801->currentText().left(2);
    r[21] = Combo802->currentText().trimmed();
    if (Check803->isChecked()) r[22] = QStringLiteral("X");
    r[23] = Text804->text();
    r[24] = Text805->text();
    r[25] = Combo806->currentText().trimmed();
    r[26] = Text807->text();
    r[27] = Text808->text();
    r[28] = Text809->text();
    // Text810[0] goes to cell 29 and Text810[13] to cell 42.
    for (int i = 0; i < 14; ++i)
        r[29 + i] = Text810[i]->text();
    return r;
}

namespace {

QTreeWidgetItem* nuovariga(const QStringList& celle) {
    // mid() cuts off any cells beyond the columns of the list. Column 22, centred below, is the
    // one that holds the "X" of Check803.
    auto* riga = new QTreeWidgetItem(celle.mid(0, colonnecertificazione));
    riga->setTextAlignment(22, Qt::AlignCenter);
    return riga;
}

} // namespace

void CU2016::aggiungiriga(const QStringList& celle) {
    XPLV1->addTopLevelItem(nuovariga(celle));
}

// The items are built first and handed over together, so the tree does one insertion instead of
// one per row. The tree then owns them.
void CU2016::aggiungirighe(const RigheCertificazione& righe) {
    QList<QTreeWidgetItem*> nuove;
    nuove.reserve(static_cast<qsizetype>(righe.size()));
    for (const QStringList& r : righe)
        nuove << nuovariga(r);
    XPLV1->addTopLevelItems(nuove);
}

// Combo700 and Combo801 are not touched in either case, so the next row starts from the entries
// they show.
void CU2016::azzeracampi(bool anagrafici) {
    if (anagrafici) {
        for (QLineEdit* c :
             {Text701, Text702, Text703, Text704, Text705, Text706, Text709, Text710, Text711,
              Text712, Text713, Text714, Text715, Text716, Text717, Text718, Text719})
            c->clear();
        Combo707->setCurrentIndex(0);
        Combo708->setCurrentIndex(0);
    }
    for (QLineEdit* c : {Text804, Text805, Text807, Text808, Text809})
        c->clear();
    for (QLineEdit* c : Text810)
        c->clear();
    Combo802->setCurrentIndex(0);
    Combo806->setCurrentIndex(0);
    Check803->setChecked(false);
}

namespace {

// The row's three requirements, each on the text as typed.
bool rigacompleta(const QLineEdit* codice, const QLineEdit* cognome, const QComboBox* causale) {
    const char* manca = nullptr;
    if (codice->text().isEmpty())
        manca = "Non è stata inserito il codice fiscale";
    else if (cognome->text().isEmpty())
        manca = "Non è stato inserito il cognome";
    else if (causale->currentText().isEmpty())
        manca = "Non è stata inserita la causale";
    // Only the first gap is reported, in the order code, surname, causale.
    if (!manca) return true;
    messaggio(QString::fromUtf8(manca), 48, QString());
    return false;
}

} // namespace

// After a row is added or changed: the fields cleared for the next one (the personal ones too
// unless they are to be kept) and the focus where the next row starts.
void CU2016::dopoinserimento() {
    const bool tieni = Check1xx->isChecked();
    azzeracampi(!tieni);
    if (tieni)
        Combo801->setFocus();
    else
        Text701->setFocus();
}

// Both checks come before the row is built: when either stops it, the list is unchanged and the
// fields keep what was typed, ready to be corrected.
void CU2016::inserisci() {
    if (importorifiutato(this)) return;
    if (!rigacompleta(Text701, Text702, Combo801)) return;
    aggiungiriga(rigadaicampi());
    dopoinserimento();
}

void CU2016::variadati() {
    if (importorifiutato(this)) return;
    if (messaggio(QStringLiteral("Variare i dati della riga selezionata? "), 292,
                  QStringLiteral("Attenzione")) != RispostaSi)
        return;
    // The selection is read only after the question is answered; with no row selected the method
    // ends without a message and the fields stay filled.
    const QList<QTreeWidgetItem*> scelte = XPLV1->selectedItems();
    if (scelte.isEmpty()) return;
    if (!rigacompleta(Text701, Text702, Combo801)) return;
    QTreeWidgetItem* riga = scelte.front();
    const QStringList celle = rigadaicampi();
    for (int c = 0; c < colonnecertificazione - 1; ++c)
        riga->setText(c, celle[c]);
    dopoinserimento();
}

void CU2016::eliminariga() {
    if (messaggio(QStringLiteral("Eliminare dall'elenco la riga selezionata? "), 292,
                  QStringLiteral("Attenzione")) != RispostaSi)
        return;
    const QList<QTreeWidgetItem*> scelte = XPLV1->selectedItems();
    // Deleting the item also takes it out of the tree, so no separate removal is needed. The
    // fields are cleared afterwards even when no row was selected.
    if (!scelte.isEmpty()) delete scelte.front();
    azzeracampi(true);
}

// The reverse of rigadaicampi: it fills the fields from a row so that variadati can write them
// back. A null row leaves the fields as they are.
void CU2016::rigaincampi(QTreeWidgetItem* riga) {
    if (!riga) return;
    const auto cella = [riga](int c) { return riga->text(c).trimmed(); };
    Text701->setText(cella(0));
    Text702->setText(cella(1));
    Text703->setText(cella(2));
    // Set first so that a cell other than "M" or "F", such as the single blank of an unchosen
    // entry, ends on the first entry and not on the previous row's.
    Combo700->setCurrentIndex(0);
    if (cella(3) == QLatin1String("M")) Combo700->setCurrentIndex(1);
    if (cella(3) == QLatin1String("F")) Combo700->setCurrentIndex(2);
    Text704->setText(cella(4));
    Text705->setText(cella(5));
    Text706->setText(cella(6));
    sceglivoce(Combo707, cella(7));
    sceglivoce(Combo708, cella(8));
    QLineEdit* const anagrafici[] = {Text709, Text710, Text711, Text712, Text713, Text714,
                                     Text715, Text716, Text717, Text718, Text719};
    for (int i = 0; i < 11; ++i)
        anagrafici[i]->setText(cella(9 + i));
    // Both sides are trimmed because a one-letter code is stored with the character after it: an
    // entry beginning "A " is cut to "A ", and matches the cell once both are "A". The first match
    // wins; with none the combo keeps its entry.
    for (int i = 0; i < Combo801->count(); ++i)
        if (Combo801->itemText(i).left(2).trimmed() == cella(20)) {
            Combo801->setCurrentIndex(i);
            break;
        }
    sceglivoce(Combo802, cella(21));
    Check803->setChecked(riga->text(22) == QLatin1String("X"));
    Text804->setText(cella(23));
    Text805->setText(cella(24));
    sceglivoce(Combo806, cella(25));
    Text807->setText(cella(26));
    Text808->setText(cella(27));
    Text809->setText(cella(28));
    for (int i = 0; i < 14; ++i)
        Text810[i]->setText(cella(29 + i));
}

// The rows computed for the payees in Combo1 are added after those already in the list, which is
// not cleared first.
void CU2016::caricadati() {
    QStringList percipienti;
    for (int i = 0; i < Combo1->count(); ++i)
        percipienti << Combo1->itemText(i);
    const Clessidra clessidra;
    aggiungirighe(totalizzaritenute(percipienti));
}

void CU2016::salva() {
    CertificazioneSalvata s;
    s.opzioni[0] = Option10->isChecked();
    s.opzioni[1] = Option11->isChecked();
    s.opzioni[2] = Option12->isChecked();
    for (const char* nome : casellesalvate) {
        // Boxes are found by object name. A name with no box still adds an empty text, because
        // apri() pairs texts and names by position and a skipped one would shift all that follow.
        const auto* c = findChild<QLineEdit*>(QString::fromLatin1(nome));
        s.caselle << (c ? c->displayText() : QString());
    }
    // The combos are saved by index, not by text, so changing the order of their entries changes
    // what an already saved certification shows when opened.
    s.Combo601 = Combo601->currentIndex();
    s.combo2 = combo2->currentIndex();
    s.righe = righe();
    const Clessidra clessidra;
    salvacertificazione(s);
}

void CU2016::apri() {
    // Cleared beforehand because closing the dialog by its close box leaves this text as it was;
    // empty then means that nothing was chosen.
    valorepassato.clear();
    {
        ELAPRIK scelta(this);
        if (!scelta.errore().isEmpty()) {
            messaggio(QStringLiteral("I dati salvati non possono essere letti. ") + scelta.errore(),
                      48, QString());
            return;
        }
        scelta.exec();
    }
    const QString nome = valorepassato;
    if (nome.isEmpty()) return;
    if (messaggio(QStringLiteral("I dati salvati saranno caricati al posto di quelli già "
                                 "inseriti. Confermare l'operazione ?"),
                  292, QString()) != RispostaSi)
        return;
    QString motivo;
    // The saved entries are read completely before any control is changed, so a failed read leaves
    // the window as it was.
    const std::optional<CertificazioneSalvata> s = leggicertificazione(nome, &motivo);
    if (!s) {
        messaggio(QStringLiteral("I dati salvati non possono essere letti") +
                      (motivo.isEmpty() ? QString() : QStringLiteral(". ") + motivo),
                  48, QString());
        return;
    }
    QRadioButton* const opzioni[] = {Option10, Option11, Option12};
    // Each option is optional in the saved entries; one that is absent leaves its button alone.
    for (int i = 0; i < 3; ++i)
        if (s->opzioni[i]) opzioni[i]->setChecked(*s->opzioni[i]);
    // value(i) gives an empty text past the end of the list, so a shorter saved list clears the
    // remaining boxes.
    for (int i = 0; i < numerocasellesalvate; ++i)
        if (auto* c = findChild<QLineEdit*>(QString::fromLatin1(casellesalvate[i])))
            c->setText(s->caselle.value(i));
    // -1, meaning no choice, is accepted; with 3 entries the valid range is -1 to 2. An absent or
    // out-of-range index leaves the combo as it is.
    if (s->Combo601 && *s->Combo601 >= -1 && *s->Combo601 < Combo601->count())
        Combo601->setCurrentIndex(*s->Combo601);
    if (s->combo2 && *s->combo2 >= -1 && *s->combo2 < combo2->count())
        combo2->setCurrentIndex(*s->combo2);
    regolaprotocolli();
    XPLV1->clear();
    aggiungirighe(s->righe);
    codicelasciato();
}

// An empty path means no file was produced, and both labels keep their text. Otherwise Label999
// receives the path, which is where stampa() looks for the file to print.
void CU2016::generafile() {
    const QString percorso = generacertificazione(dati());
    if (percorso.isEmpty()) return;
    Label555->setText(percorso);
    Label999->setText(percorso);
}

void CU2016::sfoglia() {
    Label999->setText(sfogliacertificazione(this, Label999->text()));
}

// Prints from the file named in Label999, not from the controls: rows changed after generafile()
// do not appear until the file is generated again. With Option3 unchecked the model is Sintetico.
void CU2016::stampa() {
    stampacertificazione(Label999->text(),
                         Option3->isChecked() ? ModelloCertificazione::Ordinario
                                              : ModelloCertificazione::Sintetico,
                         Check999->isChecked());
}
