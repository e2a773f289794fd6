// One imported row in the registration window, with the chart and counters of "AB" open.
#include "importarchivi/contatore.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"
#include "importarchivi/scelte.h"
#include "importazione/Form1.h"
#include "importazione/RCLIENTE.h"
#include "importazione/archivitest.h"
#include "importazione/griglia.h"
#include "importazione/statoimport.h"
#include "support/datafolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace {

using archivitest::conto;
using archivitest::piano;
using importa::messaggitest::testi;

const QString anno = QStringLiteral("2024");

// Sends the focus-out event straight to the field, so its leaving checks have run by the time this
// returns, whether or not the field really had the focus. sendEvent does not take ownership, so
// the event can live on the stack.
void lascia(QWidget* casella) {
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(casella, &uscita);
}

// Each test starts from one account, 00010 "Rossi", and a counter at 57, so the first account
// saved becomes 00058 and leaves the counter at 58. A test that must write nothing checks that the
// chart still has one account, and mostly that the counter is still 57. The program's state is
// global, so SetUp fills it and TearDown puts it back.
class Registrazione : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartella = QString::fromStdString(folder());
        archivitest::aggiungiazienda(cartella, QStringLiteral("AB"), QStringLiteral("Studio AB"));
        archivitest::aggiungipagamenti(cartella, {QStringLiteral("Rimessa diretta a vista"),
                                                  QStringLiteral("Bonifico 30 gg")});
        archivitest::aggiungianno(cartella, anno, QStringLiteral("AB"), 57);
        archivitest::aggiungiconto(cartella, anno, QStringLiteral("AB"), QStringLiteral("00010"),
                                   archivitest::connome(QStringLiteral("Rossi")));
        importa::impostacartella(cartella);
        importa::codiceazienda = QStringLiteral("AB");
        importa::annolavoro = anno;
        importa::apripc();
        importa::apripr();
        importa::programmaterminato = false;
        // Ending the program only adds to a count here, so a test can tell a closed window from a
        // terminated program.
        importa::impostaterminazione([this] { ++terminazioni; });
        importa::impostaattesaconto(1, 30);
        // The row is global and tests change its fields, so all of them are emptied before the
        // three used here are filled.
        for (auto& s : importa::rigaimportazione)
            s.clear();
        importa::rigaimportazione[1] = QStringLiteral("Verdi s.r.l.");
        importa::rigaimportazione[4] = QStringLiteral("Cesena");
        importa::rigaimportazione[5] = QStringLiteral("fc");
    }
    void TearDown() override {
        VmxClose(importa::hpc);
        VmxClose(importa::hpr);
        importa::hpc = importa::hpr = 0;
        // The callback holds this fixture's address and has to go before the fixture is destroyed.
        importa::impostaterminazione(nullptr);
        // The wait for the counter, cut short in SetUp, is set back for the tests that follow.
        importa::impostaattesaconto(100, 10000);
        importa::programmaterminato = false;
        DataFolderTest::TearDown();
    }

    QString cartella;
    int terminazioni = 0;
};

TEST_F(Registrazione, CancelAndCloseBoxNoWriteNothing) {
    const importa::messaggitest::Ambito ambito;
    {
        RegistrazioneImportata w(false);
        w.show();
        w.text3->setText(QStringLiteral("Via Nuova 1"));
        // The answer is queued before the action, because the box asks for it while close() is
        // still running.
        importa::messaggitest::accoda(importa::RispostaNo);
        w.close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.text3->text(), QStringLiteral("Via Nuova 1"));
        EXPECT_EQ(testi(), QStringList{QStringLiteral("Uscire dal programma?")});
        importa::messaggitest::accoda(importa::RispostaNo);
        w.termina();
        EXPECT_TRUE(w.isVisible());
        // Cancelling hides the window without ending the program: the count stays 0, while a close
        // answered with Yes brings it to 1.
        w.annulla();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(terminazioni, 0);
    }
    {
        RegistrazioneImportata w(false);
        w.show();
        importa::messaggitest::accoda(importa::RispostaSi);
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(terminazioni, 1);
    }
    EXPECT_EQ(piano(cartella, anno, QStringLiteral("AB")).size(), 1u);
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 57);
}

TEST_F(Registrazione, ANameAlreadyInTheChartIsRefusedOnLeavingAndOnSaving) {
    const importa::messaggitest::Ambito ambito;
    importa::rigaimportazione[1] = QStringLiteral("Rossi");
    RegistrazioneImportata w(false);
    w.show();
    lascia(w.text1);
    EXPECT_EQ(testi(), QStringList{QStringLiteral("Già registrato")});
    EXPECT_EQ(importa::messaggitest::mostrati()[0].titolo, QStringLiteral("Errore"));
    importa::messaggitest::pulisci();
    // Spaces around a name do not make it a new one: " Rossi " still meets the "Rossi" of SetUp.
    // Blanks alone count as no name at all and get a different message.
    w.text1->setText(QStringLiteral(" Rossi "));
    w.registra();
    EXPECT_EQ(testi(), QStringList{QStringLiteral("Già registrato")});
    EXPECT_TRUE(w.isVisible());
    importa::messaggitest::pulisci();
    w.text1->setText(QStringLiteral("   "));
    w.registra();
    EXPECT_EQ(testi(), QStringList{QStringLiteral("Non è stata inserita la ragione sociale")});
    EXPECT_EQ(piano(cartella, anno, QStringLiteral("AB")).size(), 1u);
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 57);
}

TEST_F(Registrazione, SupplierBirthDateCheckedAndStored) {
    const importa::messaggitest::Ambito ambito;
    RegistrazioneImportata w(true);
    w.show();
    EXPECT_EQ(w.objectName(), QStringLiteral("regforn"));
    EXPECT_EQ(w.text1->text(), QStringLiteral("Verdi s.r.l."));
    // The date mask appears when the field gains the focus, not when the window opens. A field
    // never entered therefore holds no mask that could be stored as a date.
    QFocusEvent entrata(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w.text201, &entrata);
    EXPECT_EQ(w.text201->displayText(), QStringLiteral("__/__/____"));
    w.text201->setText(QStringLiteral("31/04/1980"));
    lascia(w.text201);
    EXPECT_EQ(testi(), QStringList{QStringLiteral("La data inserita non è valida")});
    // A refused date brings its own tab page to the front, so the user sees the field to correct.
    EXPECT_EQ(w.TabPro1->currentWidget(), w.text201->parentWidget());
    importa::messaggitest::pulisci();
    w.text201->setText(QStringLiteral("15/03/1970"));
    lascia(w.text201);
    EXPECT_TRUE(testi().isEmpty());
    w.text202->setText(QStringLiteral("Forlì"));
    w.text203->setText(QStringLiteral("FC"));
    // The province came from the row as "fc"; leaving the field turns it into capitals, and that
    // is what gets stored.
    lascia(w.text6);
    EXPECT_EQ(w.text6->text(), QStringLiteral("FC"));
    w.combo1->setCurrentIndex(-1); // as after opening the list: the default comes back
    w.registra();
    EXPECT_FALSE(w.isVisible());
    const auto conti = piano(cartella, anno, QStringLiteral("AB"));
    // The supplier takes the number after 57. Its full code is the mastro followed by the account
    // code: 00002 and 00058 give 0000200058.
    const RecPc& f = conti.at(QStringLiteral("00058"));
    EXPECT_EQ(f.tipo, QStringLiteral("f"));
    EXPECT_EQ(f.mastro, QStringLiteral("00002"));
    EXPECT_EQ(f.codice_completo, QStringLiteral("0000200058"));
    EXPECT_EQ(f.data_nascita, QStringLiteral("15/03/1970"));
    EXPECT_EQ(f.comune_nascita, QStringLiteral("Forlì"));
    EXPECT_EQ(f.provincia_nascita, QStringLiteral("FC"));
    EXPECT_EQ(f.provincia, QStringLiteral("FC"));
    EXPECT_EQ(f.pagamento, QStringLiteral("Rimessa diretta a vista"));
}

TEST_F(Registrazione, BirthDateNeverEnteredIsStoredEmptyAndLongValuesAreCut) {
    const importa::messaggitest::Ambito ambito;
    // The name is cut after 30 characters, which here falls exactly at the end of "supera", and
    // the six digits of field 6 lose their last one.
    importa::rigaimportazione[1] = QStringLiteral("Un nome molto lungo che supera i trenta");
    importa::rigaimportazione[6] = QStringLiteral("471210");
    RegistrazioneImportata w(true);
    w.show();
    w.registra();
    // Copied rather than bound to a reference, so it does not depend on how long the result of
    // piano() lives.
    const RecPc f = piano(cartella, anno, QStringLiteral("AB")).at(QStringLiteral("00058"));
    EXPECT_EQ(f.descrizione, QStringLiteral("Un nome molto lungo che supera"));
    EXPECT_EQ(f.cap, QStringLiteral("47121"));
    EXPECT_TRUE(f.data_nascita.isEmpty());
}

TEST_F(Registrazione, CounterLockedElsewhereAsksAndNoWritesNothing) {
    const importa::messaggitest::Ambito ambito;
    // A second handle on the counter file plays the other workstation; its lock on "conto" keeps
    // the window from taking a number.
    const int32_t altro = archivitest::apri(cartella + anno + QStringLiteral("ABpr"));
    ASSERT_EQ(VmxLock(altro, "conto"), 0);
    RegistrazioneImportata w(false);
    w.show();
    // Yes waits for another round and No gives up, so the same question is expected twice. Giving
    // up leaves the window open with its data.
    importa::messaggitest::accoda(importa::RispostaSi);
    importa::messaggitest::accoda(importa::RispostaNo);
    w.registra();
    const QString domanda =
        QStringLiteral("Il contatore dei conti è in uso da un'altra postazione. Attendere ancora?");
    EXPECT_EQ(testi(), (QStringList{domanda, domanda}));
    EXPECT_EQ(importa::messaggitest::mostrati()[0].stile, 292);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(piano(cartella, anno, QStringLiteral("AB")).size(), 1u);
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 57);
    // Once the other holder lets go, the same window saves.
    VmxUnlock(altro, "conto");
    VmxClose(altro);
    importa::messaggitest::pulisci();
    w.registra();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 58);
}

TEST_F(Registrazione, ACounterThatCannotBeReadWritesNothing) {
    const importa::messaggitest::Ambito ambito;
    const int32_t h = archivitest::apri(cartella + anno + QStringLiteral("ABpr"));
    // With its record gone the counter can be opened but not read, so there is no number to give
    // the new account.
    ASSERT_EQ(VmxDelete(h, "conto"), 0);
    VmxClose(h);
    RegistrazioneImportata w(false);
    w.show();
    w.registra();
    ASSERT_FALSE(testi().isEmpty());
    // back() picks the four lines, since a status with a box of its own shows that one first.
    EXPECT_TRUE(testi().back().contains(QStringLiteral("Posizione:  1150")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(piano(cartella, anno, QStringLiteral("AB")).size(), 1u);
}

TEST_F(Registrazione, AWrongCompanyPasswordImportsNothing) {
    const importa::messaggitest::Ambito ambito;
    // The handles opened by SetUp are closed and zeroed, so the save at the end depends on chart
    // and counter being opened again on the way.
    VmxClose(importa::hpc);
    VmxClose(importa::hpr);
    importa::hpc = importa::hpr = 0;
    archivitest::aggiungiazienda(cartella, QStringLiteral("AB"), QStringLiteral("Studio AB"),
                                 formapassword(QStringLiteral("segreta"), 1));
    FormImportazione f(cartella);
    f.Grid1->mostra({{QStringLiteral("Nome")}, {{QStringLiteral("Bianchi")}}});
    f.combo1->addItem(QStringLiteral("Tabella"));
    f.combo5->setCurrentIndex(f.combo5->findText(QStringLiteral("Studio AB")));
    f.sceglizienda();
    f.FF[1]->setValue(1);
    int mostrate = 0;
    // The hook gets the window before it is shown, so registra() is put off with a zero timer and
    // runs once the event loop turns. With w as its context, the timer is dropped if the window is
    // destroyed first.
    FormImportazione::primadimostrare = [&mostrate](RegistrazioneImportata* w) {
        ++mostrate;
        QTimer::singleShot(0, w, [w] { w->registra(); });
    };
    importa::chiedipassword = [] { return std::optional<QString>(QStringLiteral("no")); };
    f.ok();
    EXPECT_EQ(mostrate, 0);
    EXPECT_EQ(testi(), QStringList{QStringLiteral("Password errata")});
    importa::chiedipassword = [] { return std::optional<QString>(QStringLiteral("segreta")); };
    f.ok();
    EXPECT_EQ(mostrate, 1);
    // Both hooks are global, and this one refers to the local mostrate, so they are cleared before
    // the test ends.
    FormImportazione::primadimostrare = nullptr;
    importa::chiedipassword = nullptr;
    EXPECT_EQ(piano(cartella, anno, QStringLiteral("AB")).size(), 2u);
}

TEST_F(Registrazione, ACompanyRecordThatCannotBeReadImportsNothing) {
    const importa::messaggitest::Ambito ambito;
    archivitest::aggiungiazienda(cartella, QStringLiteral("AB"), QStringLiteral("Studio AB"),
                                 formapassword(QStringLiteral("segreta"), 1));
    int chieste = 0;
    importa::chiedipassword = [&chieste] {
        ++chieste;
        return std::optional<QString>(QStringLiteral("segreta"));
    };
    // No import window is created in this test, so the company register is opened by hand for
    // passwordaccettata to read.
    importa::hdataz = archivitest::apri(cartella + QStringLiteral("dataz"));
    EXPECT_TRUE(importa::passwordaccettata(nullptr));
    EXPECT_EQ(chieste, 1);
    EXPECT_EQ(testi(), QStringList());

    // Gone meanwhile, or the register unreadable: its password cannot be known.
    importa::codiceazienda = QStringLiteral("ZZ");
    EXPECT_FALSE(importa::passwordaccettata(nullptr));
    importa::codiceazienda = QStringLiteral("AB");
    // hdataz keeps the number of the closed handle, so the next read fails on the register itself
    // and not on a missing company. It is zeroed only after that call.
    VmxClose(importa::hdataz);
    EXPECT_FALSE(importa::passwordaccettata(nullptr));
    importa::hdataz = 0;
    importa::chiedipassword = nullptr;
    // Still 1: when the record cannot be read the company is refused without asking for a
    // password, since there is nothing to compare it with.
    EXPECT_EQ(chieste, 1);
    const QStringList t = testi();
    ASSERT_EQ(t.size(), 2);
    for (const QString& errore : t) {
        EXPECT_TRUE(errore.contains(QStringLiteral("Operazione: lettura dati")))
            << errore.toStdString();
        EXPECT_TRUE(errore.contains(QStringLiteral("Posizione:  1294"))) << errore.toStdString();
    }
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("Errore:  1\n"))) << t[0].toStdString();
    // The missing company reports status 1; for the closed register it is enough that the status
    // shown is not 0, which would report a failure as a success.
    EXPECT_FALSE(t[1].startsWith(QStringLiteral("Errore:  0"))) << t[1].toStdString();
}

} // namespace
