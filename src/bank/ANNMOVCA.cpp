/*
 * Lists the cash movements from a chosen date on and deletes the selected one after confirmation.
 * riempi rebuilds the list from the date in Text1; elimina takes the key out of the selected row's
 * text, reads what the deletion involves, asks, deletes and calls riempi again.
 */
#include "bank/ANNMOVCA.h"

#include "bank/caselle.h"
#include "bank/movimentibanca.h"
#include "common/controlli.h"
#include "common/date.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "company/preparafinestra.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The heading's blanks are those of a proportional font, narrower than the list's: in the
// window's font at the size where "Dare" ends over the end of the debit column, its words stand
// over the list's columns.
QFont carattereintestazione(const QFont& proporzionale, const QFont& lista) {
    const QString finodare =
        intestazioneannullamento.left(intestazioneannullamento.indexOf(QLatin1String("Dare")) + 4);
    const qreal voluto =
        QFontMetricsF(lista).horizontalAdvance(QLatin1Char('0')) * fineannullamentodare;
    QFont f = proporzionale;
    // Text width grows roughly in proportion to point size: if the text measures 300 and 240 is
    // wanted, a size of 10 becomes 8. The window's font must have its size in points, since
    // pointSizeF gives -1 for one set in pixels.
    f.setPointSizeF(f.pointSizeF() * voluto / QFontMetricsF(f).horizontalAdvance(finodare));
    return f;
}

} // namespace

ANNMOVCA::ANNMOVCA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANNMOVCA"));
    setWindowTitle(QStringLiteral("Annullamento movimenti cassa"));
    setModal(true);
    auto* colonna = new QVBoxLayout(this);
    Text1 = creadata(this, "Text1");
    List1 = crealista(this, "List1", colonneannullamento);
    Label2 = creaetichetta(this, "Label2", intestazioneannullamento, List1);
    Label2->setFont(carattereintestazione(font(), List1->font()));
    Label2->setTextFormat(Qt::PlainText);
    // The list draws its text inside a frame and a margin; without the same indent the heading
    // would start to the left of the rows.
    Label2->setIndent(List1->frameWidth() +
                      List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin));
    colonna->addWidget(creaetichetta(this, "Label1", QStringLiteral("&Dalla data:"), Text1));
    colonna->addWidget(Text1);
    colonna->addWidget(Label2);
    colonna->addWidget(List1);
    Command1 = creapulsante(this, "Command1", QStringLiteral("&Elimina"), false);
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"), false);
    colonna->addLayout(rigapulsanti({Command1, Command2}));
    installadatabanca(
        Text1, true, [] { return dataodierna; }, [this] { riempi(); });
    installaguida(this, QStringLiteral("ANNMOVCA"));
    preparafinestra(this, AltoFinestra::Meta);
    connect(Command1, &QPushButton::clicked, this, &ANNMOVCA::elimina);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void ANNMOVCA::riempi() {
    List1->clear();
    for (const RigaMovimento& r : movimentidalla(dataaaaammgg(testodatabanca(Text1))))
        List1->addItem(rigaannullamento(r));
}

void ANNMOVCA::elimina() {
    QListWidgetItem* scelta = List1->currentItem();
    // The key is the last 8 characters of the row built by rigaannullamento, so a change to that
    // layout must be matched here. A current item can be unselected, and then counts as no choice.
    const QString chiave =
        scelta && scelta->isSelected() ? scelta->text().right(8).trimmed() : QString();
    AnnullamentoMovimento annullamento;
    if (!chiave.isEmpty()) annullamento = leggiannullamento(chiave);
    if (annullamento.fallita) return;
    // A register entry not told for sure is not asked about: nothing would be done.
    if (annullamento.incerta) {
        QApplication::beep();
        messaggio(rifiutoannullamento(annullamento), 48, QString());
        return;
    }
    if (messaggio(domandaannullamento(annullamento), 292, QStringLiteral("Attenzione")) !=
        RispostaSi)
        return;
    // The deletion receives the same annullamento the question was built from. An empty key
    // deletes nothing, and the list is just read again.
    if (!chiave.isEmpty()) annullamovimento(chiave, &annullamento);
    riempi();
}
