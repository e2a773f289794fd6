// The proforma chooser: a proforma found by its number answers it, with the proforma in the
// read buffer; anything else answers nothing.
#include "documentiemessi.h"
#include "documents/CARPROF.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CaricaProforma : public DocumentiEmessi {
protected:
    void SetUp() override {
        DocumentiEmessi::SetUp();
        RecXx p = documento(TipoDocumento::Proforma, "00007", "20260301", codicerossi, 300);
        p.righe_descrizione[2] = "Seconda";
        proforma = p;
        memorizza(p);
        memorizza(documento(TipoDocumento::Fattura, "00008", "20260301", codicerossi, 100));
        memorizza(documento(TipoDocumento::Proforma, "00009", "20260301", "09999", 100));
    }
    RecXx proforma;
};

TEST_F(CaricaProforma, AFoundProformaIsAnsweredWithItsRecord) {
    CARPROF d;
    d.text3->setText("7");
    d.cerca();
    EXPECT_EQ(d.Label3->text(), rossi);
    letturaxx = RecXx{}; // another window read "xx" meanwhile
    d.command1->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(valorepassato, "00007");
    EXPECT_EQ(letturaxx, proforma);
}

TEST_F(CaricaProforma, OkSearchesATypedNumberFirst) {
    struct Caso {
        const char* numero;
        bool accetta;
    };
    // 8 is an invoice, not a proforma; 9's client is gone from the chart but it can be chosen.
    const Caso casi[] = {{"", false}, {"0", false}, {"8", false}, {"12", false}, {"9", true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        CARPROF d;
        valorepassato = "prima";
        d.text3->setText(c.numero);
        d.command1->click();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.accetta);
        if (c.accetta) {
            EXPECT_EQ(valorepassato, QString("0000") + c.numero);
            continue;
        }
        // Closed after a search that found nothing, it answers nothing.
        d.reject();
        EXPECT_TRUE(valorepassato.isEmpty());
    }
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Il nominativo non risulta registrato nel piano dei conti"});
}

TEST_F(CaricaProforma, AnnullaAnswersNothing) {
    CARPROF d;
    d.text3->setText("7");
    d.cerca();
    d.command2->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(valorepassato.isEmpty());
}

// Chosen before the system made it active, the chooser gets the focus in its number box once
// hidden; deleted then, it searches nothing: the proforma it holds is already gone.
TEST_F(CaricaProforma, DeletedWithTheFocusInTheNumberItSearchesNothing) {
    auto d = std::make_unique<CARPROF>();
    d->text3->setText("7");
    d->cerca();
    d->show();
    d->hide();
    QApplication::processEvents();
    ASSERT_TRUE(d->text3->hasFocus());
    valorepassato = "prima";
    d.reset();
    EXPECT_EQ(valorepassato, "prima");
}

} // namespace
