#include "office/Foglio.h"

#include "common/guida.h"
#include "common/messaggio.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QPointer<Foglio> aperto;
std::function<void(Foglio*)> ospite;

} // namespace

Foglio::Foglio(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Foglio"));
    setWindowTitle(QStringLiteral("Foglio elettronico"));

    text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->setAccessibleName(QStringLiteral("Nome foglio"));
    F1Book1 = new QTableWidget(this);
    F1Book1->setObjectName(QStringLiteral("F1Book1"));
    F1Book1->setLocale(QLocale(QLocale::Italian, QLocale::Italy));

    auto* disposizione = new QVBoxLayout(this);
    disposizione->addWidget(text1);
    disposizione->addWidget(F1Book1);

    nomefoglio = QStringLiteral("Foglio1");
    text1->setText(nomefoglio);
    connect(F1Book1, &QTableWidget::itemChanged, this, [this] {
        if (!scrivendo_) modificato = true;
    });
}

void Foglio::closeEvent(QCloseEvent* evento) {
    if (modificato &&
        messaggio(QStringLiteral("Uscire senza registrare il foglio ") + text1->text(), 308,
                  QString()) != RispostaSi) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

void Foglio::assicuracella(int riga, int colonna) {
    if (F1Book1->rowCount() < riga) F1Book1->setRowCount(riga);
    if (F1Book1->columnCount() < colonna) F1Book1->setColumnCount(colonna);
}

void Foglio::testocella(int riga, int colonna, const QString& testo) {
    if (riga < 1 || colonna < 1) return;
    assicuracella(riga, colonna);
    auto* cella = new QTableWidgetItem;
    cella->setData(Qt::EditRole, testo);
    scrivendo_ = true;
    F1Book1->setItem(riga - 1, colonna - 1, cella);
    scrivendo_ = false;
}

void Foglio::numerocella(int riga, int colonna, double numero) {
    if (riga < 1 || colonna < 1) return;
    assicuracella(riga, colonna);
    auto* cella = new QTableWidgetItem;
    cella->setData(Qt::EditRole, numero);
    scrivendo_ = true;
    F1Book1->setItem(riga - 1, colonna - 1, cella);
    scrivendo_ = false;
}

void Foglio::formatonumero(int riga1, int colonna1, int riga2, int colonna2,
                           const QString& formato) {
    for (int r = std::max(riga1, 1); r <= std::min(riga2, F1Book1->rowCount()); ++r)
        for (int c = std::max(colonna1, 1); c <= std::min(colonna2, F1Book1->columnCount()); ++c)
            if (QTableWidgetItem* cella = F1Book1->item(r - 1, c - 1)) {
                scrivendo_ = true;
                cella->setData(ruoloformato, formato);
                scrivendo_ = false;
            }
}

QWidget* Foglio::cornice() {
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(parentWidget())) return sotto;
    return this;
}

void Foglio::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {
        apriguida(QStringLiteral("Foglio"));
        return;
    }
    QWidget::keyPressEvent(evento);
}

Foglio* foglioaperto() {
    return aperto;
}

Foglio* caricafoglio() {
    if (!aperto) {
        aperto = new Foglio;
        if (ospite) ospite(aperto);
    }
    return aperto;
}

void scaricafoglio() {
    if (!aperto) return;
    delete aperto->cornice();
}

bool chiudifoglio() {
    if (!aperto) return true;
    if (!aperto->cornice()->close()) return false;
    scaricafoglio();
    return true;
}

void impostaospitefoglio(std::function<void(Foglio*)> o) {
    ospite = std::move(o);
}
