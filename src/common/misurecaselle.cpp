#include "common/misurecaselle.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int caratterimassimi = 40; // wider boxes take what their layout gives them
constexpr int caratteribrevi = 12;   // a box this short never grows wider than its text

int larghezzatesto(const QWidget* w, int caratteri) {
    const QFontMetrics m(w->font());
    // Digits and capitals are the widest characters a box usually takes.
    const int carattere =
        std::max({m.horizontalAdvance(QLatin1Char('0')),
                  m.horizontalAdvance(QLatin1Char('M')) * 9 / 10, m.averageCharWidth()});
    return carattere * caratteri;
}

} // namespace

int larghezzapercaratteri(const QWidget* casella, int caratteri) {
    // What the box adds around its text: its own hint is 17 times the width of "x" plus that.
    const auto* riga = qobject_cast<const QLineEdit*>(casella);
    const int cornice =
        riga ? riga->sizeHint().width() -
                   QFontMetrics(riga->font()).horizontalAdvance(QLatin1Char('x')) * 17
             : 2 * casella->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    return larghezzatesto(casella, caratteri) + std::max(cornice, 0);
}

void adattaallalunghezza(QLineEdit* casella) {
    const int lunghezza = casella->maxLength();
    if (lunghezza <= 0 || lunghezza >= 32767) return;
    const int larghezza = larghezzapercaratteri(casella, std::min(lunghezza, caratterimassimi));
    casella->setMinimumWidth(larghezza);
    if (lunghezza <= caratteribrevi) casella->setMaximumWidth(larghezza);
}

void adattaallevoci(QComboBox* lista) {
    lista->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list keeps the smallest width it reported before its entries came: the hint, which
    // follows them, becomes the smallest width.
    const auto adatta = [lista] { lista->setMinimumWidth(lista->sizeHint().width()); };
    QAbstractItemModel* voci = lista->model();
    QObject::connect(voci, &QAbstractItemModel::rowsInserted, lista, adatta);
    QObject::connect(voci, &QAbstractItemModel::rowsRemoved, lista, adatta);
    QObject::connect(voci, &QAbstractItemModel::modelReset, lista, adatta);
    QObject::connect(voci, &QAbstractItemModel::dataChanged, lista, adatta);
    adatta();
}
