/*
 * Supplies the maintenance windows with file name checks, register and year lookups, closing and
 * reopening of the shared archives, the single-window rule and the wait for a busy archive. The
 * register functions read through the shared handle hdataz into the shared record letturadataz, so
 * the current company's data is overwritten until rileggiaziendacorrente restores it. Several of
 * them also leave their result in statoarchivio. The window count and the waiting times are
 * module-wide settings that can be replaced.
 */
#include "company/archivimanutenzione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/attesa.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "common/stato.h"
#include "engine/vmx.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QWidget>
#include <cerrno>

int codicedisco(int16_t stato) {
    switch (stato) {
    case vmx::DiskFull:
        return ENOSPC;
    case vmx::IoError:
        return EIO;
    case vmx::TooManyFiles:
        return EMFILE;
    default:
        return 0;
    }
}

namespace {

// Text that is not a number converts to 0, which falls outside the range and is refused.
bool annoammesso(const QString& anno) {
    const int valore = anno.toInt();
    return valore >= primoannocontabile && valore <= ultimoannocontabile;
}

// Created on first use, so a count can be installed at any moment; while it is empty,
// contafinestreaperte uses the default.
std::function<int()>& contafinestreinstallato() {
    static std::function<int()> conta;
    return conta;
}

} // namespace

// Anchored to the whole name: "$" alone would also match before a final newline.
bool nomedatabase(const QString& nome) {
    static const QRegularExpression azienda(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z]{2}\\.db")));
    static const QRegularExpression anno(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{4})[A-Z]{2}\\.db")));
    if (nome == QLatin1String("installazione.db") || azienda.match(nome).hasMatch()) return true;
    // The pattern checks only the form, the year is checked apart: "2026AB.db" passes, while
    // "1989AB.db" matches but is refused.
    const auto trovato = anno.match(nome);
    return trovato.hasMatch() && annoammesso(trovato.captured(1));
}

bool nomefileprogramma(const QString& nome) {
    static const QRegularExpression annuale(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{4})[A-Z]{2}(--\\.isx|BK\\.DAT)")));
    if (nomedatabase(nome)) return true;
    const auto trovato = annuale.match(nome);
    return trovato.hasMatch() && annoammesso(trovato.captured(1));
}

int16_t elencaaziende(std::vector<AziendaElencata>& aziende) {
    aziende.clear();
    // Moves index 1 to its start, since the loop below asks only for the next record.
    VmxBOF(hdataz, 1);
    QString codice;
    int16_t stato;
    while ((stato = leggirecord(hdataz, 1, vmx::ModeNext, QString(), letturadataz, nullptr,
                                &codice)) == 0)
        aziende.push_back({codice, letturadataz.ragione_sociale});
    // NotFound from a "next" read is the end of the list, not an error. After another status, the
    // companies read so far stay in aziende.
    return stato == vmx::NotFound ? int16_t{0} : stato;
}

QStringList anniazienda(const QString& codice) {
    QStringList anni;
    for (int anno = primoannocontabile; anno <= ultimoannocontabile; ++anno) {
        const QString testo = QString::number(anno);
        int32_t handle = 0;
        // The archive is opened only to learn whether it can be, and closed at once. An archive
        // that fails to open for whatever reason leaves its year out.
        if (apriarchivio(cartelladati + testo + codice + QStringLiteral("ct"), handle,
                         passwordarchivio) == 0) {
            anni.append(testo);
            VmxClose(handle);
        }
    }
    return anni;
}

bool leggislot(const QString& codice, const QString& ragionesociale) {
    statoarchivio = leggirecord(hdataz, 0, vmx::ModeEqual, codice, letturadataz);
    // Only a null name skips the comparison; an empty but non-null one is still compared with the
    // slot.
    if (statoarchivio == 0 && !ragionesociale.isNull() &&
        letturadataz.ragione_sociale != ragionesociale)
        statoarchivio = vmx::NotFound; // the slot changed hands meanwhile
    return statoarchivio == 0;
}

void rileggiaziendacorrente() {
    // With no current company, or when its slot cannot be read, the record is blanked rather than
    // left holding some other company.
    if (codiceazienda.isEmpty() ||
        leggirecord(hdataz, 0, vmx::ModeEqual, codiceazienda, letturadataz) != 0)
        letturadataz = RecDataz{};
}

bool chiudiarchiviaperti(const PosizioniArchivi& p) {
    bool riuscito = true;
    for (auto [chiudi, posizione] :
         {std::pair{&chiudidataz, p.dataz}, std::pair{&chiudiciva, p.civa},
          std::pair{&chiudict, p.ct}, std::pair{&chiudipc, p.pc}, std::pair{&chiudipr, p.pr}}) {
        // The call stands before the test, on a line of its own: inside the && chain, the first
        // failure would leave the remaining archives open.
        chiudi(posizione);
        riuscito = riuscito && statoarchivio == 0;
    }
    return riuscito;
}

bool riapriarchiviaperti(const PosizioniArchivi& p) {
    bool riuscito = true;
    for (auto [apri, posizione] :
         {std::pair{&apriciva, p.civa}, std::pair{&apridataz, p.dataz}, std::pair{&aprict, p.ct},
          std::pair{&apripc, p.pc}, std::pair{&apripr, p.pr}}) {
        // As in closing, each archive is tried even after another has failed.
        apri(posizione);
        riuscito = riuscito && statoarchivio == 0;
    }
    return riuscito;
}

void impostacontafinestre(std::function<int()> conta) {
    contafinestreinstallato() = std::move(conta);
}

int contafinestreaperte() {
    return contafinestreinstallato() ? contafinestreinstallato()() : contafinestre();
}

bool finestraunicapermessa(bool testobreve) {
    // The main window counts as one, so a count of 2 means that another window is open.
    if (contafinestreaperte() < 2) return true;
    QApplication::beep();
    messaggio(testobreve ? QStringLiteral("Tutte le finestre devono essere chiuse")
                         : QStringLiteral("Tutte le finestre devono essere chiuse prima di "
                                          "effettuare l'operazione richiesta"),
              48, QString());
    return false;
}

namespace {
// Both in milliseconds: the pause between two tries, and the wait before the user is asked.
int pausaarchivi = 50;
int attesaarchivi = 10000;
} // namespace

void impostaattesaarchivi(int pausams, int attesams) {
    pausaarchivi = pausams;
    attesaarchivi = attesams;
}

int16_t attendiarchivio(const QString& nome, const std::function<int16_t()>& prova) {
    // Only these two statuses are worth another try; any other, success included, ends the wait at
    // once.
    return attendialtrui(
        prova, [](int16_t stato) { return stato == vmx::Busy || stato == vmx::LocksNotShared; },
        QStringLiteral("L'archivio \"") + nome +
            QStringLiteral("\" è in uso su un'altra postazione.\rContinuare ad attendere?"),
        pausaarchivi, attesaarchivi);
}
