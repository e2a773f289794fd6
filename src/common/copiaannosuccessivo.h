// The next year's copy of a due date of the working year. Opening the next year carries the
// open due dates across under keys of their own; a collection, payment, change or deletion
// made afterwards in the working year must reach that copy too, or the next year would still
// see the money owed and count it a second time when it is collected there.
#pragma once

#include "common/rec_cassa.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

enum class StatoCopia {
    Nessuna, // no next year, or it does not hold the due date
    Aperta,
    Pagata, // collected or paid in the next year already
    // A due date typed by hand, of no copy of its amount and date, while the next year holds
    // others of its party and document: that year's own or a copy changed there, which nothing
    // tells apart. The caller acts on the working year alone and says so.
    Incerta,
    // An archive step failed (reported), or the next year holds copies of the document that
    // cannot be told apart for sure (told to the user): the caller rolls back.
    Errore
};

class CopiaAnnoSuccessivo {
public:
    // Opens the next year's "sd" (cliente) or "sf" when that year exists.
    explicit CopiaAnnoSuccessivo(bool cliente);
    ~CopiaAnnoSuccessivo();
    CopiaAnnoSuccessivo(const CopiaAnnoSuccessivo&) = delete;
    CopiaAnnoSuccessivo& operator=(const CopiaAnnoSuccessivo&) = delete;

    // Errore when the next year exists but its archive could not be opened (reported).
    StatoCopia apertura() const { return apertura_; }
    // The handle to add to the save's transaction; 0 without a next year.
    int32_t handle() const { return handle_; }
    // The scopes of the save's transaction: those given and the next year's, when there is one.
    std::vector<int32_t> ambiti(std::vector<int32_t> handles) const;
    bool cliente() const { return cliente_; }
    // The next year, four digits, as the messages name it.
    static QString anno();

    // Inside the save's transaction: the copy of the due date of that key, as the working year
    // (its archive of this kind, open at handle) stores it before the save. The copy is of the
    // same party and document (number, date, type, registration: what no window changes); of
    // its instalments the one of equal amount and date, an open one first among equals, or,
    // where the next year changed them, the one left over once every other open instalment of
    // the document has found its own. A due date typed by hand (no registration) is a document
    // of its own only by its amount and date: the next year's hand-typed due dates of the party
    // share the rest, so none is taken by elimination (Incerta).
    // Only a due date marked as carried from the working year is a copy: the next year's own
    // registration of the same document under the same number is not. An unmarked one is a
    // copy carried by an earlier version only in a year it opened, and there only while the
    // next year's register does not hold the document under that number; where it does,
    // nothing tells the two apart (Incerta).
    StatoCopia cerca(int32_t handle, const QString& chiave, const RecSd& originale);
    StatoCopia cerca(int32_t handle, const QString& chiave, const RecSf& originale);
    // The open copy found, when the next year changed its amount or date from what the working
    // year carried (found by elimination); none when it holds what was carried.
    struct Variata {
        QString chiave;
        double importo = 0;
        QString scadenza;
        bool operator==(const Variata&) const = default;
    };
    const std::optional<Variata>& variata() const { return variata_; }
    // On the copy found open: removed, as the carry-over leaves out a due date already
    // settled or deleted; or given the due date's new amount and date.
    bool cancella();
    bool varia(double importo, const QString& scadenza);
    // A due date open in the working year that the next year holds no copy of (reopened, or
    // written anew): its copy written there as the opening carries one, under a key of its
    // own past the last; the next year's counter moves on past a key taken, as every insert
    // does. True without a next year; nothing is written once togli left there a copy it could
    // not tell (soloannolavoro).
    bool riporta(const RecSd& aperta);
    bool riporta(const RecSf& aperta);
    // Before the working year's due dates of those keys (in its archive of this kind, open at
    // handle) are deleted: their open copies leave the next year. False when a copy is settled
    // there, or changed there without the user's answer (both told to the user), or an archive
    // step failed (reported): the caller rolls back.
    // The copy of a due date that is not told for sure (Incerta) stays there: see soloannolavoro.
    bool togli(int32_t handle, const std::vector<QString>& chiavi);
    // The user's answer, asked before the save's transaction, for the copy the next year changed
    // of the due date of that key, as variata() showed it: togli then takes it out of the next
    // year too (cancella) or leaves it there as it is, and refuses (told) when it no longer
    // finds the copy so.
    void risposta(const QString& chiave, const Variata& vista, bool cancella);
    // Whether togli left in the next year a copy it could not tell: the caller says so once its
    // save is done (messaggiosoloannolavoro).
    bool soloannolavoro() const { return soloannolavoro_; }
    // Once the save is committed: says so when togli left such a copy.
    void avvisa() const;

private:
    template <typename R>
    StatoCopia cercatra(int32_t handle, const QString& chiave, const R& originale,
                        const std::vector<QString>& trattate = {});
    // The due dates of the original's party and document in the archive at handle.
    template <typename R> using Rate = std::vector<std::pair<QString, R>>;
    template <typename R> bool rate(int32_t handle, const R& originale, Rate<R>& trovate);
    template <typename R> bool variacon(double importo, const QString& scadenza);
    template <typename R> bool riportacon(const R& aperta);
    template <typename R> bool toglicon(int32_t handle, const std::vector<QString>& chiavi);
    // Leaves among the candidates only the working year's copies; incerte when unmarked ones
    // may be the next year's own and were left out. False when a read failed (reported).
    template <typename R> bool solocopie(const R& originale, Rate<R>& candidate, bool& incerte);
    // Whether the next year's register holds the due date's document under its number.
    template <typename R> bool registratanelsuccessivo(const R& originale, bool& registrata);

    bool cliente_;
    int16_t archivio_;
    int32_t handle_ = 0;
    StatoCopia apertura_ = StatoCopia::Nessuna;
    // The next year was opened by a version that marks its copies: its unmarked due dates are
    // its own.
    bool segnate_ = false;
    QString chiave_; // of the open copy found
    std::optional<Variata> variata_;
    bool soloannolavoro_ = false;
    struct Risposta {
        QString chiave; // of the working year's due date
        Variata vista;
        bool cancella = false;
    };
    std::optional<Risposta> risposta_;
    int32_t ultima_ = -1; // the last key of the next year's archive, once looked for
};

// The scopes of a save that opens the next year's copy only when it may need it.
inline std::vector<int32_t> ambiti(const std::optional<CopiaAnnoSuccessivo>& copia,
                                   std::vector<int32_t> handles) {
    return copia ? copia->ambiti(std::move(handles)) : handles;
}

// The year a copy in the next year was carried from, "" for that year's own due date: every
// writer of a copy marks it (copiariportata), and nothing else writes the mark. "sf" has no
// field to spare: the year follows the party and date in its party-and-date field, whose index
// takes only those.
QString riportatada(const RecSd& s);
QString riportatada(const RecSf& s);
void segnariportata(RecSd& s, const QString& anno);
void segnariportata(RecSf& s, const QString& anno);

// A due date given a new amount and date: its client-or-supplier-and-date key follows, the mark
// of a copy staying.
template <typename R> void cambiascadenza(R& r, double importo, const QString& scadenza) {
    const QString anno = riportatada(r);
    auto c = R::campi(r);
    std::get<3>(c) = importo;
    std::get<4>(c) = scadenza;
    std::get<6>(c) = std::get<2>(c) + scadenza;
    segnariportata(r, anno);
}

// What the opening of the next year writes there of an open due date of the working year.
RecSd copiariportata(const RecSd& aperta);
RecSf copiariportata(const RecSf& aperta);

// In the year marker of a year opened: its copies are marked (CopiaAnnoSuccessivo::cerca).
inline constexpr const char* copiesegnate = "S";

// The refusal when the next year's copy is settled already.
QString messaggiopagataannosuccessivo();
// The refusal of a save that would replace or delete the copy the next year changed.
QString messaggiocopiavariata(const CopiaAnnoSuccessivo::Variata& copia);
// The refusal when the copy the user answered for changed meanwhile.
QString messaggiocopiacambiata();
// After a save done in the working year alone, as the next year's copy was not told for sure.
QString messaggiosoloannolavoro();
// The refusal when the next year changed the copies of the document so that it is not told
// for sure which one is the due date's.
QString messaggiocopiaincerta();
