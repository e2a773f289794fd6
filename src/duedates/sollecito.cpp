/*
 * Composes payment reminder letters for clients with unpaid due dates, cuts them into sheets and
 * prints or previews them. stampasolleciti drives the work: componisolleciti takes one client or
 * walks the archive, raccoglisollecito gathers the rows, letterasollecito lays out the lines and
 * foglisollecito splits a letter too long for one sheet. Letters are plain lists of fixed-width
 * lines, so the table is found again by comparing whole lines. Archive reads share globals such as
 * statoarchivio, letturasd and letturapc, which a later read overwrites.
 */
#include "duedates/sollecito.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "duedates/scadenzario.h"
#include "printing/rapporto.h"

#include <QApplication>

namespace {

QString bianchi(int n) {
    return QString(std::max(0, n), QLatin1Char(' '));
}

// Positions of the reports of a reading that failed.
constexpr int16_t posizionescadenze = 2405;
constexpr int16_t posizioneclienti = 2406;

// Printed above and below the table and also searched for by foglisollecito, so both must build
// the line with the same ten-blank indent.
QString regola() {
    return bianchi(3) + rigarapporto(50);
}

// The widths follow rigasollecito: amounts end at column 37, under the end of "Importo", and due
// dates start at column 41, under "Scadenza".
QString colonnesollecito() {
    return QStringLiteral("     N.Fatt.  Data            Importo   Scadenza");
}

// "05/03/2024" gives 5; an empty date or a bare mask gives 0, which makes letterasollecito leave
// out the date line.
int numeroiniziale(const QString& testo) {
    return testo.section(QLatin1Char('/'), 0, 0).trimmed().toInt();
}

} // namespace

// Keeps the last five characters of the number, then drops leading zeros and pads again:
// "00000123" becomes "00123", then "123" after two blanks.
QString rigasollecito(const QString& numero, const QString& datafattura, double importo,
                      const QString& scadenza) {
    // The added blank keeps the amount off the invoice date. "1.234,50" becomes six blanks and
    // eight characters; the cut to 14 keeps the due date in its column.
    const QString cifra = (QLatin1Char(' ') + formattaimporto(Importo::dadouble(importo)))
                              .rightJustified(14)
                              .left(14);
    return bianchi(5) + numerosenzazeri(numero.right(5)).rightJustified(5) + bianchi(3) +
           datamostrata(datafattura) + cifra + bianchi(3) + datamostrata(scadenza);
}

// Expects limite as yyyymmdd, like the stored dates, so that comparing text compares dates. An
// empty code returns an empty collection without touching the archive.
ScadenzeSollecito raccoglisollecito(const QString& codice, const QString& limite) {
    ScadenzeSollecito raccolta;
    if (codice.isEmpty()) return raccolta;
    RecSd s;
    leggirecord(hsd, 7, vmx::ModeEqual, codice, s); // positions the index only
    for (;;) {
        statoarchivio = leggirecord(hsd, 7, vmx::ModeNext, QString(), letturasd);
        if (statoarchivio == vmx::NotFound) break;
        if (statoarchivio != 0) {
            // Never read on for ever past a failing archive.
            erroriarchivio(OpLettura, 17, posizionescadenze);
            raccolta.letturafallita = true;
            break;
        }
        // The run of one client ends at the first record with another code.
        if (letturasd.scd_cliente != codice) break;
        // Skips paid due dates and those after the limit; one falling on the limit itself is kept.
        // The loop goes on, since later records of the client may still qualify.
        if (!letturasd.scd_data_pag.isEmpty() || letturasd.scd_scadenza > limite) continue;
        ++raccolta.conteggio;
        // Converted one by one, as rigasollecito does for printing, so the total adds up the same
        // amounts the rows show.
        raccolta.totale += Importo::dadouble(letturasd.scd_importo);
        raccolta.righe.append(rigasollecito(letturasd.scd_num_fatt, letturasd.scd_data_fatt,
                                            letturasd.scd_importo, letturasd.scd_scadenza));
    }
    return raccolta;
}

QStringList letterasollecito(const RecPc& cliente, const ScadenzeSollecito& scadenze,
                             const TestoSollecito& testo) {
    QStringList righe;
    for (int i = 0; i < testo.salto; ++i)
        righe.append(QString());
    if (numeroiniziale(testo.datalettera) != 0) righe.append(bianchi(10) + testo.datalettera);
    const QString rientro = bianchi(50);
    righe.append(rientro + QStringLiteral("Spett."));
    righe.append(rientro + cliente.descrizione);
    if (!cliente.descrizione2.isEmpty()) righe.append(rientro + cliente.descrizione2);
    righe.append(rientro + cliente.indirizzo);
    righe.append(rientro + cliente.cap + QLatin1Char(' ') + cliente.citta + bianchi(2) +
                 cliente.provincia);
    for (int i = 0; i < 4; ++i)
        righe.append(QString());
    for (const QString& riga : testo.righe)
        righe.append(bianchi(10) + riga);
    for (int i = 0; i < 3; ++i)
        righe.append(QString());
    righe.append(bianchi(10) + regola());
    // foglisollecito looks for this exact line to locate the table; a change of indent here must
    // be made there too.
    righe.append(bianchi(10) + colonnesollecito());
    for (const QString& riga : scadenze.righe)
        righe.append(bianchi(10) + riga);
    righe.append(bianchi(10) + regola());
    // With a single row the total would only repeat its amount.
    if (scadenze.righe.size() > 1)
        righe.append(bianchi(10) + QStringLiteral("   Totale: ") +
                     formattaimporto(scadenze.totale));
    return righe;
}

// A letter that fits comes back as one sheet, unnumbered. Under 7 lines there is no splitting,
// because a sheet repeating the heading needs six lines for its frame and at least one for a row.
std::vector<QStringList> foglisollecito(const QString& destinatario, const QStringList& lettera,
                                        int righe) {
    // Each sheet ends on an empty line and its number; one after the first starts with the
    // addressee and an empty line, and with the column heading when it goes on with the rows.
    if (lettera.size() <= righe || righe < 7) return {lettera};
    const QString rigatabella = bianchi(10) + regola();
    const qsizetype testa = lettera.indexOf(bianchi(10) + colonnesollecito());
    // Searching from the heading onwards passes over the identical rule above it.
    const qsizetype chiusura = testa < 0 ? -1 : lettera.indexOf(rigatabella, testa);
    const auto nellerighe = [&](qsizetype riga) { return riga > testa && riga < chiusura; };
    std::vector<QStringList> corpi;
    for (qsizetype da = 0; da < lettera.size();) {
        const bool ripete = !corpi.empty() && nellerighe(da);
        // Takes off the lines the sheet adds itself. With 60 lines, the first sheet carries 58 of
        // the letter, later ones 56, and those resuming among the rows 54.
        qsizetype a = std::min(lettera.size(), da + righe - (corpi.empty() ? 2 : ripete ? 6 : 4));
        // The heading never ends a sheet without a row under it, and the closing rule and the
        // total never begin one: the last row goes on with them.
        if (a < lettera.size() && testa >= 0) {
            // With the heading at index 57 and a cut at 58, the cut moves back to 56, so the rule
            // above the heading goes along. The test against da makes sure the sheet still takes
            // at least one line.
            if ((a == testa || a == testa + 1) && testa - 1 > da) a = testa - 1;
            // With the closing rule at 58 and a cut at 58, the cut moves to 57: the last row opens
            // the next sheet, under a repeated heading.
            if ((a == chiusura || a == chiusura + 1) && chiusura - 1 > da) a = chiusura - 1;
        }
        QStringList corpo;
        if (!corpi.empty())
            corpo << bianchi(10) + QStringLiteral("Spett. ") + destinatario << QString();
        if (ripete) corpo << rigatabella << bianchi(10) + colonnesollecito();
        corpo += lettera.mid(da, a - da);
        corpi.push_back(std::move(corpo));
        da = a;
    }
    // The number at the same place on every sheet: at its foot.
    std::vector<QStringList> pagine;
    // Numbering needs a second pass, since the sheet count is known only once the whole letter is
    // cut.
    for (size_t foglio = 0; foglio < corpi.size(); ++foglio) {
        QStringList pagina = corpi[foglio];
        while (pagina.size() < righe - 2)
            pagina.append(QString());
        pagina << QString()
               << bianchi(64) + QStringLiteral("pagina %1 di %2")
                                    .arg(foglio + 1)
                                    .arg(corpi.size())
                                    .rightJustified(16);
        pagine.push_back(std::move(pagina));
    }
    return pagine;
}

// For one client a letter is made even with no rows; in the general run only clients with due rows
// get one. lettere and destinatari grow together, and stampasolleciti pairs them by index.
Solleciti componisolleciti(bool generale, const QString& nome, const QString& limite,
                           const TestoSollecito& testo) {
    Solleciti solleciti;
    aprisd();
    if (!generale) {
        RecPc cliente;
        QString codice;
        leggirecord(hpc, 1, vmx::ModeEqual, nome, cliente, nullptr, &codice);
        const ScadenzeSollecito scadenze = raccoglisollecito(codice, limite);
        solleciti.letturafallita = scadenze.letturafallita;
        solleciti.lettere.push_back(letterasollecito(cliente, scadenze, testo));
        solleciti.destinatari.push_back(cliente.descrizione);
    } else {
        VmxBOF(hpc, 1);
        for (;;) {
            QString codice;
            statoarchivio =
                leggirecord(hpc, 1, vmx::ModeNext, QString(), letturapc, nullptr, &codice);
            if (statoarchivio == vmx::NotFound) break;
            if (statoarchivio != 0) {
                erroriarchivio(OpLettura, 1, posizioneclienti);
                solleciti.letturafallita = true;
                break;
            }
            if (letturapc.tipo != QLatin1String("c")) continue;
            // Copied out of the shared buffer, so the letter does not depend on what later reads
            // leave there.
            const RecPc cliente = letturapc;
            const ScadenzeSollecito scadenze = raccoglisollecito(codice, limite);
            if (scadenze.conteggio > 0) {
                solleciti.lettere.push_back(letterasollecito(cliente, scadenze, testo));
                solleciti.destinatari.push_back(cliente.descrizione);
            }
            // Stops the walk, but only after the rows gathered before the failure have had their
            // letter.
            if (scadenze.letturafallita) {
                solleciti.letturafallita = true;
                break;
            }
        }
    }
    chiudisd();
    return solleciti;
}

// True only when the commit succeeded. The flag is kept apart because the final read overwrites
// statoarchivio.
bool salvatestosollecito(const TestoSollecito& testo) {
    apriparam();
    bool scritto = false;
    {
        vmx::Transaction transazione(hparam);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, 22, 2402);
        if (statoarchivio == 0) {
            statoarchivio =
                leggirecord(hparam, 0, vmx::ModeEqual, QStringLiteral("1"), letturaparam);
            erroriarchivio(OpLettura, 22, 2401);
        }
        // Never write back a record that was not read just now.
        if (statoarchivio == 0) {
            // Starts from the whole record just read, so the parameters other than the letter's
            // text and spacing are written back unchanged.
            scritturaparam = letturaparam;
            // The stored lines count from 1: righe[0] goes to pg_testo_soll[1].
            for (size_t i = 0; i < testo.righe.size(); ++i)
                scritturaparam.pg_testo_soll[i + 1] = testo.righe[i];
            scritturaparam.pg_salto_righe_soll = testo.salto;
            statoarchivio =
                scrivirecord(hparam, QStringLiteral("1"), scritturaparam, vmx::PutInsertOrReplace);
            erroriarchivio(OpRegistrazione, 22, 2402);
        }
        if (statoarchivio == 0) {
            statoarchivio = transazione.commit();
            erroriarchivio(OpRegistrazione, 22, 2402);
            scritto = statoarchivio == 0;
        }
    }
    // Reloads the shared copy from the archive whether or not the save went through, once the
    // transaction object is gone.
    statoarchivio = leggirecord(hparam, 0, vmx::ModeEqual, QStringLiteral("1"), letturaparam);
    erroriarchivio(OpLettura, 22, 2404);
    chiudiparam();
    return scritto;
}

void stampasolleciti(const QString& titolo, bool generale, const QString& nome,
                     const QString& limite, const TestoSollecito& testo, bool anteprima) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Solleciti solleciti = componisolleciti(generale, nome, limite, testo);
    QApplication::restoreOverrideCursor();
    // Asked once, so all letters of the run are cut to the same height.
    const int righe = righefoglio(std::nullopt, false);
    // A letter that went nowhere has been told: the next ones would go the same way.
    for (size_t i = 0; i < solleciti.lettere.size(); ++i)
        if (!stampapagine(titolo,
                          foglisollecito(solleciti.destinatari[i], solleciti.lettere[i], righe),
                          anteprima))
            break;
    // An empty result after a failed read does not prove that nothing is due, so the message is
    // held back then.
    if (generale && solleciti.lettere.empty() && !solleciti.letturafallita)
        messaggio(QStringLiteral("Non ci sono scadenze."), 64, QStringLiteral("Tarvo"));
    // The text is kept even when nothing was printed or a print failed.
    salvatestosollecito(testo);
}
