#include "common/ambiente.h"
#include "common/lingua.h"
#include "support/datafolder.h"
#include "support/statocondiviso.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    preparacartellaruntime();
    QApplication app(argc, argv);
    numericac(); // as the programs run, whatever the locale the suite runs under
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::azzerastatocondiviso(); // before any test changes it
    testsupport::impostaazzeramento(testsupport::azzerastatocondiviso);
    return RUN_ALL_TESTS();
}
