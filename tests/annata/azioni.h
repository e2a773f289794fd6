// What the user does in the year, one window at a time: each action opens its window through
// the registry, types its boxes, presses its buttons and closes it, and tells a failure through
// guasto. The amounts typed come from the plan.
#pragma once

#include "anno.h"
#include "common/money.h"

#include <QAbstractButton>
#include <QString>

struct Liquidazione;

namespace annata {

inline const QString onorari = QStringLiteral("Onorari professionali");
inline const QString rimborsi = QStringLiteral("Rimborsi spese");
inline const QString contributo = QStringLiteral("Contributo cassa");
inline const QString altricompensi = QStringLiteral("Compensi vari");
inline const QString cancelleria = QStringLiteral("Cancelleria");
inline const QString telefoniche = QStringLiteral("Spese telefoniche");
inline const QString ammortamenti = QStringLiteral("Ammortamenti");
inline const QString benistrumentali = QStringLiteral("Beni strumentali");
inline const QString immobilizzazioni = QStringLiteral("Immobilizzazioni");
inline const QString banca = QStringLiteral("Banca Uno");
inline const QString bene = QStringLiteral("Computer portatile");
inline const QString manutenzioni = QStringLiteral("Manutenzioni");
inline const QString studio = QStringLiteral("Studio Rossi");

QString nome(Cliente c);
QString nome(Fornitore f);
// The chart's key of the entry of that name, as the registration windows gave it.
QString codicedi(const QString& nome);
QString codice(Cliente c);
QString codice(Fornitore f);
// Where a failure happened: what, and its day.
QString dove(const char* cosa, int giorno, int mese, int anno = 2026);
// The day the program runs on.
void giorno(int g, int m, int a = 2026);
void spunta(QAbstractButton* b, bool si);

// The tables and parties: terms, the chart's accounts, clients, suppliers, the bank.
void termini();
void contidicembre();
void anagrafichegennaio();

// Sales: typed, issued, revised, cancelled; the registration found by number and day.
QString registrazionevendita(const Vendita& v);
void registravendita(const Vendita& v);
void emettidocumento(const Vendita& v);
void revisiona(const Vendita& v);
void annulla(const Vendita& v);

// Purchases and their revision.
void registraacquisto(const Acquisto& a);
void revisionaacquisto(const Acquisto& a);
void registrareverse(const Acquisto& a);

// Collections, payments and movements.
void regpf(const QString& luogo, bool cliente, const QString& parte, const QString& codiceparte,
           const QString& registrazione, bool inbanca);
void rata(const Rata& r, const QString& registrazione);
void pagamentomanuale(Centesimi importo);
void altroimporto(const QString& luogo, bool incasso, Centesimi importo, const QString& descrizione,
                  const QString& contocosto, bool movimento);
void apertura(Centesimi importo);
void giroconto(Centesimi importo);

// The asset and the year's quota its register books.
void registrabene(const Piano& p);
Centesimi ammortamentoanno();

// Whole cents; an amount with a fraction of a cent is a failure of its own.
Centesimi incentesimi(Importo i);
Liquidata liquidata(const Liquidazione& l);
// The month's final settlement and its registers printed as final.
void liquidazionemese(Anno& anno, int mese);
void registrimese(Anno& anno, int mese);

} // namespace annata
