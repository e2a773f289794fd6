// Movements as the bank windows register, list, print and cancel them. Every registration and
// cancellation is one transaction of the company year under the "mcc" lock, through the
// movement writer of common/movimenti.h.
#pragma once

#include "common/money.h"
#include "common/movimenti.h"
#include "common/rec_cassa.h"

#include <QString>
#include <QStringList>
#include <vector>

// One movement, its balance and its account: deposit or withdrawal. Answers the key, or ""
// after a failure reported through erroriarchivio (nothing is then written).
QString registramovimento(const Movimento& movimento);

struct Giroconto {
    QString contodare, contoavere; // account codes
    QString data;                  // yyyymmdd
    QString descrizione;
    Importo importo;
};
struct ChiaviGiroconto {
    QString dare, avere; // "" both after a failure
};
// The two movements and the two balances of a transfer in one transaction. When the second
// movement's next number is already in "cx", the counter jumps past it by 1000.
ChiaviGiroconto registragiroconto(const Giroconto& giroconto);

struct RigaMovimento {
    QString chiave;
    QString conto;
    QString data; // yyyymmdd
    QString descrizione;
    Importo dare, avere;
    Importo saldo;       // after this movement
    QString riferimento; // the account's description, where asked for
};

// The movements of one account in date order, with a balance running from its first movement;
// those dated before dal (yyyymmdd, "" for all) count in the balance and are left out, the
// reading stops after al ("" for no end).
std::vector<RigaMovimento> movimenticonto(const QString& codice, const QString& dal,
                                          const QString& al);
// The movements of every account in the date range, in date order, each with its account's
// description and the balance running over all accounts from the first movement of the year.
std::vector<RigaMovimento> movimentiperdata(const QString& dal, const QString& al);
// Every movement dated on or after dal, for the cancellation list.
std::vector<RigaMovimento> movimentidalla(const QString& dal);
// Each of the three leaves statoarchivio at 0 after a whole read; an open or a read that fails
// is told once, leaves its status there and answers no row.

// Lines of the print of one account, 94 columns.
QString rigastampaconto(const RigaMovimento& riga);
inline const QString colonnestampaconto = QStringLiteral(
    "Data       Descrizione                                        Dare         Avere         "
    "Saldo");
// Lines of the print of the cash movements, with the account column on request.
QString rigastampacassa(const RigaMovimento& riga, bool riferimento);
QString colonnestampacassa(bool riferimento);
// A line of the cancellation list: it ends with the movement's key.
QString rigaannullamento(const RigaMovimento& riga);
// Its characters, and the column where its debit ends.
constexpr int colonneannullamento = 92;
constexpr int fineannullamentodare = 64;
inline const QString intestazioneannullamento =
    QStringLiteral("Data") + QString(20, QLatin1Char(' ')) + QStringLiteral("Descrizione") +
    QString(107, QLatin1Char(' ')) + QStringLiteral("Dare") + QString(19, QLatin1Char(' ')) +
    QStringLiteral("Avere");

// What cancelling the movement of a key takes with it: the due dates it paid, which open
// again, and the collection or payment its save wrote into the income and payment register,
// which goes with it. Read before the question and again inside the cancellation.
struct AnnullamentoMovimento {
    int scadenze = 0;    // the paid due dates, client and supplier
    bool incasso = true; // they are a client's: a collection; else a supplier's payment
    QString voce;        // the register entry's key; "" when the register holds none
    RecPp registrata;    // that entry as read
    // The register holds more than one entry naming the movement, or none and an entry of one
    // of those documents naming no movement (the entries of earlier versions keep none): which
    // is the movement's own is not told for sure, and nothing is cancelled.
    bool incerta = false;
    bool fallita = false; // a read failed, reported
    bool operator==(const AnnullamentoMovimento&) const = default;
};
AnnullamentoMovimento leggiannullamento(const QString& chiave);

// The question before the cancellation (style 292): the due dates that open again and the
// register entry that goes, named by its date and amount.
QString domandaannullamento(const AnnullamentoMovimento& annullamento);
// The refusal of a cancellation whose register entry is not told for sure (style 48).
QString rifiutoannullamento(const AnnullamentoMovimento& annullamento);

// Deletes the movement, takes it back out of its account's balance, deletes the register
// entry its collection or payment wrote and reopens the due dates it paid, in one
// transaction; a reopened due date the next year holds no copy of is copied there again in
// the same transaction, and one whose copy is not told for sure there is not (told once it is
// done). Refuses, telling the user and changing nothing, when the entry is not told for sure,
// or when what it finds is no longer atteso, what the user was asked about. false after a
// refusal or a failure reported through erroriarchivio.
bool annullamovimento(const QString& chiave, const AnnullamentoMovimento* atteso = nullptr);

// The prints, through the preview when anteprima.
// titolo names the print job.
void stampamovimenticonto(const QString& titolo, const QString& conto, const QString& codice,
                          const QString& dal, const QString& al, bool anteprima);
void stampamovimenticassa(const QString& titolo, const QString& dal, const QString& al,
                          bool riferimento, bool anteprima);
// Their pages, for the tests and the prints.
std::vector<QStringList> paginestampaconto(const QString& conto, const QString& codice,
                                           const QString& dal, const QString& al, int righe);
std::vector<QStringList> paginestampacassa(const QString& dal, const QString& al, bool riferimento,
                                           int righe);
