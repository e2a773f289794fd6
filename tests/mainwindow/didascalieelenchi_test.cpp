/*
 * Checks the names and values that Qt's accessibility interfaces report for lists, tables and
 * drop-down lists while the object returned by installadidascalieelenchi is alive. Each test
 * creates that object first, builds a small window whose labels have buddies, shows it, and only
 * then queries. Being declared before the window, the object is also destroyed after it.
 */
#include "mainwindow/didascalieelenchi.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A widget without an accessible interface gives an empty string, the same result as one whose
// name is empty.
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
    // A name set by hand must win: this list is also the buddy of "Altro" below and still has to
    // read "Già nominato".
    nominato->setAccessibleName(QStringLiteral("Già nominato"));
    auto* senza = new QListWidget(&finestra);
    // A single & marks the shortcut letter and is dropped from the name, while && stands for one
    // real ampersand: "Righe && totali" must read "Righe & totali".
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

// A drop-down list that holds a choice is read by its caption, the choice as its value; one
// with no caption keeps its choice as its name.
TEST(DidascalieElenchi, ADropDownListIsReadByItsCaptionWithItsChoiceAsValue) {
    std::unique_ptr<QObject> filtro(installadidascalieelenchi(*qApp));
    QWidget finestra;
    auto* colonna = new QVBoxLayout(&finestra);
    auto* interno = new QWidget(&finestra); // the caption need not stand beside it
    auto* regime = new QComboBox(interno);
    regime->addItems({QStringLiteral("RF01 Ordinario"), QStringLiteral("RF02 Minimi")});
    (new QVBoxLayout(interno))->addWidget(regime);
    auto* etichetta = new QLabel(QStringLiteral("&Regime fiscale:"), &finestra);
    etichetta->setBuddy(regime);
    colonna->addWidget(etichetta);
    colonna->addWidget(interno);
    auto* senza = new QComboBox(&finestra);
    senza->addItem(QStringLiteral("Unica"));
    colonna->addWidget(senza);
    finestra.show();
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(regime);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->text(QAccessible::Name), "Regime fiscale:");
    EXPECT_EQ(i->text(QAccessible::Value), "RF01 Ordinario");
    EXPECT_EQ(i->role(), QAccessible::ComboBox);
    // The interface obtained before the change is asked again: the name must stay on the caption
    // while the value follows the new choice.
    regime->setCurrentIndex(1);
    EXPECT_EQ(i->text(QAccessible::Name), "Regime fiscale:");
    EXPECT_EQ(i->text(QAccessible::Value), "RF02 Minimi");
    // Being named by its caption must not cost the box its child: the drop-down view stays
    // reachable through it.
    ASSERT_EQ(i->childCount(), 1);
    EXPECT_EQ(i->child(0)->object(), regime->view());
    EXPECT_EQ(nomeaccessibile(senza), "Unica");
}

} // namespace
