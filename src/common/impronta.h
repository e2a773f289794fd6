// The records of a registration as a revision or a cancellation loaded them. The save reads
// them again inside its transaction, after its locks, and goes on only when they are all still
// there as they were: a registration that another workstation changed or deleted meanwhile is
// neither written again under a new number nor deleted a second time.
#pragma once

#include "common/accesso.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Impronta {
public:
    // The records of the open archive of that shared handle (hiv, hpp ...) whose index indice
    // holds exactly valore (index 0: the record of that primary key) and that pass the test.
    // The test is kept and run again by confermata: it holds what it needs by value.
    template <typename R, typename T>
    void leggi(int32_t& handle, int16_t indice, const QString& valore, T accetta) {
        Parte parte{&handle, indice, valore.toStdString(), {}, {}};
        parte.scelta = [accetta](const vmx::Record& r) -> std::optional<vmx::Record> {
            const R letto = R::fromRecord(r);
            if (!accetta(letto)) return std::nullopt;
            return letto.toRecord();
        };
        parte.righe = righe(parte, &parte.lettura);
        parti_.push_back(std::move(parte));
    }
    template <typename R> void leggi(int32_t& handle, int16_t indice, const QString& valore) {
        leggi<R>(handle, indice, valore, [](const R&) { return true; });
    }
    // A record the window read by its primary key.
    template <typename R> void aggiungi(int32_t& handle, const QString& chiave, const R& letto) {
        Parte parte{
            &handle, 0, chiave.toStdString(), {{chiave.toStdString(), letto.toRecord()}}, {}};
        parte.scelta = [](const vmx::Record& r) -> std::optional<vmx::Record> {
            return R::fromRecord(r).toRecord();
        };
        parti_.push_back(std::move(parte));
    }
    // What another reading recorded, checked with this one's.
    void aggiungi(const Impronta& altra);

    // Inside the save's transaction, with the same archives open: true when every part reads
    // again as it was loaded. Otherwise beeps, tells the user (style 48) and answers false; the
    // caller writes nothing. A read that failed, here or at the load, is told as the disk's
    // error, statoarchivio taking its status.
    bool confermata() const;

private:
    using Righe = std::vector<std::pair<std::string, vmx::Record>>;
    struct Parte {
        int32_t* handle;
        int16_t indice;
        std::string valore;
        Righe righe;
        std::function<std::optional<vmx::Record>(const vmx::Record&)> scelta;
        int16_t lettura = vmx::Ok; // of the load's read: one that failed confirms nothing
    };
    static Righe righe(const Parte& parte, int16_t* esito = nullptr);
    std::vector<Parte> parti_;
};

// The message of a refusal of confermata.
extern const QString registrazionemodificata;
