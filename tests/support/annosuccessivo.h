// The next year's copies of the working year's due dates, for the saves that must reach them.
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/copiaannosuccessivo.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "company/nuovoanno.h"
#include "support/archivio.h"

#include <QApplication>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <type_traits>
#include <vector>

namespace testsupport {

// Opens the next year from the working one, as the window does when the user confirms.
inline void apriannosuccessivo() {
    messaggiotest::accoda(RispostaSi);
    ASSERT_EQ(aprinuovoanno(), EsitoNuovoAnno::Effettuato);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    messaggiotest::pulisci();
}

inline QString archiviosuccessivo(const char* codice) {
    return nomeannoazienda(QString::fromLatin1(codice), CopiaAnnoSuccessivo::anno());
}

// The next year as an earlier version opened it and carried its copies: its marker and the
// copies in it say nothing of where they came from.
inline void comeversioneprecedente() {
    int32_t h = 0;
    ASSERT_EQ(apriarchivio(archiviosuccessivo("ct"), h, passwordarchivio), 0);
    ASSERT_EQ(scrivirecord(h, QStringLiteral("1"), RecCt{}, vmx::PutReplace), 0);
    VmxClose(h);
    const auto senzasegno = [](const char* codice, auto r) {
        int32_t a = 0;
        ASSERT_EQ(apriarchivio(archiviosuccessivo(codice), a, passwordarchivio), 0);
        for (auto [chiave, s] : recordperchiave<decltype(r)>(archiviosuccessivo(codice))) {
            segnariportata(s, QString());
            ASSERT_EQ(scrivirecord(a, chiave, s, vmx::PutReplace), 0);
        }
        VmxClose(a);
    };
    senzasegno("sd", RecSd{});
    senzasegno("sf", RecSf{});
}

// "sd" or "sf" of the next year, by key.
template <typename R> std::map<QString, R> copiesuccessive() {
    return recordperchiave<R>(archiviosuccessivo(std::is_same_v<R, RecSd> ? "sd" : "sf"));
}

// The due dates of a registration among those given, in due-date order; as the opening of the
// next year carries them when riportate.
template <typename R>
std::vector<R> diregistrazione(const std::map<QString, R>& tutte, const QString& registrazione,
                               bool riportate = false) {
    std::vector<R> di;
    for (const auto& [chiave, r] : tutte)
        if (std::get<9>(R::campi(r)) == registrazione)
            di.push_back(riportate ? copiariportata(r) : r);
    std::sort(di.begin(), di.end(), [](const R& a, const R& b) {
        return std::get<4>(R::campi(a)) < std::get<4>(R::campi(b));
    });
    return di;
}

// The first next-year copy that sceglie takes, as cambia leaves it there.
template <typename R, typename F, typename G>
void cambianelsuccessivo(F sceglie, G cambia, const std::string& quale) {
    for (auto [chiave, r] : copiesuccessive<R>())
        if (sceglie(r)) {
            cambia(r);
            int32_t h = 0;
            ASSERT_EQ(apriarchivio(archiviosuccessivo(std::is_same_v<R, RecSd> ? "sd" : "sf"), h,
                                   passwordarchivio),
                      0);
            ASSERT_EQ(scrivirecord(h, chiave, r, vmx::PutReplace), 0);
            VmxClose(h);
            return;
        }
    FAIL() << "no copy of " << quale;
}

// The first next-year copy that sceglie takes, collected or paid there.
template <typename R, typename F> void pagatanelsuccessivo(F sceglie, const std::string& quale) {
    cambianelsuccessivo<R>(
        sceglie, [](R& r) { std::get<5>(R::campi(r)) = QStringLiteral("20270110"); }, quale);
}

// The first next-year copy that sceglie takes, given another amount and date there, as the
// change of a due date in that year writes it.
template <typename R, typename F>
void variatanelsuccessivo(F sceglie, double importo, const char* scadenza,
                          const std::string& quale) {
    cambianelsuccessivo<R>(
        sceglie, [&](R& r) { cambiascadenza(r, importo, QString::fromLatin1(scadenza)); }, quale);
}

// One next-year copy of the registration's due dates, collected or paid there.
template <typename R> void pagatanelsuccessivo(const QString& registrazione) {
    pagatanelsuccessivo<R>([&](const R& r) { return std::get<9>(R::campi(r)) == registrazione; },
                           registrazione.toStdString());
}

// One next-year copy of the registration's due dates, given another amount and date there.
template <typename R>
void variatanelsuccessivo(const QString& registrazione, double importo, const char* scadenza) {
    variatanelsuccessivo<R>([&](const R& r) { return std::get<9>(R::campi(r)) == registrazione; },
                            importo, scadenza, registrazione.toStdString());
}

// The refusal of a save that would take away a copy the next year changed to that amount and
// date, as shown.
inline QString copiavariata(const char* importo, const char* scadenza) {
    return QStringLiteral("Nell'anno 2027 la copia della scadenza è stata variata in %1 con "
                          "scadenza %2: l'operazione non è stata effettuata, per non perdere la "
                          "variazione. Per effettuarla, eliminare prima la copia nell'anno 2027.")
        .arg(QString::fromLatin1(importo), QString::fromLatin1(scadenza));
}

inline const QString copiaincerta =
    QStringLiteral("La scadenza è stata variata nell'anno 2027, che ne ha una copia, e la copia "
                   "non si riconosce con certezza: l'operazione non è stata effettuata.");

inline const QString soloannolavoro =
    QStringLiteral("Nell'anno 2027 non si riconosce con certezza la copia della scadenza: "
                   "l'operazione è stata effettuata solo nell'anno 2026; verificare le scadenze "
                   "dell'anno 2027.");

inline const QString pagataannosuccessivo =
    QStringLiteral("La scadenza risulta già incassata/pagata nell'anno 2027, che ne ha una copia: "
                   "l'operazione non è stata effettuata.");

} // namespace testsupport
