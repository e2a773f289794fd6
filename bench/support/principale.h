// The main of the benchmarks that need Qt's windowing (fonts, pages, windows): App is
// QGuiApplication or QApplication, offscreen unless a platform is set.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace {

template <typename App = QApplication> int mainqt(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace
