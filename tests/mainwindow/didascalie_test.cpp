// Every box of every child window built so far has its caption: a label whose buddy it is, or
// an accessible name where the caption is not a label (a check box, a column heading).
#include "common/shared.h"
#include "mainwindow/didascalieelenchi.h"
#include "mainwindow/finestre.h"
#include "principale.h"
#include "salesreg/mcfv.h"
#include "support/accessibile.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using testsupport::PrincipaleTest;

class Didascalie : public PrincipaleTest {};

// The boxes a user types into or chooses from, leaving out the editors that belong to another
// control (a combo box's line, a spin box's line, a table's cell editor) and read-only boxes.
std::vector<QWidget*> caselle(QWidget* finestra) {
    std::vector<QWidget*> v;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(finestra) || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (auto* l = qobject_cast<QLineEdit*>(w)) {
            if (l->isReadOnly()) continue;
            if (qobject_cast<QComboBox*>(w->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                continue;
            if (w->objectName() == QLatin1String("editorecella")) continue;
            v.push_back(w);
        } else if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            v.push_back(w);
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            if (!t->isReadOnly()) v.push_back(w);
        }
    }
    return v;
}

// The boxes of the window that have neither a label as buddy nor an accessible name.
QStringList senzadidascalia(const QString& nome, QWidget* finestra) {
    QStringList senza;
    std::set<QWidget*> compagni;
    for (QLabel* l : finestra->findChildren<QLabel*>())
        if (l->buddy()) compagni.insert(l->buddy());
    for (QWidget* c : caselle(finestra))
        if (!compagni.count(c) && c->accessibleName().isEmpty())
            senza << nome + QLatin1Char('.') + c->objectName();
    return senza;
}

TEST_F(Didascalie, EveryBoxOfTheRevisionWindowsHasItsCaption) {
    QStringList senza;
    for (const char* nome : {"MCFA2", "MCCA2", "MCFAW2"}) {
        const VoceFinestra* voce = cercafinestra(QString::fromLatin1(nome));
        ASSERT_TRUE(voce && voce->fabbrica) << nome;
        // Shown, not run: a number the register does not hold opens an empty revision.
        chiavericerca = QStringLiteral("00000999");
        std::unique_ptr<QWidget> finestra(voce->fabbrica(nullptr));
        finestra->show();
        senza << senzadidascalia(QString::fromLatin1(nome), finestra.get());
    }
    // The sales revisions are made by the revision chooser itself, not through the registry.
    chiavericerca = QStringLiteral("00000999");
    const std::pair<const char*, std::unique_ptr<QWidget>> vendite[] = {
        {"mcfv2", std::make_unique<mcfv2>(nullptr)}, {"mccv2", std::make_unique<mccv2>(nullptr)}};
    for (const auto& [nome, finestra] : vendite) {
        finestra->show();
        EXPECT_FALSE(caselle(finestra.get()).empty()) << nome;
        senza << senzadidascalia(QString::fromLatin1(nome), finestra.get());
    }
    EXPECT_TRUE(senza.isEmpty()) << senza.join(QLatin1Char(' ')).toStdString();
}

TEST_F(Didascalie, EveryBoxOfEveryModalWindowHasItsCaption) {
    // Made and shown, not run: the checks that open a modal window stay out of it.
    QStringList senza;
    for (const QString& nome : nomifinestre()) {
        const VoceFinestra* voce = cercafinestra(nome);
        if (!voce || !voce->fabbrica || voce->apertura != Apertura::Modale) continue;
        messaggiotest::pulisci();
        chiavericerca = QStringLiteral("00000999");
        std::unique_ptr<QWidget> finestra(voce->fabbrica(principale.get()));
        if (!finestra) continue;
        finestra->show();
        senza << senzadidascalia(nome, finestra.get());
    }
    EXPECT_TRUE(senza.isEmpty()) << senza.join(QLatin1Char(' ')).toStdString();
}

TEST_F(Didascalie, EveryBoxOfEveryChildWindowHasItsCaption) {
    QStringList senza;
    for (const QString& nome : nomifinestre()) {
        const VoceFinestra* voce = cercafinestra(nome);
        if (!voce || !voce->fabbrica || voce->apertura != Apertura::Figlia) continue;
        messaggiotest::pulisci();
        if (mostrafinestra(nome, principale->area, principale.get()) != 0) continue;
        QWidget* finestra = finestraaperta(nome);
        if (!finestra) continue;
        senza << senzadidascalia(nome, finestra);
        chiudifiglie();
    }
    EXPECT_TRUE(senza.isEmpty()) << senza.join(QLatin1Char(' ')).toStdString();
}

// The lists named by their choice, the causal code lists that stood in a strip apart from
// their caption: the bus reads each by its caption, which labels it beside it.
TEST_F(Didascalie, TheListsHoldingAChoiceAreReadByTheirCaption) {
    std::unique_ptr<QObject> filtro(installadidascalieelenchi(*qApp));
    const struct {
        const char* finestra;
        const char* lista;
        const char* didascalia;
    } liste[] = {{"FATTELETTR", "Combo1", "Regime fiscale:"},
                 {"FATTELETTR", "Combo4", "Tipo documento:"},
                 {"REGRAK", "Combo801", "Causale"},
                 {"VISRAK", "Combo801", "Causale"}};
    for (const auto& l : liste) {
        SCOPED_TRACE(std::string(l.finestra) + "." + l.lista);
        ASSERT_EQ(
            mostrafinestra(QString::fromLatin1(l.finestra), principale->area, principale.get()), 0);
        QWidget* finestra = finestraaperta(QString::fromLatin1(l.finestra));
        ASSERT_NE(finestra, nullptr);
        auto* lista = finestra->findChild<QComboBox*>(QString::fromLatin1(l.lista));
        ASSERT_NE(lista, nullptr);
        lista->setCurrentIndex(1);
        EXPECT_EQ(testsupport::nomeaccessibile(lista), QString::fromUtf8(l.didascalia));
        EXPECT_EQ(testsupport::didascalieaccessibili(lista),
                  QStringList{QString::fromUtf8(l.didascalia)});
        chiudifiglie();
    }
}

} // namespace
