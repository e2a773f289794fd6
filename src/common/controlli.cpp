#include "common/controlli.h"

#include "common/misurecaselle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class VirgolaDecimale : public QObject {
public:
    explicit VirgolaDecimale(QLineEdit* casella) : QObject(casella), casella_(casella) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        if (!(tasto->modifiers() & Qt::KeypadModifier) ||
            (tasto->key() != Qt::Key_Period && tasto->key() != Qt::Key_Comma))
            return false;
        casella_->insert(QStringLiteral(","));
        return true;
    }

private:
    QLineEdit* casella_;
};

} // namespace

void installavirgoladecimale(QLineEdit* casella) {
    casella->installEventFilter(new VirgolaDecimale(casella));
}

QLineEdit* creacasella(QWidget* genitore, const char* nome, int lunghezza) {
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(lunghezza);
    adattaallalunghezza(c);
    return c;
}

QLabel* creaetichetta(QWidget* genitore, const char* nome, const QString& testo,
                      QWidget* compagno) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setBuddy(compagno);
    return l;
}

QPushButton* creapulsante(QWidget* genitore, const char* nome, const QString& testo, bool invio) {
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QString::fromLatin1(nome));
    if (!invio) b->setAutoDefault(false);
    return b;
}

QHBoxLayout* rigapulsanti(std::initializer_list<QPushButton*> pulsanti) {
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    for (QPushButton* b : pulsanti)
        riga->addWidget(b);
    return riga;
}
