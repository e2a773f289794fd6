// The issued documents of the suites that find, view, reprint, list and cancel them: records of
// "xx" written as the issue window stores them, and invoices registered with them.
#pragma once

#include "common/messaggio.h"
#include "common/rec_documenti.h"
#include "documents/trovadocumento.h"
#include "salesreg/vendite.h"
#include "support/cartellaazienda.h"

#include <QString>

using testsupport::oggiprova;

class DocumentiEmessi : public Vendite {
protected:
    // A document of the kind (1 invoice, 2 credit note, 3 proforma) with its number text, its
    // date (yyyymmdd), the client's code and one line of fees.
    static RecXx documento(TipoDocumento tipo, const QString& numero, const QString& data,
                           const QString& cliente, double totale) {
        RecXx d;
        (tipo == TipoDocumento::Fattura       ? d.numero_fattura
         : tipo == TipoDocumento::NotaCredito ? d.numero_nota_credito
                                              : d.numero_proforma) = numero;
        (tipo == TipoDocumento::Fattura       ? d.data_fattura
         : tipo == TipoDocumento::NotaCredito ? d.data_nota_credito
                                              : d.data_proforma) = data;
        d.sezionale = numero.size() == 5 && numero.startsWith(QLatin1Char('2')) ? 1 : 0;
        d.cliente = cliente;
        d.righe_descrizione[1] = QStringLiteral("Consulenza");
        d.righe_importo[1] = totale;
        d.righe_tipo[1] = QStringLiteral("0");
        d.totale_documento = totale;
        d.modulo = QStringLiteral("Prova");
        return d;
    }

    // The worked fee note of the sales suites as the issue window stores it: two lines, fees
    // 1.000,00 and expenses 100,00, its five rows and the total 1.168,80.
    RecXx parcellaesempio(TipoDocumento tipo, const QString& numero) const {
        RecXx d = documento(tipo, numero, QStringLiteral("20261216"), codicerossi, 1168.80);
        d.righe_descrizione[1] = QStringLiteral("Onorari");
        d.righe_importo[1] = 1000;
        d.righe_descrizione[2] = QStringLiteral("Spese");
        d.righe_importo[2] = 100;
        d.righe_tipo[2] = QStringLiteral("1");
        d.conto0 = onorari;
        d.conto1 = rimborsi;
        d.conto2 = cassaprev;
        d.imponibile0 = d.imponibile2 = d.imponibile4 = 1000;
        d.imponibile1 = 100;
        d.codice_iva0 = d.codice_iva2 = QStringLiteral("22");
        d.codice_iva1 = QStringLiteral("E");
        d.iva0 = 220;
        d.iva2 = 8.80;
        d.percentuale_cassa2 = 4;
        d.percentuale_ritenuta = 20;
        d.importo_cassa2 = 40;
        d.importo_ritenuta = 200;
        return d;
    }

    // Stores the document under the next key of counter "xx"; answers the key.
    QString memorizza(const RecXx& d) {
        RecPr c;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("xx"), c), 0);
        ++c.valore;
        EXPECT_EQ(scrivirecord(hpr, QStringLiteral("xx"), c, vmx::PutInsertOrReplace), 0);
        const QString chiave = QString::number(c.valore).rightJustified(8, u'0');
        aprixx();
        EXPECT_EQ(scrivirecord(hxx, chiave, d, vmx::PutInsert), 0);
        chiudixx();
        return chiave;
    }

    // The worked fee note registered as number, collected in cash when incasso, and stored as
    // the issue window stores it with its registration number and collection key.
    QString fatturaemessa(const QString& numero, bool incasso, const QString& cliente = rossi) {
        FatturaVendita f = esempio();
        f.numero = numero;
        f.cliente = cliente;
        f.incasso = incasso;
        const RisultatoFattura r = registrafattura(f);
        EXPECT_EQ(r.esito, EsitoFattura::Registrata);
        RecIv riga;
        apriiv();
        EXPECT_EQ(leggirecord(hiv, 14, vmx::ModeEqual, r.registrazione, riga), 0);
        chiudiiv();
        RecPc voce;
        QString codice;
        EXPECT_EQ(leggirecord(hpc, 1, vmx::ModeEqual, cliente, voce, nullptr, &codice), 0);
        RecXx d = parcellaesempio(TipoDocumento::Fattura, riga.numero_documento);
        d.cliente = codice;
        d.numero_registrazione = r.registrazione;
        d.chiave_pp = riga.chiave_pp;
        return memorizza(d);
    }

    std::map<QString, RecXx> documenti() const { return tutti<RecXx>("xx"); }
};
