// The company "AB" of year 2026 with its asset archive, and the assets the tests put in it.
#pragma once

#include "assets/piano.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "support/azienda.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>

// Gives the asset tests their sample record and direct access to the archive, around the operation
// under test. The asset archive is opened and closed inside each helper, so no handle of theirs
// stays open while the tested code runs.
class CartellaBeni : public testsupport::AziendaTest {
protected:
    // An asset of a plan of 1000 at 20 % from 2025 on (2025 to 2029).
    static RecBa bene(const QString& descrizione, const QString& categoria = {},
                      const QString& classe = {}) {
        RecBa b;
        b.descrizione = descrizione;
        b.categoria = categoria;
        b.classe = classe;
        b.percentuale = 20;
        b.data_acquisto = QStringLiteral("10/03/2025");
        b.importo = 1000;
        b.importo_da_ammortizzare = 1000;
        // The optional is dereferenced without a test because these fixed arguments have a plan:
        // 1000 at 20 % makes five rows of 200.
        pianoinbene(*calcolapiano(1000, 20, false, 2025), b);
        return b;
    }
    static void inserisci(const QString& chiave, const RecBa& b) {
        apriba();
        ASSERT_EQ(scrivirecord(hba, chiave, b, vmx::PutInsert), 0);
        chiudiba();
    }
    // The archive is closed before the status is looked at, so both ways out leave it closed. Any
    // nonzero status gives nullopt.
    static std::optional<RecBa> leggi(const QString& chiave) {
        apriba();
        RecBa b;
        const int16_t stato = leggirecord(hba, 0, vmx::ModeEqual, chiave, b);
        chiudiba();
        if (stato != 0) return std::nullopt;
        return b;
    }
    // Sets the asset counter, the record "ba", whether or not it exists yet. hpr is not opened
    // here, so it must already be open.
    static void contatore(int32_t valore) {
        RecPr r;
        r.valore = valore;
        ASSERT_EQ(scrivirecord(hpr, QStringLiteral("ba"), r, vmx::PutInsertOrReplace), 0);
    }
    static int32_t contatore() {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("ba"), r), 0);
        return r.valore;
    }
    static QStringList messaggi() { return messaggiotest::prendi(); }
};
