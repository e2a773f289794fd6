/*
 * Turns the unpaid due dates of one client or supplier into fixed-width text lines, and recovers
 * the registration number and the key from such a line, so that leggiscadenza can read the record
 * again. The readers of due dates and bank accounts open their archive and close it before
 * returning. The chart lookups read through hpc without opening it, so it has to be open
 * beforehand.
 */
#include "cashbook/scadenzeaperte.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/money.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/shared.h"

namespace {

// The tail is what the two functions reading a line back count on: 8 characters of registration, a
// blank, then the key. leftJustified pads but does not cut, so a number longer than 16 shifts the
// columns, not their distance from the end.
QString riga(bool cliente, const QString& numero, const QString& datafattura, double importo,
             const QString& scadenza, const QString& registrazione, const QString& chiave,
             int spazi) {
    const QString n = cliente ? numeroformato(numero) : numero;
    return n.leftJustified(16, u' ') + u' ' + dataconbarre(dataggmmaaaa(datafattura)) + u' ' +
           formattaimporto(Importo::dadouble(importo)).rightJustified(14, u' ') + u' ' +
           dataconbarre(dataggmmaaaa(scadenza)) + QString(spazi, u' ') +
           (registrazione.isEmpty() ? QString(8, u' ') : registrazione.left(8)) + u' ' + chiave;
}

} // namespace

std::vector<ScadenzaAperta> scadenzeaperte(bool cliente, const QString& codice, int spazi) {
    std::vector<ScadenzaAperta> righe;
    QString chiave;
    if (cliente) {
        aprisd();
        RecSd s;
        VmxBOF(hsd, 5);
        while (leggirecord(hsd, 5, vmx::ModeNext, QString(), s, nullptr, &chiave) == 0) {
            // Index 5 orders the whole archive, not one party, so records of other parties are
            // passed over here; a filled payment date is what marks one as paid.
            if (!s.scd_data_pag.isEmpty() || s.scd_cliente != codice) continue;
            righe.push_back({riga(true, s.scd_num_fatt, s.scd_data_fatt, s.scd_importo,
                                  s.scd_scadenza, s.scd_registrazione, chiave, spazi),
                             s.scd_importo});
        }
        chiudisd();
    } else {
        aprisf();
        RecSf s;
        VmxBOF(hsf, 5);
        while (leggirecord(hsf, 5, vmx::ModeNext, QString(), s, nullptr, &chiave) == 0) {
            if (!s.sfd_data_pag.isEmpty() || s.sfd_forn != codice) continue;
            righe.push_back({riga(false, s.sfd_num_fatt, s.sfd_data_fatt, s.sfd_importo,
                                  s.sfd_scadenza, s.sfd_registrazione, chiave, spazi),
                             s.sfd_importo});
        }
        chiudisf();
    }
    return righe;
}

std::optional<ScadenzaLetta> leggiscadenza(bool cliente, const QString& chiave) {
    std::optional<ScadenzaLetta> letta;
    if (cliente) {
        aprisd();
        statoarchivio = leggirecord(hsd, 0, vmx::ModeEqual, chiave, letturasd);
        erroriarchivio(OpLettura, 17, 1801);
        // A failed read leaves letturasd as an earlier read filled it, so the status decides
        // whether its fields may be copied.
        if (statoarchivio == 0)
            letta = ScadenzaLetta{letturasd.scd_num_fatt, letturasd.scd_data_fatt,
                                  letturasd.scd_importo};
        chiudisd();
    } else {
        aprisf();
        statoarchivio = leggirecord(hsf, 0, vmx::ModeEqual, chiave, letturasf);
        erroriarchivio(OpLettura, 19, 1801);
        if (statoarchivio == 0)
            letta = ScadenzaLetta{letturasf.sfd_num_fatt, letturasf.sfd_data_fatt,
                                  letturasf.sfd_importo};
        chiudisf();
    }
    return letta;
}

QString chiaverigascadenza(const QString& riga) {
    return riga.size() < 8 ? QString() : riga.right(8);
}

QString registrazionerigascadenza(const QString& riga) {
    // The 17 are 8 of registration, one blank and 8 of key: in a line of 80 the registration
    // starts at 63 and the key at 72.
    if (riga.size() < 17) return {};
    return riga.mid(riga.size() - 17, 8);
}

ContiCorrenti caricaconticorrenti() {
    ContiCorrenti conti;
    apricc();
    RecCc c;
    QString chiave;
    VmxBOF(hcc, 1);
    while (leggirecord(hcc, 1, vmx::ModeNext, QString(), c, nullptr, &chiave) == 0) {
        // Skipping before both appends keeps the two lists parallel: a position in descrizioni
        // finds its code in codici.
        if (chiave == u"99999") continue;
        conti.descrizioni.append(c.descrizione);
        conti.codici.append(chiave);
    }
    chiudicc();
    return conti;
}

QString numeroformato(const QString& numero) {
    const QString t = numero.trimmed();
    if (t.isEmpty()) return {};
    // One character that is no digit returns the text untrimmed: "00042" gives "42", while "12/A"
    // stays "12/A".
    for (const QChar c : t)
        if (!c.isDigit()) return numero;
    const long long n = t.toLongLong();
    return n == 0 ? QString() : QString::number(n);
}

long long numeroiniziale(const QString& numero) {
    int i = 0;
    while (i < numero.size() && numero[i] == u' ')
        ++i;
    long long n = 0;
    // The bound is tested before each step, so n ends with 15 digits at most and cannot overflow;
    // "  0042/B" gives 42.
    while (i < numero.size() && numero[i].isDigit() && n < 100000000000000LL)
        n = n * 10 + numero[i++].digitValue();
    return n;
}

VocePiano vocepernome(const QString& nome) {
    VocePiano v;
    if (nome.isEmpty()) return v;
    RecPc r;
    QString chiave;
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, nome, r, nullptr, &chiave);
    if (statoarchivio != 0) return v;
    return {chiave, r.descrizione, r.tipo};
}

QString nomepercodice(const QString& codice, EsitoRicerca* esito) {
    if (codice.isEmpty()) return {};
    RecPc r;
    const EsitoRicerca letto{leggirecord(hpc, 0, vmx::ModeEqual, codice, r)};
    if (esito) *esito = letto;
    return letto.trovata() ? r.descrizione : QString();
}
