/*
 * Tests the warnings shown when a registration date falls in a period that the purchase register
 * or the journal has already printed. The fixture creates and opens the pr archive in a folder for
 * 2016. Table-driven cases then write a printed marker there, clear the recorded messages, call
 * the check with a dd/MM/yyyy date and compare what was shown. The marker under regia1 holds a
 * month number or a dd/MM/yyyy day, the one under giornale a yyyyMMdd day.
 */
#include "cartella.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controllistampa.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/shared.h"

namespace {

class ControlliStampa : public CartellaAnno {
protected:
    ControlliStampa() : CartellaAnno("2016") {}
    void SetUp() override {
        CartellaAnno::SetUp();
        ASSERT_EQ(creaarchivio<RecPr>(nomeannoazienda("pr")), 0);
        apripr(0);
        ASSERT_EQ(statoarchivio, 0);
    }
    void TearDown() override {
        chiudipr(0);
        CartellaAnno::TearDown();
    }
    // All cases of a test write the same key, so the put must replace the marker of the case
    // before. A failed ASSERT_EQ leaves only this helper: the caller's loop goes on.
    void marcatore(const char* nome, const char* testo) {
        RecPr r;
        r.testo = QString::fromUtf8(testo);
        ASSERT_EQ(scrivirecord(hpr, QString::fromLatin1(nome), r, vmx::PutInsertOrReplace), 0);
    }
};

struct Caso {
    const char* stampato;
    const char* data;
    const char* avviso; // "" for none
};

void verifica(const Caso& c) {
    const auto& mostrati = messaggiotest::mostrati();
    if (*c.avviso == '\0') {
        EXPECT_TRUE(mostrati.empty());
        return;
    }
    ASSERT_EQ(mostrati.size(), 1u);
    EXPECT_EQ(mostrati[0].testo, QString::fromUtf8(c.avviso));
    EXPECT_EQ(mostrati[0].stile, 48);
    EXPECT_EQ(mostrati[0].titolo, "ATTENZIONE");
}

TEST_F(ControlliStampa, PurchaseRegister) {
    const char* marzo = "Il registro iva acquisti è stato stampato al mese di Marzo";
    // A month marker covers its month and those before it: 03 warns for 20/01 but not for 01/04,
    // while 00 and 13 name no month and warn of nothing. A day marker compares whole dates, so
    // 15/03/2016 covers 28/02/2016 but neither the next day nor 15/03/2017.
    const Caso casi[] = {
        {"03", "15/03/2016", marzo},
        {"03", "01/04/2016", ""},
        {"03", "20/01/2016", marzo},
        {"12", "31/12/2016", "Il registro iva acquisti è stato stampato al mese di Dicembre"},
        {"", "15/03/2016", ""}, // never printed
        {"03", "", ""},         // no registration date to place
        {"00", "15/01/2016", ""},
        {"13", "15/01/2016", ""},
        // Printed by date range: up to that day, naming its month.
        {"15/03/2016", "15/03/2016", marzo},
        {"15/03/2016", "28/02/2016", marzo},
        {"15/03/2016", "16/03/2016", ""},
        {"15/03/2016", "15/03/2017", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.stampato) + " / " + c.data);
        marcatore("regia1", c.stampato);
        messaggiotest::pulisci();
        controllastampaia(QString::fromLatin1(c.data));
        verifica(c);
    }
}

TEST_F(ControlliStampa, Journal) {
    const char* marzo = "Il giornale di contabilità è stato stampato al 31/03/2016";
    const Caso casi[] = {
        {"", "15/03/2016", ""},
        {"", "", ""},
        {"20160331", "31/03/2016", marzo},
        {"20160331", "15/01/2016", marzo},
        {"20160331", "01/04/2016", ""},
        {"20160331", "", ""}, // a date the date check emptied
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.stampato) + " / " + c.data);
        marcatore("giornale", c.stampato);
        messaggiotest::pulisci();
        controllastampagiornale(QString::fromLatin1(c.data));
        verifica(c);
    }
}

// A marker that cannot be read is reported and no warning follows, whatever the read buffer
// still holds.
TEST_F(ControlliStampa, UnreadableMarkerOnlyReports) {
    // No marker is written in this test, so the read fails. Either buffer value would cover
    // 15/03/2016 if it were used: 12 as December, 20161231 as a later day.
    letturapr.testo = "12";
    controllastampaia("15/03/2016");
    letturapr.testo = "20161231";
    controllastampagiornale("15/03/2016");
    const auto& mostrati = messaggiotest::mostrati();
    ASSERT_EQ(mostrati.size(), 2u);
    for (const auto& m : mostrati) {
        EXPECT_TRUE(m.testo.startsWith("Errore:  1\rOperazione: lettura dati\r"));
        EXPECT_TRUE(m.testo.endsWith("Posizione:  56"));
    }
}

} // namespace
