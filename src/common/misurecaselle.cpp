#include "common/misurecaselle.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

constexpr int caratterimassimi = 40; // wider boxes take what their layout gives them
constexpr int caratteribrevi = 12;   // a box this short never grows wider than its text

int larghezzatesto(const QWidget* w, int caratteri) {
    // Digits and capitals are the widest characters a box usually takes. The whole text is
    // measured, in fractions of a pixel: one character's rounded advance times the count falls
    // short of the text with a font whose advances are not whole pixels.
    const QFontMetricsF m(w->font());
    const qreal larghezza =
        std::max({m.horizontalAdvance(QString(caratteri, QLatin1Char('0'))),
                  m.horizontalAdvance(QString(caratteri, QLatin1Char('M'))) * 9 / 10,
                  m.averageCharWidth() * caratteri});
    return static_cast<int>(std::ceil(larghezza));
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

namespace {

void applicalunghezza(QLineEdit* casella) {
    const int lunghezza = casella->maxLength();
    if (lunghezza <= 0 || lunghezza >= 32767) return;
    const int larghezza = larghezzapercaratteri(casella, std::min(lunghezza, caratterimassimi));
    casella->setMinimumWidth(larghezza);
    if (lunghezza <= caratteribrevi) casella->setMaximumWidth(larghezza);
}

// A box given another font after it was sized (a fixed-pitch one, say) is sized again.
class SegueCarattere : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::FontChange)
            if (auto* casella = qobject_cast<QLineEdit*>(oggetto)) applicalunghezza(casella);
        return false;
    }
};

} // namespace

void adattaallalunghezza(QLineEdit* casella) {
    applicalunghezza(casella);
    const QString nome = QStringLiteral("seguecarattere");
    if (casella->findChild<SegueCarattere*>(nome, Qt::FindDirectChildrenOnly)) return;
    auto* filtro = new SegueCarattere(casella);
    filtro->setObjectName(nome);
    casella->installEventFilter(filtro);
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
