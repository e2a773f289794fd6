/*
 * Tells archive failures to the user and to the log, and carries them from the read that met them
 * to the point where they are told. erroriarchivio works on the shared statoarchivio, so code that
 * kept a status elsewhere, as riportaricerca and EsitoLettura do, must store it there first. The
 * log line travels to scrivilog in the global rigalog, and a living NotaErrori adds its text to
 * the error message through notaerrori.
 */
#include "common/errori.h"

#include "common/accesso.h"
#include "common/messaggio.h"
#include "common/shared.h"

#include <QApplication>
#include <QFile>
#include <QTime>

namespace {

// The note of the NotaErrori now in force, empty when none lives.
QString notaerrori;

} // namespace

QString testooperazione(int16_t operazione) {
    switch (operazione) {
    case OpCreazione:
        return QStringLiteral("creazione archivi");
    case OpApertura:
        return QStringLiteral("apertura file");
    case OpChiusura:
        return QStringLiteral("chiusura file");
    case OpRegistrazione:
        return QStringLiteral("registrazione dati");
    case OpLettura:
        return QStringLiteral("lettura dati");
    case OpCancellazione:
        return QStringLiteral("cancellazione dati");
    case OpCancellazioneArchivi:
        return QStringLiteral("cancellazione archivi");
    default:
        return QString();
    }
}

// Labels are found by position, so inserting or dropping an entry would shift the label of every
// later archive: 8 gives "mov. contabili" only because eight entries precede it.
QString etichettaarchivio(int16_t archivio) {
    // Index = archive number; the empty entries (33, 39) have no label, nor has any number above
    // the table except those of "nx", the withholding register and the print layouts.
    static const char* const etichette[] = {
        "",
        "piano conti",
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
        "",
        "beni amm.",
        "conti correnti",
        "mov. cassa",
        "ritenute acconto",
        "bilancio prev.",
        "",
        "registro pag.",
    };
    // The lower bound keeps a negative number from indexing before the table; it goes on to the
    // switch and gets an empty text.
    if (archivio >= 0 && archivio < static_cast<int>(std::size(etichette)))
        return QString::fromUtf8(etichette[archivio]);
    switch (archivio) {
    case ArchivioRegistroRitenute:
        return QStringLiteral("registro ritenute");
    case ArchivioModuli:
        return QStringLiteral("moduli di stampa");
    case ArchivioCampiModulo:
        return QStringLiteral("campi modulo");
    case ArchivioColonneModulo:
        return QStringLiteral("colonne modulo");
    case 51: // "nx": the accounts and codes the invoices remember
        return QStringLiteral("conti proposti");
    default:
        return QString();
    }
}

QString numerotesto(long numero) {
    return numero < 0 ? QString::number(numero) : QStringLiteral(" ") + QString::number(numero);
}

// Except for the stored-with-error case, statoarchivio is not reset here, so the caller can still
// branch on it after the report.
void erroriarchivio(int16_t operazione, int16_t archivio, int16_t posizione) {
    if (statoarchivio == 0) return;
    QApplication::beep();
    const QString operazionetesto = testooperazione(operazione);
    const QString etichetta = etichettaarchivio(archivio);
    const QString stato = numerotesto(statoarchivio);
    const QString fatti = QStringLiteral(" Operazione: ") + operazionetesto +
                          QStringLiteral(" Archivio: ") + etichetta +
                          QStringLiteral(" Posizione: ") + numerotesto(posizione);
    if (statoarchivio == vmx::StoredDiskError) {
        // Done: the caller goes on as after a save that met no error.
        messaggio(avvisoerroredisco() + QChar('\r') + QStringLiteral("Archivio: ") + etichetta, 48,
                  QStringLiteral("Attenzione"));
        rigalog = QStringLiteral("Avviso: ") + stato + fatti;
        scrivilog();
        statoarchivio = 0;
        return;
    }
    const QString messaggioerrore = QStringLiteral("Errore: ") + stato + QChar('\r') +
                                    QStringLiteral("Operazione: ") + operazionetesto + QChar('\r') +
                                    QStringLiteral("Archivio: ") + etichetta + QChar('\r') +
                                    QStringLiteral("Posizione: ") + numerotesto(posizione);
    // These statuses get a box of their own before the general message: 11 on a registration shows
    // "DISCO PIENO" first, then the four lines with operation, archive and position. A status with
    // no explanation goes straight to the second.
    switch (statoarchivio) {
    case 12:
        messaggio(QStringLiteral("OUT OF MEMORY"), 16, QStringLiteral("Tarvo"));
        break;
    case 11:
        messaggio(QStringLiteral("DISCO PIENO"), 16, QStringLiteral("Errore"));
        break;
    case 13:
        messaggio(QStringLiteral("ERRORE DOS"), 16, QStringLiteral("Errore"));
        break;
    case 14:
        messaggio(QStringLiteral("ERRORE DISCO"), 16, QStringLiteral("Errore"));
        break;
    case 18:
        messaggio(QStringLiteral("TROPPI FILE APERTI"), 16, QStringLiteral("Errore"));
        break;
    default:
        if (const QString spiegazione = testocondivisione(statoarchivio); !spiegazione.isEmpty())
            messaggio(spiegazione, 16, QStringLiteral("Errore"));
        break;
    }
    const QString nota = notaerrori.isEmpty() ? QString() : QChar('\r') + notaerrori;
    // A failed close shows no four-line message, but a note in force must still reach the user, so
    // it is then shown alone. The log line below is written in both cases.
    if (operazione != OpChiusura)
        messaggio(messaggioerrore + nota, 48,
                  QStringLiteral("Errore durante operazione sugli archivi"));
    else if (!nota.isEmpty())
        messaggio(notaerrori, 48, QStringLiteral("Errore durante operazione sugli archivi"));
    rigalog = QStringLiteral("Errore: ") + stato + fatti;
    scrivilog();
}

void avvisoarchivio(int16_t operazione, int16_t archivio, int16_t posizione) {
    if (statoarchivio == vmx::StoredDiskError) erroriarchivio(operazione, archivio, posizione);
}

bool riportaricerca(const EsitoRicerca& ricerca, int16_t archivio, int16_t posizione) {
    if (!ricerca.fallita()) return false;
    // erroriarchivio takes the status from the global and returns silently on 0. Other engine
    // calls may have changed it since the lookup, so the lookup's own status is put back first.
    statoarchivio = ricerca.stato;
    erroriarchivio(OpLettura, archivio, posizione);
    return true;
}

bool EsitoLettura::letto(int16_t stato, int16_t archivio, int16_t posizione) {
    // The end of a walk (NotFound) is no failure and is not kept. The first failure wins: after a
    // 14, a later 11 leaves 14 with its archive and position. The answer depends on this read
    // alone, so a good read after a failure still gives true.
    if (stato > vmx::NotFound && !fallita()) {
        stato_ = stato;
        archivio_ = archivio;
        posizione_ = posizione;
    }
    return stato == vmx::Ok;
}

void EsitoLettura::riportata(int16_t stato) {
    // Archive and position are not needed here, as riportata_ already stops riporta from building
    // a message.
    if (stato <= vmx::NotFound || fallita()) return;
    stato_ = stato;
    riportata_ = true;
}

// The opener leaves its result in statoarchivio and has told its own failure, so the status goes
// to riportata and not to letto. After an earlier failure the opener does not run at all, and
// false means there is nothing to close.
bool EsitoLettura::apri(void (*apertura)()) {
    if (fallita()) return false;
    apertura();
    riportata(statoarchivio);
    return statoarchivio == 0;
}

bool EsitoLettura::riporta() {
    if (!fallita()) return false;
    // The flag makes repeated calls harmless: the first tells the failure, later ones only answer
    // true. That lets dalettura and an outer caller both ask.
    if (!riportata_) {
        riportata_ = true;
        statoarchivio = stato_;
        erroriarchivio(OpLettura, archivio_, posizione_);
    }
    return true;
}

// The new note replaces the one in force instead of adding to it, and the destructor puts the old
// one back. With "B" created inside the life of "A", reports end with B, then with A again, which
// holds only if the objects are destroyed in reverse order of creation.
NotaErrori::NotaErrori(const QString& nota) : prima_(notaerrori) {
    notaerrori = nota;
}

NotaErrori::~NotaErrori() {
    notaerrori = prima_;
}

void scrivilog() {
    // cartelladati is joined without a separator, so it must bring its own at the end.
    QFile file(cartelladati + annolavoro + codiceazienda + QStringLiteral("--.isx"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // The file is not opened in text mode, so the line ends are spelled out as CR LF and reach the
    // disk unchanged.
    const QByteArray righe =
        QByteArrayLiteral("---------------\r\n") +
        (dataodierna + QChar(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")))
            .toUtf8() +
        QByteArrayLiteral("\r\n") + rigalog.toUtf8() + QByteArrayLiteral("\r\n---------------\r\n");
    file.write(righe);
}
