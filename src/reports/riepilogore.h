// The summary of section RE of the income tax return: what the income and payment register
// "pp" holds in a range of dates for each line RE2..RE19 of the chart of accounts, with the
// totals RE6, RE20 and RE21; computed as plain data, then laid out.
#pragma once

#include "common/money.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

struct ContoQuadroRE {
    QString codice;
    QString nome;
    QString riga; // "RE2".."RE19"
    Importo somma;
};

// A document that both years' registers hold under the number a collection or payment names
// (annoregistrazione): the summary is then not made, and the user is told which.
struct DocumentoIncerto {
    bool vendita = true; // of the sales registers, else of the purchase ones
    QString numero;      // the document's number and its date dd/mm/yyyy
    QString data;
};

struct DatiQuadroRE {
    std::vector<ContoQuadroRE> conti;        // the accounts "cc" with a line, in name order
    std::array<Importo, 20> totali{};        // by slot of codiciquadrore
    std::optional<DocumentoIncerto> incerto; // the first one met
    bool fallita = false;                    // a read failed, told: no account and every total 0
};

// What the window tells instead of the summary for such a document.
QString messaggioincerto(const DocumentoIncerto& documento);

// dal and al as yyyymmdd, both included. A collection or payment of a document registered the
// year before (its due date carried into this year) reads that document's rows from the
// previous year's register. A read or an open that fails is told once and makes no summary.
DatiQuadroRE raccogliquadrore(const QString& dal, const QString& al);

// The heading texts of the window: the print date, the range as typed.
struct TestataQuadroRE {
    QString datastampa;
    QString dal;
    QString al;
};

std::vector<QStringList> paginequadrore(const DatiQuadroRE& dati, const TestataQuadroRE& testata,
                                        bool dettaglio, int righeperpagina);
