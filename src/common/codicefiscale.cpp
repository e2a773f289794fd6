#include "common/codicefiscale.h"

#include "common/messaggio.h"

namespace {

// Values of "0".."9" and "A".."Z" in the odd positions of the personal tax code.
constexpr int valoridispari[36] = {1, 0,  5,  7,  9,  13, 15, 17, 19, 21, // 0-9
                                   1, 0,  5,  7,  9,  13, 15, 17, 19, 21,
                                   2, 4,  18, 20, 11, 3,  6,           // A-Q
                                   8, 12, 14, 16, 10, 22, 25, 24, 23}; // R-Z

bool cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool lettera(QChar c) {
    return c >= u'A' && c <= u'Z';
}

} // namespace

void controllacodicefiscale(QString& codice) {
    if (codice.trimmed().isEmpty()) return;
    if (codice.size() != 16) {
        messaggio(QStringLiteral("Il codice fiscale è errato"), 48, QString());
        return;
    }
    // Character by character, so that the length stays 16 ("ß" would become "SS").
    for (QChar& c : codice)
        c = c.toUpper();

    bool ammesso = true;
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar c = codice[i];
        int indice;
        if (cifra(c)) {
            indice = c.unicode() - u'0';
        } else if (lettera(c)) {
            indice = 10 + (c.unicode() - u'A');
        } else {
            ammesso = false;
            continue;
        }
        // Positions count from 1: index 0 is the first odd position.
        if (i % 2 == 0)
            somma += valoridispari[indice];
        else
            somma += cifra(c) ? indice : indice - 10;
    }
    const QChar attesa(u'A' + somma % 26);
    if (!ammesso || codice[15] != attesa)
        messaggio(QStringLiteral("Il codice fiscale non è corretto"), 48, QString());
}

void controllapartitaiva(const QString& codice) {
    if (codice.isEmpty()) return;
    auto valore = [&](int i) {
        return i < codice.size() && cifra(codice[i]) ? codice[i].unicode() - u'0' : 0;
    };
    int somma = 0;
    for (int i = 0; i < 10; i += 2)
        somma += valore(i);
    for (int i = 1; i < 10; i += 2) {
        const int doppio = 2 * valore(i);
        somma += doppio / 10 + doppio % 10;
    }
    const int attesa = (10 - somma % 10) % 10;
    if (codice.size() != 11 || codice[10] != QChar(u'0' + attesa) ||
        codice == QLatin1String("00000000000"))
        messaggio(QStringLiteral("Il codice fiscale non è corretto"), 64, QString());
}
