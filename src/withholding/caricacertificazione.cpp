// The recipients from the withholding register, and the saved entries of a certification.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/codifica.h"
#include "common/errori.h"
#include "common/filesicuro.h"
#include "common/insiemefile.h"
#include "common/letturacampi.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "common/tracciato.h"
#include "withholding/certificazione.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The running totals of one payee for one pair of causale and codice. The amounts start at zero
// and become one row of the certification.
struct Gruppo {
    QString causale;
    QString codice;
    Importo lordo, convenzionale, altre, imponibile, ritenuta;
};

// A zero amount gives an empty cell, for which elemento writes nothing. Otherwise the dots are
// taken out, so that 1.234,50 becomes 1234,50.
QString importo(Importo valore) {
    if (valore == Importo()) return QString();
    return formattaimporto(valore).remove(QLatin1Char('.'));
}

QString maiuscolo(const QString& testo) {
    return testo.trimmed().toUpper();
}

// The list is brought to full width first, because r[n] can only assign to a cell that exists. The
// cells not set here stay empty, and the column numbers are those that campipercipiente and
// recordH read.
QStringList rigapercipiente(const RecPc& voce, const Gruppo& g) {
    QStringList r;
    for (int i = 0; i < colonnecertificazione; ++i)
        r << QString();
    const QString codice = maiuscolo(voce.codice_fiscale);
    r[0] = codice.isEmpty() ? QStringLiteral(" ") : codice;
    // Only a record marked 1 fills the columns for surname, name, sex and birth. For the others
    // the description takes column 1 and columns 2 to 6 stay empty.
    if (voce.persona_fisica == 1) {
        r[1] = maiuscolo(voce.cognome);
        r[2] = maiuscolo(voce.nome);
        r[3] = voce.sesso.toUpper();
        r[4] = voce.data_nascita;
        r[5] = voce.comune_nascita.toUpper();
        r[6] = voce.provincia_nascita.toUpper();
    } else {
        r[1] = maiuscolo(voce.descrizione);
    }
    // The foreign payee's field: identifier 16, locality 30, street 30, the state code last.
    const QString estero = voce.percipiente_estero;
    // The offsets add up from the widths: 0, then 16, then 16 + 30 = 46. The last three characters
    // are counted from the right end instead, so they do not depend on those sums.
    r[16] = maiuscolo(estero.mid(0, 16));
    r[17] = maiuscolo(estero.mid(16, 30));
    r[18] = maiuscolo(estero.mid(46, 30));
    r[19] = maiuscolo(estero.right(3));
    r[20] = g.causale;
    r[23] = importo(g.lordo);
    r[24] = importo(g.convenzionale);
    r[25] = g.codice;
    r[26] = importo(g.altre);
    r[27] = importo(g.imponibile);
    r[28] = importo(g.ritenuta);
    return r;
}

const QString crlf = QStringLiteral("\r\n");

QString vero(bool v) {
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// Reads back what vero writes. A line that is neither word gives no value, which keeps an
// unreadable option distinct from False.
std::optional<bool> booleano(const QString& riga) {
    const QString t = riga.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}

// The text is read as a double and rounded, so 2.0 gives 2. Numbers beyond a billion either way
// are refused before the cast, to stay within an int.
std::optional<int> posizione(const QString& riga) {
    bool ok = false;
    const double v = riga.trimmed().toDouble(&ok);
    if (!ok || v < -1e9 || v > 1e9) return std::nullopt;
    return static_cast<int>(std::lround(v));
}

// A file the disk cannot read, or not one the program wrote (not a regular file within
// massimo), which nome names to the user, gives motivo; a missing one none.
std::optional<QStringList> righefile(const QString& percorso, const QString& nome, qint64 massimo,
                                     QString* motivo) {
    const FileLetto letto = leggifileproprio(percorso, massimo, nome);
    if (!letto.dati) {
        if (motivo && !letto.mancante) *motivo = letto.errore;
        return std::nullopt;
    }
    QString testo = dawindows1252(*letto.dati);
    testo.replace(crlf, QStringLiteral("\n"));
    QStringList righe = testo.split(QLatin1Char('\n'));
    // The line end after the last line leaves one empty piece when splitting. Only that one is
    // dropped, because empty lines before it are real empty cells and count towards the row's
    // width.
    if (!righe.isEmpty() && righe.back().isEmpty()) righe.pop_back();
    return righe;
}

} // namespace

// Walks the file along its index 1 and keeps the records of type f and ag. Each entry ends with
// the record's key after 30 blanks, and totalizzaritenute later takes the key back from that right
// end.
QStringList percipienticertificazione() {
    QStringList voci;
    RecPc voce;
    QString chiave;
    // Next is asked for only after NotFound, so a record that the first read does find is handled
    // by the loop and not skipped.
    int16_t stato = leggirecord(hpc, 1, vmx::ModeEqual, QString(), voce, nullptr, &chiave);
    if (stato == vmx::NotFound)
        stato = leggirecord(hpc, 1, vmx::ModeNext, QString(), voce, nullptr, &chiave);
    while (stato == 0) {
        if (voce.tipo == QLatin1String("f") || voce.tipo == QLatin1String("ag"))
            voci << voce.descrizione + QString(30, QLatin1Char(' ')) + chiave;
        stato = leggirecord(hpc, 1, vmx::ModeNext, QString(), voce, nullptr, &chiave);
    }
    // A list cut by a failed read would leave payees out of the certification unseen.
    EsitoLettura esito;
    esito.letto(stato, 1, 2613);
    if (esito.riporta()) return {};
    // statoarchivio is shared and tested by callers, so a walk that ended well leaves it at zero.
    statoarchivio = 0;
    return voci;
}

// Works in two passes: the whole register is first summed into groups by payee, then the chosen
// payees are looked up in the order given. A payee with two registrations of 100 and 200 under A
// and one under M, all with the same codice, gets two rows, the first with a gross of 300. A payee
// without registrations gets none.
RigheCertificazione totalizzaritenute(const QStringList& percipienti) {
    RigheCertificazione righe;
    aprikra();
    if (statoarchivio != 0) return righe;
    EsitoLettura esito;
    std::map<QString, std::vector<Gruppo>> gruppi;
    {
        // The block ends the snapshot's life before chiudikra closes the file it was taken on.
        const vmx::Snapshot lettura(hkra);
        // Only the fields the totals use are decoded.
        const std::vector<int16_t> campi = {2, 4, 5, 6, 7, 8, 9, 10};
        RecKra r;
        int16_t stato = leggicampi(hkra, 0, vmx::ModeEqual, QString(), campi, r);
        if (stato == vmx::NotFound) stato = leggicampi(hkra, 0, vmx::ModeNext, QString(), campi, r);
        while (stato == 0) {
            std::vector<Gruppo>& suoi = gruppi[r.fornitore];
            // The code is trimmed before comparing, so blanks around it do not split a group,
            // whereas the causale has to match exactly.
            const QString codice = r.codice_altre_somme.trimmed();
            auto g = std::find_if(suoi.begin(), suoi.end(), [&](const Gruppo& x) {
                return x.causale == r.causale && x.codice == codice;
            });
            // The iterator returned by insert is the one to use, since adding a group may move the
            // others in memory.
            if (g == suoi.end())
                g = suoi.insert(suoi.end(), Gruppo{r.causale, codice, {}, {}, {}, {}, {}});
            g->lordo += Importo::dadouble(r.importo_lordo);
            g->convenzionale += Importo::dadouble(r.somme_regime_convenzionale);
            g->altre += Importo::dadouble(r.altre_somme_non_soggette);
            g->imponibile += Importo::dadouble(r.imponibile);
            g->ritenuta += Importo::dadouble(r.ritenuta);
            stato = leggicampi(hkra, 0, vmx::ModeNext, QString(), campi, r);
        }
        esito.letto(stato, archiviocatalogo("kra").numero, 2614);
    }
    chiudikra();
    for (const QString& elemento : percipienti) {
        // After a failed read the remaining payees are not looked up, as the rows would be thrown
        // away below.
        if (esito.fallita()) break;
        const QString chiave = elemento.right(RecPc::lunghezzachiave);
        const auto suoi = gruppi.find(chiave);
        if (suoi == gruppi.end()) continue;
        RecPc voce;
        // The numbers choose the fields to decode, so a further field of voce used in
        // rigapercipiente has to be added here too.
        if (!esito.letto(leggicampi(hpc, 0, vmx::ModeEqual, chiave,
                                    {1, 8, 17, 18, 19, 27, 28, 29, 30, 31}, voce),
                         1, 2615))
            continue;
        // A group gives a row only if its gross or its withholding is not zero. One whose 500 and
        // -500 cancel out, with no withholding, is left out whatever its other amounts hold.
        for (const Gruppo& g : suoi->second)
            if (g.lordo != Importo() || g.ritenuta != Importo())
                righe.push_back(rigapercipiente(voce, g));
    }
    // Totals short of a payee or of a registration are no certification's.
    if (esito.riporta()) return {};
    statoarchivio = 0;
    return righe;
}

QString cartellasalvataggicu() {
    return cartelladati + QStringLiteral("CU2016/Dati");
}

// Position 0 is the front page and position 1 the rows. Saving and reading both depend on this
// order.
QStringList filecertificazione(const QString& nome) {
    const QString base = cartellasalvataggicu() + QLatin1Char('/') + nome;
    return {base + QStringLiteral(".cug"), base + QStringLiteral(".cu1")};
}

// Every check comes before the first write, so a refusal leaves the earlier save as it was. The
// front page holds three options, the boxes and two list positions, one to a line; the other file
// holds one line for each cell, row after row.
bool salvacertificazione(const CertificazioneSalvata& d) {
    const QString text1 = d.caselle.value(2);
    if (senzablanchi(text1).isEmpty()) {
        messaggio(
            QStringLiteral("Deve essere inserito il codice fiscale del contribuente per poter "
                           "salvare la comunicazione"),
            48, QString());
        return false;
    }
    if (!codicecertificazionevalido(text1)) {
        messaggio(messaggiocodicenonvalido, 48, QString());
        return false;
    }
    if (const QString errore = caratterenoncertificabile(d); !errore.isEmpty()) {
        messaggio(errore, 48, QString());
        return false;
    }
    QString frontespizio;
    // An option without a value is saved as False, and a list without a position as -1, so both
    // come back as values and not as missing.
    for (int i = 0; i < 3; ++i)
        frontespizio += vero(d.opzioni[i].value_or(false)) + crlf;
    // A line break inside a box would shift every later line into the wrong box.
    for (int i = 0; i < numerocasellesalvate; ++i)
        frontespizio += senzacontrollo(d.caselle.value(i)) + crlf;
    frontespizio += QString::number(d.Combo601.value_or(-1)) + crlf;
    frontespizio += QString::number(d.combo2.value_or(-1)) + crlf;
    QString righe;
    for (const QStringList& riga : d.righe)
        for (int c = 0; c < colonnecertificazione; ++c)
            righe += senzacontrollo(riga.value(c)) + crlf;

    QDir().mkpath(cartellasalvataggicu());
    const QStringList nomi = filecertificazione(codicecertificazione(text1));
    const QString errore =
        scriviinsieme({{nomi[0], inwindows1252(frontespizio)}, {nomi[1], inwindows1252(righe)}});
    if (!errore.isEmpty()) {
        messaggio(errore, 48, QStringLiteral("Errore"));
        return false;
    }
    messaggio(QStringLiteral("Salvataggio effettuato"), 64, QString());
    return true;
}

std::optional<CertificazioneSalvata> leggicertificazione(const QString& nome, QString* motivo) {
    // The lock has to last until both files are read. The paths to read come from blocco, while
    // nomi only serves to name the files to the user.
    const QStringList nomi = filecertificazione(nome);
    // The two as one save left them, not halfway through another's.
    const BloccoInsieme blocco(nomi);
    if (!blocco.errore().isEmpty()) {
        if (motivo) *motivo = blocco.errore();
        return std::nullopt;
    }
    const auto frontespizio = righefile(blocco.file(0), nomi[0], massimofrontespiziocu, motivo);
    if (!frontespizio) return std::nullopt;
    const auto righe = righefile(blocco.file(1), nomi[1], massimorighecu, motivo);
    if (!righe) return std::nullopt;
    CertificazioneSalvata d;
    for (int i = 0; i < 3; ++i)
        d.opzioni[i] = booleano(frontespizio->value(i));
    for (int i = 0; i < numerocasellesalvate; ++i)
        d.caselle << frontespizio->value(3 + i);
    d.Combo601 = posizione(frontespizio->value(24));
    d.combo2 = posizione(frontespizio->value(25));
    // Only complete rows are taken, so leftover lines at the end that do not fill a row are
    // ignored.
    for (qsizetype i = 0; i + colonnecertificazione <= righe->size(); i += colonnecertificazione)
        d.righe.push_back(righe->mid(i, colonnecertificazione));
    return d;
}
