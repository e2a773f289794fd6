/*
 * Makes long captions, tab titles and list entries fit a narrow window by wrapping text and
 * lowering minimum widths. Tab titles are cut by titoloacapo, which the tab bar calls both when it
 * measures a tab and when it paints it, so the two agree. Combo lists are measured again as
 * entries arrive, and get a wrapping delegate only when the screen is too narrow. RighePaia keeps
 * a cursor of row and pair that each call moves on.
 */
#include "common/impaginazione.h"

#include "common/controlli.h"
#include "common/misurecaselle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <algorithm>

namespace {

// An entry of an open list as high as its lines at the list's width.
class VoceAcapo : public QStyledItemDelegate {
public:
    explicit VoceAcapo(QAbstractItemView* vista) : QStyledItemDelegate(vista), vista_(vista) {}
    QSize sizeHint(const QStyleOptionViewItem& opzione, const QModelIndex& indice) const override {
        QSize misura = QStyledItemDelegate::sizeHint(opzione, indice);
        // The viewport may still be narrower than the minimum width vocilunghe sets, so the larger
        // counts; frame and margins come off it.
        const int larga = std::max(vista_->viewport()->width(), vista_->minimumWidth()) -
                          vista_->frameWidth() * 2 - 8;
        if (misura.width() <= larga) return misura;
        const QFontMetrics caratteri(opzione.font);
        const int alta = caratteri
                             .boundingRect(QRect(0, 0, larga, 100000), Qt::TextWordWrap,
                                           indice.data(Qt::DisplayRole).toString())
                             .height();
        // Only the text's share of the height changes: a hint of 20 with a line of 14 and wrapped
        // text of 28 gives 34.
        return {larga, misura.height() - caratteri.height() + alta};
    }

private:
    QAbstractItemView* vista_;
};

class BarraAcapo : public QTabBar {
public:
    BarraAcapo(int righe, QWidget* parent) : QTabBar(parent), righe_(righe) {
        setElideMode(Qt::ElideNone);
        setExpanding(false);
    }

protected:
    // The base hint includes the style's padding, so only the difference between the title on one
    // line and the wrapped title is applied: 120 wide with a title of 90 that wraps to 50 gives
    // 80.
    QSize tabSizeHint(int indice) const override {
        const QSize piena = QTabBar::tabSizeHint(indice);
        const QFontMetrics misure(font());
        const QString titolo = tabText(indice);
        const QRect riga = misure.boundingRect(QRect(), Qt::TextShowMnemonic, titolo);
        const QRect acapo =
            misure.boundingRect(QRect(), Qt::TextShowMnemonic, titoloacapo(titolo, misure, righe_));
        return {piena.width() - riga.width() + acapo.width(),
                piena.height() - riga.height() + acapo.height()};
    }
    // Keeps the layout from squeezing a tab below its longest line.
    QSize minimumTabSizeHint(int indice) const override { return tabSizeHint(indice); }

    void paintEvent(QPaintEvent*) override {
        QStylePainter pittore(this);
        const auto disegna = [&](int i) {
            QStyleOptionTab opzione;
            initStyleOption(&opzione, i);
            // Only the option's text is replaced; the style draws the rest of the tab as usual.
            opzione.text = titoloacapo(tabText(i), fontMetrics(), righe_);
            pittore.drawControl(QStyle::CE_TabBarTab, opzione);
        };
        // The current tab last, over the edges of its neighbours.
        for (int i = 0; i < count(); ++i)
            if (i != currentIndex()) disegna(i);
        // An empty bar has index -1 and draws nothing.
        if (currentIndex() >= 0) disegna(currentIndex());
    }

private:
    int righe_;
};

// The title's pieces: its words, and a word with slashes after each slash, each piece with
// what joins it to the next on one line.
struct Pezzo {
    QString testo;
    QString giunta;
};

// "Clienti/Fornitori attivi" gives "Clienti/" joined by nothing, then "Fornitori" and "attivi"
// joined by a blank. A slash that ends a word makes no cut, repeated blanks count as one, and an
// empty title gives no pieces.
std::vector<Pezzo> pezzi(const QString& titolo) {
    std::vector<Pezzo> v;
    for (const QString& parola : titolo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        int inizio = 0;
        for (int i = 0; i < parola.size(); ++i)
            if (parola[i] == u'/' && i + 1 < parola.size()) {
                v.push_back({parola.mid(inizio, i + 1 - inizio), QString()});
                inizio = i + 1;
            }
        v.push_back({parola.mid(inizio), QStringLiteral(" ")});
    }
    return v;
}

// The lines of the pieces cut before the given pieces.
QStringList linee(const std::vector<Pezzo>& p, const std::vector<int>& tagli) {
    QStringList l;
    size_t taglio = 0;
    QString riga;
    for (int i = 0; i < static_cast<int>(p.size()); ++i) {
        if (taglio < tagli.size() && tagli[taglio] == i) {
            l << riga;
            riga.clear();
            ++taglio;
        }
        // A line with text has a piece before this one, so the index i - 1 is valid. At a cut the
        // line is empty and the joining blank is dropped.
        if (!riga.isEmpty()) riga += p[static_cast<size_t>(i) - 1].giunta;
        riga += p[static_cast<size_t>(i)].testo;
    }
    l << riga;
    return l;
}

int larghezza(const QStringList& righe, const QFontMetrics& m) {
    int massima = 0;
    for (const QString& r : righe)
        massima = std::max(massima, m.horizontalAdvance(r));
    return massima;
}

} // namespace

QString titoloacapo(const QString& titolo, const QFontMetrics& misure, int righe) {
    const std::vector<Pezzo> p = pezzi(titolo);
    const int n = static_cast<int>(p.size());
    QStringList migliori = linee(p, {});
    int minima = larghezza(migliori, misure);
    const auto prova = [&](const std::vector<int>& tagli) {
        const QStringList l = linee(p, tagli);
        // Strictly narrower: on equal widths the first arrangement tried stays, so a title is not
        // cut when cutting gains nothing.
        if (const int w = larghezza(l, misure); w < minima) {
            minima = w;
            migliori = l;
        }
    };
    // A title has a handful of pieces: every cut into two or three lines is tried.
    for (int a = 1; a < n && righe >= 2; ++a) {
        prova({a});
        for (int b = a + 1; b < n && righe >= 3; ++b)
            prova({a, b});
    }
    return migliori.join(QLatin1Char('\n'));
}

SchedeAcapo::SchedeAcapo(int righe, QWidget* parent) : QTabWidget(parent) {
    // The bar has to be in place before the first page is added, hence here in the constructor.
    setTabBar(new BarraAcapo(righe, this));
}

void vocilunghe(QComboBox* lista, int caratteri) {
    // With this policy the width hint comes from the character count below, not from the longest
    // entry.
    lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lista->setMinimumContentsLength(caratteri);
    lista->setSizePolicy(QSizePolicy::Expanding, lista->sizePolicy().verticalPolicy());
    // Run at once and again whenever rows arrive or the model is reset, so entries added after the
    // call are covered. The connections are made to the model the list has now: a list that gets
    // another model needs it set first.
    const auto suggerimenti = [lista] {
        for (int i = 0; i < lista->count(); ++i)
            lista->setItemData(i, lista->itemText(i), Qt::ToolTipRole);
        lista->setToolTip(lista->currentText());
        QAbstractItemView* vista = lista->view();
        int voce = vista->sizeHintForColumn(0);
        const QFontMetrics caratteri(vista->font());
        for (int i = 0; i < lista->count(); ++i)
            voce = std::max(voce, caratteri.horizontalAdvance(lista->itemText(i)) + 16);
        const int larga = voce + vista->frameWidth() * 2;
        const QScreen* schermo = lista->screen();
        // A screen 1366 wide allows 1350. With no screen the limit is the width itself, so nothing
        // wraps.
        const int massima = schermo ? schermo->availableGeometry().width() - 16 : larga;
        // An entry wider than the screen goes on more lines rather than being cut.
        if (auto* elenco = qobject_cast<QListView*>(vista); elenco && larga > massima) {
            elenco->setWordWrap(true);
            elenco->setTextElideMode(Qt::ElideNone);
            elenco->setUniformItemSizes(false);
            // The delegate is installed once; later runs find it and keep it.
            if (!dynamic_cast<VoceAcapo*>(lista->itemDelegate()))
                lista->setItemDelegate(new VoceAcapo(elenco));
        }
        vista->setMinimumWidth(std::min(larga, massima));
    };
    suggerimenti();
    QObject::connect(lista->model(), &QAbstractItemModel::rowsInserted, lista, suggerimenti);
    QObject::connect(lista->model(), &QAbstractItemModel::modelReset, lista, suggerimenti);
    QObject::connect(lista, &QComboBox::currentIndexChanged, lista,
                     [lista] { lista->setToolTip(lista->currentText()); });
}

// It sees only the boxes that exist at the call, with the limits they have then. 32767 is the line
// edit's default limit, so boxes given no limit of their own are left alone, as are those of
// exactly 40.
void lunghecedevoli(QWidget* finestra) {
    for (QLineEdit* c : finestra->findChildren<QLineEdit*>())
        if (c->maxLength() > 40 && c->maxLength() < 32767)
            c->setMinimumWidth(larghezzapercaratteri(c, 20));
}

// At the start of a row this does nothing, so repeated calls leave no blank row.
void RighePaia::acapo() {
    if (colonna == 0) return;
    ++riga;
    colonna = 0;
}

void RighePaia::metti(const char* nome, const QString& testo, QWidget* casella, bool intera) {
    if (intera) acapo();
    // colonna counts pairs, not grid columns: the second pair, 1, starts at grid column 2.
    QLabel* l = aggiungiriga(g, riga, nome, testo, casella, colonna * 2, intera ? 3 : 1);
    if (testo.size() > 30) {
        l->setWordWrap(true);
        const int righe = testo.size() > 60 ? 3 : 2;
        // A caption of 70 characters measuring 420 gets 420 / 3 + 16 = 156; the 16 leaves room for
        // lines that break unevenly at words.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(testo) / righe + 16);
    }
    // A full-width pair counts as two, which closes its row at once.
    colonna += intera ? 2 : 1;
    if (colonna >= 2) acapo();
}

void RighePaia::tutta(QWidget* w) {
    acapo();
    // The row number moves on after use and acapo has left the column at 0, so the next pair
    // starts below.
    g->addWidget(w, riga++, 0, 1, 4);
}

void RighePaia::tutta(QLayout* l) {
    acapo();
    g->addLayout(l, riga++, 0, 1, 4);
}
