/*
 * Finds clients or suppliers by a wildcard pattern and opens the card of the one double-clicked.
 * Leaving the pattern box runs cerca; trovaanagrafiche then walks the kind index and tests six
 * fields of the records with corrispondemodello, and the matches become fixed-width lines in the
 * list. Entering the box empties the list, so cerca can simply append. The chosen name travels to
 * the card window in the shared nomeanagrafica, and the shared modotrova decides which party is
 * selected at the start.
 */
#include "parties/TROVA.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace {

constexpr int indicetipo = 11;

// One parsed sign of a pattern. carattere has a meaning for Carattere alone, intervalli and negato
// for Insieme alone.
struct Segno {
    enum Tipo { Stella, Qualunque, Cifra, Insieme, Carattere } tipo;
    QChar carattere;
    std::vector<std::pair<QChar, QChar>> intervalli; // of a list; a single character is a-a
    bool negato = false;

    bool accetta(QChar c) const {
        switch (tipo) {
        case Qualunque:
            return true;
        case Cifra:
            return c >= u'0' && c <= u'9';
        case Carattere:
            return c == carattere;
        case Insieme: {
            // With no ranges nothing is inside, so "[!]" (negated, empty list) accepts any
            // character, just like "?".
            bool dentro = false;
            for (const auto& [da, a] : intervalli)
                dentro = dentro || (c >= da && c <= a);
            return dentro != negato;
        }
        // A star spans a run of characters and cannot be judged on one; corrispondemodello handles
        // it before calling here.
        case Stella:
            break;
        }
        return false;
    }
};

// The pattern as a series of signs; false when it is not a valid pattern.
bool scomponi(const QString& modello, std::vector<Segno>& segni) {
    for (qsizetype i = 0; i < modello.size(); ++i) {
        const QChar c = modello[i];
        if (c == u'*') {
            segni.push_back({Segno::Stella, {}, {}});
        } else if (c == u'?') {
            segni.push_back({Segno::Qualunque, {}, {}});
        } else if (c == u'#') {
            segni.push_back({Segno::Cifra, {}, {}});
        } else if (c == u'[') {
            // The first "]" closes the list, so "]" cannot be a member of it: "[]A]" reads as an
            // empty list followed by the plain characters "A" and "]".
            const qsizetype chiusa = modello.indexOf(u']', i + 1);
            if (chiusa < 0) return false;
            QString elenco = modello.mid(i + 1, chiusa - i - 1);
            // Leaves i on the closing bracket; the loop's own increment then steps past it.
            i = chiusa;
            if (elenco.isEmpty()) continue; // "[]" stands for nothing
            Segno insieme{Segno::Insieme, {}, {}};
            if (elenco.startsWith(u'!')) {
                insieme.negato = true;
                elenco.remove(0, 1);
            }
            for (qsizetype k = 0; k < elenco.size(); ++k) {
                // A range needs a character on both sides of the "-". In "A-C" k = 0 gives the
                // range A to C and k jumps past it; in "A-" the test 0 + 2 < 2 fails, so "A" and
                // "-" are taken singly. In "A-C-E" the second "-" and the "E" are single
                // characters too.
                if (k + 2 < elenco.size() && elenco[k + 1] == u'-') {
                    if (elenco[k] > elenco[k + 2]) return false;
                    insieme.intervalli.emplace_back(elenco[k], elenco[k + 2]);
                    k += 2;
                } else {
                    insieme.intervalli.emplace_back(elenco[k], elenco[k]);
                }
            }
            segni.push_back(std::move(insieme));
        } else {
            segni.push_back({Segno::Carattere, c, {}});
        }
    }
    return true;
}

QString colonna(const QString& testo, int larghezza) {
    return testo.leftJustified(larghezza, u' ', true);
}

// Capitalises the fields but not the pattern, which must arrive in capitals already.
bool corrisponde(const RecPc& conto, const QString& modello) {
    for (const QString* campo : {&conto.descrizione, &conto.descrizione2, &conto.indirizzo,
                                 &conto.citta, &conto.partita_iva, &conto.codice_fiscale})
        if (corrispondemodello(campo->toUpper(), modello)) return true;
    return false;
}

} // namespace

// Works sign by sign over all prefixes of the text at once instead of backtracking, so the time
// grows with signs times characters even with many stars. Text "AB" against "*B": the start row is
// 1 0 0, the star makes it 1 1 1, and "B" makes it 0 0 1; the last entry is set, so the text
// matches.
bool corrispondemodello(const QString& testo, const QString& modello) {
    std::vector<Segno> segni;
    if (!scomponi(modello, segni)) return false;
    // prima[j]: the signs so far match the first j characters of the text.
    const qsizetype n = testo.size();
    // One entry more than the text has characters: entry 0 is the empty prefix. An empty pattern
    // therefore matches an empty text and no other.
    std::vector<char> prima(n + 1, 0), dopo(n + 1, 0);
    prima[0] = 1;
    for (const Segno& segno : segni) {
        if (segno.tipo == Segno::Stella) {
            dopo[0] = prima[0];
            // A star either matches nothing (prima[j]) or stretches its run by one more character
            // (dopo[j - 1]).
            for (qsizetype j = 1; j <= n; ++j)
                dopo[j] = prima[j] || dopo[j - 1];
        } else {
            // Any other sign uses up one character, so it cannot end on the empty prefix. The zero
            // must be written because dopo still holds an older row after the swap.
            dopo[0] = 0;
            for (qsizetype j = 1; j <= n; ++j)
                dopo[j] = prima[j - 1] && segno.accetta(testo[j - 1]);
        }
        std::swap(prima, dopo);
    }
    return prima[n] != 0;
}

QString rigatrova(const RecPc& conto) {
    // The cut to the column width comes before the doubling, so it counts real characters. A line
    // with one "&" is thus 118 characters long instead of 117.
    QString riga = colonna(conto.descrizione, 31) + colonna(conto.indirizzo, 31) +
                   colonna(conto.citta, 26) + colonna(conto.partita_iva, 12) +
                   colonna(conto.codice_fiscale, 17);
    return riga.replace(u'&', QStringLiteral("&&"));
}

QStringList trovaanagrafiche(const QString& modello, Parte parte) {
    QStringList righe;
    const QString tipo = tipoparte(parte);
    const QString p = modello.toUpper();
    RecPc conto;
    statoarchivio = leggirecord(hpc, indicetipo, vmx::ModeEqual, tipo, conto);
    // The read by key already delivers the first record of the kind, which the loop below,
    // starting from the next one, would miss.
    if (statoarchivio == 0 && conto.tipo == tipo && corrisponde(conto, p))
        righe.append(rigatrova(conto));
    // Any failing read ends the pass, not only the end of the index: a lasting error would
    // otherwise be read again forever.
    for (;;) {
        statoarchivio = leggirecord(hpc, indicetipo, vmx::ModeNext, QString(), conto);
        // Records of one kind lie together in this index, so the first of another kind ends the
        // pass.
        if (statoarchivio != 0 || conto.tipo != tipo) break;
        if (corrisponde(conto, p)) righe.append(rigatrova(conto));
    }
    return righe;
}

TROVA::TROVA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TROVA"));
    setWindowTitle(QStringLiteral("Ricerca cliente/fornitore"));
    const QFont fisso = caratterefisso();

    Label1 = new QLabel(QStringLiteral("Trova"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->setFont(fisso);
    Label1->setBuddy(text1);
    installamenumodifica(text1);
    Option1 = new QRadioButton(QStringLiteral("Cliente"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Fornitore"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Label3 = new QLabel(QStringLiteral("(Inserire anche caratteri jolly p.e. *rossi*. Doppio clic "
                                       "per visualizzare scheda)"),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label2 = new QLabel(QStringLiteral("Ragione sociale                Indirizzo                 "
                                       "     Città                     P.Iva       C.F."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setFont(fisso);
    // Lines are padded to fixed columns, so a blank record already has the full width: 31 + 31 +
    // 26 + 12 + 17 = 117 characters.
    List1 = crealista(this, "List1", static_cast<int>(rigatrova(RecPc{}).size()));
    Label2->setMinimumWidth(Label2->sizeHint().width());
    Label2->setBuddy(List1);
    // eventFilter uses List1 for any event it gets, so the list must exist before either filter is
    // installed.
    List1->viewport()->installEventFilter(this);
    text1->installEventFilter(this);
    installavirgoladecimale(text1);

    auto* riga = new QHBoxLayout;
    riga->addWidget(Label1);
    riga->addWidget(text1, 1);
    riga->addWidget(Option1);
    riga->addWidget(Option2);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(riga);
    colonna->addWidget(Label3);
    colonna->addWidget(Label2);
    colonna->addWidget(List1);

    // The old lines belong to the other party, and aprischeda picks the card window by the button
    // checked now; left in place, they would open in the wrong window.
    connect(Option1, &QRadioButton::clicked, List1, &QListWidget::clear);
    connect(Option2, &QRadioButton::clicked, List1, &QListWidget::clear);

    installaguida(this, QStringLiteral("TROVA"));
    installaesc(this);
    preparafinestra(this);
    (modotrova == 2 ? Option2 : Option1)->setChecked(true);
}

void TROVA::cerca() {
    if (text1->text().isEmpty()) return;
    const Clessidra clessidra;
    List1->addItems(
        trovaanagrafiche(text1->text(), Option1->isChecked() ? Parte::Cliente : Parte::Fornitore));
}

void TROVA::aprischeda() {
    const auto scelte = List1->selectedItems();
    if (scelte.isEmpty()) return;
    // The doubled "&" is undone before the cut, otherwise it would count twice towards the 30
    // characters. The result may still end in the column's padding blanks, which the card window
    // trims.
    nomeanagrafica =
        scelte.first()->text().replace(QStringLiteral("&&"), QStringLiteral("&")).left(30);
    if (nomeanagrafica.isEmpty()) return;
    // The name must be in nomeanagrafica before this call, as the card's constructor reads it.
    riaprifinestra(Option1->isChecked() ? QStringLiteral("VISCLI") : QStringLiteral("visforn"));
}

bool TROVA::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == List1->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
        aprischeda();
        return true;
    }
    if (oggetto != text1) return QWidget::eventFilter(oggetto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Going to another window and back (a message, the card) is no entry nor leaving.
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) break;
        // Entering clears and leaving searches, in pairs: a second search therefore starts from an
        // empty list and does not repeat lines.
        if (evento->type() == QEvent::FocusIn)
            List1->clear();
        else
            cerca();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(oggetto, evento);
}

void TROVA::closeEvent(QCloseEvent* evento) {
    puliscistato();
    QWidget::closeEvent(evento);
}
