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
