#include "assets/ricercab.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "company/preparafinestra.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

QStringList righericercab(const QString& chiave) {
    QStringList righe;
    QString indice;
    apriba();
    const auto aggiungi = [&](const QString& descrizione) {
        righe << QString(descrizione).replace(u'&', QStringLiteral("&&"));
    };
    if (leggirecord(hba, 1, vmx::ModeEqual, chiave, letturaba) == 0)
        aggiungi(letturaba.descrizione);
    for (int i = 0; i < 101; ++i)
        if (leggirecord(hba, 1, vmx::ModeNext, QString(), letturaba) == 0)
            aggiungi(letturaba.descrizione);
    indicelista = 0;
    chiudiba();
    return righe;
}

ricercab::ricercab(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ricercab"));
    setWindowTitle(QStringLiteral("Ricerca"));
    setModal(true);
    List1 = crealista(this, "List1", 40);
    auto* testata =
        creaetichetta(this, "Label1", QStringLiteral("Descrizione                   "), List1);
    testata->setFont(caratterefisso());
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addWidget(testata);
    disposizione->addWidget(List1);
    resize(420, 300);
    preparafinestra(this);

    risultatoricerca.clear();
    List1->addItems(righericercab(chiavericerca));
    if (List1->count() > 0) List1->setCurrentRow(0);
    List1->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { scegli(); });
}

void ricercab::scegli() {
    QListWidgetItem* riga = List1->currentItem();
    risultatoricerca =
        riga ? QString(riga->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) : QString();
    accept();
}

bool ricercab::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == List1 && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            scegli();
            return true;
        }
        if (tasto == Qt::Key_Escape) {
            risultatoricerca.clear();
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void mostraricercab(QWidget* parent) {
    ricercab lista(parent);
    lista.exec();
}
