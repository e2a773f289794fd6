#include "office/cella.h"

#include "office/formato.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

using Chiave = quint64;
Chiave chiave(int riga, int colonna) {
    return (static_cast<Chiave>(static_cast<quint32>(riga)) << 32) | static_cast<quint32>(colonna);
}

QString formuladi(const QTableWidget& foglio, int riga, int colonna) {
    return formulacella(foglio.item(riga - 1, colonna - 1));
}

// A number held, as the sheet takes it: one that is not finite (from a file of another program)
// is no number a sheet can show, save or add up, and stands as the error a workbook gives it.
ValoreCella numerofoglio(double n) {
    if (!std::isfinite(n)) return ValoreCella::errore(errorenumero);
    return {ValoreCella::Numero, n, {}};
}

// A cell without a formula as formulas read it.
ValoreCella valorepiano(const QTableWidget& foglio, int riga, int colonna) {
    const QTableWidgetItem* cella =
        riga >= 1 && colonna >= 1 ? foglio.item(riga - 1, colonna - 1) : nullptr;
    if (!cella) return {};
    const QVariant v = cella->data(Qt::EditRole);
    if (valorenumerico(v)) return numerofoglio(v.toDouble());
    const QString testo = v.toString();
    if (testo.isEmpty()) return {};
    return {ValoreCella::Testo, 0, testo};
}

// The values of a sheet's formula cells, each worked out once and kept until a cell it reads
// changes; a change drops the values along the cells that read it, a change of shape drops
// them all. It lives as long as its sheet.
class Memoria : public QObject {
public:
    explicit Memoria(QTableWidget* foglio) : QObject(foglio), foglio_(*foglio) {
        memorie().insert(foglio, this);
        QAbstractItemModel* modello = foglio->model();
        connect(modello, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& da, const QModelIndex& a) {
                    if (!da.isValid() || !a.isValid()) return svuota();
                    const qint64 celle =
                        qint64(a.row() - da.row() + 1) * (a.column() - da.column() + 1);
                    if (celle > 1000) return svuota();
                    for (int r = da.row(); r <= a.row(); ++r)
                        for (int c = da.column(); c <= a.column(); ++c) {
                            cambiata(chiave(r + 1, c + 1));
                            cambiatanegliintervalli(r + 1, c + 1);
                            occupata(r + 1, c + 1);
                        }
                });
        for (auto segnale :
             {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
              &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(modello, segnale, this, &Memoria::svuota);
        connect(modello, &QAbstractItemModel::modelReset, this, &Memoria::svuota);
        connect(modello, &QAbstractItemModel::layoutChanged, this, &Memoria::svuota);
    }
    ~Memoria() override { memorie().remove(&foglio_); }

    static Memoria& di(const QTableWidget& foglio) {
        if (Memoria* m = memorie().value(&foglio)) return *m;
        return *new Memoria(const_cast<QTableWidget*>(&foglio));
    }

    // The formula cells a value needs are worked out first, deepest first, on a stack of the
    // program's own rather than by recursion: a running balance can be as long as the sheet.
    // A cell met again while its own value is pending closes a cycle, and reads as "#RIF!".
    ValoreCella valore(int riga, int colonna) {
        const Chiave cercata = chiave(riga, colonna);
        if (const auto v = valori_.constFind(cercata); v != valori_.cend()) return *v;
        struct Passo {
            int riga, colonna;
            bool attesa; // evaluated once, waiting for the cells pushed above it
        };
        std::vector<Passo> pila{{riga, colonna, false}};
        QSet<Chiave> inattesa;
        std::vector<Passo> mancanti;
        while (!pila.empty()) {
            const Passo passo = pila.back();
            const Chiave questa = chiave(passo.riga, passo.colonna);
            if (!passo.attesa && valori_.contains(questa)) {
                pila.pop_back();
                continue;
            }
            mancanti.clear();
            const auto leggi = [&](int r, int c) -> ValoreCella {
                if (r > foglio_.rowCount() || c > foglio_.columnCount()) return {};
                const Chiave letta = chiave(r, c);
                std::vector<Chiave>& lettori = dipendenti_[letta];
                if (lettori.empty() || lettori.back() != questa) lettori.push_back(questa);
                if (formuladi(foglio_, r, c).isEmpty()) return valorepiano(foglio_, r, c);
                if (const auto v = valori_.constFind(letta); v != valori_.cend()) return *v;
                if (letta == questa || inattesa.contains(letta) || passo.attesa)
                    return ValoreCella::errore(erroreriferimento);
                mancanti.push_back({r, c, false});
                return {};
            };
            // Only the cells a range finds occupied are read, and so only they are heard of
            // one by one: the range itself is kept for a cell that is filled in later.
            intervalli_.remove(questa);
            const auto occupate = [&](int r1, int c1, int r2, int c2,
                                      const std::function<bool(int, int)>& visita) {
                intervalli_[questa].push_back({r1, c1, r2, c2});
                const auto& righe = celleoccupate();
                for (auto riga = righe.lower_bound(r1); riga != righe.end() && riga->first <= r2;
                     ++riga) {
                    const std::vector<int>& colonne = riga->second;
                    for (auto c = std::lower_bound(colonne.begin(), colonne.end(), c1);
                         c != colonne.end() && *c <= c2; ++c)
                        // An item taken away since stays listed, and is passed over here.
                        if (foglio_.item(riga->first - 1, *c - 1) && !visita(riga->first, *c))
                            return;
                }
            };
            const ValoreCella risultato =
                calcolaformula(formuladi(foglio_, passo.riga, passo.colonna), leggi, occupate);
            if (mancanti.empty()) {
                valori_.insert(questa, risultato);
                inattesa.remove(questa);
                pila.pop_back();
                continue;
            }
            pila.back().attesa = true;
            inattesa.insert(questa);
            pila.insert(pila.end(), mancanti.begin(), mancanti.end());
        }
        return valori_.value(cercata);
    }

private:
    static QHash<const QTableWidget*, Memoria*>& memorie() {
        static QHash<const QTableWidget*, Memoria*> tutte;
        return tutte;
    }
    void svuota() {
        valori_.clear();
        dipendenti_.clear();
        intervalli_.clear();
        occupate_.reset();
    }
    // The cells holding an item, by row, their columns in order: what a range walks instead of
    // its grid. Made from the grid when a range first needs it, kept up as cells get items, and
    // dropped with the values on a change of shape.
    const std::map<int, std::vector<int>>& celleoccupate() {
        if (occupate_) return *occupate_;
        occupate_.emplace();
        for (int r = 0; r < foglio_.rowCount(); ++r)
            for (int c = 0; c < foglio_.columnCount(); ++c)
                if (foglio_.item(r, c)) (*occupate_)[r + 1].push_back(c + 1);
        return *occupate_;
    }
    void occupata(int riga, int colonna) {
        if (!occupate_ || !foglio_.item(riga - 1, colonna - 1)) return;
        std::vector<int>& colonne = (*occupate_)[riga];
        const auto dove = std::lower_bound(colonne.begin(), colonne.end(), colonna);
        if (dove == colonne.end() || *dove != colonna) colonne.insert(dove, colonna);
    }
    // A cell filled in where a range found none was read by no one yet: the formulas whose
    // ranges hold it are dropped as their cells would be.
    void cambiatanegliintervalli(int riga, int colonna) {
        std::vector<Chiave> lettori;
        for (auto i = intervalli_.cbegin(); i != intervalli_.cend(); ++i)
            for (const Intervallo& a : *i)
                if (riga >= a.riga1 && riga <= a.riga2 && colonna >= a.colonna1 &&
                    colonna <= a.colonna2) {
                    lettori.push_back(i.key());
                    break;
                }
        for (const Chiave lettore : lettori)
            cambiata(lettore);
    }
    // The cell's value and those of every cell that reads it, however far, are dropped.
    void cambiata(Chiave cella) {
        std::vector<Chiave> dafare{cella};
        while (!dafare.empty()) {
            const Chiave c = dafare.back();
            dafare.pop_back();
            valori_.remove(c);
            intervalli_.remove(c);
            const auto lettori = dipendenti_.find(c);
            if (lettori == dipendenti_.end()) continue;
            std::vector<Chiave> l = std::move(*lettori);
            dipendenti_.erase(lettori);
            dafare.insert(dafare.end(), l.begin(), l.end());
        }
    }

    const QTableWidget& foglio_;
    QHash<Chiave, ValoreCella> valori_;
    QHash<Chiave, std::vector<Chiave>> dipendenti_;
    struct Intervallo {
        int riga1, colonna1, riga2, colonna2;
    };
    QHash<Chiave, std::vector<Intervallo>> intervalli_; // by the formula cell that reads them
    std::optional<std::map<int, std::vector<int>>> occupate_;
};

} // namespace

QString formulacella(const QTableWidgetItem* cella) {
    if (!cella || cella->data(ruolotesto).toBool()) return {};
    const QVariant v = cella->data(Qt::EditRole);
    if (v.typeId() != QMetaType::QString) return {};
    QString testo = v.toString();
    return eformula(testo) ? testo : QString();
}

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

void CellaFoglio::setData(int role, const QVariant& valore) {
    // Qt takes the number 20 and the text "20" for the same value and would keep the old one:
    // a change of kind is a change, heard once.
    if (role == Qt::EditRole || role == Qt::DisplayRole) {
        const QVariant prima = QTableWidgetItem::data(role);
        const bool altro = prima.typeId() != valore.typeId() || prima != valore;
        if ((prima.typeId() != valore.typeId() && prima == valore) ||
            (altro && QTableWidgetItem::data(ruolotesto).isValid())) {
            const QSignalBlocker zitto(tableWidget() ? tableWidget()->model() : nullptr);
            QTableWidgetItem::setData(role, QVariant());
            // A value given to the cell is read as any value typed is.
            QTableWidgetItem::setData(ruolotesto, QVariant());
        }
    }
    QTableWidgetItem::setData(role, valore);
}

ValoreCella valorecella(const QTableWidget& foglio, int riga, int colonna) {
    if (riga < 1 || colonna < 1 || formuladi(foglio, riga, colonna).isEmpty())
        return valorepiano(foglio, riga, colonna);
    return Memoria::di(foglio).valore(riga, colonna);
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
    if (numero && std::isfinite(n)) return n;
    return testo;
}

QString testodigitato(const QTableWidgetItem* cella) {
    if (!cella) return {};
    const QVariant v = cella->data(Qt::EditRole);
    if (!valorenumerico(v)) return v.toString();
    const ValoreCella n = numerofoglio(v.toDouble());
    return n.tipo == ValoreCella::Numero ? applicaformato(n.numero, QString()) : n.testo;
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
