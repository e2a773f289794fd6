/*
 * Carries out the archive operations on assets: lookup, registration, change, manual plan,
 * dismissal, deletion, and the posting of a year's plan rows. The operations share global state: a
 * read fills letturaba, a write goes out from scritturaba, and the outcome of the last step is in
 * statoarchivio, which must be tested or saved before another call replaces it. Each operation
 * opens "ba", works and closes it again. Steps that must succeed together run in a vmx transaction
 * that concludi commits. Listing and posting choose assets and rows through the same two helpers,
 * so they agree on what belongs to a year.
 */
#include "assets/beni.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiarecord.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "common/validita.h"

#include <QApplication>
#include <algorithm>
#include <map>

namespace {

// These two numbers only tell the error reports which archive a failed step belongs to; reads and
// writes go through the handles hba and hpr.
constexpr int16_t archiviobeni = 34;
constexpr int16_t archivioprogressivi = 4;
// Serves both as the key of the counter's record and as the name of its lock.
const QString contatorebeni = QStringLiteral("ba");

// The asset of exactly that description into letturaba, with "ba" already open.
int16_t leggiperdescrizione(const QString& descrizione, QString* chiave) {
    // Index 1 is searched by description, but chiave receives the primary key, which is what the
    // later write or delete needs.
    return leggirecord(hba, 1, vmx::ModeEqual, descrizione, letturaba, nullptr, chiave);
}

// The same for a save, which is not made when the read fails: that is reported at the
// position, and answered as NonFatto; otherwise Fatto when found, Mancante when not.
EsitoBene cercaperdescrizione(const QString& descrizione, QString* chiave, int16_t posizione) {
    const EsitoRicerca letto{leggiperdescrizione(descrizione, chiave)};
    if (riportaricerca(letto, archiviobeni, posizione)) return EsitoBene::NonFatto;
    return letto.trovata() ? EsitoBene::Fatto : EsitoBene::Mancante;
}

// The counter read, moved by passo and written back; reported at 1150 and 1151.
bool muovicontatore(int32_t passo) {
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, contatorebeni, letturapr);
    erroriarchivio(OpLettura, archivioprogressivi, 1150);
    if (statoarchivio != 0) return false;
    // The moved number stays in letturapr.valore, and registrabene builds the asset's key from
    // there after each call.
    letturapr.valore += passo;
    scritturapr = letturapr;
    statoarchivio = scrivirecord(hpr, contatorebeni, scritturapr, vmx::PutInsertOrReplace);
    erroriarchivio(OpRegistrazione, archivioprogressivi, 1151);
    return statoarchivio == 0;
}

// Ends a transaction: commit when every step went well, the report either way.
bool concludi(vmx::Transaction& transazione, bool riuscito, int16_t posizione) {
    // On failure nothing is committed and statoarchivio keeps the status of the step that failed,
    // which its caller has already reported.
    if (riuscito) {
        statoarchivio = transazione.commit();
        erroriarchivio(OpRegistrazione, archiviobeni, posizione);
        return statoarchivio == 0;
    }
    return false;
}

// Texts the archive could not keep as typed (a lone surrogate half): told to the user.
bool testisalvabili(const RecBa& bene) {
    // Checked before any archive is opened or locked, so a refused text leaves nothing to undo and
    // the message holds up no one else.
    const auto campo = campononvalido({{QStringLiteral("Descrizione"), bene.descrizione},
                                       {QStringLiteral("Categoria"), bene.categoria},
                                       {QStringLiteral("Classe"), bene.classe},
                                       {QStringLiteral("Documento"), bene.documento},
                                       {QStringLiteral("Note"), bene.note}});
    if (!campo) return true;
    QApplication::beep();
    messaggio(campo->messaggio, 48, QString());
    return false;
}

} // namespace

EsitoRicerca trovabene(const QString& descrizione, QString* chiave) {
    apriba();
    if (statoarchivio != 0) return {statoarchivio}; // reported by the opener
    // The result is kept in letto, so closing the archive cannot alter it, and the report is made
    // with "ba" already closed. letturaba stays filled afterwards; controlladismissione reads the
    // asset from there.
    const EsitoRicerca letto{leggiperdescrizione(descrizione, chiave)};
    chiudiba();
    riportaricerca(letto, archiviobeni, 1156);
    return letto;
}

EsitoBene registrabene(const RecBa& bene, QString* chiave) {
    if (!testisalvabili(bene)) return EsitoBene::NonFatto;
    // The counter is locked before anything is read and released only after the commit, so two
    // workstations cannot take the same number. A lock held elsewhere is the one failure not
    // reported here.
    if (!bloccacontatore(contatorebeni)) {
        if (statoarchivio != vmx::Locked) erroriarchivio(OpLettura, archivioprogressivi, 1150);
        return EsitoBene::NonFatto;
    }
    apriba();
    EsitoBene esito = EsitoBene::NonFatto;
    if (statoarchivio == 0) {
        // The counter and the asset are one transaction: a failed insert gives the number back.
        vmx::Transaction transazione({hba, hpr});
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, archiviobeni, 1152);
        bool riuscito = statoarchivio == 0;
        // Another workstation may have registered the description since the box was left.
        if (riuscito) {
            // Here finding the asset is the bad case: Fatto from the search becomes Presente, a
            // failed read becomes NonFatto, and only Mancante lets the registration go on.
            const EsitoBene presente = cercaperdescrizione(bene.descrizione, nullptr, 1152);
            if (presente != EsitoBene::Mancante) {
                esito = presente == EsitoBene::Fatto ? EsitoBene::Presente : EsitoBene::NonFatto;
                riuscito = false;
            }
        }
        QString usata;
        // The counter moves only if the description is free. With the counter at 41 the key is
        // made from 42; if that key is taken the counter goes on to 242 for one more try. If that
        // fails too, nothing is committed and the counter stays at 41.
        if (riuscito && muovicontatore(1)) {
            scritturaba = bene;
            usata = chiavecinque(letturapr.valore);
            statoarchivio = scrivirecord(hba, usata, scritturaba, vmx::PutInsert);
            // Only a duplicate key earns the second try. If moving the counter fails,
            // statoarchivio holds that failure and the test below ends the registration.
            if (statoarchivio == vmx::Duplicate && muovicontatore(200)) {
                usata = chiavecinque(letturapr.valore);
                statoarchivio = scrivirecord(hba, usata, scritturaba, vmx::PutInsert);
            }
            erroriarchivio(OpRegistrazione, archiviobeni, 1152);
            riuscito = statoarchivio == 0;
        } else {
            riuscito = false;
        }
        if (concludi(transazione, riuscito, 1152)) {
            esito = EsitoBene::Fatto;
            // Set only after the commit, so a caller never receives the key of an asset that was
            // not stored.
            if (chiave) *chiave = usata;
        }
    }
    chiudiba();
    sbloccacontatore(contatorebeni);
    // Flushed once the lock is released, and only for a stored asset. The flush changes
    // statoarchivio but not the answer.
    if (esito == EsitoBene::Fatto) statoarchivio = VmxFlush(hpr);
    return esito;
}

EsitoBene variabene(const QString& chiave, const RecBa& bene) {
    // Without a key there is no stored asset to change, so the archive is not even opened.
    if (chiave.isEmpty()) return EsitoBene::Mancante;
    if (!testisalvabili(bene)) return EsitoBene::NonFatto;
    apriba();
    if (statoarchivio != 0) return EsitoBene::NonFatto;
    EsitoBene esito = EsitoBene::NonFatto;
    {
        // The inner block ends the transaction before chiudiba closes the archive it works on.
        vmx::Transaction transazione(hba);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, archiviobeni, 1153);
        bool riuscito = statoarchivio == 0;
        if (riuscito) {
            // Read by primary key and not by description, because the description may be one of
            // the things changed in the window.
            const EsitoRicerca letto{leggirecord(hba, 0, vmx::ModeEqual, chiave, letturaba)};
            if (!letto.trovata()) {
                riportaricerca(letto, archiviobeni, 1153);
                esito = letto.assente() ? EsitoBene::Mancante : EsitoBene::NonFatto;
                riuscito = false;
            } else if (letturaba.dismesso == 1) {
                // A dismissal made meanwhile stays: the change would undo it.
                esito = EsitoBene::Dismesso;
                riuscito = false;
            }
        }
        if (riuscito) {
            // The whole record is replaced, so it starts from the window's values and then takes
            // back from letturaba what the window must not decide. The dismissal fields can be
            // emptied because a dismissed asset was refused above.
            scritturaba = bene;
            scritturaba.dismesso = 0;
            scritturaba.data_dismissione.clear();
            scritturaba.note_dismissione.clear();
            scritturaba.piano_manuale = letturaba.piano_manuale;
            scritturaba.piano_contabilizzato.fill(0);
            // ultima_riga is the index of the last row, itself included. With stored flags 1, 1,
            // 1, 0 and a new ultima_riga of 1, the result is 1, 1, 0, 0: rows no longer in the
            // plan lose their posted flag, the others keep it.
            for (int i = 0; i <= scritturaba.ultima_riga && i < righemassimepiano; ++i)
                scritturaba.piano_contabilizzato[static_cast<size_t>(i)] =
                    letturaba.piano_contabilizzato[static_cast<size_t>(i)];
            // Carried over unchanged, since the replacement would otherwise overwrite the stored
            // values with those in bene.
            scritturaba.nonusato28 = letturaba.nonusato28;
            scritturaba.nonusato29 = letturaba.nonusato29;
            scritturaba.nonusato30 = letturaba.nonusato30;
            scritturaba.nonusato31 = letturaba.nonusato31;
            scritturaba.nonusato32 = letturaba.nonusato32;
            scritturaba.nonusato33 = letturaba.nonusato33;
            statoarchivio = scrivirecord(hba, chiave, scritturaba, vmx::PutReplace);
            erroriarchivio(OpRegistrazione, archiviobeni, 1153);
            riuscito = statoarchivio == 0;
        }
        // When this is false, esito keeps the reason set above: Mancante, Dismesso or NonFatto.
        if (concludi(transazione, riuscito, 1153)) esito = EsitoBene::Fatto;
    }
    chiudiba();
    return esito;
}

EsitoBene registrapianomanuale(const QString& descrizione, const TabellaPiano& piano) {
    apriba();
    if (statoarchivio != 0) return EsitoBene::NonFatto;
    QString chiave;
    EsitoBene esito = cercaperdescrizione(descrizione, &chiave, 1159);
    if (esito == EsitoBene::Fatto) {
        // The write replaces the whole record, so scritturaba must hold the stored asset before
        // the flag and the plan are laid over it.
        copiarecordba();
        scritturaba.piano_manuale = 1;
        pianoinbene(piano, scritturaba);
        statoarchivio = scrivirecord(hba, chiave, scritturaba, vmx::PutReplace);
        erroriarchivio(OpRegistrazione, archiviobeni, 1159);
        esito = statoarchivio == 0 ? EsitoBene::Fatto : EsitoBene::NonFatto;
    }
    chiudiba();
    return esito;
}

ControlloDismissione controlladismissione(const QString& descrizione, const QString& data) {
    // A read that failed was reported: nothing more to say of the asset.
    if (!trovabene(descrizione).trovata()) return ControlloDismissione::Mancante;
    if (letturaba.dismesso == 1) return ControlloDismissione::GiaDismesso;
    // The dates are converted before comparing, since as plain text 01/02/2024 would sort before
    // 31/01/2024. A dismissal on the day of purchase is allowed.
    if (dataaaaammgg(data) < dataaaaammgg(letturaba.data_acquisto))
        return ControlloDismissione::DataPrecedente;
    return ControlloDismissione::Possibile;
}

EsitoBene dismettibene(const QString& descrizione, const QString& data, const QString& nota) {
    apriba();
    if (statoarchivio != 0) return EsitoBene::NonFatto;
    QString chiave;
    EsitoBene esito = cercaperdescrizione(descrizione, &chiave, 1154);
    if (esito == EsitoBene::Fatto) {
        // Tested again on a fresh read, because another workstation may have dismissed the asset
        // after controlladismissione answered. The date is not compared again: the caller must
        // have done that check first.
        if (letturaba.dismesso == 1) {
            esito = EsitoBene::Dismesso;
        } else {
            copiarecordba();
            scritturaba.dismesso = 1;
            scritturaba.data_dismissione = data;
            scritturaba.note_dismissione = nota;
            statoarchivio = scrivirecord(hba, chiave, scritturaba, vmx::PutReplace);
            erroriarchivio(OpRegistrazione, archiviobeni, 1154);
            esito = statoarchivio == 0 ? EsitoBene::Fatto : EsitoBene::NonFatto;
        }
    }
    chiudiba();
    return esito;
}

EsitoBene eliminabene(const QString& descrizione) {
    apriba();
    if (statoarchivio != 0) return EsitoBene::NonFatto; // reported by the opener
    QString chiave;
    if (const EsitoBene trovato = cercaperdescrizione(descrizione, &chiave, 9221);
        trovato != EsitoBene::Fatto) {
        chiudiba();
        return trovato;
    }
    statoarchivio = cancellarecord(hba, chiave);
    erroriarchivio(OpCancellazione, archiviobeni, 9221);
    // Saved before closing, because statoarchivio is shared and the answer must be that of the
    // deletion. The log line is written only when the asset is really gone.
    const bool riuscito = statoarchivio == 0;
    chiudiba();
    if (!riuscito) return EsitoBene::NonFatto;
    rigalog = QStringLiteral("Cancellato dai beni ammortizzabili ") + descrizione;
    scrivilog();
    return EsitoBene::Fatto;
}

bool filtrocorrisponde(const QString& filtro, const QString& valore) {
    // The whole text must match: "auto" takes "AUTO" but not "Autocarri". An empty filter also
    // takes assets whose own field is empty.
    return filtro.isEmpty() || filtro.toUpper() == valore.toUpper();
}

bool annoammortamentovalido(int anno) {
    return anno >= 1940 && anno <= 2100;
}

namespace {

bool beneselezionato(const RecBa& bene, const QString& categoria, const QString& classe) {
    return bene.dismesso == 0 && filtrocorrisponde(categoria, bene.categoria) &&
           filtrocorrisponde(classe, bene.classe);
}

// Calls f with the index of each plan row of that year and posted flag. With years 2022, 2023,
// 2024 and flags 1, 0, 0, asking for 2023 and flag 0 calls f(1) alone. ultima_riga is capped to
// stay inside the arrays, and a negative one gives no rows.
template <typename F> void perogniriga(const RecBa& bene, int anno, int16_t contabilizzato, F f) {
    const int ultima = std::min<int>(bene.ultima_riga, righemassimepiano - 1);
    for (int i = 0; i <= ultima; ++i) {
        const auto u = static_cast<size_t>(i);
        if (bene.piano_anno[u] == anno && bene.piano_contabilizzato[u] == contabilizzato) f(u);
    }
}

} // namespace

std::vector<RigaAnno> righeanno(int anno, const QString& categoria, const QString& classe,
                                int16_t contabilizzato) {
    std::vector<RigaAnno> righe;
    apriba();
    {
        const vmx::Snapshot lettura(hba); // one state of the assets, read under one lock
        statoarchivio = 0;
        QString indice;
        while (statoarchivio == 0) {
            // Each read moves one asset on along the description index, which gives the list its
            // order; the first status other than 0 ends the walk. indice receives the description
            // as the index holds it.
            statoarchivio = leggirecord(hba, 1, vmx::ModeNext, QString(), letturaba, &indice);
            if (statoarchivio != 0) break;
            if (!beneselezionato(letturaba, categoria, classe)) continue;
            perogniriga(letturaba, anno, contabilizzato, [&](size_t i) {
                righe.push_back({indice, letturaba.piano_totale[i]});
            });
        }
    }
    chiudiba();
    return righe;
}

QString rigalistaammortamento(const RigaAnno& riga) {
    // Cutting to 30 and padding to 31 leaves at least one space before the amount. rightJustified
    // does not shorten a longer text, hence the final cut to 14.
    QString linea = riga.descrizione.left(30).leftJustified(31) +
                    formattaimporto(Importo::dadouble(riga.quota)).rightJustified(14).left(14);
    // Doubled last, so the columns are measured on the real text; a line with one "&" ends up 46
    // characters long instead of 45.
    return linea.replace(u'&', QStringLiteral("&&"));
}

bool contabilizzaanno(int anno, const QString& categoria, const QString& classe, int16_t valore) {
    apriba();
    if (statoarchivio != 0) return false;
    // Only rows in the opposite state are looked for, so an asset whose rows already have the
    // wanted flag is not rewritten.
    const int16_t cercato = valore == 1 ? 0 : 1;
    // Keys first, then the writes: the rows of one asset change together, in one write.
    std::map<QString, RecBa> modificati;
    bool riuscito = true;
    {
        vmx::Transaction transazione(hba);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, archiviobeni, 1155);
        riuscito = statoarchivio == 0;
        QString chiave;
        while (riuscito) {
            statoarchivio =
                leggirecord(hba, 1, vmx::ModeNext, QString(), letturaba, nullptr, &chiave);
            if (statoarchivio != 0) break;
            if (!beneselezionato(letturaba, categoria, classe)) continue;
            bool cambiato = false;
            // The change is made on a copy: letturaba is still being walked by perogniriga and is
            // overwritten by the next read.
            RecBa bene = letturaba;
            perogniriga(letturaba, anno, cercato, [&](size_t i) {
                bene.piano_contabilizzato[i] = valore;
                cambiato = true;
            });
            if (cambiato) modificati.emplace(chiave, bene);
        }
        // Writing starts only when the walk is over, so replaced records cannot disturb the order
        // being read. The first failed write stops the rest, and the commit is then skipped,
        // undoing the earlier ones too.
        for (auto& [chiavebene, bene] : modificati) {
            if (!riuscito) break;
            scritturaba = bene;
            statoarchivio = scrivirecord(hba, chiavebene, scritturaba, vmx::PutReplace);
            erroriarchivio(OpRegistrazione, archiviobeni, 1155);
            riuscito = statoarchivio == 0;
        }
        // A selection without matching rows writes nothing and still answers true.
        riuscito = concludi(transazione, riuscito, 1155);
    }
    chiudiba();
    return riuscito;
}
