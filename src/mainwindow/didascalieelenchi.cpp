#include "mainwindow/didascalieelenchi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {

// The caption as read: a lone "&" marks the mnemonic, "&&" is one "&".
QString senzamnemonico(const QString& testo) {
    QString letto;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo.at(i) == QLatin1Char('&') && ++i == testo.size()) break;
        letto += testo.at(i);
    }
    return letto.trimmed();
}

class DidascalieElenchi : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::Show) return false;
        auto* elenco = qobject_cast<QAbstractItemView*>(oggetto);
        if (!elenco || !elenco->accessibleName().isEmpty()) return false;
        for (const QLabel* l : elenco->window()->findChildren<QLabel*>()) {
            if (l->buddy() != elenco) continue;
            elenco->setAccessibleName(senzamnemonico(l->text()));
            break;
        }
        return false;
    }
};

} // namespace

QObject* installadidascalieelenchi(QApplication& app) {
    auto* filtro = new DidascalieElenchi(&app);
    app.installEventFilter(filtro);
    return filtro;
}
