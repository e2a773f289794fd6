/*
 * Gives the cash book windows their shared behaviour for date boxes, name boxes and the choice
 * between cash and bank. The install functions attach a check or a filter to a box once, and it
 * then works by itself on focus changes. SceltaCassa builds the option buttons and the accounts
 * combo, keeps the combo in step with the options through aggiorna, and answers with an account
 * code through conto. The combo's items and codici are parallel lists: a position in one is the
 * same account in the other.
 */
#include "cashbook/finestrecassa.h"

#include "cashbook/scadenzeaperte.h"
#include "common/allauscita.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/money.h"
#include "common/shared.h"
#include "common/stato.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace cassa {

namespace {

class FiltroEntrata : public QObject {
public:
    // The box is the parent, so the filter is destroyed with it and casella_ does not outlive it.
    explicit FiltroEntrata(QLineEdit* casella) : QObject(casella), casella_(casella) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        // Each gain of focus rewrites the text, a return from another window included, so a date
        // already typed is replaced by the mask, its underscores turned to blanks.
        if (evento->type() == QEvent::FocusIn)
            casella_->setText(QString(mascheradata).replace(u'_', u' '));
        // false lets the box handle the event as well, without which it would not take the focus
        // properly.
        return false;
    }

private:
    QLineEdit* casella_;
};

bool controlla(QLineEdit* data) {
    QString testo = testodata(data);
    if (controlladata(testo)) return true;
    data->setFocus();
    return false;
}

} // namespace

void installadatapagamento(QLineEdit* data) {
    allauscita(data, [data] {
        // Filled in before the check, so an empty box is judged on today's date.
        if (testodata(data).isEmpty()) data->setText(dataodierna);
        controlla(data);
    });
}

QString accettavoce(QLineEdit* casella, const QString& tipo) {
    puliscistato();
    if (casella->text().isEmpty()) return {};
    const VocePiano voce = vocepernome(casella->text());
    // The name must exist and be of the requested kind: a supplier's name in a box that asks for
    // "c" is refused like an unknown one.
    if (voce.codice.isEmpty() || voce.tipo != tipo) {
        QApplication::beep();
        rimettifuoco(casella);
        return {};
    }
    return voce.codice;
}

void installamascheraanno(QLineEdit* data) {
    data->installEventFilter(new FiltroEntrata(data));
}

void installadatavalida(QLineEdit* data) {
    allauscita(data, [data] { controlla(data); });
}

SceltaCassa::SceltaCassa(QWidget* finestra, bool nonprevisto) : QObject(finestra) {
    auto* gruppo = new QButtonGroup(this);
    if (nonprevisto) {
        Option4 = creaopzione(gruppo, finestra, "Option4", QStringLiteral("Non previsto"));
        connect(Option4, &QRadioButton::toggled, this, [this] { aggiorna(); });
    }
    Option5 = creaopzione(gruppo, finestra, "Option5", QStringLiteral("Contanti"));
    Option6 = creaopzione(gruppo, finestra, "Option6", QStringLiteral("Conto corrente"));
    combo4 = creacombo(finestra, "combo4", {}, true);
    Label12 = creaetichetta(finestra, "Label12", QStringLiteral("Conto corrente"), combo4);
    // combo4 must not be sorted or given further items: conto uses the item's position as index
    // into codici.
    const ContiCorrenti conti = caricaconticorrenti();
    combo4->addItems(conti.descrizioni);
    codici = conti.codici;
    // completer() is null for a combo that is not editable, so combo4 has to stay editable.
    combo4->completer()->setCompletionMode(QCompleter::InlineCompletion);
    // Filling an empty combo selects its first item; -1 removes that choice. The tick on the next
    // line fires aggiorna at once when Option4 exists, so the combo and its label must be ready by
    // then.
    combo4->setCurrentIndex(-1);
    (Option4 ? Option4 : Option5)->setChecked(true);
    connect(Option5, &QRadioButton::toggled, this, [this] { aggiorna(); });
    connect(Option6, &QRadioButton::toggled, this, [this] { aggiorna(); });
    aggiorna();
}

// Away from the bank both the selection and the typed text are cleared, so going back to it needs
// a new choice.
void SceltaCassa::aggiorna() {
    const bool attivo = Option6->isChecked();
    if (!attivo) {
        combo4->setCurrentIndex(-1);
        combo4->setEditText(QString());
    }
    combo4->setEnabled(attivo);
    Label12->setEnabled(attivo);
}

// Option4 is not placed here: a window that asks for it must lay it out itself.
void SceltaCassa::disponi(QGridLayout* g, int riga, QLineEdit* descrizione, const char* etichetta) {
    g->addWidget(Option5, riga, 0);
    aggiungiriga(g, riga, etichetta, QStringLiteral("Descrizione"), descrizione, 1, 2);
    g->addWidget(Option6, riga + 1, 0);
    g->addWidget(Label12, riga + 1, 1);
    g->addWidget(combo4, riga + 1, 2, 1, 2);
}

// Without Option4 there is no way to refuse the movement, so the answer is true.
bool SceltaCassa::conmovimento() const {
    return !Option4 || !Option4->isChecked();
}

bool SceltaCassa::banca() const {
    return Option6->isChecked();
}

QString SceltaCassa::conto() const {
    if (!banca()) return QStringLiteral("99999");
    // Looks up the text shown, not the current index, since the user can type in the combo. No
    // match gives -1 and so an empty code.
    const int indice = combo4->findText(combo4->currentText(), Qt::MatchExactly);
    if (combo4->currentText().isEmpty() || indice < 0 || indice >= codici.size()) return {};
    return codici[indice];
}

// Rounded in Importo before going back to double: 12.344 typed gives 12.34.
double importocasella(const QLineEdit* casella) {
    return Importo::dadouble(valorenumero(casella)).arrotondato().adouble();
}

} // namespace cassa
