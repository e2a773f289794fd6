#include "cartellatabelle.h"
#include "common/stato.h"
#include "support/modale.h"
#include "tables/casellanome.h"
#include "tables/finestre.h"
#include "tables/ricerca.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>

namespace {

class Ricerche : public CartellaTabelle {
protected:
    int codice = 100;
    void aggiungi(const QString& nome, const char* tipo) {
        voce(QStringLiteral("%1").arg(codice++, 5, 10, QChar('0')), nome,
             QString::fromLatin1(tipo));
    }
};

TEST_F(Ricerche, ListsFromTheNameAfterTheTypedText) {
    aggiungi("Bianchi", "c");
    aggiungi("Rossi Anna", "c");
    aggiungi("Rossi Mario", "c");
    aggiungi("Rossi Srl", "f");
    aggiungi("Verdi", "c");

    EXPECT_EQ(righericerca(GenereNome::Clienti, "Rossi Anna"),
              QStringList({"Rossi Mario", "Verdi"}));
    EXPECT_EQ(righericerca(GenereNome::Clienti, "Rossi"),
              QStringList({"Rossi Anna", "Rossi Mario", "Verdi"}));
    EXPECT_EQ(righericerca(GenereNome::Fornitori, "Rossi"), QStringList({"Rossi Srl"}));
    EXPECT_EQ(righericerca(GenereNome::Clienti, "").first(), "Bianchi");
    EXPECT_TRUE(righericerca(GenereNome::Clienti, "Zeta").isEmpty());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Ricerche, HowFarEachListReads) {
    vmx::Transaction inserimenti(hpc); // one commit for the many entries
    for (int i = 0; i < 150; ++i)
        aggiungi(QStringLiteral("Cliente %1").arg(i, 3, 10, QChar('0')), "c");
    const QStringList clienti = righericerca(GenereNome::Clienti, "Cliente");
    ASSERT_EQ(clienti.size(), 100);
    EXPECT_EQ(clienti.first(), "Cliente 000");
    EXPECT_EQ(clienti.last(), "Cliente 099");

    // 120 entries of mixed kinds after "M": every third a mastro or an account.
    const char* tipi[] = {"m", "c", "f", "cc", "ag", "c"};
    for (int i = 0; i < 120; ++i)
        aggiungi(QStringLiteral("M%1").arg(i, 3, 10, QChar('0')), tipi[i % 6]);
    ASSERT_EQ(inserimenti.commit(), 0);
    EXPECT_EQ(righericerca(GenereNome::Tutti, "M").size(), 101);
    const QStringList mastriconti = righericerca(GenereNome::MastriConti, "M");
    EXPECT_EQ(mastriconti.size(), 34); // m and cc among the first 101 entries
    EXPECT_EQ(mastriconti[0], "M000");
    EXPECT_EQ(mastriconti[1], "M003");
    EXPECT_EQ(righericerca(GenereNome::Conti, "M").size(), 20); // read to the end
}

// The lists of one kind read the kind-then-name index and list what the name index gave: the
// first entry named as the text is passed over whatever its kind, entries of the other kind of
// the same letter and entries without a name are left out.
TEST_F(Ricerche, ListsOfOneKindListTheSameRows) {
    aggiungi("Rossi", "f");
    aggiungi("Rossi", "c");
    aggiungi("Rossi", "c");
    aggiungi("Rossi", "cc");
    aggiungi("Verdi", "c");
    aggiungi("Verdi", "c");
    aggiungi("", "c");
    aggiungi("Verdone", "cc");
    aggiungi("Zeta", "ag");
    EXPECT_EQ(righericerca(GenereNome::Clienti, "Rossi"),
              QStringList({"Rossi", "Rossi", "Verdi", "Verdi"}));
    EXPECT_EQ(righericerca(GenereNome::Clienti, "Verdi"), QStringList({"Verdi"}));
    EXPECT_EQ(righericerca(GenereNome::Clienti, ""),
              QStringList({"Rossi", "Rossi", "Verdi", "Verdi"}));
    EXPECT_EQ(righericerca(GenereNome::Conti, "Rossi"), QStringList({"Rossi", "Verdone"}));
    EXPECT_EQ(righericerca(GenereNome::Conti, "Ross"), QStringList({"Rossi", "Verdone"}));
    EXPECT_TRUE(righericerca(GenereNome::Fornitori, "Rossi").isEmpty());
    EXPECT_EQ(righericerca(GenereNome::Fornitori, "A"), QStringList({"Rossi"}));
    // Names and kinds only are read: the read buffer keeps what it held.
    letturapc = RecPc{};
    letturapc.descrizione = "Segno";
    EXPECT_EQ(righericerca(GenereNome::Clienti, "").size(), 4);
    EXPECT_EQ(righericerca(GenereNome::MastriConti, "").size(), 2);
    EXPECT_EQ(letturapc.descrizione, "Segno");
}

TEST_F(Ricerche, AmpersandsAreDoubledAndAnsweredSingle) {
    aggiungi("A&B", "f");
    aggiungi("C&&D", "f");
    const QStringList righe = righericerca(GenereNome::Fornitori, "");
    EXPECT_EQ(righe, QStringList({"A&&B", "C&&&&D"}));
    EXPECT_EQ(rispostaricerca(righe[0]), "A&B");
    EXPECT_EQ(rispostaricerca(righe[1]), "C&&D");
}

// Each list's title says what it lists, where a window manager shows it.
TEST_F(Ricerche, EachListIsTitledForWhatItLists) {
    const std::pair<std::unique_ptr<Ricerca>, const char*> casi[] = {
        {std::make_unique<ricerca1>(), "Ricerca conti, clienti e fornitori"},
        {std::make_unique<ricerca2>(), "Ricerca clienti"},
        {std::make_unique<ricerca3>(), "Ricerca fornitori"},
        {std::make_unique<ricerca5>(), "Ricerca conti"},
        {std::make_unique<ricerca9>(), "Ricerca mastri e conti"},
    };
    for (const auto& [lista, titolo] : casi)
        EXPECT_EQ(lista->windowTitle(), QString::fromUtf8(titolo))
            << lista->objectName().toStdString();
}

TEST_F(Ricerche, WindowAnswers) {
    aggiungi("Rossi Anna", "c");
    aggiungi("Rossi A&B", "c");

    chiavericerca = "Rossi";
    {
        ricerca2 lista;
        EXPECT_EQ(lista.List1->count(), 2);
        EXPECT_EQ(lista.List1->currentRow(), 0);
        EXPECT_EQ(lista.List1->item(0)->text(), "Rossi A&&B");
        EXPECT_EQ(risultatoricerca, "");
        lista.show();
        QTest::keyClick(lista.List1, Qt::Key_Return);
        EXPECT_EQ(risultatoricerca, "Rossi A&B");
        EXPECT_FALSE(lista.isVisible());
    }
    chiavericerca = "Rossi";
    {
        ricerca2 lista;
        lista.show();
        QTest::keyClick(lista.List1, Qt::Key_Down);
        QTest::keyClick(lista.List1, Qt::Key_Escape);
        EXPECT_EQ(risultatoricerca, "");
        EXPECT_FALSE(lista.isVisible());
    }
    chiavericerca = "Zeta";
    {
        ricerca1 lista;
        lista.show();
        EXPECT_EQ(lista.List1->count(), 0);
        QTest::keyClick(lista.List1, Qt::Key_Return);
        EXPECT_EQ(risultatoricerca, "");
    }
}

// Presses F5 in the box and answers the lookup list that must come up with a key on it.
void rispondiricerca(QWidget* casella, Qt::Key tasto) {
    testsupport::rispondimodale<Ricerca>(
        [casella] { QTest::keyClick(casella, Qt::Key_F5); },
        [tasto](Ricerca* lista) { QTest::keyClick(lista->List1, tasto); });
}

TEST_F(Ricerche, NameBoxF5AndHint) {
    aggiungi("Rossi Anna", "c");
    aggiungi("Rossi Mario", "c");
    QString stato = "?";
    impostalineastato([&](const QString& testo) { stato = testo; });

    QWidget finestra;
    auto* casella = new QLineEdit(&finestra);
    auto* altra = new QLineEdit(&finestra);
    CasellaNome nome(casella, GenereNome::Clienti);
    int ricerche = 0;
    QObject::connect(&nome, &CasellaNome::ricercafatta, [&] { ++ricerche; });
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    casella->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(stato, "F5 ricerca facilitata");
    altra->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(stato, "");

    casella->setText("Rossi Anna");
    rispondiricerca(casella, Qt::Key_Return);
    EXPECT_EQ(casella->text(), "Rossi Mario");
    EXPECT_EQ(ricerche, 1);

    casella->setText("Rossi");
    rispondiricerca(casella, Qt::Key_Escape);
    EXPECT_EQ(casella->text(), "");
    EXPECT_EQ(ricerche, 2);

    // A lookup that finds nothing after the client chosen says so and keeps the client.
    casella->setText("Rossi Mario");
    QTest::keyClick(casella, Qt::Key_F5);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"In ordine alfabetico dopo \"Rossi Mario\" non c'è nessun cliente: i "
                          "clienti si registrano da Clienti > Registrazione."});
    EXPECT_EQ(casella->text(), "Rossi Mario");
    EXPECT_EQ(ricerche, 3);
    impostalineastato({});
}

TEST_F(Ricerche, TypeAhead) {
    aggiungi("Banca", "m");
    aggiungi("Rossetti", "cc");
    aggiungi("Rossi", "f");
    aggiungi("rossi anna", "c");
    aggiungi("Rossi Mario", "c");

    const struct {
        const char* caso;
        int parametro;
        TestoCasella prima;
        int carattere;
        bool consumato;
        TestoCasella dopo;
    } casi[] = {
        {"parameter off", 0, {"Ros", 3, 0}, 's', false, {}},
        {"short text", 1, {"R", 1, 0}, 'o', true, {"Ro", 2, 0}},
        {"completes past other kinds", 1, {"Ro", 2, 0}, 's', true, {"Rossi Mario", 3, 50}},
        {"compared in capitals", 1, {"ROSSI ", 6, 0}, 'a', true, {"rossi anna", 7, 50}},
        {"caret before the end", 1, {"Rossi", 2, 0}, 'x', false, {}},
        {"backspace never completes", 1, {"Ross", 4, 0}, 8, true, {"Ros", 3, 0}},
        {"backspace on empty text", 1, {"", 0, 0}, 8, false, {}},
        {"enter goes to the box", 1, {"Ros", 3, 0}, 13, false, {}},
        {"no name begins so", 1, {"Ros", 3, 0}, 'z', true, {"Rosz", 4, 0}},
        {"exact name of the kind", 1, {"Rossi Mari", 10, 0}, 'o', true, {"Rossi Mario", 11, 0}},
        {"past a whole name", 1, {"Rossi Mario", 11, 0}, 'x', true, {"Rossi Mariox", 12, 0}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        letturaparam.pg_completamento_automatico = static_cast<int16_t>(caso.parametro);
        TestoCasella casella = caso.prima;
        EXPECT_EQ(completadescrizione(casella, caso.carattere, GenereNome::Clienti),
                  caso.consumato);
        if (!caso.consumato) continue;
        EXPECT_EQ(casella.testo, caso.dopo.testo);
        EXPECT_EQ(casella.inizio, caso.dopo.inizio);
        EXPECT_EQ(casella.lunghezza, caso.dopo.lunghezza);
    }

    // A supplier's exact name stays as typed.
    TestoCasella fornitore{"Ross", 4, 0};
    EXPECT_TRUE(completadescrizione(fornitore, 'i', GenereNome::Fornitori));
    EXPECT_EQ(fornitore.testo, "Rossi");
    EXPECT_EQ(fornitore.lunghezza, 0);

    // Through the kind-name index only the one entry after the text is looked at: the account
    // "Rossetti" (whose kind shares the letter "c") stops it.
    TestoCasella tiponome{"Ros", 3, 0};
    EXPECT_TRUE(completadescrizione(tiponome, 's', GenereNome::Clienti, true));
    EXPECT_EQ(tiponome.testo, "Ross");
    EXPECT_EQ(tiponome.lunghezza, 0);
    TestoCasella tiponome2{"ross", 4, 0};
    EXPECT_TRUE(completadescrizione(tiponome2, 'i', GenereNome::Clienti, true));
    EXPECT_EQ(tiponome2.testo, "rossi anna");
    EXPECT_EQ(tiponome2.inizio, 5);
    EXPECT_EQ(tiponome2.lunghezza, 50);
}

// The search ends at the first name past those that begin with the text (as typed,
// capitalised or in small letters): a name spelt otherwise further on is not reached.
TEST_F(Ricerche, TypeAheadStopsPastTheNamesThatBeginWithTheText) {
    aggiungi("Banca", "m");
    aggiungi("Rossetti", "cc");
    aggiungi("Rossi Srl", "f");
    aggiungi("Rosz", "c");
    aggiungi("rOSSI ANNA", "c");
    aggiungi("rossi mario", "c");
    aggiungi("bancomat", "cc");
    letturaparam.pg_completamento_automatico = 1;
    const struct {
        const char* caso;
        GenereNome genere;
        TestoCasella prima;
        int carattere;
        TestoCasella dopo;
    } casi[] = {
        {"odd spelling past the run",
         GenereNome::Clienti,
         {"ROSSI ", 6, 0},
         'A',
         {"ROSSI A", 7, 0}},
        {"small letters found", GenereNome::Clienti, {"ROSSI ", 6, 0}, 'M', {"rossi mario", 7, 50}},
        {"capitalised run", GenereNome::Fornitori, {"ROSSI ", 6, 0}, 'S', {"Rossi Srl", 7, 50}},
        {"every kind", GenereNome::Tutti, {"ROSSI ", 6, 0}, 'A', {"ROSSI A", 7, 0}},
        {"every kind, small letters", GenereNome::Tutti, {"BAN", 3, 0}, 'C', {"Banca", 4, 50}},
        {"accounts skip clients", GenereNome::Conti, {"Ros", 3, 0}, 's', {"Rossetti", 4, 50}},
        {"accounts, small letters", GenereNome::Conti, {"BAN", 3, 0}, 'C', {"bancomat", 4, 50}},
        {"mastri and accounts", GenereNome::MastriConti, {"Ban", 3, 0}, 'c', {"Banca", 4, 50}},
        {"suppliers skip the rest", GenereNome::Fornitori, {"Ros", 3, 0}, 'z', {"Rosz", 4, 0}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        TestoCasella casella = caso.prima;
        EXPECT_TRUE(completadescrizione(casella, caso.carattere, caso.genere));
        EXPECT_EQ(casella.testo, caso.dopo.testo);
        EXPECT_EQ(casella.inizio, caso.dopo.inizio);
        EXPECT_EQ(casella.lunghezza, caso.dopo.lunghezza);
    }
}

// Accounts and clients share the first letter of their kinds; among accounts the type-ahead
// reads accounts only, so the clients named as the text are not read (the read buffer holds
// the last entry read).
TEST_F(Ricerche, AccountsTypeAheadReadsNoClient) {
    aggiungi("Banca", "cc");
    aggiungi("Rossi Anna", "c");
    aggiungi("Rossi Mario", "c");
    aggiungi("rossi srl", "c");
    letturaparam.pg_completamento_automatico = 1;
    letturapc = RecPc{};
    letturapc.descrizione = "Segno";
    TestoCasella casella{"Ros", 3, 0};
    EXPECT_TRUE(completadescrizione(casella, 's', GenereNome::Conti));
    EXPECT_EQ(casella.testo, "Ross");
    EXPECT_EQ(casella.lunghezza, 0);
    EXPECT_EQ(letturapc.descrizione, "Segno");

    aggiungi("Rossini", "cc");
    casella = TestoCasella{"Ros", 3, 0};
    EXPECT_TRUE(completadescrizione(casella, 's', GenereNome::Conti));
    EXPECT_EQ(casella.testo, "Rossini");
    EXPECT_EQ(casella.lunghezza, 50);
    // Clients still find clients only.
    casella = TestoCasella{"Ros", 3, 0};
    EXPECT_TRUE(completadescrizione(casella, 's', GenereNome::Clienti));
    EXPECT_EQ(casella.testo, "Rossi Anna");
}

TEST_F(Ricerche, TypeAheadInTheBox) {
    aggiungi("Rossi Mario", "c");
    letturaparam.pg_completamento_automatico = 1;
    QWidget finestra;
    auto* casella = new QLineEdit(&finestra);
    casella->setMaxLength(30);
    CasellaNome nome(casella, GenereNome::Clienti);
    finestra.show();
    // Typed as the names begin: the index orders capitals before small letters.
    QTest::keyClicks(casella, "Ros");
    EXPECT_EQ(casella->text(), "Rossi Mario");
    EXPECT_EQ(casella->selectedText(), "si Mario");
    // The next key replaces the proposed rest; the one after completes again.
    QTest::keyClick(casella, 's');
    EXPECT_EQ(casella->text(), "Ross");
    QTest::keyClick(casella, 'i');
    EXPECT_EQ(casella->text(), "Rossi Mario");
    EXPECT_EQ(casella->selectedText(), " Mario");
}

// Runs the lookup of the kind from the text; true when its list came up (it is then left).
bool ricercamostrata(GenereNome genere, const QString& testo) {
    bool mostrata = false;
    QTimer::singleShot(0, [&mostrata] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            mostrata = true;
            d->reject();
        }
    });
    chiavericerca = testo;
    mostraricerca(genere);
    QApplication::processEvents();
    return mostrata;
}

// A lookup with nothing to list says what is missing and where it is registered, instead of an
// empty list; past the last name typed it says so, as the chart may hold names before it.
TEST_F(Ricerche, AnEmptyLookupSaysWhatIsMissingAndWhereToRegisterIt) {
    ASSERT_TRUE(righericerca(GenereNome::Tutti, "").isEmpty()); // the chart of a new company
    EXPECT_FALSE(ricercamostrata(GenereNome::Tutti, ""));
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "Non c'è ancora nessuna voce nel piano dei conti: mastri e conti si "
              "registrano da Piano conti > Registrazione, clienti e fornitori da Clienti > "
              "Registrazione e da Fornitori > Registrazione.");
    aggiungi("Rossi", "c");
    const struct {
        GenereNome genere;
        const char* testo;
        const char* messaggio;
    } casi[] = {
        {GenereNome::Conti, "",
         "Non c'è ancora nessun conto di ricavo o di costo nel piano dei conti: i conti si "
         "registrano sotto il loro mastro da Piano conti > Registrazione."},
        {GenereNome::MastriConti, "",
         "Non c'è ancora nessun mastro o conto nel piano dei conti: mastri e conti si "
         "registrano da Piano conti > Registrazione."},
        {GenereNome::Fornitori, "",
         "Non c'è ancora nessun fornitore: i fornitori si registrano da Fornitori > "
         "Registrazione."},
        {GenereNome::Clienti, "Zeta ",
         "In ordine alfabetico dopo \"Zeta\" non c'è nessun cliente: i clienti si registrano "
         "da Clienti > Registrazione."},
        {GenereNome::Clienti, "", nullptr}, // "Rossi" is listed
        {GenereNome::Tutti, "", nullptr},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.messaggio ? caso.messaggio : "listed");
        messaggiotest::pulisci();
        risultatoricerca = QStringLiteral("?");
        EXPECT_EQ(ricercamostrata(caso.genere, QString::fromUtf8(caso.testo)), !caso.messaggio);
        EXPECT_EQ(risultatoricerca, "");
        if (!caso.messaggio) {
            EXPECT_TRUE(messaggiotest::mostrati().empty());
            continue;
        }
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, QString::fromUtf8(caso.messaggio));
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
    }
    // A new company's chart holds its masters: the accounts are still what the lookup lacks.
    aggiungi("Compensi professionali", "m");
    messaggiotest::pulisci();
    EXPECT_FALSE(ricercamostrata(GenereNome::Conti, ""));
    EXPECT_EQ(messaggiotest::testi(),
              QStringList{"Non c'è ancora nessun conto di ricavo o di costo nel piano dei conti: "
                          "i conti si registrano sotto il loro mastro da Piano conti > "
                          "Registrazione."});
}

} // namespace
