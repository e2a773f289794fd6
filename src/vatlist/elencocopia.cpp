// "Salva" and "Apri" of the communication window: its working copy.
#include "common/caselladata.h"
#include "common/insiemefile.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "common/valore.h"
#include "vatlist/ELENCO.h"
#include "vatlist/copialavoro.h"
#include "vatlist/dichiarante.h"
#include "vatlist/listaoperazioni.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// This is what displayText gives for a masked date box without digits, so testatacopia saves it
// and impostadata must recognise it.
const QString mascheravuota = QStringLiteral("__/__/____");

// These two words are the saved form of an option; impostaopzione compares them exactly, capital
// letter included.
QString vero(bool si) {
    return si ? QStringLiteral("True") : QStringLiteral("False");
}

// A box with no choice gives -1, which scegliindice accepts, so that state too survives a save and
// a load.
QString indice(const QComboBox* c) {
    return QString::number(c->currentIndex());
}

// A saved index: the number the line begins with, rounded; one outside the items leaves the
// box as it was.
void scegliindice(QComboBox* c, const QString& riga) {
    const long n = std::lround(valoretesto(riga));
    // With three items, "2" chooses the last one and "3" is dropped; -1 passes and clears the
    // choice.
    if (n < -1 || n >= c->count()) return;
    c->setCurrentIndex(static_cast<int>(n));
}

// "True" chooses the option (its pair's rule runs); "False" leaves the choice to the other line.
void impostaopzione(QRadioButton* o, const QString& riga) {
    if (riga == QLatin1String("True")) o->setChecked(true);
}

// A date box takes the empty mask as no date: the box shows it by itself. text9 has its mask
// only once entered: a saved date or mask gives it the mask.
void impostadata(QLineEdit* c, const QString& riga) {
    // The mask goes on before the text, so that setText lays the digits into its places. An empty
    // line installs no mask on a box that lacks one.
    if (!riga.isEmpty() && c->inputMask().isEmpty())
        c->setInputMask(QString::fromLatin1(mascheracaselladata));
    if (riga == mascheravuota)
        c->clear();
    else
        c->setText(riga);
}

} // namespace

// The position of a line is its only label: 18 fixed lines, then Combo1A, then the four last
// boxes. applicatestata must keep the same order, and a line put in the middle would shift the
// meaning of the copies already saved.
QStringList ELENCO::testatacopia() const {
    const PannelloDichiarante& p = *Picture1;
    // text502 and text9 are read with displayText because text() drops the mask's blanks: an empty
    // masked date would come out as bare slashes, which impostadata would not take for an empty
    // one.
    QStringList r = {vero(p.Option1->isChecked()),
                     vero(p.Option2->isChecked()),
                     p.text1->text(),
                     p.text2->text(),
                     p.text3->text(),
                     p.text1xx->text(),
                     p.Text9a->text(),
                     p.Text9b->text(),
                     p.text500->text(),
                     p.text501->text(),
                     p.text502->displayText(),
                     p.text503->text(),
                     p.text504->text(),
                     indice(p.Combo500),
                     p.text7->text(),
                     p.Text8->text(),
                     p.text9->displayText(),
                     indice(p.combo2)};
    for (const QComboBox* c : Combo1A)
        r << indice(c);
    for (const QComboBox* c : {ComboX1, ComboX2, ComboY1, ComboY2})
        r << indice(c);
    return r;
}

// Works by position: entry i of caselle receives line i, in the order written by testatacopia.
// Lines beyond the last entry are ignored.
void ELENCO::applicatestata(const QStringList& righe) {
    PannelloDichiarante& p = *Picture1;
    std::vector<std::function<void(const QString&)>> caselle = {
        [&](const QString& t) { impostaopzione(p.Option1, t); },
        [&](const QString& t) { impostaopzione(p.Option2, t); },
        [&](const QString& t) { p.text1->setText(t); },
        [&](const QString& t) { p.text2->setText(t); },
        [&](const QString& t) { p.text3->setText(t); },
        [&](const QString& t) { p.text1xx->setText(t); },
        [&](const QString& t) { p.Text9a->setText(t); },
        [&](const QString& t) { p.Text9b->setText(t); },
        [&](const QString& t) { p.text500->setText(t); },
        [&](const QString& t) { p.text501->setText(t); },
        [&](const QString& t) { impostadata(p.text502, t); },
        [&](const QString& t) { p.text503->setText(t); },
        [&](const QString& t) { p.text504->setText(t); },
        [&](const QString& t) { scegliindice(p.Combo500, t); },
        [&](const QString& t) { p.text7->setText(t); },
        [&](const QString& t) { p.Text8->setText(t); },
        [&](const QString& t) { impostadata(p.text9, t); },
        [&](const QString& t) { scegliindice(p.combo2, t); },
    };
    // c is captured by value because the functions run after the loop, when a reference to its
    // variable would no longer be valid.
    for (QComboBox* c : Combo1A)
        caselle.push_back([c](const QString& t) { scegliindice(c, t); });
    for (QComboBox* c : {ComboX1, ComboX2, ComboY1, ComboY2})
        caselle.push_back([c](const QString& t) { scegliindice(c, t); });
    // A shorter header leaves the boxes of its missing lines as they were.
    for (qsizetype i = 0; i < righe.size() && i < static_cast<qsizetype>(caselle.size()); ++i)
        caselle[static_cast<size_t>(i)](righe[i]);
}

void ELENCO::salva() {
    if (!salvataggioconfermato(filecopia())) return;
    const QStringList testata = testatacopia();
    const DatiElenco d = dati();
    // The check covers the header and the rows and comes before scrivicopia, so a character that
    // cannot be saved stops the whole save and not just one file.
    if (const auto c = caratterenonsalvabile(testata, d)) {
        messaggio(messaggiocarattere(*c), 48, QString());
        return;
    }
    QString errore;
    {
        // The inner block ends clessidra before a message box opens; errore is declared outside so
        // as to outlive it.
        Clessidra clessidra;
        errore = scrivicopia(testata, d);
    }
    if (!errore.isEmpty()) {
        messaggio(errore, 48, QStringLiteral("Errore"));
        return;
    }
    messaggio(QStringLiteral("Operazione effettuata"), 64, QString());
}

void ELENCO::apri() {
    QString errore;
    // Three outcomes: no value means that the check itself failed and errore tells why, false that
    // there is no copy, true that loading can go on.
    const std::optional<bool> salvata = copiasalvata(errore);
    if (!salvata) {
        messaggio(QStringLiteral("I dati salvati non possono essere caricati. ") + errore, 48,
                  QString());
        return;
    }
    if (!*salvata) {
        messaggio(QStringLiteral("Non esistono dati salvati"), 48, QString());
        return;
    }
    if (messaggio(QStringLiteral("I dati salvati saranno caricati al posto di quelli "
                                 "eventualmente già visualizzati. Confermare l'operazione ?"),
                  292, QString()) != RispostaSi)
        return;
    // The names are gathered here and shown only after the block, so that blocco is not kept alive
    // while the user reads the messages.
    QStringList incompleti;
    {
        Clessidra clessidra;
        // The eight as one save left them, not halfway through another's.
        const BloccoInsieme blocco(filecopia());
        // An error from blocco already fails the loop's condition, so no file is read and nothing
        // is applied.
        errore = blocco.errore();
        // All eight read before any goes on the window, so that a failed read changes nothing.
        const QStringList nomi = filecopia();
        // Each file read adds one entry, so letti follows the order of filecopia: the header is
        // entry 0 and the lists come after it.
        std::vector<QStringList> letti;
        for (qsizetype i = 0; i < nomi.size() && errore.isEmpty(); ++i)
            if (auto righe = leggifilecopia(blocco.file(i), nomi[i], errore))
                letti.push_back(*std::move(righe));
        if (errore.isEmpty()) {
            applicatestata(letti[0]);
            for (Lista l : tutteleliste) {
                // The header takes entry 0, so the list whose value is 0 finds its rows in entry
                // 1. The order of Lista and that of filecopia must therefore agree.
                const auto i = static_cast<size_t>(l) + 1;
                bool incompleta = false;
                lista(l)->sostituisci(leggirighe(l, letti[i], &incompleta));
                if (incompleta) incompleti << QFileInfo(nomi[static_cast<qsizetype>(i)]).fileName();
            }
            // Runs once the boxes hold the loaded values: setText moves no focus, so what is tied
            // to leaving a box has not run for them.
            aggiornapercorso();
        }
    }
    if (!errore.isEmpty()) {
        messaggio(QStringLiteral("I dati salvati non possono essere caricati. ") + errore, 48,
                  QString());
        return;
    }
    // An incomplete file does not undo the load: its complete rows are already in the list, and
    // each such file gets its own message.
    for (const QString& nome : incompleti)
        messaggio(QStringLiteral("Il file ") + nome +
                      QStringLiteral(" non è completo: le righe incomplete non sono state "
                                     "caricate"),
                  48, QString());
}
