#include "common/controlli.h"

#include <QLabel>
#include <QLineEdit>

QLineEdit* creacasella(QWidget* genitore, const char* nome, int lunghezza) {
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(lunghezza);
    return c;
}

QLabel* creaetichetta(QWidget* genitore, const char* nome, const QString& testo,
                      QWidget* compagno) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setBuddy(compagno);
    return l;
}
