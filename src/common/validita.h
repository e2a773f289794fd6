// What a save refuses at its boundary before it writes anything, as its boxes refuse it while it
// is typed: a text the archives could not keep as it stands (not valid Unicode, such as a lone
// surrogate half, which would be stored as "?") and an amount that is not a whole number of
// cents within the range of the money helper.
#pragma once

#include "common/money.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

bool testovalido(const QString& testo);
// Empty counts as nothing typed; otherwise it must read as an amount with at most two decimals.
bool importovalido(const QString& testo);
// Whole cents within the range.
bool importovalido(Importo importo);

// One field a save takes from its window: its caption, its text, whether it holds an amount.
struct CampoSalvato {
    QString nome;
    QString testo;
    bool importo = false;
};

// The first of the fields that cannot be saved as typed: its position and the message naming
// it; nullopt when they all can.
struct CampoNonValido {
    size_t indice;
    QString messaggio;
};
std::optional<CampoNonValido> campononvalido(const std::vector<CampoSalvato>& campi);

// A field whose caption is made only when it is refused: a save that checks a hundred boxes
// and refuses none names none of them.
struct TestoSalvato {
    const QString* testo;
    bool importo = false;
};
// As above; nome(i) is the caption of the field at position i.
std::optional<CampoNonValido> campononvalido(const std::vector<TestoSalvato>& campi,
                                             const std::function<QString(size_t)>& nome);

QString messaggiotestononvalido(const QString& campo);
QString messaggioimportononvalido(const QString& campo);
