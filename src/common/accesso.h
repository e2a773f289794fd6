// Typed engine calls: a record type crosses as its field vector, texts as UTF-8.
#pragma once

#include "engine/vmx.h"

#include <QString>
#include <string>

// Reads into the buffer only on success; otherwise the buffer and the found keys stay as they
// were. Answers the engine status.
template <typename R>
int16_t leggirecord(int32_t handle, int16_t chiave, int16_t modo, const QString& valore, R& buffer,
                    QString* chiavetrovata = nullptr, QString* chiaveprimaria = nullptr) {
    std::string trovata, primaria;
    vmx::Record record;
    const int16_t stato =
        VmxGet(handle, chiave, modo, valore.toStdString(), trovata, primaria, record);
    if (stato == 0) {
        buffer = R::fromRecord(record);
        if (chiavetrovata) *chiavetrovata = QString::fromStdString(trovata);
        if (chiaveprimaria) *chiaveprimaria = QString::fromStdString(primaria);
    }
    return stato;
}

template <typename R>
int16_t scrivirecord(int32_t handle, const QString& chiave, const R& buffer, int16_t modo) {
    return VmxPut(handle, chiave.toStdString(), buffer.toRecord(), modo);
}

inline int16_t cancellarecord(int32_t handle, const QString& chiave) {
    return VmxDelete(handle, chiave.toStdString());
}

// The warning for a write or commit that answered vmx::StoredDiskError: what was saved is
// there, and saving it again would store it twice.
inline QString avvisoerroredisco() {
    return QStringLiteral("L'operazione è stata eseguita, ma il disco ha segnalato un errore: "
                          "controllare il disco e farne al più presto una copia di sicurezza.");
}

// What a status of a data folder on a share means (vmx::NoLocks, vmx::LocksNotShared,
// vmx::MayBeDamaged, vmx::Replaced by another workstation's restore, vmx::NotAFile), in the words
// of both the main program's report and the import programs'; empty for any other status. Lines
// broken by a carriage return.
inline QString testocondivisione(int16_t stato) {
    switch (stato) {
    case vmx::NoLocks:
        return QStringLiteral("ERRORE DISCO\rLa condivisione della cartella dei dati non tiene "
                              "i blocchi dei file: gli archivi non vi possono essere aperti.");
    case vmx::LocksNotShared:
        return QStringLiteral("ERRORE DISCO\rI blocchi dei file della cartella dei dati non "
                              "sono condivisi tra le postazioni: un'altra postazione sta "
                              "scrivendo gli stessi archivi e l'operazione non è stata "
                              "effettuata. Riprovare tra qualche istante.");
    case vmx::MayBeDamaged:
        return QStringLiteral(
            "ERRORE DISCO\rI blocchi dei file della cartella dei dati non sono condivisi tra le "
            "postazioni: questa postazione si è fermata mentre scriveva negli archivi e "
            "un'altra postazione ha continuato a lavorarvi. L'operazione non è andata a buon "
            "fine e una parte di essa potrebbe essere stata scritta: gli archivi potrebbero "
            "essere danneggiati e alcune registrazioni dell'altra postazione perse.\rEseguire "
            "subito la \"Ricostruzione indici\" e controllare le ultime registrazioni; se la "
            "ricostruzione segnala errori, ripristinare l'ultimo backup (\"Ripristino "
            "archivi\"). Perché non accada più, usare per la cartella dei dati una "
            "condivisione i cui blocchi dei file funzionino.");
    case vmx::Replaced:
        return QStringLiteral("Gli archivi sono stati sostituiti (da un ripristino) dopo che il "
                              "programma li ha aperti: l'operazione non è stata effettuata. "
                              "Chiudere il programma e avviarlo di nuovo per lavorare sugli "
                              "archivi come sono ora.");
    case vmx::NotAFile:
        return QStringLiteral("ERRORE DISCO\rNella cartella dei dati, al posto dell'annuncio di "
                              "un blocco degli archivi, c'è qualcosa che non è un file: ") +
               QString::fromStdString(VmxNotAFile()) +
               QStringLiteral("\rL'operazione non è stata effettuata. Rimuoverlo e ripetere "
                              "l'operazione.");
    default:
        return QString();
    }
}

// The same with the name and password in the engine's UTF-8 already.
inline int16_t apriarchivioutf8(const std::string& nome, int32_t& handle,
                                const std::string& password) {
    return VmxOpen(nome, 0, 3, handle, password);
}
inline int16_t apriarchivio(const QString& nome, int32_t& handle, const QString& password) {
    return apriarchivioutf8(nome.toStdString(), handle, password.toStdString());
}

template <typename R> int16_t creaarchivio(const QString& nome, int16_t opzioni = 0) {
    return VmxCreate(nome.toStdString(), R::lunghezzachiave, opzioni, 0, 0, R::descrittore);
}
