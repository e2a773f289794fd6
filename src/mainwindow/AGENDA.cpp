/*
 * Shows dataodierna in one centred label; the text is read at construction, so the date must be
 * set before the window is made.
 */
#include "mainwindow/AGENDA.h"

#include "common/shared.h"

#include <QLabel>
#include <QVBoxLayout>

AGENDA::AGENDA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AGENDA"));
    setWindowTitle(QStringLiteral("Agenda"));
    Label1 = new QLabel(dataodierna, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addWidget(Label1);
    resize(320, 200);
}
