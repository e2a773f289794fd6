// The company "AB" of AziendaTest ready for sales registrations: two clients, the accounts of a
// fee note's rows, the installation's VAT codes, two bank accounts beside the cash account, and
// one payment term.
//   "Rossi Mario"  (client 09001, tax code, term "3 RB fine mese": three "rb" instalments at
//                   month end, one month apart)
//   "Bianchi Srl"  (client 09002, VAT number, no term)
//   "Onorari professionali" 09101, "Rimborsi spese" 09102, "Contributo cassa" 09103 (accounts)
//   "Fornitore Uno" 09201 (a supplier, for the boxes that refuse one)
//   "Banca A" 00001, "Banca B" 00002, and the cash account 99999 "Cassa contante"
//   VAT codes "22", "10", "4", "E" (exempt, rate 0), "2I" (22 %, not deductible)
#pragma once

#include "common/archivi.h"
#include "support/archivio.h"
#include "support/azienda.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace testsupport {

class AziendaVendite : public AziendaTest {
protected:
    void SetUp() override;

    // Every record of a company-year archive, by key.
    template <typename R> static std::map<QString, R> tutti(const char* codice) {
        return recordperchiave<R>(nomeannoazienda(QString::fromLatin1(codice)));
    }
    // A counter's value, 0 when it was never taken.
    static int32_t contatore(const char* nome);
    // A sales register row holding that stored document number, as another registration
    // leaves it.
    static void vendita(const char* numero);
    // A remembered row or layout of "nx" ("FV" and the client code, "mod1" ...).
    static void ricorda(const QString& chiave, const QString& conto, const QString& codice,
                        const QString& percentuale = {});

    // Another workstation holds the lock of counter "iv" while salva runs; when the save tells
    // the user it is waiting, that workstation registers the sales invoice number 12 and lets
    // go, and the user chooses to wait on. Answers the messages shown.
    static QStringList numeroregistratoaltrove(const std::function<void()>& salva);
    // The messages shown while azione runs, each answered OK after checking that none of the
    // handles' databases is in a read transaction then.
    static QStringList mostratisenzaletture(const std::vector<int32_t>& handles,
                                            const std::function<void()>& azione);
    // Gives the supplier the payment term `termine`, so that its purchases get due dates.
    static void terminefornitore();
    // The books of a collection or payment that the RE summary counts: the term "Rimessa
    // diretta" (9002, one "rd" instalment on the day) given to Bianchi and the supplier, the fees
    // in RE2, and the cost account "Cancelleria" (09104, RE19).
    static void rimessaecancelleria();

    static inline const QString rossi = QStringLiteral("Rossi Mario");
    static inline const QString bianchi = QStringLiteral("Bianchi Srl");
    static inline const QString codicerossi = QStringLiteral("09001");
    static inline const QString codicebianchi = QStringLiteral("09002");
    static inline const QString onorari = QStringLiteral("Onorari professionali");
    static inline const QString rimborsi = QStringLiteral("Rimborsi spese");
    static inline const QString cassaprev = QStringLiteral("Contributo cassa");
    static inline const QString codiceonorari = QStringLiteral("09101");
    static inline const QString codicerimborsi = QStringLiteral("09102");
    static inline const QString codicecassaprev = QStringLiteral("09103");
    static inline const QString fornitore = QStringLiteral("Fornitore Uno");
    static inline const QString codicefornitore = QStringLiteral("09201");
    static inline const QString bancaa = QStringLiteral("Banca A");
    static inline const QString bancab = QStringLiteral("Banca B");
    static inline const QString codicebancaa = QStringLiteral("00001");
    static inline const QString codicebancab = QStringLiteral("00002");
    static inline const QString cassa = QStringLiteral("99999");
    static inline const QString termine = QStringLiteral("3 RB fine mese");
    static inline const QString rimessa = QStringLiteral("Rimessa diretta");
    static inline const QString cancelleria = QStringLiteral("Cancelleria");
};

} // namespace testsupport
