// The window kit: boxes typed the Italian way, caption rows, the Esc rule and the scripted
// standard dialogs the window tests answer through.
#include "common/allauscita.h"
#include "common/controlli.h"
#include "common/dialoghi.h"
#include "support/dialoghitest.h"
#include "support/dialogofile.h"
#include "support/modale.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

TEST(Controlli, NumberBoxesTakeOnlyTheirDigitsAndTheDecimalComma) {
    const struct {
        int interi, decimali;
        bool segno;
        const char* battuto;
        const char* atteso;
    } casi[] = {
        {3, 0, false, "12345", "123"},    {3, 0, false, "1,5", "15"},
        {3, 0, false, "-7", "7"},         {4, 0, true, "-12a34", "-1234"},
        {3, 2, false, "12,345", "12,34"}, {3, 2, false, "1234,5", "123,5"},
        {3, 2, false, "1.5", "15"},       {3, 2, false, "1,2,3", "1,23"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.battuto);
        QWidget finestra;
        QLineEdit* casella = creanumero(&finestra, "text1", c.interi, c.decimali, c.segno);
        EXPECT_EQ(casella->objectName(), "text1");
        QTest::keyClicks(casella, QString::fromLatin1(c.battuto));
        EXPECT_EQ(casella->text(), QString::fromLatin1(c.atteso));
    }
}

TEST(Controlli, TheKeypadDecimalKeyTypesTheCommaWhereDecimalsAreTaken) {
    QWidget finestra;
    QLineEdit* importo = creanumero(&finestra, "text1", 3, 2);
    QLineEdit* giorni = creanumero(&finestra, "text2", 3);
    for (QLineEdit* c : {importo, giorni}) {
        QTest::keyClicks(c, QStringLiteral("25"));
        QTest::keyClick(c, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(c, QStringLiteral("5"));
    }
    EXPECT_EQ(importo->text(), "25,5");
    EXPECT_EQ(giorni->text(), "255");
    EXPECT_DOUBLE_EQ(valorenumero(importo), 25.5);
    // A point is the thousands point in a well-formed grouping; any other makes no number.
    const struct {
        const char* testo;
        double valore;
    } letti[] = {{" 1.234 ", 1234.0}, {"1.234,56", 1234.56}, {"-12.345.678,9", -12345678.9},
                 {"1.5", 0.0},        {"1.2345", 0.0},       {"1234,567", 1234.567}};
    for (const auto& l : letti) {
        importo->setText(QString::fromLatin1(l.testo));
        EXPECT_DOUBLE_EQ(valorenumero(importo), l.valore) << l.testo;
    }
    importo->clear();
    EXPECT_DOUBLE_EQ(valorenumero(importo), 0.0);
    EXPECT_EQ(testocasella(63.5), "63,5");
    EXPECT_EQ(testocasella(280), "280");
}

// Once left, an amount box reads with two decimals and its thousands grouped, as the computed
// amounts and the printouts do. The window's own handler of the leave, installed later, sees
// what was typed. A text that is no amount, a read-only box and the leave to the edit popup
// leave the text as it is.
TEST(Controlli, AnAmountBoxReadsWithTwoDecimalsOnceLeft) {
    QWidget finestra;
    QLineEdit* importo = creanumero(&finestra, "text1", 9, 2, true);
    installaformatoimporto(importo);
    QString vista;
    struct Osserva : QObject {
        QString* vista;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::FocusOut) *vista = static_cast<QLineEdit*>(o)->text();
            return false;
        }
    } osserva;
    osserva.vista = &vista;
    importo->installEventFilter(&osserva);
    const auto lascia = [importo](Qt::FocusReason perche) {
        QFocusEvent uscita(QEvent::FocusOut, perche);
        QApplication::sendEvent(importo, &uscita);
    };
    const struct {
        const char* scritto;
        const char* mostrato;
    } casi[] = {{"1000", "1.000,00"},
                {"534,4", "534,40"},
                {"-1234,5", "-1.234,50"},
                {"0", "0,00"},
                {",5", "0,50"},
                {"", ""},
                {"-", "-"},
                {"123456789,1", "123.456.789,10"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.scritto);
        importo->setText(QString::fromLatin1(c.scritto));
        lascia(Qt::TabFocusReason);
        EXPECT_EQ(vista, QString::fromLatin1(c.scritto));
        EXPECT_EQ(importo->text(), QString::fromLatin1(c.mostrato));
        EXPECT_DOUBLE_EQ(valorenumero(importo),
                         QString::fromLatin1(c.scritto).replace(',', '.').toDouble());
    }
    importo->setText(QStringLiteral("7"));
    lascia(Qt::PopupFocusReason);
    EXPECT_EQ(importo->text(), "7");
    importo->setReadOnly(true);
    lascia(Qt::MouseFocusReason);
    EXPECT_EQ(importo->text(), "7");
    EXPECT_EQ(testoimportocasella(534.4), "534,40");
    EXPECT_EQ(testoimportocasella(1068.8), "1.068,80");
    EXPECT_EQ(testoimportocasella(0), "0,00");
}

// An amount box that shows its thousands grouped takes its digits and the comma as before once
// entered: the points are out of the way while it has the focus and back when it is left, the
// amount the same. Its own filter takes the grouped text too, so that Enter and the end of the
// editing see an acceptable amount.
TEST(Controlli, AnAmountBoxShowingItsThousandsIsTypedAndReadAsTheSameAmount) {
    QWidget finestra;
    QLineEdit* importo = creanumero(&finestra, "text1", 9, 2, true);
    installaformatoimporto(importo);
    const auto evento = [importo](QEvent::Type tipo) {
        QFocusEvent e(tipo, Qt::TabFocusReason);
        QApplication::sendEvent(importo, &e);
    };
    importo->setText(QStringLiteral("1.234,56"));
    EXPECT_TRUE(importo->hasAcceptableInput());
    EXPECT_DOUBLE_EQ(valorenumero(importo), 1234.56);
    evento(QEvent::FocusIn);
    EXPECT_EQ(importo->text(), "1.234,56"); // one form, in the box or out of it
    importo->end(false);
    QTest::keyClick(importo, Qt::Key_Backspace);
    QTest::keyClicks(importo, QStringLiteral("9.1"));
    EXPECT_EQ(importo->text(), "1.234,59"); // the point groups nothing, the decimals are full
    evento(QEvent::FocusOut);
    EXPECT_EQ(importo->text(), "1.234,59");
    EXPECT_DOUBLE_EQ(valorenumero(importo), 1234.59);
    // Grouped wrongly, the text is no amount: the box does not take it for one.
    importo->setText(QStringLiteral("12.34,5"));
    EXPECT_FALSE(importo->hasAcceptableInput());
    evento(QEvent::FocusIn);
    EXPECT_EQ(importo->text(), "12.34,5");

    // A text put in the box reads as once left; in another box as it comes; under the user's
    // typing grouped, its decimals as they come.
    QLineEdit* conto = creacasella(&finestra, "text2", 8);
    scrivicasella(importo, QStringLiteral("1234,5"));
    EXPECT_EQ(importo->text(), "1.234,50");
    scrivicasella(conto, QStringLiteral("1234,5"));
    EXPECT_EQ(conto->text(), "1234,5");
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    importo->setFocus();
    ASSERT_TRUE(importo->hasFocus());
    scrivicasella(importo, QStringLiteral("1234,5"));
    EXPECT_EQ(importo->text(), "1.234,5");

    const struct {
        const char* testo;
        const char* senza;
    } casi[] = {{"1.234,56", "1234,56"}, {"-1.000.000", "-1000000"},   {"1.5", "1.5"},
                {"1.2345", "1.2345"},    {"12,345.678", "12,345.678"}, {".123", ".123"},
                {"0.123", "0.123"},      {"1234.567", "1234.567"},     {"1.234.5", "1.234.5"}};
    for (const auto& c : casi)
        EXPECT_EQ(senzamigliaia(QString::fromLatin1(c.testo)), QString::fromLatin1(c.senza))
            << c.testo;
}

// A box's leave action and the amount format run when the focus goes to another box; not when
// the box loses it because its window is being deleted: the window's own members are gone by
// then. A modal window closed before it became active gets the focus in its first box while
// hidden, and so still has it when it is deleted.
TEST(Controlli, ADeletedWindowRunsNoLeaveOfItsBoxes) {
    // Installed first, it sees the leave after the box's own filters.
    struct Osserva : QObject {
        QString lasciato;
        // The box is read while it is being deleted, a QLineEdit no more by type: that is the
        // moment the test looks at, so the sanitizer's type check is off here alone.
        __attribute__((no_sanitize("vptr"))) bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::FocusOut) lasciato = static_cast<QLineEdit*>(o)->text();
            return false;
        }
    } osserva;
    int uscite = 0;
    const auto finestra = [&](QDialog& f) {
        QLineEdit* importo = creanumero(&f, "text1", 9, 2);
        new QLineEdit(&f);
        importo->installEventFilter(&osserva);
        allauscita(importo, [&uscite] { ++uscite; });
        installaformatoimporto(importo);
        importo->setText(QStringLiteral("7"));
        return importo;
    };
    {
        QDialog f;
        QLineEdit* importo = finestra(f);
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ASSERT_TRUE(importo->hasFocus());
        QTest::keyClick(importo, Qt::Key_Tab);
        EXPECT_EQ(uscite, 1);
        EXPECT_EQ(osserva.lasciato, "7,00");
    }
    uscite = 0;
    osserva.lasciato.clear();
    auto f = std::make_unique<QDialog>();
    QLineEdit* importo = finestra(*f);
    f->show();
    f->hide();
    QCoreApplication::processEvents();
    ASSERT_TRUE(importo->hasFocus());
    f.reset();
    EXPECT_EQ(osserva.lasciato, "7");
    EXPECT_EQ(uscite, 0);
}

TEST(Controlli, ADateBoxIsTypedDigitByDigit) {
    QWidget finestra;
    QLineEdit* data = creadata(&finestra, "Text201");
    EXPECT_EQ(testodata(data), "");
    QTest::keyClicks(data, QStringLiteral("3112"));
    EXPECT_EQ(data->displayText(), "31/12/____");
    QTest::keyClicks(data, QStringLiteral("2026x"));
    EXPECT_EQ(testodata(data), "31/12/2026");
}

// A blank date box takes the digits from its start however the focus came, also when the
// window writes the working year in on entry.
TEST(Controlli, ABlankDateBoxIsTypedFromItsStart) {
    const struct {
        const char* iniziale;
        Qt::FocusReason motivo;
        const char* attesa;
    } casi[] = {
        {"", Qt::OtherFocusReason, "15/12/2026"},
        {"__/__/2026", Qt::OtherFocusReason, "15/12/2026"},
        {"__/__/2026", Qt::ActiveWindowFocusReason, "15/12/2026"},
    };
    for (const auto& c : casi) {
        QWidget finestra;
        auto* altra = new QLineEdit(&finestra);
        QLineEdit* data = creadata(&finestra, "text1");
        finestra.show();
        finestra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
        altra->setFocus();
        data->setText(QString::fromLatin1(c.iniziale));
        data->setFocus(c.motivo);
        QCoreApplication::processEvents();
        QTest::keyClicks(data, QString::fromLatin1(c.iniziale[0] ? "1512" : "15122026"));
        EXPECT_EQ(testodata(data), c.attesa) << c.iniziale << " " << c.motivo;
    }
}

TEST(Controlli, ACaptionRowNamesItsBox) {
    QWidget finestra;
    auto* griglia = new QGridLayout(&finestra);
    auto* casella = new QLineEdit(&finestra);
    QLabel* didascalia =
        aggiungiriga(griglia, 2, "Label1", QStringLiteral("&Descrizione"), casella, 1, 2);
    EXPECT_EQ(didascalia->buddy(), casella);
    EXPECT_EQ(didascalia->objectName(), "Label1");
    EXPECT_EQ(didascalia->parentWidget(), &finestra);
    int riga, colonna, righe, colonne;
    griglia->getItemPosition(griglia->indexOf(didascalia), &riga, &colonna, &righe, &colonne);
    EXPECT_EQ(std::tuple(riga, colonna, colonne), std::tuple(2, 1, 1));
    griglia->getItemPosition(griglia->indexOf(casella), &riga, &colonna, &righe, &colonne);
    EXPECT_EQ(std::tuple(riga, colonna, colonne), std::tuple(2, 2, 2));
}

TEST(Controlli, EscClosesAViewWindowAndItsFrame) {
    QWidget sola;
    auto* casella = new QLineEdit(&sola);
    installaesc(&sola);
    sola.show();
    QTest::keyClick(casella, Qt::Key_Escape);
    EXPECT_FALSE(sola.isVisible());

    QMdiArea area;
    auto* vista = new QWidget;
    auto* lista = new QLineEdit(vista);
    installaesc(vista);
    QMdiSubWindow* cornice = area.addSubWindow(vista);
    cornice->setAttribute(Qt::WA_DeleteOnClose, false);
    area.show();
    cornice->show();
    QTest::keyClick(lista, Qt::Key_A);
    EXPECT_TRUE(cornice->isVisible());
    QTest::keyClick(lista, Qt::Key_Escape);
    EXPECT_FALSE(cornice->isVisible());
}

// An area that scrolls a window's controls shows the control that has the focus, also one given
// it by the window's code; a button pressed with the mouse where it shows in part stays under
// the pointer, and the click is the button's.
TEST(Controlli, AScrollAreaShowsTheControlWithTheFocusButNotOnePressed) {
    QWidget finestra;
    auto* contenuto = new QWidget;
    auto* colonna = new QVBoxLayout(contenuto);
    QList<QLineEdit*> caselle;
    for (int i = 0; i < 8; ++i) {
        caselle << new QLineEdit(contenuto);
        caselle.back()->setMinimumHeight(40);
        colonna->addWidget(caselle.back());
    }
    auto* pulsante = new QPushButton(QStringLiteral("&Registra"), contenuto);
    colonna->addWidget(pulsante);
    colonna->addStretch();
    contenuto->setMinimumHeight(900);
    QScrollArea* area = creascorrimento(&finestra, "scorrimento", contenuto);
    (new QVBoxLayout(&finestra))->addWidget(area);
    finestra.resize(200, 200);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));

    auto invista = [area](const QWidget* w) {
        return area->viewport()->rect().contains(
            QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()));
    };
    caselle[0]->setFocus();
    ASSERT_FALSE(invista(caselle[7]));
    caselle[7]->setFocus();
    EXPECT_TRUE(invista(caselle[7]));

    // The button's top edge at the foot of the area, the rest below it.
    QScrollBar* barra = area->verticalScrollBar();
    barra->setValue(pulsante->mapTo(contenuto, QPoint(0, 0)).y() - area->viewport()->height() + 8);
    ASSERT_FALSE(invista(pulsante));
    int premuto = 0;
    QObject::connect(pulsante, &QPushButton::clicked, [&premuto] { ++premuto; });
    const int prima = barra->value();
    const QPoint punto = pulsante->mapTo(&finestra, QPoint(pulsante->width() / 2, 3));
    QTest::mousePress(finestra.windowHandle(), Qt::LeftButton, {}, punto);
    QTest::qWait(50);
    QTest::mouseRelease(finestra.windowHandle(), Qt::LeftButton, {}, punto);
    EXPECT_TRUE(pulsante->hasFocus());
    EXPECT_EQ(barra->value(), prima);
    EXPECT_EQ(premuto, 1);
}

// The file dialog's date column shows the whole date and time of a file, in a folder that
// holds one, also in a desktop's larger font.
TEST(Dialoghi, TheFileDialogsDateColumnFitsItsDateAndTime) {
    const QFont prima = QApplication::font();
    QFont grande = prima;
    grande.setPointSize(16);
    QApplication::setFont(grande);
    const std::shared_ptr<void> ripristino(nullptr,
                                           [prima](void*) { QApplication::setFont(prima); });
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    QFile file(cartella.filePath(QStringLiteral("prova.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    int larghezza = -1, necessaria = 0;
    QString data;
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo) return;
        auto* vista = dialogo->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (vista) {
            if (!QTest::qWaitFor(
                    [vista] { return vista->model()->rowCount(vista->rootIndex()) > 0; })) {
                dialogo->reject();
                return;
            }
            const QModelIndex riga = vista->model()->index(0, 3, vista->rootIndex());
            data = riga.data().toString();
            larghezza = vista->header()->sectionSize(3);
            // The text and the margins the item view leaves either side of it.
            necessaria =
                vista->fontMetrics().horizontalAdvance(data) +
                2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1);
        }
        dialogo->reject();
    });
    dialoghi().apri(nullptr, {QString(), cartella.path(), QStringLiteral("*.pdf"), {}});
    EXPECT_EQ(data.size(), 16) << data.toStdString(); // "18/12/2026 04:05"
    EXPECT_GE(larghezza, necessaria) << data.toStdString();
}

// Name, size, kind and date all show in the file dialog as it opens, also after an earlier
// dialog left in the settings a name column wider than the whole list. CTest runs it also on a
// screen of 1024x768.
TEST(Dialoghi, TheFileDialogShowsEveryColumnAsItOpens) {
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    ASSERT_TRUE(testsupport::filedatato(cartella.filePath(QStringLiteral("prova.pdf"))));
    for (const bool nomelargo : {false, true}) {
        SCOPED_TRACE(nomelargo ? "a wide name column stored" : "as stored");
        std::optional<testsupport::NomeLargoSalvato> salvato;
        if (nomelargo) salvato.emplace();
        QStringList riga, nascoste;
        {
            const auto attesa = testsupport::quandomodale<QFileDialog>([&](QFileDialog* d) {
                riga = testsupport::rigadialogofile(d, QStringLiteral("prova.pdf"));
                nascoste = testsupport::colonnenascoste(d, riga);
                d->reject();
            });
            dialoghi().apri(nullptr, {QString(), cartella.path(), QStringLiteral("*.pdf"), {}});
        }
        ASSERT_EQ(riga.size(), 4) << riga.join(u'|').toStdString();
        EXPECT_TRUE(nascoste.isEmpty()) << nascoste.join(u'|').toStdString();
    }
}

TEST(DialoghiTest, AnswersInOrderThenByItsResponderAndRecordsWhatWasAsked) {
    {
        testsupport::DialoghiTest scelte;
        EXPECT_EQ(&dialoghi(), &scelte);
        scelte.file = {QStringLiteral("/tmp/a.zip"), QString()};
        scelte.rispostafile = [](const testsupport::DialogoChiesto& d) {
            return d.file.filtro + QStringLiteral(" scelto");
        };
        const RichiestaFile zip{QString(), QStringLiteral("/srv"), QStringLiteral("*.zip"), {}};
        EXPECT_EQ(dialoghi().apri(nullptr, zip), "/tmp/a.zip");
        EXPECT_EQ(dialoghi().salva(nullptr, zip), "");
        EXPECT_EQ(dialoghi().apri(nullptr, zip), "*.zip scelto");
        scelte.colori = {QColor(1, 2, 3)};
        EXPECT_EQ(dialoghi().colore(nullptr, Qt::white), QColor(1, 2, 3));
        scelte.caratteri = {std::nullopt};
        EXPECT_FALSE(dialoghi().carattere(nullptr, QFont()));
        QPrinter stampante;
        scelte.stampanti = {true};
        EXPECT_TRUE(dialoghi().stampante(nullptr, stampante));

        ASSERT_EQ(scelte.chiesti.size(), 6u);
        EXPECT_EQ(scelte.chiesti[1].tipo, testsupport::TipoDialogo::Salva);
        EXPECT_EQ(scelte.chiesti[1].file.cartella, "/srv");
        EXPECT_EQ(scelte.chiesti[3].colore, QColor(Qt::white));
        EXPECT_EQ(scelte.chiestidi(testsupport::TipoDialogo::Apri).size(), 2u);
    }
    // Gone with the test: Qt's own dialogs again.
    EXPECT_EQ(dynamic_cast<testsupport::DialoghiTest*>(&dialoghi()), nullptr);
}

TEST(DialoghiTest, ADialogNobodyAnswersFailsTheTestAndIsCancelled) {
    testsupport::DialoghiTest scelte;
    std::optional<QColor> colore = QColor(Qt::red);
    EXPECT_NONFATAL_FAILURE(colore = dialoghi().colore(nullptr, Qt::white),
                            "unexpected colour dialog");
    EXPECT_FALSE(colore);
    QString file = QStringLiteral("x");
    EXPECT_NONFATAL_FAILURE(file = dialoghi().cartella(nullptr, QStringLiteral("Cartella"), {}),
                            "unexpected folder dialog \"Cartella\"");
    EXPECT_EQ(file, "");
}

} // namespace
