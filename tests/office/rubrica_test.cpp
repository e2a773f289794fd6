/*
 * Checks the address book of clients and suppliers against a chart of accounts filled with known
 * entries, first through the loader caricarubrica() and then through the RUBRICA window. The
 * fixture writes the entries before each test, so they are already there when a window is
 * constructed. The window tests read the list back as it stands and switch between clients and
 * suppliers with the two radio buttons. The last test replaces the chart with an empty one before
 * it opens the window.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_conti.h"
#include "office/RUBRICA.h"
#include "office/rubrica.h"
#include "support/azienda.h"
#include "support/record.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

class Rubrica : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        // The base setup has to come first, because the loop below writes through the chart's
        // handle hpc.
        AziendaTest::SetUp();
        const struct {
            const char *codice, *nome, *tipo, *telefono, *email;
        } voci[] = {
            {"20001", "Rossi & Figli", "c", "02 123", ""},
            {"20002", "Bianchi", "c", "", "b@esempio.it"},
            {"20003", "Verdi", "c", "", ""},
            {"20004", "Zeta forniture", "f", "06 9", ""},
            {"20005", "Agente Neri", "ag", "333", "n@esempio.it"},
            {"20006", "Conto telefono", "cc", "333", ""},
            {"20007", "Gruppo clienti", "m", "333", ""},
            {"20008", "Alfa forniture", "f", "", "a@esempio.it"},
        };
        // Only four of the eight entries belong in the lists. Verdi is a client with neither phone
        // nor email, and the entries of type ag, cc and m have a phone but are neither clients nor
        // suppliers. Both expected pairs are inserted against name order, so code order would fail
        // the tests.
        for (const auto& v : voci) {
            RecPc r = testsupport::vocepiano(v.codice, v.nome, v.tipo, QStringLiteral("00001"));
            r.telefono = QString::fromLatin1(v.telefono);
            r.email = QString::fromLatin1(v.email);
            r.citta = QStringLiteral("Milano & dintorni");
            r.indirizzo = QStringLiteral("Via Roma 1");
            r.fax = QStringLiteral("02 999");
            ASSERT_EQ(scrivirecord(hpc, QString::fromLatin1(v.codice), r, vmx::PutInsert), 0);
        }
    }
    static QStringList nomi(const QTreeWidget* lista) {
        QStringList n;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            n << lista->topLevelItem(i)->text(0);
        return n;
    }
};

TEST_F(Rubrica, ClientsOrSuppliersWithAPhoneOrAnEmailInNameOrder) {
    const auto clienti = caricarubrica(false);
    // The size is asserted, not just expected, because the lines below index the result.
    ASSERT_EQ(clienti.size(), 2u);
    EXPECT_EQ(clienti[0].nome, "Bianchi");
    EXPECT_EQ(clienti[0].email, "b@esempio.it");
    EXPECT_EQ(clienti[1].nome, "Rossi & Figli");
    EXPECT_EQ(clienti[1].telefono, "02 123");
    EXPECT_EQ(clienti[1].citta, "Milano & dintorni");
    EXPECT_EQ(clienti[1].indirizzo, "Via Roma 1");
    EXPECT_EQ(clienti[1].fax, "02 999");
    const auto fornitori = caricarubrica(true);
    ASSERT_EQ(fornitori.size(), 2u);
    EXPECT_EQ(fornitori[0].nome, "Alfa forniture");
    EXPECT_EQ(fornitori[1].nome, "Zeta forniture");
}

TEST_F(Rubrica, TheWindowListsAndSwitches) {
    RUBRICA r;
    EXPECT_EQ(r.windowTitle(), "Rubrica");
    EXPECT_TRUE(r.Option1->isChecked());
    ASSERT_EQ(r.XPLV1->columnCount(), 6);
    QStringList intestazioni;
    for (int i = 0; i < 6; ++i)
        intestazioni << r.XPLV1->headerItem()->text(i);
    EXPECT_EQ(intestazioni,
              QStringList({"Nominativo", "Tel.", "Email", "Città", "Indirizzo", "Fax"}));
    EXPECT_EQ(r.XPLV1->columnWidth(0), 240);
    EXPECT_EQ(nomi(r.XPLV1), QStringList({"Bianchi", "Rossi & Figli"}));
    const QTreeWidgetItem* rossi = r.XPLV1->topLevelItem(1);
    EXPECT_EQ(rossi->text(1), "02 123");
    EXPECT_EQ(rossi->text(3), "Milano & dintorni");
    EXPECT_EQ(rossi->text(5), "02 999");
    // The click alone must refill the list, since nothing here asks for a reload.
    r.Option2->click();
    EXPECT_EQ(nomi(r.XPLV1), QStringList({"Alfa forniture", "Zeta forniture"}));
    r.Option1->click();
    EXPECT_EQ(nomi(r.XPLV1), QStringList({"Bianchi", "Rossi & Figli"}));
}

TEST_F(Rubrica, AChartWithoutClientsGivesAnEmptyListWithItsHeadings) {
    // The chart is closed before its archive is deleted and created again with no records.
    // apripc(0) then reopens it, so that the window reads the new, empty chart.
    chiudiaziendacorrente();
    ASSERT_EQ(VmxKill(nomeannoazienda(QStringLiteral("pc")).toStdString()), 0);
    ASSERT_EQ(creaarchivio<RecPc>(nomeannoazienda(QStringLiteral("pc"))), 0);
    apripc(0);
    RUBRICA r;
    EXPECT_EQ(r.XPLV1->topLevelItemCount(), 0);
    EXPECT_EQ(r.XPLV1->columnCount(), 6);
}

} // namespace
