#include "documents/documento.h"

#include "common/date.h"

bool registrabile(TipoDocumento tipo) {
    return tipo == TipoDocumento::Fattura || tipo == TipoDocumento::NotaCredito;
}

QString numerodocumento(const DatiDocumento& d) {
    if (d.tipo == TipoDocumento::Ddt) return QString();
    return numeromemorizzato(d.numero, registrabile(d.tipo) && d.sezionale);
}

QString tipostampa(TipoDocumento tipo) {
    switch (tipo) {
    case TipoDocumento::Fattura:
        return QStringLiteral("fv");
    case TipoDocumento::NotaCredito:
        return QStringLiteral("nc");
    case TipoDocumento::Proforma:
        return QStringLiteral("fp");
    case TipoDocumento::Ddt:
        break;
    }
    return QStringLiteral("bv");
}

QString contatoreserie(TipoDocumento tipo, bool sezionale) {
    if (registrabile(tipo)) return sezionale ? QStringLiteral("fv2") : QStringLiteral("fv1");
    if (tipo == TipoDocumento::Proforma) return QStringLiteral("fp");
    return QString();
}

QString chiavemodulodocumento(TipoDocumento tipo) {
    if (tipo == TipoDocumento::Ddt) return QString();
    return QStringLiteral("mod") + QString::number(static_cast<int>(tipo));
}

FatturaVendita fatturadadocumento(const DatiDocumento& d) {
    FatturaVendita f;
    f.dataregistrazione = d.data;
    f.datadocumento = d.data;
    f.numero = d.numero;
    f.cliente = d.cliente;
    f.totale = d.totale;
    f.totaleiva = d.totaleiva;
    f.righe = d.righe;
    f.splitpayment = d.splitpayment;
    f.sezionale = d.sezionale;
    f.notacredito = d.tipo == TipoDocumento::NotaCredito;
    f.incasso = d.tipo == TipoDocumento::Fattura && d.incasso;
    f.contanti = d.contanti;
    f.testobanca = d.testobanca;
    f.banca = d.banca;
    return f;
}

RecXx recorddocumento(const DatiDocumento& d, const QString& cliente, const QString& pagamento) {
    const auto importo = [](const QString& testo) { return importocasella(testo).adouble(); };
    RecXx x;
    const QString numero = numerodocumento(d);
    const QString data = dataaaaammgg(d.data);
    switch (d.tipo) {
    case TipoDocumento::Fattura:
        x.numero_fattura = numero;
        x.data_fattura = data;
        break;
    case TipoDocumento::NotaCredito:
        x.numero_nota_credito = numero;
        x.data_nota_credito = data;
        break;
    case TipoDocumento::Proforma:
        x.numero_proforma = numero;
        x.data_proforma = data;
        break;
    case TipoDocumento::Ddt:
        break;
    }
    x.cliente = cliente;
    x.split_payment = d.splitpayment ? 1 : 0;
    x.sezionale = d.sezionale ? 1 : 0;
    for (int n = 1; n <= lineedocumento; ++n) {
        const LineaTesto& l = d.linee[static_cast<size_t>(n - 1)];
        const auto i = static_cast<size_t>(n);
        x.righe_descrizione[i] = l.descrizione;
        x.righe_importo[i] = importo(l.importo);
        x.righe_tipo[i] = QString::number(l.genere);
    }
    const auto& r = d.righe;
    x.conto0 = r[0].conto;
    x.conto1 = r[1].conto;
    x.conto2 = r[2].conto;
    x.conto3 = r[3].conto;
    x.conto4 = r[4].conto;
    x.imponibile0 = importo(r[0].imponibile);
    x.imponibile1 = importo(r[1].imponibile);
    x.imponibile2 = importo(r[2].imponibile);
    x.imponibile3 = importo(r[3].imponibile);
    x.imponibile4 = importo(r[4].imponibile);
    x.codice_iva0 = r[0].codiceiva;
    x.codice_iva1 = r[1].codiceiva;
    x.codice_iva2 = r[2].codiceiva;
    x.codice_iva3 = r[3].codiceiva;
    x.codice_iva4 = r[4].codiceiva;
    x.iva0 = importo(r[0].iva);
    x.iva1 = importo(r[1].iva);
    x.iva2 = importo(r[2].iva);
    x.iva3 = importo(r[3].iva);
    x.iva4 = importo(r[4].iva);
    x.percentuale_cassa2 = importo(r[RigaCassa1].percentuale);
    x.percentuale_cassa3 = importo(r[RigaCassa2].percentuale);
    x.percentuale_ritenuta = importo(r[RigaRitenuta].percentuale);
    x.importo_cassa2 = importo(r[RigaCassa1].importo);
    x.importo_cassa3 = importo(r[RigaCassa2].importo);
    x.importo_ritenuta = importo(r[RigaRitenuta].importo);
    x.totale_documento = importo(d.totale);
    x.modulo = d.modulo;
    x.pagamento = pagamento;
    return x;
}
