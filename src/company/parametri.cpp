/*
 * Translates the program's parameters between the stored record and the values of a settings form,
 * and keeps the "rr" file with the network folder beside the program. datiparametri and
 * compilaparametri are the two directions of the translation. salvaparametri runs the whole save:
 * checks and defaults first, then scritturaparam is filled and written, read back into
 * letturaparam and applied, and "rr" is written last. The parameters live in one record under key
 * "1".
 */
#include "company/parametri.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/copiarecord.h"
#include "common/errori.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "common/parametristampa.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/finestraprincipale.h"
#include "printing/rapporto.h"

#include <QFile>

namespace {

// Only an exact 1 is a tick; other values, such as 2 or -1, read as not ticked. The two overloads
// exist because some flags are stored as integers and others as doubles.
bool spuntato(int16_t valore) {
    return valore == 1;
}
bool spuntato(double valore) {
    return valore == 1.0;
}
int16_t valore16(bool spunta) {
    return spunta ? 1 : 0;
}
double valoredoppio(bool spunta) {
    return spunta ? 1.0 : 0.0;
}

} // namespace

DatiParametri datiparametri(const RecParam& p) {
    DatiParametri d;
    d.coloresfondo = p.pg_colore_sfondo;
    // Stored values outside the known choices are replaced, here and below, so the form receives
    // one it can show: a style of 7 becomes 1.
    d.stilesfondo = p.pg_stile_sfondo >= 0 && p.pg_stile_sfondo <= 3 ? p.pg_stile_sfondo : 1;
    d.notes = p.pg_notes.isEmpty() || p.pg_notes == QLatin1String("1") ? QStringLiteral("1")
                                                                       : QStringLiteral("2");
    d.immaginesfondo = spuntato(p.pg_test_immagine_sfondo);
    d.barrastato = spuntato(p.pg_mostra_barra_stato);
    d.agenda = spuntato(p.pg_mostra_agenda);
    d.completamento = spuntato(p.pg_completamento_automatico);
    d.toolbar = spuntato(p.pg_mostra_toolbar);
    d.liquidazionealternativa = spuntato(p.pg_liquidazione_alternativa);
    d.giornibackup = p.pg_giorni_backup;

    d.carattere = p.pg_carattere_stampa;
    d.dimensione = p.pg_dimensioni_carattere;
    d.righe = p.pg_lunghezza_modulo;
    d.marginealto = p.pg_margine_alto;
    d.marginesinistro = p.pg_margine_sinistro;
    d.orientamento = p.pg_orientamento == 1 ? 1 : 0;
    d.zoom = p.pg_zoom;

    d.importoliquidazione = p.pg_importo_liquidazione_iva;
    d.indetraibile = spuntato(p.pg_test_indetraibile);
    d.notacredito = spuntato(p.pg_registra_nota_credito_scad);
    d.ritenutacassa = spuntato(p.pg_ritenuta_su_cassa);

    const double formato = p.pg_formato_immagine;
    d.formatoimmagine = formato == 2.0 ? 2 : formato == 3.0 ? 3 : 1;
    const double codice = p.pg_test_immagine;
    const bool noto = codice == 1.0 || codice == 2.0 || codice == 3.0 || codice == 11.0 ||
                      codice == 12.0 || codice == 13.0;
    // The units digit tells which side has images (1 purchases, 2 sales, 3 both) and a ten on top
    // asks for confirmation: 13 sets all three flags, 2 sets sales alone. With an unknown code
    // such as 10 the flags stay at their defaults.
    if (noto) {
        const int c = static_cast<int>(codice);
        d.immagineacquisto = c % 10 == 1 || c % 10 == 3;
        d.immaginevendita = c % 10 == 2 || c % 10 == 3;
        d.immagineconferma = c > 10;
    }
    d.percorsoimmagine = p.pg_percorso_immagine;

    d.programmaposta =
        p.pg_programma_posta == 1 || p.pg_programma_posta == 2 ? p.pg_programma_posta : 0;
    d.percorsoposta = p.pg_percorso_posta;

    d.testexcel = spuntato(p.pg_test_excel);
    d.percorsoexcel = p.pg_percorso_excel;
    d.percorsoacrobat = p.pg_percorso_acrobat;
    return d;
}

// Zero or empty means not filled in. The margins are left alone, because 0 is a possible margin.
// Works on the caller's data, so the defaults can be shown afterwards.
void normalizzaparametri(DatiParametri& d) {
    if (d.carattere.isEmpty()) d.carattere = QStringLiteral("Courier New");
    if (d.dimensione == 0) d.dimensione = 10;
    if (d.righe == 0) d.righe = 65;
    if (d.giornibackup == 0) d.giornibackup = 1;
}

// The reverse of the decoding in datiparametri: purchases and sales with confirmation give 1 + 2 +
// 10 = 13. Confirmation without either side gives 0, since 10 would not be recognised on reading.
int codiceimmagine(bool acquisto, bool vendita, bool conferma) {
    const int codice = (acquisto ? 1 : 0) + (vendita ? 2 : 0);
    return codice != 0 && conferma ? codice + 10 : codice;
}

// Fields not named here keep what p already holds, so p has to be filled from the current record
// beforehand. A parameter added to the form needs its line here and in datiparametri, or it is
// lost in one direction.
void compilaparametri(const DatiParametri& d, RecParam& p) {
    // Read by nobody: every save empties or zeroes them, and sets one to 1.
    p.pg_aspetto_esteriore[0].clear();
    p.pg_nome_vettore[0].clear();
    p.pg_indirizzo_vettore[0].clear();
    p.pg_testo_soll[0].clear();
    for (QString* t : {&p.pg_codice_iva_spese_trasporto, &p.pg_codice_iva_spese_imballo,
                       &p.pg_codice_iva_spese_varie, &p.pg_codice_iva_spese_bollo, &p.pg_nonusato65,
                       &p.pg_nonusato71, &p.pg_nonusato72, &p.pg_nonusato73, &p.pg_nonusato74,
                       &p.pg_nonusato75, &p.pg_nonusato76, &p.pg_nonusato77})
        t->clear();
    for (double* n : {&p.pg_importo_rb1, &p.pg_importo_rb2, &p.pg_importo_rb3, &p.pg_importo_rb4,
                      &p.pg_importo_rb5, &p.pg_importo_rb6, &p.pg_bollo_rb1, &p.pg_bollo_rb2,
                      &p.pg_bollo_rb3, &p.pg_bollo_rb4, &p.pg_bollo_rb5, &p.pg_bollo_rb6})
        *n = 0.0;
    for (int16_t* n : {&p.pg_nonusato26, &p.pg_nonusato27, &p.pg_nonusato28, &p.pg_nonusato29,
                       &p.pg_nonusato30, &p.pg_nonusato31, &p.pg_nonusato32})
        *n = 0;
    p.pg_nonusato44 = 1;
    p.pg_nonusato62 = {};

    p.pg_colore_sfondo = d.coloresfondo;
    p.pg_stile_sfondo = d.stilesfondo;
    p.pg_notes = d.notes;
    p.pg_test_immagine_sfondo = valore16(d.immaginesfondo);
    p.pg_mostra_barra_stato = valore16(d.barrastato);
    p.pg_mostra_agenda = valore16(d.agenda);
    p.pg_completamento_automatico = valore16(d.completamento);
    p.pg_mostra_toolbar = valore16(d.toolbar);
    p.pg_liquidazione_alternativa = valoredoppio(d.liquidazionealternativa);
    p.pg_giorni_backup = static_cast<int16_t>(d.giornibackup);

    p.pg_carattere_stampa = d.carattere;
    p.pg_dimensioni_carattere = static_cast<int16_t>(d.dimensione);
    p.pg_lunghezza_modulo = static_cast<int16_t>(d.righe);
    p.pg_margine_alto = static_cast<int16_t>(d.marginealto);
    p.pg_margine_sinistro = static_cast<int16_t>(d.marginesinistro);
    p.pg_orientamento = d.orientamento;
    p.pg_zoom = d.zoom;

    p.pg_importo_liquidazione_iva = d.importoliquidazione;
    p.pg_test_indetraibile = valore16(d.indetraibile);
    p.pg_registra_nota_credito_scad = valore16(d.notacredito);
    p.pg_ritenuta_su_cassa = valoredoppio(d.ritenutacassa);

    p.pg_formato_immagine = d.formatoimmagine;
    p.pg_test_immagine = codiceimmagine(d.immagineacquisto, d.immaginevendita, d.immagineconferma);
    p.pg_percorso_immagine = d.percorsoimmagine;
    p.pg_programma_posta = d.programmaposta;
    p.pg_percorso_posta = d.percorsoposta;

    p.pg_test_excel = valoredoppio(d.testexcel);
    p.pg_percorso_excel = d.percorsoexcel;
    p.pg_percorso_acrobat = d.percorsoacrobat;
}

// Red is in the lowest byte, then green, then blue, the reverse of the usual RRGGBB reading: 255
// is pure red and 16711680 pure blue.
QColor coloreparametro(int32_t valore) {
    return QColor(valore & 0xff, (valore >> 8) & 0xff, (valore >> 16) & 0xff);
}

// The inverse of coloreparametro: red 255, green 128, blue 0 give 255 + 128 * 256 = 33023.
// Transparency is not kept.
int32_t valorecolore(const QColor& colore) {
    return colore.red() | (colore.green() << 8) | (colore.blue() << 16);
}

// leggirr appends this name to the folder, salvaparametri looks for it at the end of the network
// path and rigarr cuts off its length, so the three must use the same one.
QString nomefileprogramma() {
#ifdef Q_OS_WIN
    return QStringLiteral("tarvo9prof.exe");
#else
    return QStringLiteral("tarvo9prof");
#endif
}

// The network folder from the first line of "rr", with a closing slash. Empty when the file cannot
// be read, the line is empty or it says "mono", the mark for a single workstation. The argument
// must end with a separator, as the file name is simply appended to it.
QString cartellarr(const QString& cartellaprogramma) {
    QFile file(cartellaprogramma + QStringLiteral("rr"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QString riga = QString::fromUtf8(file.readLine());
    // The line end has to go before the comparison, or "mono" followed by a newline would be taken
    // for a folder. Carriage returns are dropped too.
    while (riga.endsWith(QLatin1Char('\n')) || riga.endsWith(QLatin1Char('\r')))
        riga.chop(1);
    if (riga.isEmpty() || riga == QLatin1String("mono")) return {};
    riga = QDir::fromNativeSeparators(riga);
    if (!riga.endsWith(QLatin1Char('/'))) riga += QLatin1Char('/');
    return riga;
}

// An empty folder gives a default FileRr; otherwise the flag is true and the path leads to the
// program inside the network folder.
FileRr leggirr(const QString& cartellaprogramma) {
    const QString cartella = cartellarr(cartellaprogramma);
    if (cartella.isEmpty()) return {};
    return {true, cartella + nomefileprogramma()};
}

QString rigarr(const DatiParametri& dati) {
    if (!dati.rete) return QStringLiteral("mono");
    // The program's name is cut off by length, without looking at it: "/srv/tarvo/tarvo9prof"
    // minus 10 characters leaves "/srv/tarvo/". salvaparametri has already checked the ending. The
    // minimum keeps chopped within the length of the text, which it requires.
    return dati.percorsorete.chopped(
        std::min(dati.percorsorete.size(), nomefileprogramma().size()));
}

bool scrivirr(const QString& cartellaprogramma, const QString& riga) {
    FileSicuro file(cartellaprogramma + QStringLiteral("rr"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Text) &&
        file.write((riga + QLatin1Char('\n')).toUtf8()) >= 0 && salvafile(file))
        return true;
    // The error text is taken before the writing is cancelled, so that it is still the one of the
    // failed step.
    const QString errore = file.errorString();
    file.cancelWriting();
    messaggio(errore, 16, QStringLiteral("Errore"));
    return false;
}

// Leaves the parameters in letturaparam; the archive is open only for the length of the read.
void leggiparametri() {
    apriparam();
    statoarchivio = leggirecord(hparam, 0, vmx::ModeEqual, QStringLiteral("1"), letturaparam);
    erroriarchivio(OpLettura, 22, 1316);
    chiudiparam();
}

// Writes scritturaparam, which the caller has filled, and reads the record back so that
// letturaparam holds what is stored. The two arguments are the positions for the error reports of
// the write and of the read.
void registraparametri(int posizionescrittura, int posizionelettura) {
    apriparam();
    statoarchivio =
        scrivirecord(hparam, QStringLiteral("1"), scritturaparam, vmx::PutInsertOrReplace);
    erroriarchivio(OpRegistrazione, 22, posizionescrittura);
    statoarchivio = leggirecord(hparam, 0, vmx::ModeEqual, QStringLiteral("1"), letturaparam);
    erroriarchivio(OpLettura, 22, posizionelettura);
    chiudiparam();
}

// Works from letturaparam, so the record must have been read or saved before this is called.
void applicaparametristampa() {
    impostaparametristampa(letturaparam);
    importieuro = 1;
}

EsitoParametri salvaparametri(DatiParametri& dati, const QString& cartellaprogramma) {
    // An empty path fails this test as well. Upper and lower case are not distinguished.
    if (dati.rete && !dati.percorsorete.endsWith(nomefileprogramma(), Qt::CaseInsensitive)) {
        messaggio(QStringLiteral("Non è stato inserito il percorso di rete"), 48, QString());
        return EsitoParametri::PercorsoReteMancante;
    }
    // The mail program's page cannot be reached, so its path is never asked for here: an
    // empty one must not keep the other parameters from being saved.
    normalizzaparametri(dati);
    // Portrait holds the most lines: a number that it cannot hold no sheet can.
    const int massimo = righefoglio(dati.carattere, dati.dimensione,
                                    marginemm(static_cast<int16_t>(dati.marginealto)), 0);
    // Checked after the defaults are in, since the limit depends on font and size. If a sheet
    // holds 65 lines, 65 is accepted and 66 refused, with nothing written.
    if (dati.righe > massimo) {
        messaggio(QStringLiteral("Il numero di righe per pagina non può superare %1: con il "
                                 "carattere e il margine superiore scelti un foglio non ne "
                                 "contiene di più.")
                      .arg(massimo),
                  48, QString());
        return EsitoParametri::TroppeRighe;
    }
    // The copy comes first, so that fields compilaparametri does not set are already in
    // scritturaparam when it adds the new values.
    copiarecordparam();
    compilaparametri(dati, scritturaparam);

    registraparametri(1311, 1312);

    // These follow the save because registraparametri has just refreshed letturaparam; earlier,
    // the print settings would still be the old ones.
    applicaparametriprincipale();
    applicaparametristampa();
    scrivirr(cartellaprogramma, rigarr(dati));
    return EsitoParametri::Salvati;
}
