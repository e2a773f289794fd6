/*
 * Turns values into texts that land in the boxes of a form page, and puts page pictures and texts
 * on a Superficie. The spacing functions stretch codes and dates with fixed runs of blanks, while
 * the amount functions round a number and pad it on the left to a width. A printout starts with
 * iniziamodello, then draws a page's picture before its values, since later elements lie on top.
 * The functions keep no state of their own beyond a table of ready position texts.
 */
#include "printing/modello.h"

#include "common/valore.h"
#include "printing/superficie.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Takes at most caratteri characters and drops the rest. A missing character adds nothing itself
// but its blanks still go in, so an 11-character code through blanchicodice gives 11 + 24 = 35
// characters.
QString spazia(const QString& testo, const int (&blanchi)[16], int caratteri) {
    QString esito;
    esito.reserve(40);
    for (int i = 0; i < caratteri; ++i) {
        if (i < testo.size()) esito.append(testo[i]);
        for (int b = 0; b < blanchi[i]; ++b)
            esito.append(QLatin1Char(' '));
    }
    return esito;
}

constexpr int blanchicodice[16] = {2, 2, 1, 1, 2, 1, 2, 2, 2, 1, 1, 2, 2, 1, 2, 0};
constexpr int blanchiintestazione[16] = {2, 2, 1, 2, 2, 1, 2, 2, 1, 2, 1, 1, 2, 2, 1, 0};
// Eight entries suffice: spazianumeromodulo stops at 8, and the remaining ones are zero.
constexpr int blanchimodulo[16] = {2, 2, 1, 1, 2, 1, 2, 0};

// With 4 blanks "01022024" becomes "01    02    2024". The year is taken from the end of the text,
// so the text must have its full 8 digits.
QString data(const QString& testo, int blanchi) {
    const QStringView t(testo);
    QString esito;
    esito.reserve(8 + 2 * blanchi);
    esito.append(t.mid(0, 2)).append(QString(blanchi, QLatin1Char(' ')));
    esito.append(t.mid(2, 2)).append(QString(blanchi, QLatin1Char(' ')));
    return esito.append(t.right(4));
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
long long intero(const QString& valore) {
    return std::llround(valoretesto(valore));
}

// Positions on a form page are whole millimetres within the paper.
QString mm(int millimetri) {
    // Built on the first call and kept, so that repeated positions share a text instead of
    // formatting it again.
    static const std::vector<QString> testi = [] {
        std::vector<QString> t;
        for (int i = 0; i <= 600; ++i)
            t.push_back(QString::number(i) + QStringLiteral("mm"));
        return t;
    }();
    if (millimetri >= 0 && millimetri < static_cast<int>(testi.size())) return testi[millimetri];
    return QString::number(millimetri) + QStringLiteral("mm");
}

} // namespace

QString spaziacodice(const QString& testo) {
    return spazia(testo, blanchicodice, 16);
}

QString spaziaintestazione(const QString& testo) {
    return spazia(testo, blanchiintestazione, 16);
}

QString spazianumeromodulo(const QString& testo) {
    return spazia(testo, blanchimodulo, 8);
}

QString spaziadata(const QString& testo) {
    return data(testo, 4);
}

QString spaziadatastretta(const QString& testo) {
    return data(testo, 3);
}

QString importomodello(const QString& valore, int larghezza) {
    const long long n = intero(valore);
    QString testo;
    testo.reserve(std::max(larghezza, 27));
    if (n != 0) {
        const QString cifre = QString::number(std::llabs(n));
        // Digits, separators and sign: -1234567 takes 7 + 2 + 1 = 10, so a width of 12 gets two
        // blanks in front. An amount longer than larghezza is written whole, not cut.
        const qsizetype lunghezza = cifre.size() + (cifre.size() - 1) / 3 + (n < 0 ? 1 : 0);
        for (qsizetype i = lunghezza; i < larghezza; ++i)
            testo.append(QLatin1Char(' '));
        if (n < 0) testo.append(QLatin1Char('-'));
        for (qsizetype i = 0; i < cifre.size(); ++i) {
            // A point goes in where the digits left are a multiple of three: in 1234567 before the
            // 2 (six left) and the 5 (three left).
            if (i > 0 && (cifre.size() - i) % 3 == 0) testo.append(QLatin1Char('.'));
            testo.append(cifre[i]);
        }
        return testo;
    }
    // Zero still fills its width with blanks.
    return testo.fill(QLatin1Char(' '), larghezza);
}

QString conteggiomodello(const QString& valore, int larghezza) {
    const long long n = intero(valore);
    return (n == 0 ? QString() : QString::number(n)).rightJustified(larghezza, QLatin1Char(' '));
}

void iniziamodello(Superficie& superficie, const QString& titolo, bool anteprima) {
    // When false, the surface's preview flag stays as it was.
    if (anteprima) superficie.impostaanteprima(true);
    superficie.impostadisposizionefissa();
    superficie.impostaorientamento(0);
    for (const Margine m : {Margine::Sinistro, Margine::Alto, Margine::Destro, Margine::Basso})
        superficie.impostamargini(m, 0.0);
    superficie.iniziadocumento(titolo);
    superficie.impostacarattere(QStringLiteral("COURIER NEW"), 9.0);
}

void disegnapaginamodello(Superficie& superficie, const QImage& pagina) {
    superficie.disegnaimmagine(pagina, QStringLiteral("1"), QStringLiteral("1"),
                               QStringLiteral("77%"), QStringLiteral("77%"));
}

void scrivimm(Superficie& superficie, int x, int y, const QString& testo) {
    superficie.impostaposizione(mm(x), mm(y));
    superficie.scrivitesto(testo);
}

QImage paginasegnaposto(const QString& nome) {
    QImage pagina(992, 1403, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until filled.
    pagina.fill(Qt::white);
    QPainter p(&pagina);
    p.setPen(QPen(Qt::gray, 1));
    // The outline ends one pixel past the given width, so 17 less leaves 8 free pixels on every
    // side.
    p.drawRect(8, 8, pagina.width() - 17, pagina.height() - 17);
    // Below 275 mm on paper (1,350 pixels), where no value is written.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(Qt::darkGray);
    p.drawText(QRect(20, 1358, pagina.width() - 40, 30), Qt::AlignLeft | Qt::AlignVCenter, nome);
    return pagina;
}
