/*
 * Reads the whole entry, copies it into the write record with the new password and replaces it
 * under the same key, so the other fields go back to the register as they were just read.
 */
#include "mainwindow/password.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/rec_installazione.h"
#include "common/shared.h"

bool salvapassword(const QString& memorizzata) {
    statoarchivio = leggirecord(hdataz, 0, vmx::ModeEqual, codiceazienda, letturadataz);
    erroriarchivio(OpLettura, 3, 445);
    if (statoarchivio != 0) return false;
    scritturadataz = letturadataz;
    scritturadataz.password = memorizzata;
    statoarchivio = scrivirecord(hdataz, codiceazienda, scritturadataz, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, 3, 445);
    if (statoarchivio != 0) return false;
    letturadataz.password = memorizzata;
    return true;
}
