// A temporary data folder set as the program's, with a company and year chosen and the message
// box answered by the test hook.
#pragma once

#include <QFile>
#include <QString>

#include "common/messaggio.h"
#include "common/shared.h"
#include "support/datafolder.h"

class CartellaAnno : public testsupport::DataFolderTest {
protected:
    explicit CartellaAnno(const char* anno = "2015") : anno_(anno) {}

    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        annolavoro = QString::fromLatin1(anno_);
        codiceazienda = QStringLiteral("AB");
        dataodierna = QStringLiteral("16/12/2026");
        statoarchivio = 0;
        impostacostanti();
    }

    // The program log of the company and year.
    QString log() const {
        QFile file(cartelladati + annolavoro + codiceazienda + QStringLiteral("--.isx"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    messaggiotest::Ambito hook;

private:
    const char* anno_;
};
