#include "office/agenda.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/rec_param.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"
#include "printing/ANTEP.h"

namespace {

constexpr int16_t archivioagenda = 21;
constexpr int16_t posizionescrittura = 1289;
const QDate origine(1899, 12, 30);

} // namespace

int32_t serialegiorno(const QDate& data) {
    return static_cast<int32_t>(origine.daysTo(data));
}

QDate datagiorno(int32_t giorno) {
    return origine.addDays(giorno);
}

QString chiavegiorno(int32_t giorno) {
    return QStringLiteral("%1").arg(giorno, 8, 10, QLatin1Char('0')) + nomeutente;
}

int16_t caricagiorno(int32_t giorno) {
    statoarchivio = leggirecord(hgg, 0, vmx::ModeEqual, chiavegiorno(giorno), letturagg);
    return statoarchivio;
}

void registragg(int32_t giorno, const QString& testo, const QString& html) {
    scritturagg.gg_rtf = html;
    scritturagg.gg_testo = testo;
    const QString chiave = chiavegiorno(giorno);
    if (testo.isEmpty()) {
        // An emptied page must not come back from its last version with text. Only a stored
        // page is removed, so an archive that could not be opened stays silent here.
        RecGg memorizzato;
        if (leggirecord(hgg, 0, vmx::ModeEqual, chiave, memorizzato) != 0) return;
        statoarchivio = cancellarecord(hgg, chiave);
        erroriarchivio(OpCancellazione, archivioagenda, posizionescrittura);
        return;
    }
    statoarchivio = scrivirecord(hgg, chiave, scritturagg, vmx::PutInsertOrReplace);
    erroriarchivio(OpRegistrazione, archivioagenda, posizionescrittura);
}

std::optional<PaginaTrovata> cercapagina(int32_t giorno, const QString& testo, bool avanti) {
    if (testo.isEmpty()) return std::nullopt;
    // Only the position matters: where the read leaves the walk, found or not.
    leggirecord(hgg, 0, vmx::ModeEqual, chiavegiorno(giorno), letturagg);
    const int16_t modo = avanti ? vmx::ModeNext : vmx::ModePrevious;
    const std::string utente = nomeutente.toStdString();
    std::string trovata, chiave;
    vmx::Record record;
    for (;;) {
        statoarchivio = VmxGet(hgg, 0, modo, std::string(), trovata, chiave, record);
        // Any failing status ends the walk: a lasting failure would otherwise never end it.
        if (statoarchivio != 0) return std::nullopt;
        // Only the plain text of this user's pages is decoded: the walk reads every day.
        if (chiave.size() < 8 || chiave.compare(8, std::string::npos, utente) != 0) continue;
        const auto* pianotesto = record.empty() ? nullptr : std::get_if<std::string>(&record[0]);
        if (!pianotesto) continue;
        const int trovato = static_cast<int>(
            QString::fromStdString(*pianotesto).indexOf(testo, 0, Qt::CaseInsensitive));
        if (trovato < 0) continue;
        const int32_t giornotrovato = QString::fromStdString(chiave.substr(0, 8)).toInt();
        // A key without a day could only be shown over the day on screen, and stored there.
        if (giornotrovato <= 0) continue;
        letturagg = RecGg::fromRecord(record);
        return PaginaTrovata{giornotrovato, letturagg.gg_rtf, trovato};
    }
}

QString intestazionegiorno(const QDate& data) {
    return QStringLiteral("Data: ") + data.toString(QStringLiteral("dd/MM/yyyy"));
}

void componigiorno(Superficie& s, const QDate& data, const QString& html) {
    s.impostamargini(Margine::Sinistro, marginesinistro);
    s.impostamargini(Margine::Alto, marginealto);
    s.impostaorientamento(letturaparam.pg_orientamento);
    s.impostacarattere(caratterestampa, dimensionecarattere);
    s.impostaanteprima(false);
    s.iniziadocumento(QStringLiteral("Agenda del ") + data.toString(QStringLiteral("dd/MM/yyyy")));
    ModificaCarattere grassetto;
    grassetto.grassetto = true;
    s.impostacarattere(grassetto);
    s.scrivitesto(QString());
    s.scrivitesto(intestazionegiorno(data));
    s.scrivitesto(QString());
    grassetto.grassetto = false;
    s.impostacarattere(grassetto);
    s.scrivirtf(html);
}

void stampagiorno(const QDate& data, const QString& html) {
    Superficie& s = antep().superficie();
    componigiorno(s, data, html);
    s.chiudidocumento();
}
