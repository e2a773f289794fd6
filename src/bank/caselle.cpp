/*
 * Supplies the pieces the bank windows share: date boxes with their focus behaviour, the account
 * combo, and the movements grid. A date box passes through installadatabanca, whose filter blanks
 * it, fills it and runs the window's action as the focus moves; leggiintervallo later validates a
 * pair of them. The combo and its vector of accounts go together by position, from
 * riempicomboconti to codicescelto. A grid is made once and refilled by riempigrigliamovimenti,
 * with the same riferimento flag both times.
 */
#include "bank/caselle.h"

#include "bank/movimentibanca.h"
#include "common/allauscita.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/shared.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

namespace {

const QString datavuota = QStringLiteral("__/__/____");

class FiltroDataBanca : public FiltroControllo {
public:
    FiltroDataBanca(QLineEdit* casella, bool mascheraentrata, std::function<QString()> vuota,
                    std::function<void()> uscita)
        : FiltroControllo(casella), casella_(casella), mascheraentrata_(mascheraentrata),
          vuota_(std::move(vuota)), uscita_(std::move(uscita)) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (oggetto != casella_ || !viva()) return false;
        if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut) return false;
        // The edit popup and the switch to another window neither enter nor leave the box.
        const Qt::FocusReason perche = static_cast<QFocusEvent*>(evento)->reason();
        if (perche == Qt::PopupFocusReason || perche == Qt::ActiveWindowFocusReason) return false;
        if (evento->type() == QEvent::FocusIn && mascheraentrata_) {
            mettimascheradata(casella_);
            // Deferred to the next turn of the event loop because the box handles its own focus
            // event after this filter and may move the cursor. By then the focus may have gone
            // elsewhere, hence the test.
            QTimer::singleShot(0, casella_, [c = QPointer<QLineEdit>(casella_)] {
                if (c && c->hasFocus()) c->setCursorPosition(0);
            });
        } else if (evento->type() == QEvent::FocusOut) {
            const QString testo = testodatabanca(casella_);
            // Runs before uscita_, so a check on leaving sees the filled date. vuota_ is called
            // without a test and must hold a function; uscita_ may be empty.
            if (testo == mascheradata || testo == datavuota) casella_->setText(vuota_());
            if (uscita_) uscita_();
        }
        return false;
    }

private:
    QLineEdit* casella_;
    bool mascheraentrata_;
    std::function<QString()> vuota_;
    std::function<void()> uscita_;
};

QTableWidgetItem* cella(const QString& testo, Qt::Alignment allineamento) {
    auto* c = new QTableWidgetItem(testo);
    c->setTextAlignment(allineamento | Qt::AlignVCenter);
    return c;
}

} // namespace

void installadatabanca(QLineEdit* casella, bool mascheraentrata, std::function<QString()> vuota,
                       std::function<void()> uscita) {
    casella->setFont(caratterefisso());
    installamenumodifica(casella);
    casella->installEventFilter(
        new FiltroDataBanca(casella, mascheraentrata, std::move(vuota), std::move(uscita)));
}

void mettimascheradata(QLineEdit* casella) {
    casella->setText(QString(mascheradata).replace(QLatin1Char('_'), QLatin1Char(' ')));
}

QString testodatabanca(const QLineEdit* casella) {
    // displayText keeps the blanks of an input mask, which text() strips; the filter needs them to
    // recognise an untouched date.
    return casella->displayText();
}

bool leggiintervallo(QLineEdit* primo, QLineEdit* secondo, bool rimetti, QString& dal,
                     QString& al) {
    // Stops at the first refused date: if the second fails, dal is already written and al is not,
    // so callers must use neither on false.
    for (auto [casella, data] : {std::pair{primo, &dal}, std::pair{secondo, &al}}) {
        QString testo = testodatabanca(casella);
        if (!controlladata(testo)) {
            if (rimetti) casella->setFocus();
            return false;
        }
        *data = dataaaaammgg(testo);
    }
    return true;
}

QComboBox* creacomboconti(QWidget* genitore, const char* nome) {
    QComboBox* combo = creacombo(genitore, nome, {}, true);
    combo->setFont(caratterefisso());
    combo->setInsertPolicy(QComboBox::NoInsert);
    // completer() is null unless the combo is editable, so the last argument of creacombo has to
    // stay true.
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    combo->setMinimumContentsLength(30);
    return combo;
}

void riempicomboconti(QComboBox* combo, const std::vector<VoceConto>& conti) {
    combo->clear();
    for (const VoceConto& voce : conti)
        combo->addItem(voce.descrizione);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

QString codicescelto(const QComboBox* combo, const std::vector<VoceConto>& conti) {
    // An exact match gives the position in the combo, which is also that in conti. Text typed only
    // in part gives -1 and so an empty code; of two accounts with the same description the first
    // is taken.
    const int indice = combo->findText(combo->currentText(), Qt::MatchExactly);
    if (indice < 0 || indice >= static_cast<int>(conti.size())) return {};
    return conti[static_cast<size_t>(indice)].codice;
}

QTableWidget* creagrigliamovimenti(QWidget* genitore, bool riferimento) {
    QStringList intestazioni{QStringLiteral("Data"), QStringLiteral("Descrizione"),
                             QStringLiteral("Dare"), QStringLiteral("Avere"),
                             QStringLiteral("Saldo")};
    if (riferimento) intestazioni << QStringLiteral("Riferimento");
    QTableWidget* griglia = creagriglia(genitore, "Grid1", intestazioni);
    QFont carattere = caratterefisso();
    carattere.setPointSizeF(9.75);
    griglia->setFont(carattere);
    // Twips at 15 to the pixel.
    const int larghezze[] = {90, 327, 93, 93, 93, 267};
    for (int c = 0; c < intestazioni.size(); ++c)
        griglia->setColumnWidth(c, larghezze[c]);
    return griglia;
}

void riempigrigliamovimenti(QTableWidget* griglia, const std::vector<RigaMovimento>& righe,
                            bool riferimento) {
    // Spans and items of the previous fill go first, so no merged date cell is left over on the
    // new rows.
    griglia->clearSpans();
    griglia->setRowCount(0);
    griglia->setRowCount(static_cast<int>(righe.size()));
    const Importo zero;
    // A zero debit or credit is left blank, while a zero balance is written out.
    const auto importo = [&](Importo valore, bool anchezero) {
        return cella(valore == zero && !anchezero ? QString() : importo2(valore), Qt::AlignRight);
    };
    int iniziogiorno = 0;
    for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
        const RigaMovimento& m = righe[static_cast<size_t>(r)];
        const QString giorno = dataconbarre(dataggmmaaaa(m.data));
        griglia->setItem(r, 0, cella(giorno, Qt::AlignLeft));
        griglia->setItem(r, 1, cella(m.descrizione, Qt::AlignLeft));
        griglia->setItem(r, 2, importo(m.dare, false));
        griglia->setItem(r, 3, importo(m.avere, false));
        griglia->setItem(r, 4, importo(m.saldo, true));
        if (riferimento) griglia->setItem(r, 5, cella(m.riferimento, Qt::AlignLeft));
        // The span over the date column grows as rows of the same day follow: dates A, A, A, B
        // give a span of 2 rows at r = 1 and 3 at r = 2, then iniziogiorno becomes 3. Rows must
        // come grouped by date, and a day with one row gets no span.
        if (r > 0 && righe[static_cast<size_t>(r - 1)].data != m.data) iniziogiorno = r;
        if (r > iniziogiorno) griglia->setSpan(iniziogiorno, 0, r - iniziogiorno + 1, 1);
    }
    if (!righe.empty()) griglia->setCurrentCell(0, 0);
}
