// What the program says when a library it loads on first use is missing: the test runs again in
// a child process whose loader finds, under the library's soname, a library without its
// functions (a copy of glibc's empty libdl). A test program linked against the library still
// starts, as its calls to it are bound only when made.
#pragma once

#include "common/xlsxdinamico.h"
#include "common/zipdinamico.h"
#include "support/riesegui.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

namespace testsupport {

struct LibreriaCaricata {
    const char* soname; // its start, before the version
    bool (*disponibile)();
};

inline constexpr LibreriaCaricata libzip{"libzip.so", libzipdisponibile};
inline constexpr LibreriaCaricata libxlsxwriter{"libxlsxwriter.so", libxlsxwriterdisponibile};

inline constexpr char variabilesenza[] = "TARVO_TEST_SENZA_LIBRERIA";

// True in the child process, where the library is missing.
inline bool senza(const LibreriaCaricata& libreria) {
    return qEnvironmentVariable(variabilesenza) == QLatin1String(libreria.soname);
}

// The soname the program loads the library by, as the loader recorded it.
inline QString sonamedi(const LibreriaCaricata& libreria) {
    if (!libreria.disponibile()) return {};
    struct Cerca {
        QString inizio, trovato;
    } cerca{QString::fromLatin1(libreria.soname), {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* dato) {
            auto* c = static_cast<Cerca*>(dato);
            const QString file = QFileInfo(QString::fromLocal8Bit(info->dlpi_name)).fileName();
            if (!file.startsWith(c->inizio)) return 0;
            c->trovato = file;
            return 1;
        },
        &cerca);
    return cerca.trovato;
}

// Runs the current test again without the library and expects it to pass there.
inline void rieseguisenza(const LibreriaCaricata& libreria) {
    const QString soname = sonamedi(libreria);
    ASSERT_FALSE(soname.isEmpty());
    void* vuota = dlopen("libdl.so.2", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vuota, nullptr);
    link_map* mappa = nullptr;
    ASSERT_EQ(dlinfo(vuota, RTLD_DI_LINKMAP, &mappa), 0);
    QTemporaryDir cartella;
    ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(mappa->l_name), cartella.filePath(soname)));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(variabilesenza), QString::fromLatin1(libreria.soname));
    const QString percorso = ambiente.value(QStringLiteral("LD_LIBRARY_PATH"));
    ambiente.insert(QStringLiteral("LD_LIBRARY_PATH"),
                    cartella.path() + (percorso.isEmpty() ? QString() : u':' + percorso));
    rieseguiinfiglio(QCoreApplication::applicationFilePath(), ambiente);
}

} // namespace testsupport
