// Document schemas: their window, with its fifty-line limit and its refusals, and the chooser
// that answers a schema's name.
#include "documentiemessi.h"
#include "documents/REGSCHE2.h"
#include "documents/VISSH2.h"
#include "support/modale.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the REGSCHE2 and VISSH2 windows by filling their widgets and clicking their buttons.
// Schemas are put in place with registraschema or through the window itself, then read back with
// nomischemi and leggischema, so a save is judged by what was stored and not by the screen.
// Messages are recorded by messaggiotest, and an answer has to be queued with accoda before the
// click that asks the question. The chooser hands its result back in the globals schemascelto and
// chiavericerca.
class Schemi : public DocumentiEmessi {
protected:
    static QStringList righe(const QListWidget* l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }
    // Goes through the text box and Command1 as a user would, so that the window's own rules on
    // position, limit and empty text apply.
    static void inserisci(REGSCHE2& w, const QString& testo) {
        w.text1->setText(testo);
        w.Command1->click();
    }
};

TEST_F(Schemi, FiftyLinesAreSavedAndTheFiftyFirstIsRefused) {
    REGSCHE2 w;
    w.combo1->setEditText("Consulenza");
    for (int n = 1; n <= 50; ++n)
        inserisci(w, QStringLiteral("Riga %1").arg(n));
    // The fiftieth line is still accepted in silence, so the single message counted next can only
    // come from the fifty-first.
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    inserisci(w, "Riga 51");
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Non si possono registrare più di 50 righe");
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Errore");
    EXPECT_EQ(w.List1->count(), 50);
    messaggiotest::pulisci();
    w.Command3->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // A successful save empties both the list and the name, so the stored lines have to be read
    // back with leggischema.
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_TRUE(w.combo1->currentText().isEmpty());
    EXPECT_EQ(nomischemi(), QStringList{"Consulenza"});
    const QStringList lette = leggischema("Consulenza");
    ASSERT_EQ(lette.size(), 50);
    EXPECT_EQ(lette.front(), "Riga 1");
    EXPECT_EQ(lette.back(), "Riga 50");
}

TEST_F(Schemi, ALineGoesAfterTheSelectedOneAndTheLastIsSelectedAfter) {
    REGSCHE2 w;
    for (const char* t : {"a", "b", "c", "d"})
        inserisci(w, t);
    // Row 2 is "c", so "x" lands between "c" and "d". The selection then passes to the last row,
    // "d", and "y" follows it at the end.
    w.List1->setCurrentRow(2);
    inserisci(w, "x");
    inserisci(w, "y");
    EXPECT_EQ(righe(w.List1), QStringList({"a", "b", "c", "x", "d", "y"}));
    inserisci(w, "");
    EXPECT_EQ(w.List1->count(), 6);
    w.List1->setCurrentRow(0);
    w.Command2->click();
    EXPECT_EQ(righe(w.List1), QStringList({"b", "c", "x", "d", "y"}));
    // Without a selection Command2 must remove nothing. Qt's clearSelection does not reset the
    // current row, so the two must not be confused.
    w.List1->clearSelection();
    w.Command2->click();
    EXPECT_EQ(w.List1->count(), 5);
}

TEST_F(Schemi, EachRefusalIsToldAndSavesNothing) {
    struct Caso {
        const char* nome;
        int righe;
        const char* messaggio;
    };
    // Each case lacks one thing only, the name or the lines, which ties each message to its cause.
    const Caso casi[] = {
        {"", 1, "Non è stato inserito il nome dello schema"},
        {"Vuoto", 0, "Non è stato inserito nessun dato"},
    };
    for (const Caso& c : casi) {
        messaggiotest::pulisci();
        REGSCHE2 w;
        w.combo1->setEditText(c.nome);
        for (int n = 0; n < c.righe; ++n)
            inserisci(w, "riga");
        w.Command3->click();
        EXPECT_EQ(messaggiotest::prendi(), QStringList{c.messaggio});
        EXPECT_TRUE(nomischemi().isEmpty());
    }
}

TEST_F(Schemi, ANameIsLoadedReplacedAndDeletedAfterTheQuestion) {
    ASSERT_TRUE(registraschema("Perizia", {"Sopralluogo", "Relazione"}));
    REGSCHE2 w;
    EXPECT_EQ(w.combo1->count(), 1);
    w.combo1->setEditText("Perizia");
    w.caricaschema();
    EXPECT_EQ(righe(w.List1), QStringList({"Sopralluogo", "Relazione"}));
    inserisci(w, "Spese");
    // Saving under a stored name replaces its lines: three are read back, not the old two followed
    // by the three on screen.
    w.Command3->click();
    EXPECT_EQ(leggischema("Perizia"), QStringList({"Sopralluogo", "Relazione", "Spese"}));

    // The name is set again because the save has just emptied it.
    w.combo1->setEditText("Perizia");
    w.text1->setText("resta");
    messaggiotest::accoda(RispostaNo);
    w.Command5->click();
    // Being at index 0, the question also proves that the loading and the save before it showed no
    // message.
    EXPECT_EQ(messaggiotest::mostrati().at(0).testo, "Eliminare lo schema registrato ?");
    EXPECT_EQ(messaggiotest::mostrati().at(0).stile, 292);
    EXPECT_EQ(nomischemi(), QStringList{"Perizia"});
    messaggiotest::accoda(RispostaSi);
    w.Command5->click();
    EXPECT_TRUE(nomischemi().isEmpty());
    EXPECT_EQ(w.combo1->count(), 0);
    EXPECT_EQ(w.text1->text(), "resta");
    // A name without a schema deletes nothing and says nothing more than the question.
    messaggiotest::pulisci();
    w.combo1->setEditText("Nessuno");
    messaggiotest::accoda(RispostaSi);
    w.Command5->click();
    EXPECT_EQ(messaggiotest::mostrati().size(), 1u);
}

TEST_F(Schemi, AnApostropheIsNotTypedIntoTheName) {
    REGSCHE2 w;
    w.show();
    w.combo1->setFocus();
    // Real key events are needed here, since setEditText would set the text without any typing.
    QTest::keyClicks(w.combo1, "d'arte");
    EXPECT_EQ(w.combo1->currentText(), "darte");
}

TEST_F(Schemi, AWriteThatFailsIsToldAndTheSchemaStaysOnScreen) {
    // The window is built while the archive still exists, so the failure is met by the save and
    // not by the opening.
    REGSCHE2 w;
    // The installation lost its archive of schemas.
    ASSERT_EQ(VmxKill(nomeinstallazione("shh").toStdString()), 0);
    w.combo1->setEditText("Perso");
    inserisci(w, "riga");
    w.Command3->click();
    ASSERT_FALSE(messaggiotest::mostrati().empty());
    EXPECT_TRUE(messaggiotest::mostrati().back().testo.contains("schema documento"))
        << messaggiotest::mostrati().back().testo.toStdString();
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.combo1->currentText(), "Perso");
}

TEST_F(Schemi, TheChooserAnswersTheNameChosen) {
    ASSERT_TRUE(registraschema("Alfa", {"uno"}));
    ASSERT_TRUE(registraschema("Beta", {"due", "tre"}));
    VISSH2 d;
    EXPECT_EQ(d.combo1->count(), 2);
    // Confirming before any choice answers 0 and an empty name, although the combo already holds
    // two schemas.
    d.command1->click();
    EXPECT_EQ(schemascelto, 0);
    EXPECT_TRUE(chiavericerca.isEmpty());
    d.combo1->setCurrentIndex(1);
    EXPECT_EQ(righe(d.List1), QStringList({"due", "tre"}));
    d.command1->click();
    EXPECT_EQ(schemascelto, 1);
    EXPECT_EQ(chiavericerca, "Beta");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

} // namespace
