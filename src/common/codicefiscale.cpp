#include "common/codicefiscale.h"

#include "common/messaggio.h"

namespace {

// Values in the odd positions of the personal tax code; in the even positions a digit counts
// its value and a letter its place in the alphabet from 0.
constexpr int disparicifre[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
constexpr int disparilettere[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                    20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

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
        const bool dispari = i % 2 == 0; // positions count from 1
        if (cifra(c)) {
            const int n = c.unicode() - u'0';
            somma += dispari ? disparicifre[n] : n;
        } else if (lettera(c)) {
            const int n = c.unicode() - u'A';
            somma += dispari ? disparilettere[n] : n;
        } else {
            ammesso = false;
        }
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
