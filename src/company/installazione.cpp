#include "company/installazione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/copiarecord.h"
#include "common/errori.h"
#include "common/filesicuro.h"
#include "common/guida.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"
#include "company/modulostandard.h"
#include "company/parametri.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

// Colours are stored as the system's RGB values: red in the low byte.
constexpr int32_t rgb(int rosso, int verde, int blu) {
    return rosso | (verde << 8) | (blu << 16);
}

constexpr int16_t etichettabianca = 1;
constexpr int16_t etichettanera = 2;

// Archive number of the document line schemes in the error report.
constexpr int16_t archivioschemi = 26;

// The records an archive starts with, written in order.
template <typename R> using Contenuto = std::vector<std::pair<QString, R>>;

// Creates the archive when it is missing and writes its records in one transaction. With
// tenuto (an open archive of the installation) the creation and the records are that one
// transaction, one commit of the installation database. A record whose key another workstation
// has written meanwhile is left as that one wrote it. False when the archive could not be made.
template <typename R>
bool prepara(const char* codice, int16_t numero, const Contenuto<R>& contenuto,
             int32_t tenuto = 0) {
    const QString nome = nomeinstallazione(QString::fromLatin1(codice));
    int32_t handle = 0;
    const int16_t prova = apriarchivio(nome, handle, passwordarchivio);
    if (prova == 0) VmxClose(handle);
    if (prova != vmx::Missing) return true;

    std::optional<vmx::Transaction> insieme;
    if (tenuto != 0) {
        insieme.emplace(tenuto);
        if (insieme->status() != 0) insieme.reset();
    }
    statoarchivio = creaarchivio<R>(nome);
    erroriarchivio(OpCreazione, numero, 0);
    if (statoarchivio != 0) return false;
    if (!contenuto.empty()) {
        statoarchivio = apriarchivio(nome, handle, passwordarchivio);
        erroriarchivio(OpApertura, numero, 0);
        if (statoarchivio != 0) return false;
        bool riportato = false; // the failure of the records, once
        {
            std::optional<vmx::Transaction> propria;
            if (!insieme) propria.emplace(handle);
            statoarchivio = propria ? propria->status() : int16_t{0};
            for (const auto& [chiave, record] : contenuto) {
                if (statoarchivio != 0) break;
                statoarchivio = scrivirecord(handle, chiave, record, vmx::PutInsert);
                if (statoarchivio == vmx::Duplicate) statoarchivio = 0;
            }
            if (statoarchivio == 0 && propria) statoarchivio = propria->commit();
            if (propria) {
                erroriarchivio(OpRegistrazione, numero, 0);
                riportato = true;
            }
        }
        const int16_t chiusura = VmxClose(handle);
        if (statoarchivio != 0) {
            if (!riportato) erroriarchivio(OpRegistrazione, numero, 0);
            return false;
        }
        statoarchivio = chiusura;
        erroriarchivio(OpChiusura, numero, 0);
    }
    if (insieme) {
        statoarchivio = insieme->commit();
        erroriarchivio(OpRegistrazione, numero, 0);
        if (statoarchivio != 0) return false;
    }
    return true;
}

RecCiva iva(const char* codice, double aliquota, int16_t indetraibile, const char* descrizione) {
    RecCiva r;
    r.codice = QString::fromUtf8(codice);
    r.aliquota = aliquota;
    r.indetraibile = indetraibile;
    r.descrizione = QString::fromUtf8(descrizione);
    return r;
}

RecCpag pagamento(const char* descrizione, const char* tipo, int16_t rate, int16_t salto,
                  int16_t scadenza) {
    RecCpag r;
    r.pag_descrizione = QString::fromUtf8(descrizione);
    r.pag_tipo = QString::fromLatin1(tipo);
    r.pag_rate = rate;
    r.pag_salto = salto;
    r.pag_scadenza = scadenza;
    return r;
}

Contenuto<RecDataz> registroaziende() {
    Contenuto<RecDataz> slot;
    for (const QString& codice : codiciaziende())
        slot.emplace_back(codice, RecDataz{});
    return slot;
}

} // namespace

QStringList codiciaziende() {
    static const QString prime = QStringLiteral("ABCDEFGHILMNPQRSTUZ");
    static const QString seconde = QStringLiteral("BCDEFGHILMNOPQRSTUVZ");
    QStringList codici;
    for (QChar p : prime)
        for (QChar s : seconde)
            codici << QString(p) + s;
    return codici;
}

std::vector<std::pair<QString, RecCiva>> codiciivainstallazione() {
    const RecCiva righe[] = {
        iva("22", 22, 0, "Ordinaria 22%"),    iva("10", 10, 0, "Ridotta 10%"),
        iva("5", 5, 0, "Ridotta 5%"),         iva("4", 4, 0, "Minima 4%"),
        iva("E", 0, 0, "Esente art. 10"),     iva("X", 0, 0, "Escluso art. 15"),
        iva("N8", 0, 0, "N.imp. art. 8"),     iva("N9", 0, 0, "N.imp. art. 9"),
        iva("NC", 0, 0, "N.imp. art. 41"),    iva("FC", 0, 0, "Fuori campo IVA"),
        iva("RC", 0, 0, "Inv. contabile"),    iva("FF", 0, 0, "Forfettario"),
        iva("2I", 22, 100, "22% indetraib."), iva("1I", 10, 100, "10% indetraib."),
        iva("4I", 4, 100, "4% indetraib."),
    };
    std::vector<std::pair<QString, RecCiva>> tabella;
    for (int i = 0; i < 25; ++i) {
        const QString chiave = i == 0 ? QStringLiteral("0") : QString::asprintf("%02d", i);
        tabella.emplace_back(chiave, i < static_cast<int>(std::size(righe)) ? righe[i] : RecCiva{});
    }
    return tabella;
}

std::vector<std::pair<QString, RecCpag>> pagamentiinstallazione() {
    const RecCpag termini[] = {
        pagamento("Rimessa diretta a vista", "rd", 0, 0, 0),
        pagamento("Rimessa diretta 30 gg data fattura", "rd", 1, 1, 0),
        pagamento("Rimessa diretta 30 gg fine mese", "rd", 1, 1, 30),
        pagamento("Ricevuta bancaria 30/60 gg fine mese", "rb", 2, 1, 30),
        pagamento("Ricevuta bancaria 30/60/90 gg fine mese", "rb", 3, 1, 30),
        pagamento("Bonifico bancario", "", 0, 0, 0),
    };
    std::vector<std::pair<QString, RecCpag>> tabella;
    int numero = 0;
    for (const RecCpag& t : termini)
        tabella.emplace_back(QString::asprintf("%04d", ++numero), t);
    return tabella;
}

RecParam parametriinstallazione() {
    RecParam p;
    // The system's application-workspace grey; black would hide the working area.
    p.pg_colore_sfondo = rgb(171, 171, 171);
    p.pg_carattere_stampa = QStringLiteral("Courier New");
    p.pg_dimensioni_carattere = 10;
    p.pg_lunghezza_modulo = 65;
    p.pg_margine_sinistro = 15;
    p.pg_margine_alto = 10;
    p.pg_mostra_toolbar = 1;
    p.pg_mostra_barra_stato = 1;
    p.pg_giorni_backup = 7;
    p.pg_zoom = QStringLiteral("100");
    return p;
}

RecParnot notesinstallazione() {
    struct Linguetta {
        const char* etichetta;
        int32_t colore;
        int16_t coloreetichetta;
    };
    const Linguetta notebook[] = {
        {"Appunti", rgb(255, 230, 128), etichettanera},
        {"Promemoria", rgb(153, 204, 255), etichettanera},
        {"Telefonate", rgb(153, 221, 153), etichettanera},
        {"Clienti", rgb(255, 179, 102), etichettanera},
        {"Varie", rgb(178, 153, 230), etichettanera},
    };
    const Linguetta notecards[] = {
        {"Lavoro", rgb(0, 51, 153), etichettabianca},
        {"Casa", rgb(0, 128, 64), etichettabianca},
        {"Idee", rgb(255, 230, 128), etichettanera},
        {"Da fare", rgb(204, 0, 0), etichettabianca},
        {"Telefoni", rgb(153, 204, 255), etichettanera},
        {"Indirizzi", rgb(255, 179, 102), etichettanera},
        {"Scadenze", rgb(128, 0, 128), etichettabianca},
        {"Varie", rgb(192, 192, 192), etichettanera},
    };
    RecParnot r;
    int i = 0;
    for (const Linguetta& l : notebook) {
        ++i; // element 0 is not a tab
        r.pn_etichetta_notebook[i] = QString::fromUtf8(l.etichetta);
        r.pn_colore_notebook[i] = l.colore;
        r.pn_coloreetichetta_notebook[i] = l.coloreetichetta;
    }
    i = 0;
    for (const Linguetta& l : notecards) {
        ++i;
        r.pn_etichetta_notecards[i] = QString::fromUtf8(l.etichetta);
        r.pn_colore_notecards[i] = l.colore;
        r.pn_coloreetichetta_notecards[i] = l.coloreetichetta;
    }
    r.pn_colore_copertina = rgb(31, 58, 112);
    return r;
}

void preparainstallazione() {
    // A data folder that is not there (a server share not connected) is not made into a new
    // installation: the open that follows reports it.
    if (!QDir(cartelladati).exists()) return;
    int32_t prova = 0;
    const bool nuovimoduli = apriarchivio(nomeinstallazione(QStringLiteral("modulo2")), prova,
                                          passwordarchivio) == vmx::Missing;
    if (!nuovimoduli) VmxClose(prova);
    // The first archive that cannot be made stops the rest: the cause is the same for all.
    if (!prepara<RecDataz>("dataz", 3, registroaziende())) return;
    // "dataz" held open keeps the installation database open, and lets each archive's creation
    // and records be one transaction.
    int32_t tenuto = 0;
    if (apriarchivio(nomeinstallazione(QStringLiteral("dataz")), tenuto, passwordarchivio) != 0)
        tenuto = 0;
    const bool pronta =
        prepara<RecCiva>("civa", 9, codiciivainstallazione(), tenuto) &&
        prepara<RecParam>("param", 22, {{QStringLiteral("1"), parametriinstallazione()}}, tenuto) &&
        prepara<RecCpag>("cpag", 20, pagamentiinstallazione(), tenuto) &&
        prepara<RecParnot>("parnot", 47, {{QStringLiteral("1"), notesinstallazione()}}, tenuto) &&
        prepara<RecNn>("nn", 48, {}, tenuto) && prepara<RecGg>("gg", 21, {}, tenuto) &&
        prepara<RecModulo2>("modulo2", ArchivioModuli, {}, tenuto) &&
        prepara<RecModulo2c>("modulo2c", ArchivioCampiModulo, {}, tenuto) &&
        prepara<RecModulo2r>("modulo2r", ArchivioColonneModulo, {}, tenuto) &&
        prepara<RecShh>("shh", archivioschemi, {}, tenuto);
    // A new installation comes with a layout to print fee notes and invoices through.
    if (pronta && nuovimoduli) creamodulostandard();
    if (tenuto != 0) VmxClose(tenuto);
}

void preparamanuale(const QString& cartellaprogramma) {
    const QString nome = QStringLiteral("manualeTarvo9professionisti.pdf");
    const QFileInfo origine(cartellaprogramma + nome);
    const QFileInfo destinazione(cartelladati + nome);
    if (!origine.isFile() || !QDir(cartelladati).exists()) return;
    if (destinazione.isFile() && destinazione.lastModified() >= origine.lastModified()) return;
    // Copied beside under a name of this run's own and put in place whole, so that F1 never
    // finds half a manual, nor none while the new one is moved in.
    QFile sorgente(origine.filePath());
    FileSicuro copia(destinazione.filePath());
    if (!sorgente.open(QIODevice::ReadOnly)) return;
    // A write that fails fails the save, which tells it.
    if (copia.open(QIODevice::WriteOnly))
        while (!sorgente.atEnd()) {
            const QByteArray parte = sorgente.read(1 << 20);
            if (parte.isEmpty()) return;
            if (copia.write(parte) != parte.size()) break;
        }
    salvafileodici(copia);
}

void preparalettorepdf() {
    if (!letturaparam.pg_percorso_acrobat.isEmpty()) return;
    const QString lettore = cercalettorepdf();
    if (lettore.isEmpty()) return;
    copiarecordparam();
    scritturaparam.pg_percorso_acrobat = lettore;
    registraparametri(1417, 1418);
}
