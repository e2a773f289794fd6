// Records as the program's registrations leave them, for tests that write straight into an
// archive or hand a record to the code under test.
#pragma once

#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"

#include <QLatin1String>
#include <QString>
#include <cstdint>

namespace testsupport {

// A chart entry: a mastro ("m", whose full code is its own and five zeros) or an account or
// party under the mastro given (whose full code is the mastro's and its own).
inline RecPc vocepiano(const QString& codice, const QString& nome, const QString& tipo,
                       const QString& mastro = QString(), const QString& segno = QString(),
                       const QString& quadro = QString()) {
    RecPc r;
    r.descrizione = nome;
    r.tipo = tipo;
    r.mastro = mastro;
    r.costi_ricavi = segno;
    r.quadro_re = quadro;
    r.codice_completo =
        tipo == QLatin1String("m") ? codice + QStringLiteral("00000") : mastro + codice;
    return r;
}

// A due date of a client's invoice, with the client-and-date field its index reads.
inline RecSd scadenzacliente(const char* numero, const char* datafattura, const char* cliente,
                             double importo, const char* scadenza, const char* pagamento,
                             const char* tipo) {
    RecSd s;
    s.scd_num_fatt = QString::fromLatin1(numero);
    s.scd_data_fatt = QString::fromLatin1(datafattura);
    s.scd_cliente = QString::fromLatin1(cliente);
    s.scd_importo = importo;
    s.scd_scadenza = QString::fromLatin1(scadenza);
    s.scd_data_pag = QString::fromLatin1(pagamento);
    s.scd_cliente_scadenza = s.scd_cliente + s.scd_scadenza;
    s.scd_tipo = QString::fromLatin1(tipo);
    return s;
}

// The same for a supplier's invoice.
inline RecSf scadenzafornitore(const char* numero, const char* datafattura, const char* fornitore,
                               double importo, const char* scadenza, const char* pagamento,
                               const char* tipo) {
    RecSf s;
    s.sfd_num_fatt = QString::fromLatin1(numero);
    s.sfd_data_fatt = QString::fromLatin1(datafattura);
    s.sfd_forn = QString::fromLatin1(fornitore);
    s.sfd_importo = importo;
    s.sfd_scadenza = QString::fromLatin1(scadenza);
    s.sfd_data_pag = QString::fromLatin1(pagamento);
    s.sfd_forn_scadenza = s.sfd_forn + s.sfd_scadenza;
    s.sfd_tipo = QString::fromLatin1(tipo);
    return s;
}

// A VAT code.
inline RecCiva aliquotaiva(const QString& codice, double percentuale, const QString& descrizione) {
    RecCiva r;
    r.codice = codice;
    r.aliquota = percentuale;
    r.descrizione = descrizione;
    return r;
}

// A payment term: kind, instalments, months between them, days to the first, and the August
// rules.
inline RecCpag terminepagamento(const char* tipo, int16_t rate, int16_t salto, int16_t scadenza,
                                int16_t agostofm = 0, int16_t agostosalta = 0) {
    RecCpag t;
    t.pag_tipo = QString::fromLatin1(tipo);
    t.pag_rate = rate;
    t.pag_salto = salto;
    t.pag_scadenza = scadenza;
    t.pag_agosto_fm = agostofm;
    t.pag_agosto_salta = agostosalta;
    return t;
}

} // namespace testsupport
