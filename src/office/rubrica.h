// The address book: the clients or the suppliers of the chart of accounts that have a phone or
// an e-mail, in name order.
#pragma once

#include <QString>
#include <vector>

struct VoceRubrica {
    QString nome;
    QString telefono;
    QString email;
    QString citta;
    QString indirizzo;
    QString fax;
};

// Walks the name index of "pc" (hpc, open from the company choice); any status other than 0
// ends the list without a message.
std::vector<VoceRubrica> caricarubrica(bool fornitori);
