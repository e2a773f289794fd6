// The company "AB" of 2026 with a few clients and suppliers, and the due dates a test writes
// straight into "sd" and "sf".
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "support/azienda.h"
#include "support/record.h"

#include <QLineEdit>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

// GoogleTest finds this overload through the argument's type, so a failed comparison shows the
// quoted text; inline lets several test files include the header.
inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}

class CartellaScadenze : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        // The base goes first because conto() writes through hpc without opening it, unlike sd()
        // and sf().
        AziendaTest::SetUp();
        impostalineastato([this](const QString& t) { stato = t; });
        conto("00101", "Rossi & Figli", "c");
        conto("00102", "Bianchi srl", "c");
        conto("00201", "Verdi spa", "f");
    }
    void TearDown() override {
        // The callback holds this, so it is taken out before the fixture is destroyed; a later
        // status message would otherwise write into a dead stato.
        impostalineastato({});
        AziendaTest::TearDown();
    }

    // Only the first letter of tipo picks the group: "c" gives "00001", anything else "00002".
    static void conto(const char* codice, const QString& nome, const char* tipo) {
        RecPc r =
            testsupport::vocepiano(QString::fromLatin1(codice), nome, QString::fromLatin1(tipo),
                                   QString::fromLatin1(tipo[0] == 'c' ? "00001" : "00002"));
        ASSERT_EQ(scrivirecord(hpc, QString::fromLatin1(codice), r, vmx::PutInsert), 0);
    }
    static void sd(const char* chiave, const RecSd& r) {
        aprisd();
        ASSERT_EQ(scrivirecord(hsd, QString::fromLatin1(chiave), r, vmx::PutInsert), 0);
        chiudisd();
    }
    // Many client due dates in one commit, keyed from 10000000.
    static void moltesd(int quante, const std::function<RecSd(int)>& scadenza) {
        aprisd();
        {
            // The inner block ends the transaction's life before chiudisd() closes the table it
            // works on. Keys run up from the base, so i = 3 is stored as 10000003, clear of low
            // keys such as 00000001.
            vmx::Transaction t(hsd);
            for (int i = 0; i < quante; ++i)
                ASSERT_EQ(
                    scrivirecord(hsd, QString::number(10000000 + i), scadenza(i), vmx::PutInsert),
                    0);
            ASSERT_EQ(t.commit(), 0);
        }
        chiudisd();
    }
    // The print settings the report tests lay their pages out with.
    static void impostastampa() {
        marginealto = "15mm";
        marginesinistro = "10mm";
        caratterestampa = "Courier New";
        dimensionecarattere = 9;
        righepagina = 65;
    }
    // Enters a date box, types the date and leaves it for another control.
    static void scrividata(QLineEdit* casella, const QString& data, QWidget* poi) {
        // Focus events reach a box only in an active window, so the window must be shown and
        // activated before this is called.
        casella->setFocus(Qt::TabFocusReason);
        casella->setText(data);
        poi->setFocus(Qt::TabFocusReason);
    }
    static void sf(const char* chiave, const RecSf& r) {
        aprisf();
        ASSERT_EQ(scrivirecord(hsf, QString::fromLatin1(chiave), r, vmx::PutInsert), 0);
        chiudisf();
    }
    // R appears in no parameter and must be named by the caller. The handle is taken by reference
    // so that the reads use the value it has after apri(). The loop stops at the first non-zero
    // result, and the map returns the records sorted by key.
    template <typename R>
    static std::map<QString, R> tutte(void (*apri)(), void (*chiudi)(), int32_t& h) {
        std::map<QString, R> record;
        apri();
        VmxBOF(h, 0);
        R r;
        QString chiave;
        while (leggirecord(h, 0, vmx::ModeNext, QString(), r, nullptr, &chiave) == 0)
            record[chiave] = r;
        chiudi();
        return record;
    }
    static std::map<QString, RecSd> tuttesd() { return tutte<RecSd>(aprisd, chiudisd, hsd); }
    static std::map<QString, RecSf> tuttesf() { return tutte<RecSf>(aprisf, chiudisf, hsf); }
    static int32_t contatorepr(const char* nome) {
        RecPr r;
        // EXPECT rather than ASSERT, whose bare return does not compile in a function that returns
        // a value.
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QString::fromLatin1(nome), r), 0);
        return r.valore;
    }
    static void impostacontatore(const char* nome, int32_t valore) {
        RecPr r;
        // The record must already exist: it is read first so that the write changes valore and
        // keeps the other fields.
        ASSERT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QString::fromLatin1(nome), r), 0);
        r.valore = valore;
        ASSERT_EQ(scrivirecord(hpr, QString::fromLatin1(nome), r, vmx::PutInsertOrReplace), 0);
    }

    QString stato;
};
