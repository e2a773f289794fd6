// The current test run again, alone, in a child process: how the suites check what the programs
// say when something beside them is missing.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// Runs the current test again as programma with ambiente, and expects it to pass there.
inline void rieseguiinfiglio(const QString& programma, const QProcessEnvironment& ambiente) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess figlio;
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(programma, {QStringLiteral("--gtest_filter=%1.%2")
                                 .arg(QString::fromUtf8(test->test_suite_name()),
                                      QString::fromUtf8(test->name()))});
    ASSERT_TRUE(figlio.waitForFinished(-1));
    const QByteArray uscita = figlio.readAll();
    EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test.")) << uscita.toStdString();
}

} // namespace testsupport
