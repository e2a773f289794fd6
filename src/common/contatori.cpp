/*
 * Hands out numbers from named counter records and turns them into keys for new records.
 * prendicontatore() reads, increments and writes back one counter; prendichiave() and the aggiungi
 * template build on it, the template repeating it as long as the insert finds its key taken.
 * Results travel in shared variables, the status in statoarchivio and the number in
 * letturapr.valore, so a caller must use them before another archive call replaces them.
 * prendicontatore() takes no lock itself: bloccacontatore(), or BlocchiContatori for several
 * counters, does that as a separate step.
 */
#include "common/contatori.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/attesa.h"
#include "common/copiarecord.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"

namespace {

int pausa = 50;
int attesa = 10000;

// The keyed insert shared by the six procedures: the target, its buffer and its key form.
// Answers the key of the last insert tried.
template <typename R>
QString aggiungi(const char* contatore, int16_t posizione, bool flush, int32_t handle,
                 const R& buffer, QString (*forma)(int32_t)) {
    const QString nome = QString::fromLatin1(contatore);
    QString chiave;
    do {
        // Without a number there is nothing to insert: the loop ends and chiave stays empty or
        // holds the key refused before.
        if (!prendicontatore(nome, posizione, flush)) break;
        chiave = forma(letturapr.valore);
        // With the counter at 12 and key 13 taken, the first round answers Duplicate and the
        // second inserts under 14.
        statoarchivio = scrivirecord(handle, chiave, buffer, vmx::PutInsert);
    } while (statoarchivio == vmx::Duplicate);
    return chiave;
}

// Padded with zeros to the width; a negative number keeps its sign in front, as arg() puts it.
QString cifre(int32_t numero, int larghezza) {
    if (numero < 0) return QStringLiteral("%1").arg(numero, larghezza, 10, QChar('0'));
    // A number longer than the width is not cut: 123456 on five digits stays "123456".
    return QString::number(numero).rightJustified(larghezza, QLatin1Char('0'));
}

} // namespace

QString chiaveotto(int32_t numero) {
    return cifre(numero, 8);
}
QString chiavecinque(int32_t numero) {
    return cifre(numero, 5);
}
QString chiavebianco(int32_t numero) {
    return numerotesto(numero);
}

// Both are in milliseconds and count from the next bloccacontatore(), which reads them at each
// call.
void impostaattesacontatore(int pausams, int attesams) {
    pausa = pausams;
    attesa = attesams;
}

bool bloccacontatore(const QString& nome) {
    statoarchivio = attendialtrui([&] { return VmxLock(hpr, nome.toStdString()); },
                                  [](int16_t stato) { return stato == vmx::Locked; },
                                  QStringLiteral("Il contatore \"") + nome +
                                      QStringLiteral("\" è in uso su un'altra postazione.\r"
                                                     "Continuare ad attendere?"),
                                  pausa, attesa);
    return statoarchivio == 0;
}

void sbloccacontatore(const QString& nome) {
    statoarchivio = VmxUnlock(hpr, nome.toStdString());
}

bool prendicontatore(const QString& nome, int16_t posizione, bool flush) {
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, nome, letturapr);
    erroriarchivio(OpLettura, 4, posizione);
    if (statoarchivio != 0) return false;
    // Incremented before copiarecordpr(), since the record written is scritturapr and not the one
    // just read.
    letturapr.valore += 1;
    copiarecordpr();
    statoarchivio = scrivirecord(hpr, nome, scritturapr, vmx::PutInsertOrReplace);
    erroriarchivio(OpRegistrazione, 4, static_cast<int16_t>(posizione + 1));
    if (statoarchivio != 0) return false;
    if (flush) statoarchivio = VmxFlush(hpr);
    return true;
}

bool prendichiave(const QString& nome, int16_t posizione, QString& chiave, bool otto) {
    // On failure chiave is left as the caller had it.
    if (!prendicontatore(nome, posizione)) return false;
    chiave = otto ? chiaveotto(letturapr.valore) : chiavebianco(letturapr.valore);
    return true;
}

void aggiungitt() {
    aggiungi("dati", 228, false, htt, scritturatt, chiavebianco);
}
void aggiungipp() {
    valorepassato = aggiungi("pp", 267, true, hpp, scritturapp, chiaveotto);
}
QString inseriscipp(const QString& chiave) {
    QString usata = chiave;
    statoarchivio = scrivirecord(hpp, chiave, scritturapp, vmx::PutInsert);
    // Only a taken key moves on to the counter; any other failure goes straight to the report
    // below, with the status of the last attempt.
    if (statoarchivio == vmx::Duplicate) {
        aggiungipp();
        usata = valorepassato;
    }
    erroriarchivio(OpRegistrazione, 40, 268);
    return statoarchivio == 0 ? usata : QString();
}
void aggiungisd() {
    aggiungi("scaclird", 66, true, hsd, scritturasd, chiaveotto);
}
void aggiungisf() {
    aggiungi("scafornrd", 78, true, hsf, scritturasf, chiaveotto);
}
void aggiungiia() {
    aggiungi("iv", 267, true, hia, scritturaia, chiavebianco);
}
// Draws on the same "iv" counter as aggiungiia(), so the two archives share one run of numbers.
void aggiungiiv() {
    aggiungi("iv", 244, true, hiv, scritturaiv, chiavebianco);
}

BlocchiContatori::~BlocchiContatori() {
    // Each unlock writes its own status into statoarchivio, which would hide the outcome of the
    // save from whoever reads it afterwards.
    const int16_t stato = statoarchivio;
    for (auto it = presi_.rbegin(); it != presi_.rend(); ++it)
        sbloccacontatore(*it);
    statoarchivio = stato;
}

bool BlocchiContatori::prendi(const QString& nome, int16_t posizione) {
    if (!bloccacontatore(nome)) {
        if (statoarchivio != vmx::Locked) erroriarchivio(OpLettura, 4, posizione);
        return false;
    }
    // Noted only once the lock is held, so the destructor never releases a counter that this
    // object did not take.
    presi_.push_back(nome);
    return true;
}
