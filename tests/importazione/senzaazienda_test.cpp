// The import opened on a data folder where the accounting program has made no company yet: it
// says so and what to do first, not an archive failure.
#include "common/rec_installazione.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"
#include "importazione/Form1.h"
#include "importazione/archivitest.h"
#include "support/datafolder.h"

#include <QComboBox>
#include <QDir>
#include <gtest/gtest.h>

namespace {

class SenzaAzienda : public testsupport::DataFolderTest {};

TEST_F(SenzaAzienda, TheImportSaysThereIsNoCompanyAndWhatToDoFirst) {
    QString cartella = QString::fromStdString(folder());
    if (!cartella.endsWith(u'/')) cartella += u'/';
    const QString detto = QStringLiteral("Nella cartella ") + QDir::toNativeSeparators(cartella) +
                          QStringLiteral(" non c'è ancora nessuna azienda: crearla prima con "
                                         "Tarvo 9 Contabilità Professionisti, poi importare i dati "
                                         "in essa.");
    // No company register at all, then a register with no company in it.
    for (const bool registro : {false, true}) {
        SCOPED_TRACE(registro ? "empty register" : "no register");
        if (registro) archivitest::crea<RecDataz>(cartella + QStringLiteral("dataz"));
        const importa::messaggitest::Ambito ambito;
        FormImportazione f(cartella);
        ASSERT_EQ(importa::messaggitest::mostrati().size(), 1u)
            << importa::messaggitest::testi().join(u'|').toStdString();
        EXPECT_EQ(importa::messaggitest::mostrati()[0].testo, detto);
        EXPECT_EQ(importa::messaggitest::mostrati()[0].stile, 48);
        EXPECT_EQ(f.combo5->count(), 0);
    }
    // With a company, nothing to say.
    archivitest::aggiungiazienda(cartella, QStringLiteral("AB"), QStringLiteral("Studio AB"));
    const importa::messaggitest::Ambito ambito;
    FormImportazione f(cartella);
    EXPECT_TRUE(importa::messaggitest::mostrati().empty())
        << importa::messaggitest::testi().join(u'|').toStdString();
    EXPECT_EQ(f.combo5->count(), 1);
}

} // namespace
