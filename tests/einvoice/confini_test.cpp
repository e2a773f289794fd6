// Every kind of row added through the window's buttons with the longest and largest values
// its boxes take: each file written is valid against the schema (xmllint) and the exchange
// rules; what the boxes cannot take is refused where it is typed.
#include "einvoice/FATTELETTR.h"
#include "einvoice/fatturaesempio.h"
#include "einvoice/filexml.h"
#include "support/azienda.h"
#include "support/regolescambio.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

using esempio::indicedi;

// Keeps one shown invoice window, loaded with the sample invoice. Boxes are filled by their names
// and rows added by clicking the window's own buttons, so the checks behind those buttons run as
// they would for a user.
class Confini : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        esempio::preparacartelle();
        w = std::make_unique<FATTELETTR>();
        w->show();
        // A fatal failure here also skips the test body, which needs a window that is really on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->impostastato(esempio::fattura());
        // Drops whatever loading the sample reported, so that the tests count just the messages
        // they cause.
        messaggiotest::pulisci();
    }
    void TearDown() override {
        // The member itself would be destroyed only with the fixture, after TearDown. The window
        // has to go first, while what the base fixture prepared is still there.
        w.reset();
        AziendaTest::TearDown();
    }
    // A line edit cuts a text longer than its maximum length without a word, so the text is read
    // back and compared. An unknown name ends this helper alone, not the test that called it.
    void metti(const char* nome, const QString& testo) const {
        QLineEdit* c = w->casella(QString::fromLatin1(nome));
        ASSERT_NE(c, nullptr) << nome;
        c->setText(testo);
        EXPECT_EQ(c->text(), testo) << nome << " does not take it";
    }
    // Chooses an entry by its code rather than by position; the list passed must be the one the
    // combo box was filled from.
    void scegli(const char* nome, const QStringList& voci, const char* voce) const {
        w->findChild<QComboBox*>(QString::fromLatin1(nome))->setCurrentIndex(indicedi(voci, voce));
    }
    // A text of exactly n characters, used to fill a box to its limit.
    static QString di(int n, char c = 'A') { return QString(n, QLatin1Char(c)); }

    std::unique_ptr<FATTELETTR> w;
};

TEST_F(Confini, EveryKindOfRowAtItsBoundsThroughTheButtons) {
    // The groups run in this order on the same window and leave their rows in place, so each file
    // written also contains the rows of the groups before it.
    const std::pair<const char*, std::function<void()>> righe[] = {
        {"invoice lines",
         [this] {
             // The largest quantity at a cent, a line at rate 0, then the summary loaded and
             // its row at rate 0 entered again with the longest reference.
             metti("Text700", di(100));
             metti("Text701", di(10, 'u'));
             metti("Text702", QStringLiteral("999999999999,99"));
             metti("Text703", QStringLiteral("0,01"));
             // Quantity times price would be 9999999999,9999; the amount is set to the largest
             // value with ten whole digits. With the 100,00 of the next line the summary row comes
             // to 10000000099,99, eleven digits.
             metti("Text705", QStringLiteral("9999999999,99"));
             metti("Text706", QStringLiteral("0,00"));
             scegli("Combo8", nature(), "N2.2");
             scegli("Combo9", tipiriga(), "AB");
             metti("Text709", di(20, 'R'));
             w->XPButton208->click();
             metti("Text700", QStringLiteral("Esente"));
             metti("Text702", QStringLiteral("1,00"));
             metti("Text703", QStringLiteral("100,00"));
             metti("Text705", QStringLiteral("100,00"));
             metti("Text706", QStringLiteral("0,00"));
             scegli("Combo8", nature(), "N2.2");
             w->XPButton208->click();
             w->XPButton2013->click();
             // The row is looked up by its natura, since its position depends on the rates of the
             // sample's lines.
             QTreeWidgetItem* esente = nullptr;
             for (int i = 0; i < w->XPLV6->topLevelItemCount(); ++i)
                 if (w->XPLV6->topLevelItem(i)->text(1).startsWith(QStringLiteral("N2.2")))
                     esente = w->XPLV6->topLevelItem(i);
             ASSERT_NE(esente, nullptr);
             EXPECT_EQ(esente->text(3), QStringLiteral("10000000099,99"));
             // The button below works on the selected row, so no other may stay selected.
             w->XPLV6->clearSelection();
             esente->setSelected(true);
             // The answer must be waiting before the click, because the click itself asks the
             // question.
             messaggiotest::accoda(RispostaSi);
             w->XPButton2014->click();
             metti("Text800", QStringLiteral("0,00"));
             scegli("Combo10", nature(), "N2.2");
             metti("Text802", QStringLiteral("10000000099,99"));
             metti("Text804", di(100, 'n'));
             w->XPButton2011->click();
             // Taking the messages here also empties the list, and the loop below expects to find
             // it empty.
             EXPECT_EQ(messaggiotest::prendi().size(), 2); // the load's notice, the question
         }},
        {"references",
         [this] {
             // Four sets of boxes with the same layout: the number after Text is the base plus 0
             // to 6, so one body fills all of them and then clicks the button that belongs to the
             // set.
             for (const auto& [base, pulsante] :
                  {std::pair{610, w->XPButton201}, std::pair{620, w->XPButton203},
                   std::pair{630, w->XPButton207}, std::pair{600, w->command10}}) {
                 const auto nome = [base](int k) { return "Text" + QByteArray::number(base + k); };
                 metti(nome(0).constData(), QStringLiteral("4")); // the last line
                 metti(nome(1).constData(), di(20, 'D'));
                 metti(nome(2).constData(), QStringLiteral("01/03/2024"));
                 metti(nome(3).constData(), di(20, 'I'));
                 metti(nome(4).constData(), di(100, 'C'));
                 metti(nome(5).constData(), di(15, 'P'));
                 metti(nome(6).constData(), di(15, 'G'));
                 pulsante->click();
             }
         }},
        {"payments",
         [this] {
             // The shortest and the longest title accepted, 2 and 10 characters.
             for (const char* titolo : {"Dr", "Ingegnere."}) {
                 scegli("Combo12", modalitapagamento(), "MP05");
                 metti("Text850", di(100, 'B'));
                 metti("Text851", QStringLiteral("15/03/2024"));
                 metti("Text852", QStringLiteral("999"));
                 metti("Text853", QStringLiteral("31/12/2024"));
                 // Eleven whole digits, the most an amount box lets a user type.
                 metti("Text854", QStringLiteral("99999999999,99"));
                 metti("Text855", di(20, 'U'));
                 metti("Text856", di(60, 'C'));
                 metti("Text857", di(60, 'N'));
                 metti("Text858", QStringLiteral("RSSMRA80A01H501U"));
                 metti("Text859", QString::fromLatin1(titolo));
                 metti("Text860", QStringLiteral("IT60X0542811101000000123456"));
                 metti("Text861", QStringLiteral("99,99"));
                 metti("Text862", QStringLiteral("30/03/2024"));
                 metti("Text863", QStringLiteral("99999999999,99"));
                 metti("Text864", QStringLiteral("01/01/2025"));
                 metti("Text865", di(15, 'K'));
                 w->XPButton2016->click();
             }
         }},
        {"transport documents",
         [this] {
             // A number of one character and one of ten, so the column is tried at both ends.
             for (const char* numero : {"1", "DDT-000009"}) {
                 metti("Text880", QString::fromLatin1(numero));
                 metti("Text881", QStringLiteral("10/03/2024"));
                 metti("Text882", QStringLiteral("2"));
                 w->XPButton2017->click();
             }
         }},
    };
    for (const auto& [nome, aggiungi] : righe) {
        SCOPED_TRACE(nome);
        aggiungi();
        // A refused row would have left a message, so silence means the buttons took everything.
        EXPECT_TRUE(messaggiotest::mostrati().empty())
            << messaggiotest::testi().join(" | ").toStdString();
        messaggiotest::pulisci();
        // The file of the previous group would satisfy the existence check below, so it is removed
        // first. In the first round there may be none, and removing it then simply does nothing.
        QFile::remove(esempio::percorsoatteso());
        w->Command50->click();
        EXPECT_TRUE(messaggiotest::mostrati().empty())
            << messaggiotest::testi().join(" | ").toStdString();
        messaggiotest::pulisci();
        ASSERT_TRUE(QFile::exists(esempio::percorsoatteso()));
        // An empty text means that the schema check found nothing to report; the exchange rules
        // return an empty list in the same case.
        EXPECT_EQ(testsupport::validaschema(esempio::percorsoatteso()), QString());
        EXPECT_EQ(testsupport::regolescambio(esempio::leggi(esempio::percorsoatteso())),
                  QStringList());
    }
    const StatoFattura s = w->stato();
    EXPECT_EQ(s.XPLV4.size(), 4u);
    // The summary row entered again goes to the end of its list, and its longest reference is kept
    // whole.
    EXPECT_EQ(s.XPLV6.back()[5], di(100, 'n'));
    EXPECT_EQ(s.XPLV6.size(), 3u);
    // The first list is expected to hold two rows, the other three one each.
    for (const Righe* l : {&s.XPLV1, &s.XPLV2, &s.XPLV3, &s.XPLV5})
        EXPECT_EQ(l->size(), 2u - (l == &s.XPLV1 ? 0u : 1u));
    EXPECT_EQ(s.XPLV7.size(), 3u);
    EXPECT_EQ(s.XPLV8.size(), 2u);
    // Written after the last group, so it holds the rows of all four. The comma typed in the boxes
    // becomes a point in the XML.
    const QByteArray file = esempio::leggi(esempio::percorsoatteso());
    EXPECT_TRUE(file.contains("<Quantita>999999999999.99</Quantita>"));
    EXPECT_TRUE(file.contains("<ImportoPagamento>99999999999.99</ImportoPagamento>"));
    EXPECT_TRUE(file.contains("<TitoloQuietanzante>Dr</TitoloQuietanzante>"));
}

TEST_F(Confini, WhatTheBoxesCannotTakeIsRefusedAtTheirButtons) {
    // A blank DDT number and a one-letter title; an amount's twelfth whole digit.
    metti("Text880", QStringLiteral(" "));
    metti("Text881", QStringLiteral("10/03/2024"));
    // A single blank is no empty text, yet it counts as a missing number.
    w->XPButton2017->click();
    scegli("Combo12", modalitapagamento(), "MP05");
    metti("Text854", QStringLiteral("10,00"));
    metti("Text859", QStringLiteral("D"));
    w->XPButton2016->click();
    // Both messages are read together, in the order of the clicks: each refusal gives one message
    // and does not stop the next button from working.
    EXPECT_EQ(
        messaggiotest::prendi(),
        QStringList({QStringLiteral("Il numero è obbligatorio"),
                     QStringLiteral("Il titolo del quietanzante deve avere da 2 a 10 caratteri")}));
    const StatoFattura s = w->stato();
    EXPECT_TRUE(s.XPLV8.empty());
    // A refused payment leaves the list as the sample had it.
    EXPECT_EQ(s.XPLV7.size(), esempio::fattura().XPLV7.size());
    QLineEdit* importo = w->casella(QStringLiteral("Text854"));
    // A widget on a tab page that is not shown cannot take the focus, so the page holding the box
    // is brought to the front first.
    for (int i = 0; i < w->TabPro1->count(); ++i)
        if (w->TabPro1->widget(i)->isAncestorOf(importo)) w->TabPro1->setCurrentIndex(i);
    w->activateWindow();
    // In Qt a widget has the focus only while its window is active, so the test waits for that
    // before checking it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    importo->clear();
    importo->setFocus();
    ASSERT_TRUE(importo->hasFocus());
    // Real key strokes are needed here, because setText does not go through the validator or the
    // key handling. The twelfth digit is dropped and the eleven before it stay.
    QTest::keyClicks(importo, QStringLiteral("123456789012"));
    EXPECT_EQ(importo->text(), QStringLiteral("12345678901"));
    // Lets pending events run, so that a message left to the event loop has been shown before the
    // list is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Il campo \"Importo\" accetta al massimo 11 cifre prima della virgola "
                          "e 2 dopo."});
    // A key that is no digit only beeps.
    QTest::keyClicks(importo, QStringLiteral("x"));
    // Run here too, since an empty list would prove nothing while a message could still be
    // waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
}

} // namespace
