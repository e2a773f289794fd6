#include "company/ripristino.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/archivimanutenzione.h"
#include "engine/maintenance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <zip.h>

namespace {

constexpr PosizioniArchivi chiusure{85, 86, 87, 88, 89};
constexpr PosizioniArchivi aperture{113, 112, 1304, 1305, 1302};
const QString cartellaappoggio = QStringLiteral("ripristino.tmp");

QByteArray locale(const QString& percorso) {
    return QFile::encodeName(percorso);
}

bool sposta(const QString& da, const QString& a) {
    return std::rename(locale(da).constData(), locale(a).constData()) == 0;
}

// Only plain files named as the program names its own: no folders, no links, nothing else.
int leggivoci(zip_t* z, QStringList& nomi) {
    nomi.clear();
    const zip_int64_t quante = zip_get_num_entries(z, 0);
    if (quante <= 0) return VoceNonAmmessa;
    QSet<QString> visti;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(quante); ++i) {
        const char* grezzo = zip_get_name(z, i, ZIP_FL_ENC_RAW);
        if (!grezzo) return VoceNonAmmessa;
        const QString nome = QString::fromUtf8(grezzo);
        if (!nomefileprogramma(nome) || visti.contains(nome)) return VoceNonAmmessa;
        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        if (zip_file_get_external_attributes(z, i, 0, &sistema, &attributi) != 0)
            return VoceNonAmmessa;
        const zip_uint32_t tipo = (attributi >> 16) & S_IFMT;
        if (sistema == ZIP_OPSYS_UNIX && tipo != 0 && tipo != S_IFREG) return VoceNonAmmessa;
        visti.insert(nome);
        nomi.append(nome);
    }
    return RipristinoRiuscito;
}

int estrai(zip_t* z, const QString& cartella, const std::function<void(int)>& avanzamento) {
    const zip_int64_t quante = zip_get_num_entries(z, 0);
    zip_uint64_t totale = 0, fatto = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(quante); ++i) {
        zip_stat_t info;
        if (zip_stat_index(z, i, 0, &info) == 0 && (info.valid & ZIP_STAT_SIZE))
            totale += info.size;
    }
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(quante); ++i) {
        zip_file_t* voce = zip_fopen_index(z, i, 0);
        if (!voce) return zip_error_code_zip(zip_get_error(z));
        QFile uscita(cartella + QLatin1Char('/') + QString::fromUtf8(zip_get_name(z, i, 0)));
        if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(voce);
            return EstrazioneFallita;
        }
        char blocco[65536];
        zip_int64_t letti;
        while ((letti = zip_fread(voce, blocco, sizeof blocco)) > 0) {
            if (uscita.write(blocco, letti) != letti) {
                zip_fclose(voce);
                return EstrazioneFallita;
            }
            fatto += static_cast<zip_uint64_t>(letti);
            if (avanzamento && totale > 0) avanzamento(static_cast<int>(fatto * 90 / totale));
        }
        const int errore = letti < 0 ? zip_error_code_zip(zip_file_get_error(voce)) : 0;
        const int chiusura = zip_fclose(voce);
        if (errore != 0) return errore;
        if (chiusura != 0) return chiusura;
        if (!uscita.flush()) return EstrazioneFallita;
    }
    return RipristinoRiuscito;
}

int16_t leggiregistro(const QString& nome, std::map<QString, RecDataz>& slot) {
    slot.clear();
    int32_t handle = 0;
    int16_t stato = apriarchivio(nome, handle, passwordarchivio);
    if (stato != 0) return stato;
    VmxBOF(handle, 0);
    RecDataz record;
    QString codice;
    while ((stato = leggirecord(handle, 0, vmx::ModeNext, QString(), record, nullptr, &codice)) ==
           0)
        slot[codice] = record;
    VmxClose(handle);
    return stato == vmx::NotFound ? int16_t{0} : stato;
}

// A company of the present register that the zip's register lacks keeps its slot, unless the
// zip gives that slot to another company and the user lets the zip's one have it.
bool mantieniaziende(const std::map<QString, RecDataz>& attuale,
                     std::map<QString, RecDataz>& registro) {
    QSet<QString> nomi;
    for (const auto& [codice, record] : registro)
        if (!record.ragione_sociale.isEmpty()) nomi.insert(record.ragione_sociale);
    for (const auto& [codice, record] : attuale) {
        if (record.ragione_sociale.isEmpty() || nomi.contains(record.ragione_sociale)) continue;
        auto trovato = registro.find(codice);
        if (trovato == registro.end() || trovato->second.ragione_sociale.isEmpty()) {
            registro[codice] = record;
            continue;
        }
        const QString domanda = QStringLiteral("L'azienda ") + record.ragione_sociale +
                                QStringLiteral(" non è nell'elenco aziende del backup, che al suo "
                                               "posto ha ") +
                                trovato->second.ragione_sociale +
                                QStringLiteral(". Ripristinare ugualmente l'elenco aziende del "
                                               "backup?");
        if (messaggio(domanda, 292, QStringLiteral("Attenzione")) != RispostaSi) return false;
    }
    return true;
}

int16_t scriviregistro(const QString& nome, const std::map<QString, RecDataz>& registro) {
    int16_t stato = creaarchivio<RecDataz>(nome);
    int32_t handle = 0;
    if (stato == 0) stato = apriarchivio(nome, handle, passwordarchivio);
    if (stato != 0) return stato;
    {
        vmx::Transaction transazione(handle);
        stato = transazione.status();
        std::vector<QString> vecchi;
        RecDataz record;
        QString codice;
        VmxBOF(handle, 0);
        int16_t lettura = vmx::NotFound;
        while (stato == 0 && (lettura = leggirecord(handle, 0, vmx::ModeNext, QString(), record,
                                                    nullptr, &codice)) == 0)
            vecchi.push_back(codice);
        if (stato == 0 && lettura != vmx::NotFound) stato = lettura;
        for (const QString& c : vecchi)
            if (stato == 0) stato = cancellarecord(handle, c);
        for (const auto& [c, r] : registro)
            if (stato == 0) stato = scrivirecord(handle, c, r, vmx::PutInsert);
        if (stato == 0) stato = transazione.commit();
    }
    VmxClose(handle);
    return stato;
}

// The register that goes into place with the zip's installation database.
int preparaelenco(const QString& appoggio, bool conelenco) {
    std::map<QString, RecDataz> attuale, registro;
    const int16_t letto = leggiregistro(nomeinstallazione(QStringLiteral("dataz")), attuale);
    // A folder without a register of its own takes the zip's as it is.
    if (letto == vmx::Missing) return RipristinoRiuscito;
    if (letto != 0) return ArchivioDanneggiato;
    const QString copia = appoggio + QStringLiteral("/dataz");
    if (conelenco) {
        const int16_t stato = leggiregistro(copia, registro);
        if (stato != 0 && stato != vmx::Missing) return ArchivioDanneggiato;
        if (!mantieniaziende(attuale, registro)) return ElencoNonSostituito;
    } else {
        registro = attuale;
    }
    return scriviregistro(copia, registro) == 0 ? RipristinoRiuscito : EstrazioneFallita;
}

struct Spostato {
    QString nome;
    bool vecchio = false;
    bool giornale = false;
};

// Every file into place, the ones it replaces kept aside until all have moved; any failure
// puts every file back as it was.
int mettiinposto(const QStringList& nomi, const QString& appoggio) {
    const QString precedenti = appoggio + QStringLiteral("/precedenti/");
    if (!QDir().mkpath(precedenti)) return SostituzioneFallita;
    std::vector<Spostato> fatti;
    auto annulla = [&] {
        for (auto s = fatti.rbegin(); s != fatti.rend(); ++s) {
            const QString posto = cartelladati + s->nome;
            QFile::remove(posto);
            if (s->vecchio) sposta(precedenti + s->nome, posto);
            if (s->giornale)
                sposta(precedenti + s->nome + QStringLiteral("-journal"),
                       posto + QStringLiteral("-journal"));
        }
        return SostituzioneFallita;
    };
    for (const QString& nome : nomi) {
        const QString posto = cartelladati + nome;
        Spostato s{nome};
        if (ripristinotest::guastospostamento && ripristinotest::guastospostamento(nome))
            return annulla();
        if (QFile::exists(posto)) {
            if (!sposta(posto, precedenti + nome)) return annulla();
            s.vecchio = true;
        }
        // A journal left beside the old file must not be played back onto the new one.
        const QString giornale = posto + QStringLiteral("-journal");
        if (QFile::exists(giornale)) {
            s.giornale = sposta(giornale, precedenti + nome + QStringLiteral("-journal"));
            if (!s.giornale) {
                fatti.push_back(s);
                return annulla();
            }
        }
        fatti.push_back(s);
        if (!sposta(appoggio + QLatin1Char('/') + nome, posto)) return annulla();
    }
    return RipristinoRiuscito;
}

int ripristinadacartella(zip_t* z, const QString& appoggio, bool conelenco,
                         const std::function<void(int)>& avanzamento) {
    QStringList nomi;
    if (int r = leggivoci(z, nomi); r != 0) return r;
    if (!QDir().mkpath(appoggio)) return EstrazioneFallita;
    if (int r = estrai(z, appoggio, avanzamento); r != 0) return r;
    for (const QString& nome : nomi) {
        std::string esito;
        if (nomedatabase(nome) &&
            VmxCheckDatabase(locale(appoggio + QLatin1Char('/') + nome).toStdString(), esito) != 0)
            return ArchivioDanneggiato;
    }
    if (nomi.contains(QStringLiteral("installazione.db")))
        if (int r = preparaelenco(appoggio, conelenco); r != 0) return r;
    for (const QString& nome : nomi)
        if (nomedatabase(nome) && VmxScopeInUse(locale(cartelladati + nome).toStdString()))
            return ArchivioInUso;
    const int r = mettiinposto(nomi, appoggio);
    if (r == 0 && avanzamento) avanzamento(100);
    return r;
}

} // namespace

int ripristinazip(const QString& zip, bool conelenco, const std::function<void(int)>& avanzamento) {
    int errore = 0;
    zip_t* z = zip_open(locale(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errore);
    if (!z) return errore != 0 ? errore : ZIP_ER_OPEN;
    const QString appoggio = cartelladati + cartellaappoggio;
    QDir(appoggio).removeRecursively();
    const int risultato = ripristinadacartella(z, appoggio, conelenco, avanzamento);
    zip_discard(z);
    QDir(appoggio).removeRecursively();
    return risultato;
}

EsitoRipristino effettuaripristino(const QString& zip, bool conelenco,
                                   const std::function<void(int)>& avanzamento) {
    if (zip.isEmpty()) {
        QApplication::beep();
        return EsitoRipristino::PercorsoMancante;
    }
    if (messaggio(QStringLiteral("Gli archivi saranno sostituiti con quelli di backup. Confermare "
                                 "l'operazione?"),
                  292, QStringLiteral("Attenzione")) != RispostaSi)
        return EsitoRipristino::NonConfermato;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    chiudiarchiviaperti(chiusure);
    const int risultato = ripristinazip(zip, conelenco, avanzamento);
    QApplication::restoreOverrideCursor();
    QApplication::beep();
    if (risultato == 0)
        messaggio(QStringLiteral("Ripristino effettuato"), 64, QString());
    else
        messaggio(QStringLiteral("Il ripristino non è stato effettuato ") +
                      QString::number(risultato),
                  48, QString());
    riapriarchiviaperti(aperture);
    rileggiaziendacorrente();
    if (risultato == 0) {
        rigalog = (conelenco ? QStringLiteral("Effettuato ripristino dati (con dataz) ")
                             : QStringLiteral("Effettuato ripristino dati (senza dataz) ")) +
                  zip;
        scrivilog();
    }
    return risultato == 0 ? EsitoRipristino::Effettuato : EsitoRipristino::Fallito;
}
