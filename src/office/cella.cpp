#include "office/cella.h"

#include "office/formato.h"

#include <QLocale>
#include <QSet>
#include <QTableWidget>

namespace {

struct InCalcolo {
    const QTableWidget* foglio;
    int riga, colonna;
    bool operator==(const InCalcolo&) const = default;
};
size_t qHash(const InCalcolo& c, size_t seme = 0) {
    return qHashMulti(seme, c.foglio, c.riga, c.colonna);
}
// The formula cells being worked out right now: meeting one again is a cycle.
thread_local QSet<InCalcolo> incalcolo;

} // namespace

bool valorenumerico(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

Bordi Bordi::dacella(const QTableWidgetItem& cella) {
    Bordi b;
    const QVariantList l = cella.data(ruolobordi).toList();
    if (l.size() != 8) return b;
    for (int i = 0; i < 4; ++i) {
        b.stile[i] = l[i].toInt();
        b.colore[i] = l[i + 4].toUInt();
    }
    return b;
}

QVariant Bordi::inlista() const {
    if (vuoti()) return {};
    QVariantList l;
    for (int s : stile)
        l << s;
    for (unsigned c : colore)
        l << c;
    return l;
}

QVariant CellaFoglio::data(int role) const {
    // Header items are made from the same prototype, and stand in no row.
    const bool incella = tableWidget() && row() >= 0;
    if (role == Qt::DisplayRole && incella)
        return testomostrato(*tableWidget(), row() + 1, column() + 1);
    if (role == Qt::TextAlignmentRole && !QTableWidgetItem::data(role).isValid() && incella)
        // Numbers stand right, as in any sheet, until an alignment is chosen.
        if (valorecella(*tableWidget(), row() + 1, column() + 1).tipo == ValoreCella::Numero)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return QTableWidgetItem::data(role);
}

ValoreCella valorecella(const QTableWidget& foglio, int riga, int colonna) {
    const QTableWidgetItem* cella =
        riga >= 1 && colonna >= 1 ? foglio.item(riga - 1, colonna - 1) : nullptr;
    if (!cella) return {};
    const QVariant v = cella->data(Qt::EditRole);
    if (valorenumerico(v)) return {ValoreCella::Numero, v.toDouble(), {}};
    const QString testo = v.toString();
    if (testo.isEmpty()) return {};
    if (!eformula(testo)) return {ValoreCella::Testo, 0, testo};
    const InCalcolo questa{&foglio, riga, colonna};
    if (incalcolo.contains(questa)) return ValoreCella::errore(erroreriferimento);
    incalcolo.insert(questa);
    const ValoreCella risultato =
        calcolaformula(testo, [&foglio](int r, int c) { return valorecella(foglio, r, c); });
    incalcolo.remove(questa);
    return risultato;
}

QString testomostrato(const QTableWidget& foglio, int riga, int colonna) {
    const ValoreCella v = valorecella(foglio, riga, colonna);
    switch (v.tipo) {
    case ValoreCella::Numero:
        return applicaformato(v.numero,
                              foglio.item(riga - 1, colonna - 1)->data(ruoloformato).toString());
    case ValoreCella::Vuoto:
        return {};
    default:
        return v.testo;
    }
}

QVariant valoredigitato(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty() || eformula(t)) return testo;
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    bool numero = false;
    const double n = italiano.toDouble(t, &numero);
    if (numero) return n;
    return testo;
}

QString testodigitato(const QTableWidgetItem* cella) {
    if (!cella) return {};
    const QVariant v = cella->data(Qt::EditRole);
    if (valorenumerico(v)) return applicaformato(v.toDouble(), QString());
    return v.toString();
}

QTableWidgetItem* cellafoglio(QTableWidget& foglio, int riga, int colonna) {
    if (foglio.rowCount() < riga) foglio.setRowCount(riga);
    if (foglio.columnCount() < colonna) foglio.setColumnCount(colonna);
    QTableWidgetItem* cella = foglio.item(riga - 1, colonna - 1);
    if (!cella) {
        cella = new CellaFoglio;
        foglio.setItem(riga - 1, colonna - 1, cella);
    }
    return cella;
}
