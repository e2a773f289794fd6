/*
 * Builds and reads the radio buttons that choose a settlement period, and sets up number boxes
 * that a check box switches on and off. creaperiodo must run first, since the other OpzioniPeriodo
 * methods use the widgets it creates. Kind, month and quarter sit in separate button groups, so
 * leggiperiodo reports a month and a quarter together, and the kind tells which one counts.
 */
#include "vatsettlement/periodo.h"

#include "common/controlli.h"
#include "common/shared.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <algorithm>

namespace {

QGroupBox* riquadro(QWidget* genitore, const char* nome, const QString& titolo) {
    auto* r = new QGroupBox(titolo, genitore);
    r->setObjectName(QString::fromLatin1(nome));
    new QGridLayout(r);
    return r;
}

QRadioButton* opzione(QGroupBox* r, QButtonGroup* gruppo, const QString& nome, const QString& testo,
                      int riga, int colonna) {
    auto* o = new QRadioButton(testo, r);
    o->setObjectName(nome);
    gruppo->addButton(o);
    // The cast relies on riquadro having given the frame a QGridLayout.
    static_cast<QGridLayout*>(r->layout())->addWidget(o, riga, colonna);
    return o;
}

} // namespace

void OpzioniPeriodo::creaperiodo(QWidget* finestra, bool didascalie) {
    auto titolo = [didascalie](const char* t) {
        return didascalie ? QString::fromUtf8(t) : QString();
    };
    Frame1 = riquadro(finestra, "Frame1", titolo("Iva"));
    Frame2 = riquadro(finestra, "Frame2", titolo("Mese"));
    Frame3 = riquadro(finestra, "Frame3", titolo("Trimestre"));
    auto* tipo = new QButtonGroup(finestra);
    Option1 = opzione(Frame1, tipo, QStringLiteral("Option1"), QStringLiteral("Mensile"), 0, 0);
    Option2 = opzione(Frame1, tipo, QStringLiteral("Option2"), QStringLiteral("Trimestrale"), 1, 0);
    auto* mesi = new QButtonGroup(finestra);
    // Three months to a row: August goes to row 7 / 3 = 2, column 7 % 3 = 1, counting from 0.
    // mese[0] stays null, so loops start at 1.
    for (int m = 1; m <= 12; ++m)
        mese[m] = opzione(Frame2, mesi, QStringLiteral("mese%1").arg(m), nomimesi[m], (m - 1) / 3,
                          (m - 1) % 3);
    auto* trimestri = new QButtonGroup(finestra);
    for (int q = 1; q <= 4; ++q)
        trim[q] =
            opzione(Frame3, trimestri, QStringLiteral("trim%1").arg(q),
                    (didascalie ? QStringLiteral(" %1°") : QStringLiteral("%1°")).arg(q), q - 1, 0);
}

// With 5 columns the months span columns 1 to 3 and the quarters take column 4; the minimums keep
// the frames apart in narrower grids.
void OpzioniPeriodo::disponiperiodo(QGridLayout* griglia, int riga, int colonne) const {
    griglia->addWidget(Frame1, riga, 0);
    griglia->addWidget(Frame2, riga, 1, 1, std::max(1, colonne - 2));
    griglia->addWidget(Frame3, riga, std::max(2, colonne - 1));
}

void OpzioniPeriodo::sceglioggi() const {
    // The month is read from the fourth and fifth characters of the date text; text that is no
    // number gives 0, clamped to January. August then selects quarter 7 / 3 + 1 = 3.
    const int m = std::clamp(dataodierna.mid(3, 2).toInt(), 1, 12);
    mese[m]->setChecked(true);
    trim[(m - 1) / 3 + 1]->setChecked(true);
}

void OpzioniPeriodo::leggiperiodo(SceltaLiquidazione& scelta) const {
    // Monthly is the answer unless Option2 is checked. With no month or quarter checked, scelta
    // keeps the value it came with.
    scelta.periodo = Option2->isChecked() ? PeriodoIva::Trimestre : PeriodoIva::Mese;
    for (int m = 1; m <= 12; ++m)
        if (mese[m]->isChecked()) scelta.mese = m;
    for (int q = 1; q <= 4; ++q)
        if (trim[q]->isChecked()) scelta.trimestre = q;
}

void abilitacasella(QLineEdit* casella, bool abilitata, bool colora) {
    casella->setEnabled(abilitata);
    if (!colora) return;
    const QColor grigio(224, 224, 224);
    QPalette tavolozza = casella->palette();
    // The enabled colour comes from the style, as the box's own palette may still hold the grey of
    // an earlier call. This setColor covers all colour groups, so the disabled grey has to be set
    // after it.
    tavolozza.setColor(QPalette::Base,
                       abilitata ? casella->style()->standardPalette().color(QPalette::Base)
                                 : grigio);
    tavolozza.setColor(QPalette::Disabled, QPalette::Base, grigio);
    casella->setPalette(tavolozza);
}

QLineEdit* creaprorata(QWidget* finestra, QCheckBox* spunta) {
    QLineEdit* casella = creanumero(finestra, "text900", 3);
    casella->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("100|[0-9]{0,2}")), casella));
    casella->setAccessibleName(spunta->text());
    abilitacasella(casella, false);
    casella->setText(QStringLiteral("0"));
    // toggled fires on a change only, so a box already ticked before this call leaves the field
    // off. Unticking discards the number typed: 35 goes back to 0.
    QObject::connect(spunta, &QCheckBox::toggled, casella, [casella](bool spuntata) {
        abilitacasella(casella, spuntata);
        if (!spuntata) casella->setText(QStringLiteral("0"));
    });
    return casella;
}
