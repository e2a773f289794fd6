// The account card: every row of "ia", "iv" and "ic" posted to one account in a range of dates,
// in date order, with the total of their amounts.
#pragma once

#include "common/money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct RigaScheda {
    QString data; // yyyymmdd
    QString protocollo;
    QString numero;
    QString datadocumento;
    QString descrizione;
    Importo importo;
};

// The account's code when the name is an account ("cc") of the chart; a read that fails is
// told, and answers none.
std::optional<QString> contoscheda(const QString& nome);

// dal and al as yyyymmdd, both included. On one day the purchase rows come first, then the
// sales rows, then the receipts rows, each in its register's order. An open or a read that
// fails is told once and answers nullopt.
std::optional<std::vector<RigaScheda>> righescheda(const QString& conto, const QString& dal,
                                                   const QString& al);

std::vector<QStringList> paginescheda(const std::vector<RigaScheda>& righe, const QString& nome,
                                      int righeperpagina);
