#include "mainwindow/didascalieelenchi.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString nomeaccessibile(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

TEST(DidascalieElenchi, AListOrTableShownTakesItsCaptionAsAccessibleName) {
    std::unique_ptr<QObject> filtro(installadidascalieelenchi(*qApp));
    QWidget finestra;
    auto* colonna = new QVBoxLayout(&finestra);
    auto* mastri = new QListWidget(&finestra);
    auto* righe = new QTableWidget(2, 2, &finestra);
    auto* nominato = new QListWidget(&finestra);
    nominato->setAccessibleName(QStringLiteral("Già nominato"));
    auto* senza = new QListWidget(&finestra);
    const std::pair<const char*, QWidget*> didascalie[] = {
        {"&Mastro associato", mastri}, {"Righe && totali", righe}, {"Altro", nominato}};
    for (const auto& [testo, compagno] : didascalie) {
        auto* l = new QLabel(QString::fromUtf8(testo), &finestra);
        l->setBuddy(compagno);
        colonna->addWidget(l);
        colonna->addWidget(compagno);
    }
    colonna->addWidget(senza);
    finestra.show();
    EXPECT_EQ(nomeaccessibile(mastri), "Mastro associato");
    EXPECT_EQ(nomeaccessibile(righe), "Righe & totali");
    EXPECT_EQ(nomeaccessibile(nominato), "Già nominato");
    EXPECT_EQ(nomeaccessibile(senza), "");
}

} // namespace
