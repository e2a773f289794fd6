// A name box whose window closes under it: "Annulla" with a name not in the chart, the window
// deleted with the focus in the box, F5 typed ahead of the closing or the closing clicked while
// the lookup's message is up.
#include "cartellatabelle.h"
#include "common/chiusura.h"
#include "common/stato.h"
#include "support/areafigli.h"
#include "tables/casellanome.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

class CasellaChiusa : public CartellaTabelle {
protected:
    void SetUp() override {
        CartellaTabelle::SetUp();
        voce(QStringLiteral("00100"), QStringLiteral("Alfa Srl"), QStringLiteral("f"));
        ASSERT_TRUE(figli.attiva());
    }

    // A window with a supplier box, another box and "Annulla", its name box counting what it
    // tells; the box has the focus and holds the text typed.
    void apri(const QString& testo) {
        finestra = new QWidget;
        auto* righe = new QVBoxLayout(finestra);
        casella = new QLineEdit(finestra);
        righe->addWidget(casella);
        righe->addWidget(new QLineEdit(finestra));
        annulla = new QPushButton(QStringLiteral("&Annulla"), finestra);
        righe->addWidget(annulla);
        QObject::connect(annulla, &QPushButton::clicked, finestra,
                         [w = finestra] { chiudifinestrafiglia(w); });
        nome = new CasellaNome(casella, GenereNome::Fornitori);
        uscite = ricerche = 0;
        QObject::connect(nome, &CasellaNome::uscita, [this] { ++uscite; });
        QObject::connect(nome, &CasellaNome::ricercafatta, [this] { ++ricerche; });
        cornice = incornicia(figli.area(), finestra);
        cornice->show();
        guardia = finestra;
        casella->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(casella->hasFocus());
        QTest::keyClicks(casella, testo);
    }
    void chiusa() { EXPECT_TRUE(figli.chiusa(guardia)); }

    testsupport::AreaFigli figli;
    QWidget* finestra = nullptr;
    QMdiSubWindow* cornice = nullptr;
    QLineEdit* casella = nullptr;
    QPushButton* annulla = nullptr;
    CasellaNome* nome = nullptr;
    QPointer<QWidget> guardia;
    int uscite = 0;
    int ricerche = 0;
};

// A name not in the chart, then "Annulla" by its key (the focus stays in the box) or the window
// deleted with the focus in the box: the box tells no leave, its window's slots are gone.
TEST_F(CasellaChiusa, ANameBoxTellsNoLeaveWhileItsWindowClosesOrIsDeleted) {
    for (const bool elimina : {false, true}) {
        SCOPED_TRACE(elimina ? "deleted" : "Annulla");
        apri(QStringLiteral("Canc"));
        if (elimina)
            delete cornice;
        else
            annulla->click();
        chiusa();
        EXPECT_EQ(uscite, 0);
    }
}

// "Annulla" then F5 at once: no lookup, no message. F5 first, and "Annulla" pressed while the
// lookup's message is up: back from it the box still exists and holds its text again, nothing
// more is told, and the window goes once the lookup has returned.
TEST_F(CasellaChiusa, ALookupTypedAheadOfTheClosingTouchesNoFreedBox) {
    messaggiotest::pulisci();
    apri(QStringLiteral("Zzz"));
    annulla->click();
    QTest::keyClick(casella, Qt::Key_F5);
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(ricerche, 0);
    chiusa();

    apri(QStringLiteral("Zzz"));
    const QPointer<QLineEdit> scritta(casella);
    messaggiotest::accoda(RispostaOk, [b = QPointer<QPushButton>(annulla)] {
        ASSERT_TRUE(b);
        b->click(); // by its key: the focus stays where it is
    });
    QTest::keyClick(casella, Qt::Key_F5);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"In ordine alfabetico dopo \"Zzz\" non c'è nessun fornitore: i "
                          "fornitori si registrano da Fornitori > Registrazione."});
    ASSERT_FALSE(scritta.isNull());
    EXPECT_EQ(scritta->text(), "Zzz");
    EXPECT_EQ(ricerche, 0);
    EXPECT_EQ(uscite, 0);
    chiusa();
}

} // namespace
