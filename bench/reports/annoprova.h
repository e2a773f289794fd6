// The year that the reports' benchmarks read and riempianno writes into a real company: N
// sales rows (two a registration), N/2 purchase rows (with a non-deductible VAT posting for
// one in ten), N collections (two a sales registration, one in twenty entered by hand on an
// account) and N/2 payments, 2,000 clients, 200 suppliers, 4 revenue and 10 cost accounts
// with their RE lines, March always holding 250 sales and 250 purchase registrations.
#pragma once

#include "../support/cartella.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/money.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"

#include <QString>
#include <cstdint>

namespace {

QString cifre(int n, int larghezza) {
    return QStringLiteral("%1").arg(n, larghezza, 10, QLatin1Char('0'));
}

constexpr int kClienti = 2000;
constexpr int kFornitori = 200;
const char* const kCodici[] = {"22", "10", "4"};
const char* const kAliquote[] = {"22", "10", "4"};
constexpr double kPercentuali[] = {0.22, 0.10, 0.04};

QString cliente(int i) {
    return cifre(10000 + i % kClienti, 5);
}
QString fornitore(int i) {
    return cifre(20000 + i % kFornitori, 5);
}
QString ricavo(int i) {
    return cifre(100 + i % 4, 5);
}
QString costo(int i) {
    return cifre(200 + i % 10, 5);
}
// The month of the i-th of n registrations: March holds the first 250 whatever the size of
// the year, so that a month's figures compare across sizes; the others share the rest.
constexpr int kMarzo = 250;
int mese(int i, int n) {
    if (i < kMarzo || n <= kMarzo) return 3;
    const int k = static_cast<int>((static_cast<long long>(i - kMarzo) * 11) / (n - kMarzo));
    return k < 2 ? k + 1 : k + 2;
}
QString data(int i, int n) { // yyyymmdd
    return QStringLiteral("2026") + cifre(mese(i, n), 2) + cifre(1 + i % 28, 2);
}
double cent(double valore) {
    return Importo::dadouble(valore).adouble();
}

// Writes the accounts, the two registers and the income and payment register of a year of n
// rows through the open hpc, hpp, hiv and hia, inside the caller's transaction; their account
// codes (00100-00209, 10000-11999, 20000-20199) and the registers' keys must be free.
[[maybe_unused]] void scriviannoprova(int n) { // not every includer writes a year
    const auto conto = [](const QString& codice, const QString& nome, const char* tipo,
                          const QString& riga) {
        RecPc r;
        r.descrizione = nome;
        r.tipo = QString::fromLatin1(tipo);
        r.quadro_re = riga;
        if (r.tipo != QLatin1String("cc")) {
            r.indirizzo = QStringLiteral("Via Garibaldi ") + codice.right(3);
            r.cap = QStringLiteral("20100");
            r.citta = QStringLiteral("Milano");
            r.provincia = QStringLiteral("MI");
            if (codice.endsWith(QLatin1Char('7'))) r.descrizione2 = QStringLiteral("Sede");
        }
        check(scrivirecord(hpc, codice, r, vmx::PutInsert) == 0, "pc");
    };
    for (int i = 0; i < kClienti; ++i)
        conto(cliente(i), QStringLiteral("Cliente %1").arg(i), "c", QString());
    for (int i = 0; i < kFornitori; ++i)
        conto(fornitore(i), QStringLiteral("Fornitore %1").arg(i), "f", QString());
    for (int i = 0; i < 4; ++i)
        conto(ricavo(i), QStringLiteral("Ricavo %1").arg(i), "cc",
              QStringLiteral("RE%1").arg(2 + i % 2));
    for (int i = 0; i < 10; ++i)
        conto(costo(i), QStringLiteral("Costo %1").arg(i), "cc", QStringLiteral("RE%1").arg(7 + i));
    int chiave = 0;   // iv and ia
    int chiavepp = 0; // pp
    int registrazione = 0;
    const auto collegato = [&](const QString& giorno, int i, const QString& tipo,
                               const QString& parte, const QString& numero, double importo,
                               int16_t origine, const QString& contomano) {
        RecPp p;
        p.data_registrazione = giorno;
        p.data_pagamento = giorno;
        p.numero_documento = numero;
        p.data_documento = dataconbarre(dataggmmaaaa(giorno));
        p.tipo = tipo;
        p.anagrafica = origine == 2 ? QString() : parte;
        p.descrizione = origine == 2 ? QStringLiteral("Altro %1").arg(i) : QString();
        p.totale_documento = importo;
        p.importo_pagato = importo;
        p.importo_netto = cent(importo / 1.22);
        p.iva = cent(importo - p.importo_netto);
        p.ritenuta = tipo == QLatin1String("c") ? cent(p.importo_netto * 0.2) : 0.0;
        p.origine = origine;
        p.numero_registrazione = origine == 0 ? cifre(registrazione, 8) : QString();
        p.conto = contomano;
        p.ordinamento = numero.rightJustified(16) + giorno + parte;
        check(scrivirecord(hpp, cifre(++chiavepp, 8), p, vmx::PutInsert) == 0, "pp");
    };
    const int vendite = n / 2;
    for (int i = 0; i < vendite; ++i) {
        ++registrazione;
        const QString giorno = data(i, vendite);
        const QString numero = cifre(i % 19999 + 1, 5);
        double totale = 0.0;
        for (int riga = 0; riga < 2; ++riga) {
            const int c = (i + riga) % 3;
            RecIv v;
            v.mese = giorno.mid(4, 2);
            v.numero_documento = numero;
            v.data_documento = dataconbarre(dataggmmaaaa(giorno));
            v.cliente = cliente(i);
            v.imponibile = 100.0 + (i % 500) * 1.37 + riga * 10.0;
            v.codice_iva = QString::fromLatin1(kCodici[c]);
            v.aliquota = QString::fromLatin1(kAliquote[c]);
            v.iva = cent(v.imponibile * kPercentuali[c]);
            v.data_registrazione = v.data_documento;
            v.conto = ricavo(i + riga);
            v.data_numero = giorno + numero;
            v.numero_registrazione = cifre(registrazione, 8);
            if (i % 10 == 0) v.split_payment = QStringLiteral("1");
            totale += v.imponibile + v.iva;
            v.totale_documento = totale;
            check(scrivirecord(hiv, QLatin1Char(' ') + QString::number(++chiave), v,
                               vmx::PutInsert) == 0,
                  "iv");
        }
        for (int rata = 0; rata < 2; ++rata) {
            const bool amano = (2 * i + rata) % 20 == 0;
            collegato(giorno, 2 * i + rata, QStringLiteral("c"), cliente(i), numero,
                      cent(totale / 2), amano ? 1 : 0, amano ? ricavo(i) : QString());
        }
    }
    const int acquisti = n / 2;
    for (int i = 0; i < acquisti; ++i) {
        ++registrazione;
        const QString giorno = data(i, acquisti);
        const QString protocollo = cifre(i % 99999 + 1, 5);
        const int c = i % 3;
        RecIa a;
        a.mese = giorno.mid(4, 2);
        a.protocollo = protocollo;
        a.numero_documento = QStringLiteral("F/%1").arg(i);
        a.data_documento = dataconbarre(dataggmmaaaa(giorno));
        a.fornitore = fornitore(i);
        a.imponibile = 50.0 + (i % 700) * 0.91;
        a.codice_iva = QString::fromLatin1(kCodici[c]);
        a.aliquota = QString::fromLatin1(kAliquote[c]);
        a.iva = cent(a.imponibile * kPercentuali[c]);
        a.data_registrazione = a.data_documento;
        a.conto = costo(i);
        a.data_protocollo = giorno + protocollo;
        a.numero_registrazione = cifre(registrazione, 8);
        a.totale_documento = a.imponibile + a.iva;
        check(scrivirecord(hia, QLatin1Char(' ') + QString::number(++chiave), a, vmx::PutInsert) ==
                  0,
              "ia");
        if (i % 10 == 0) {
            ++registrazione;
            RecIa p;
            p.mese = a.mese;
            p.data_registrazione = a.data_registrazione;
            p.importo_indetraibile = cent(a.iva / 2);
            p.conto = costo(i + 1);
            p.causale = QStringLiteral("IVA indetraibile");
            p.data_protocollo = a.data_protocollo;
            p.numero_registrazione = cifre(registrazione, 8);
            p.registrazione_collegata = a.numero_registrazione;
            check(scrivirecord(hia, QLatin1Char(' ') + QString::number(++chiave), p,
                               vmx::PutInsert) == 0,
                  "ia posting");
            --registrazione; // the payment names the invoice's registration
            collegato(giorno, i, QStringLiteral("f"), fornitore(i), a.numero_documento,
                      a.totale_documento, 0, QString());
            ++registrazione;
        } else {
            collegato(giorno, i, QStringLiteral("f"), fornitore(i), a.numero_documento,
                      a.totale_documento, i % 40 == 1 ? 2 : 0, i % 40 == 1 ? costo(i) : QString());
        }
    }
}

} // namespace
