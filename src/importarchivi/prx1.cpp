/*
 * Names, opens and closes the archives of the import programs, reports their failures and checks
 * birth dates. impostacartella must come first, since it sets the folder that the names start with
 * and loads the password that apri uses; the archives of a company's year also need annolavoro and
 * codiceazienda. Each opener and closer puts its result in the shared statoarchivio and passes it
 * to mostraerrorearchivio, which reports it and normally leaves it for the caller to test.
 */
#include "importarchivi/prx1.h"

#include "common/accesso.h"
#include "common/password.h"
#include "importarchivi/messaggi.h"

#include <array>

namespace importa {
namespace {

// The number-to-text conversion of the report: a blank before a number that is not negative.
QString connumero(int n) {
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

// Operations count from 1: 2 gives "apertura file", 3 "chiusura file" and 5 "lettura dati". A
// number outside the table leaves that line of the report blank.
QString testooperazione(int16_t operazione) {
    static const std::array<const char*, 7> testi = {
        "creazione archivi", "apertura file",      "chiusura file",        "registrazione dati",
        "lettura dati",      "cancellazione dati", "cancellazione archivi"};
    if (operazione < 1 || operazione > static_cast<int16_t>(testi.size())) return {};
    return QString::fromUtf8(testi[static_cast<size_t>(operazione - 1)]);
}

// The place in the table is the archive's number less one, so an entry inserted or removed would
// rename all those after it: 4 must stay "progressivi" and 20 "codici pag.". Numbers from 37 to 46
// and above 49 give an empty name.
QString nomearchivio(int16_t numero) {
    static const std::array<const char*, 36> nomi = {"piano conti",
                                                     "ct",
                                                     "azienda",
                                                     "progressivi",
                                                     "iva vendite",
                                                     "iva acquisti",
                                                     "iva corrisp.",
                                                     "mov. contabili",
                                                     "codici iva",
                                                     "auto prima nota",
                                                     "saldi iva",
                                                     "documenti",
                                                     "fatt.",
                                                     "magazzino",
                                                     "movim. magazzino",
                                                     "agente",
                                                     "scad. clienti rd",
                                                     "scad. clienti rb",
                                                     "scad. fornitori",
                                                     "codici pag.",
                                                     "agenda",
                                                     "parametri",
                                                     "modulo",
                                                     "scelta modulo",
                                                     "tt",
                                                     "schema documento",
                                                     "bilancio cee",
                                                     "lifo",
                                                     "modulo rb",
                                                     "prodotto finito",
                                                     "componente",
                                                     "movimento componenti",
                                                     "facil.",
                                                     "beni amm.",
                                                     "ritenute acconto",
                                                     "bilancio prev."};
    if (numero >= 1 && numero <= 36)
        return QString::fromUtf8(nomi[static_cast<size_t>(numero - 1)]);
    if (numero == 47) return QStringLiteral("param. notes");
    if (numero == 48) return QStringLiteral("notes");
    if (numero == 49) return QStringLiteral("iva sospesa");
    return {};
}

// The handle is zeroed whether or not the close succeeded, so the old number is not used again.
// The status is stored before the report because the report reads it from statoarchivio.
void chiudi(int32_t& handle, int16_t archivio, int16_t posizione) {
    statoarchivio = VmxClose(handle);
    handle = 0;
    mostraerrorearchivio(3, archivio, posizione);
}

// The leading number of a text as the standard conversion reads it: blanks skipped, digits up
// to the first other character, none giving 0.
int numeroiniziale(const QString& testo) {
    int i = 0;
    while (i < testo.size() && testo[i] == QLatin1Char(' '))
        ++i;
    int n = 0;
    // The limit is tested before each digit is added, so the result is at most 999999999 and
    // cannot overflow an int. "12/05/1990" gives 12, and "__/__/____" gives 0.
    while (i < testo.size() && testo[i].isDigit() && n < 100000000)
        n = n * 10 + testo[i++].digitValue();
    return n;
}

// 2000 is a leap year because 400 divides it; 1900 is not, since 100 divides it and 400 does not.
bool bisestile(int anno) {
    return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

// Blanks around the number are accepted, but a text with no number, or with anything left over,
// returns false.
bool numerointero(const QString& testo, int& valore) {
    bool ok = false;
    valore = testo.trimmed().toInt(&ok);
    return ok;
}

} // namespace

void impostacartella(const QString& cartella) {
    // Archive names are made by plain joining, so the folder must end with exactly this separator:
    // without it the archive's name would run into the folder's.
    cartelladati = cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/');
    caricapasswordarchivio(cartelladati);
}

QString nomeinstallazione(const QString& codice) {
    return cartelladati + codice;
}
// With the year 1998 and the company code "01", "pc" becomes "199801pc" in the data folder.
// elencaanni builds its names in the same order, so the two must change together.
QString nomeannoazienda(const QString& codice) {
    return cartelladati + annolavoro + codiceazienda + codice;
}

// Leaves statoarchivio alone and reports nothing, so a caller can try an archive that may be
// absent, as elencaanni does.
int16_t apri(const QString& nome, int32_t& handle) {
    return apriarchivio(nome, handle, passwordarchivio);
}

// "cpag" belongs to the whole installation, so its name carries neither year nor company. The
// numbers passed on are the operation, the archive and the position shown in the report.
void apricpag() {
    statoarchivio = apri(nomeinstallazione(QStringLiteral("cpag")), hcpag);
    mostraerrorearchivio(2, 20, 21);
}
void chiudicpag() {
    chiudi(hcpag, 20, 40);
}
void apripc() {
    statoarchivio = apri(nomeannoazienda(QStringLiteral("pc")), hpc);
    mostraerrorearchivio(2, 1, 23);
}
void chiudipc() {
    chiudi(hpc, 1, 43);
}
void apripr() {
    statoarchivio = apri(nomeannoazienda(QStringLiteral("pr")), hpr);
    mostraerrorearchivio(2, 4, 25);
}
void chiudipr() {
    chiudi(hpr, 4, 44);
}

// A status may give two boxes, first the cause and then the details. For instance, status 11 from
// chiudipr shows "DISCO PIENO", then a report naming operation "chiusura file", archive
// "progressivi" and position 44. The status is kept, except after vmx::StoredDiskError, so callers
// can still test it afterwards.
void mostraerrorearchivio(int16_t operazione, int16_t archivio, int16_t posizione) {
    if (statoarchivio == 0) return;
    beep();
    if (statoarchivio == vmx::StoredDiskError) {
        // Done: the caller goes on as after a write that met no error.
        messaggiosistema(avvisoerroredisco(), 48, QStringLiteral("Attenzione"));
        statoarchivio = 0;
        return;
    }
    const QString errore = QStringLiteral("Errore");
    switch (statoarchivio) {
    case 12:
        messaggiosistema(QStringLiteral("OUT OF MEMORY"), 16);
        break;
    case 11:
        messaggiosistema(QStringLiteral("DISCO PIENO"), 16, errore);
        break;
    case 13:
        messaggiosistema(QStringLiteral("ERRORE DOS"), 16, errore);
        break;
    case 14:
        messaggiosistema(QStringLiteral("ERRORE DISCO"), 16, errore);
        break;
    case 18:
        messaggiosistema(QStringLiteral("TROPPI FILE APERTI"), 16, errore);
        break;
    default:
        // The share's statuses, told as the main program tells them.
        if (const QString spiegazione = testocondivisione(statoarchivio); !spiegazione.isEmpty())
            messaggiosistema(spiegazione, 16, errore);
        break;
    }
    // Status 4 stops here: it has beeped, and shown an explanation if testocondivisione had one,
    // but gets no detailed report.
    if (statoarchivio == 4) return;
    const QString testo = QStringLiteral("Errore: ") + connumero(statoarchivio) +
                          QStringLiteral("\nOperazione: ") + testooperazione(operazione) +
                          QStringLiteral("\nArchivio: ") + nomearchivio(archivio) +
                          QStringLiteral("\nPosizione: ") + connumero(posizione);
    messaggiosistema(testo, 48, QStringLiteral("Errore durante operazione sugli archivi"));
}

// A text that starts with no number, or with zero, is emptied and then still refused, because an
// empty text fails the length test below. The caller's string is changed even though the answer is
// false.
bool verificadatanascita(QString& data) {
    if (data == QStringLiteral("__/__/__") || data == QStringLiteral("__/__/____") ||
        numeroiniziale(data) == 0)
        data.clear();
    const bool valida = [&] {
        if (data.size() != 10 || data.contains(QLatin1Char('_'))) return false;
        int giorno = 0, mese = 0, anno = 0;
        if (!numerointero(data.mid(0, 2), giorno) || !numerointero(data.mid(3, 2), mese) ||
            !numerointero(data.right(4), anno))
            return false;
        if (giorno < 1 || giorno > 31 || mese < 1 || mese > 12) return false;
        if (giorno == 31 && (mese == 4 || mese == 6 || mese == 9 || mese == 11)) return false;
        // The day is tested against the year's own February: 29/02/2000 passes and 29/02/1900 is
        // refused.
        if (mese == 2 && giorno > (bisestile(anno) ? 29 : 28)) return false;
        return anno >= 1850 && anno <= 2100;
    }();
    if (valida) return true;
    beep();
    messaggiosistema(QStringLiteral("La data inserita non è valida"), 48, QStringLiteral("Errore"));
    return false;
}

} // namespace importa
