// What the program says when libzip cannot be loaded: the test runs again in a child process
// whose loader finds, under libzip's soname, a library without libzip's functions (a copy of
// glibc's empty libdl). A test program linked against libzip still starts, as its calls to
// libzip are bound only when made.
#pragma once

#include "common/zipdinamico.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

namespace testsupport {

// True in the child process, where libzip is missing.
inline bool senzalibzip() {
    return qEnvironmentVariableIsSet("TARVO_TEST_SENZA_LIBZIP");
}

// The soname the program loads libzip by, as the loader recorded it.
inline QString sonamelibzip() {
    if (!libzipdisponibile()) return {};
    QString nome;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* dato) {
            const QString file = QFileInfo(QString::fromLocal8Bit(info->dlpi_name)).fileName();
            if (!file.startsWith(QStringLiteral("libzip.so"))) return 0;
            *static_cast<QString*>(dato) = file;
            return 1;
        },
        &nome);
    return nome;
}

// Runs the current test again without libzip and expects it to pass there.
inline void rieseguisenzalibzip() {
    const QString soname = sonamelibzip();
    ASSERT_FALSE(soname.isEmpty());
    void* vuota = dlopen("libdl.so.2", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vuota, nullptr);
    link_map* mappa = nullptr;
    ASSERT_EQ(dlinfo(vuota, RTLD_DI_LINKMAP, &mappa), 0);
    QTemporaryDir cartella;
    ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(mappa->l_name), cartella.filePath(soname)));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TARVO_TEST_SENZA_LIBZIP"), QStringLiteral("1"));
    const QString percorso = ambiente.value(QStringLiteral("LD_LIBRARY_PATH"));
    ambiente.insert(QStringLiteral("LD_LIBRARY_PATH"),
                    cartella.path() + (percorso.isEmpty() ? QString() : u':' + percorso));
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess figlio;
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2")
             .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    ASSERT_TRUE(figlio.waitForFinished(-1));
    const QByteArray uscita = figlio.readAll();
    EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test.")) << uscita.toStdString();
}

} // namespace testsupport
