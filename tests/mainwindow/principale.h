// A main window over an open company, for the tests of what happens in its frame.
#pragma once

#include "common/messaggio.h"
#include "mainwindow/MDIForm1.h"
#include "support/azienda.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <memory>

namespace testsupport {

class PrincipaleTest : public AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        principale = std::make_unique<MDIForm1>();
        principale->show();
        messaggiotest::pulisci();
    }
    void TearDown() override {
        chiudifiglie();
        principale.reset();
        AziendaTest::TearDown();
    }
    void chiudifiglie() {
        if (!principale) return;
        principale->area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<MDIForm1> principale;
};

} // namespace testsupport
