// A temporary data folder set as the program's, with a company and year chosen and the message
// box answered by the test hook.
#pragma once

#include "common/messaggio.h"
#include "common/shared.h"
#include "support/cartellaazienda.h"

#include <QFile>
#include <QString>

class CartellaAnno : public testsupport::CartellaAzienda {
protected:
    explicit CartellaAnno(const char* anno = "2015") : CartellaAzienda(anno) {}

    // The program log of the company and year.
    QString log() const {
        QFile file(cartelladati + annolavoro + codiceazienda + QStringLiteral("--.isx"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    messaggiotest::Ambito hook;
};
