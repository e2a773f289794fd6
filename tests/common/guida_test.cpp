#include "common/archivi.h"
#include "common/controlli.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "support/datafolder.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

struct Avvio {
    QString programma;
    QStringList argomenti;
};

class Guida : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        manuale = cartelladati + "manualeTarvo9professionisti.pdf";
        lettore = cartelladati + "lettore/AcroRd32.exe";
        crea(manuale);
        QDir().mkpath(cartelladati + "lettore");
        crea(lettore);
        letturaparam = RecParam{};
        letturaparam.pg_percorso_acrobat = lettore;
        impostaavviatoreprogramma([this](const QString& p, const QStringList& a) {
            avvii.push_back({p, a});
            return esitoavvio;
        });
        impostaapritoredocumento([this](const QUrl& u) {
            aperti.push_back(u);
            return true;
        });
    }
    void TearDown() override {
        impostaavviatoreprogramma(nullptr);
        impostaapritoredocumento(nullptr);
        letturaparam = RecParam{};
        DataFolderTest::TearDown();
    }
    static void crea(const QString& percorso) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    messaggiotest::Ambito hook;
    QString manuale, lettore;
    bool esitoavvio = true;
    std::vector<Avvio> avvii;
    std::vector<QUrl> aperti;
};

TEST_F(Guida, StartsTheReaderWithTheWordsOfTheCommandLine) {
    apriguida("VISCLI");
    ASSERT_EQ(avvii.size(), 1u);
    EXPECT_EQ(avvii[0].programma, lettore);
    EXPECT_EQ(avvii[0].argomenti, QStringList({"/n", "/a", "page=36=openactions",
                                               cartelladati + "manualeTarvo9professionisti.pdf"}));
    EXPECT_TRUE(aperti.empty());
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // Each F1 is a start of its own; a reader that fails to start shows nothing.
    esitoavvio = false;
    apriguida("VISCLI");
    EXPECT_EQ(avvii.size(), 2u);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Guida, PageOfTheWindowWithoutRegardToCase) {
    const struct {
        const char* nome;
        int pagina;
    } casi[] = {
        {"visforn", 39}, {"VISFORN", 39}, {"VisForn", 39}, {"spsforn", 39},  {"Parges", 3},
        {"MDIForm1", 3}, {"", 3},         {"ABOUT", 3},    {"RPC", 14},      {"mccv", 20},
        {"MCCV2", 20},   {"riepre", 25},  {"foglio", 51},  {"FOGLIOD3", 51}, {"ETIC", 78},
        {"BACK2", 83},   {"VISFORN ", 3},
    };
    for (const auto& c : casi) {
        avvii.clear();
        apriguida(c.nome);
        ASSERT_EQ(avvii.size(), 1u) << c.nome;
        EXPECT_EQ(avvii[0].argomenti.value(2), QString("page=%1=openactions").arg(c.pagina))
            << c.nome;
        EXPECT_EQ(paginaguida(c.nome), c.pagina) << c.nome;
    }
}

TEST_F(Guida, NoReaderSetOpensTheManualWithTheDefaultViewer) {
    letturaparam.pg_percorso_acrobat.clear();
    apriguida("visforn");
    ASSERT_EQ(aperti.size(), 1u);
    EXPECT_EQ(aperti[0], QUrl::fromLocalFile(manuale));
    EXPECT_TRUE(aperti[0].isLocalFile());
    EXPECT_TRUE(avvii.empty());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Guida, MissingReaderShowsTheMessageAndStartsNothing) {
    // A folder is not a reader either.
    for (const QString& percorso :
         {cartelladati + "lettore/assente.exe", cartelladati + "lettore"}) {
        messaggiotest::pulisci();
        letturaparam.pg_percorso_acrobat = percorso;
        apriguida("VISCLI");
        const auto& mostrati = messaggiotest::mostrati();
        ASSERT_EQ(mostrati.size(), 1u) << percorso.toStdString();
        EXPECT_EQ(mostrati[0].testo,
                  "Non è stato trovato Acrobat Reader. Verificare il percorso nei parametri.");
        EXPECT_EQ(mostrati[0].stile, 48);
        EXPECT_EQ(mostrati[0].titolo, "");
    }
    EXPECT_TRUE(avvii.empty());
    EXPECT_TRUE(aperti.empty());
}

TEST_F(Guida, MissingManualShowsItsMessageAndStartsNothing) {
    ASSERT_TRUE(QFile::remove(manuale));
    for (const QString& percorso : {lettore, QString()}) {
        messaggiotest::pulisci();
        letturaparam.pg_percorso_acrobat = percorso;
        apriguida("VISCLI");
        const auto& mostrati = messaggiotest::mostrati();
        ASSERT_EQ(mostrati.size(), 1u);
        EXPECT_EQ(mostrati[0].testo, "Il manuale non è stato trovato: " + manuale);
        EXPECT_EQ(mostrati[0].stile, 48);
        EXPECT_EQ(mostrati[0].titolo, "");
    }
    EXPECT_TRUE(avvii.empty());
    EXPECT_TRUE(aperti.empty());
}

} // namespace

namespace {

TEST_F(Guida, F1InAnyControlOfTheWindowOpensItsPageOnce) {
    QWidget finestra;
    auto* casella = new QLineEdit(&finestra);
    installaguida(&finestra, QStringLiteral("VISCLI"));
    QWidget altra; // no page of its own
    auto* altracasella = new QLineEdit(&altra);
    finestra.show();
    altra.show();
    QTest::keyClick(casella, Qt::Key_F1);
    ASSERT_EQ(avvii.size(), 1u);
    EXPECT_EQ(avvii[0].argomenti.value(2), "page=36=openactions");
    QTest::keyClick(altracasella, Qt::Key_F1);
    EXPECT_EQ(avvii.size(), 1u);
}

} // namespace
