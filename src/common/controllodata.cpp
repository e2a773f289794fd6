/*
 * Passes the text of a box to the matching check of date.h and, through detta, shows one shared
 * message on failure, returning the result unchanged.
 */
#include "common/controllodata.h"

#include "common/date.h"
#include "common/messaggio.h"
#include "common/shared.h"

namespace {

bool detta(bool valida) {
    if (!valida) messaggio(QStringLiteral("La data inserita non è valida"), 48, QString());
    return valida;
}

} // namespace

bool controlladata(QString& data) {
    return detta(datavalida(data));
}

bool controlladatanascita(QString& data) {
    return detta(datanascitavalida(data));
}

bool controlladataanno(QString& data) {
    return detta(datadellanno(data, annolavoro));
}
