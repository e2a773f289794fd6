#include "common/codicefiscale.h"

#include "common/messaggio.h"

namespace {

// Values in the odd positions of the personal tax code; in the even positions a digit counts
// its value and a letter its place in the alphabet from 0.
constexpr int disparicifre[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
constexpr int disparilettere[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                    20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// The letters that stand for the digits 0 to 9 where two persons would share a code.
constexpr char16_t omocodia[] = u"LMNPQRSTUV";
constexpr char16_t mesi[] = u"ABCDEHLMPRST";

bool cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool lettera(QChar c) {
    return c >= u'A' && c <= u'Z';
}

// The digit a place of the year, day or town number holds, its omocodia letter decoded; -1
// for any other character.
int cifradecodificata(QChar c) {
    if (cifra(c)) return c.unicode() - u'0';
    for (int i = 0; i < 10; ++i)
        if (c == QChar(omocodia[i])) return i;
    return -1;
}

// Letters where the surname, name, month and town letter go, digits or their letters where
// the year, day and town number go, and a day of a man (1-31) or of a woman (41-71).
bool formacorretta(const QString& codice) {
    for (int i : {0, 1, 2, 3, 4, 5, 8, 11, 15})
        if (!lettera(codice[i])) return false;
    if (!QStringView(mesi).contains(codice[8])) return false;
    for (int i : {6, 7, 9, 10, 12, 13, 14})
        if (cifradecodificata(codice[i]) < 0) return false;
    const int giorno = cifradecodificata(codice[9]) * 10 + cifradecodificata(codice[10]);
    return (giorno >= 1 && giorno <= 31) || (giorno >= 41 && giorno <= 71);
}

QChar caratteredicontrollo(const QString& codice) {
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar c = codice[i];
        const int n = cifra(c) ? c.unicode() - u'0' : c.unicode() - u'A';
        somma += i % 2 != 0 ? n : cifra(c) ? disparicifre[n] : disparilettere[n];
    }
    return QChar(u'A' + somma % 26);
}

} // namespace

bool codicefiscalecorretto(const QString& codice) {
    return codice.size() == 16 && formacorretta(codice) &&
           codice[15] == caratteredicontrollo(codice);
}

bool partitaivacorretta(const QString& codice) {
    if (codice.size() != 11) return false;
    for (const QChar c : codice)
        if (!cifra(c)) return false;
    if (codice.first(7) == QLatin1String("0000000")) return false;
    // The office that issued the number: the provinces' 001-100, 120 and 121, 888 and 999
    // for numbers given by the agency itself.
    const int ufficio = codice.mid(7, 3).toInt();
    if (!((ufficio >= 1 && ufficio <= 100) || ufficio == 120 || ufficio == 121 || ufficio == 888 ||
          ufficio == 999))
        return false;
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        const int n = codice[i].unicode() - u'0';
        somma += i % 2 == 0 ? n : 2 * n / 10 + 2 * n % 10;
    }
    return codice[10] == QChar(u'0' + (10 - somma % 10) % 10);
}

void controllacodicefiscale(QString& codice) {
    if (codice.trimmed().isEmpty()) return;
    if (codice.size() != 16) {
        messaggio(QStringLiteral("Il codice fiscale è errato"), 48, QString());
        return;
    }
    // Character by character, so that the length stays 16 ("ß" would become "SS").
    for (QChar& c : codice)
        c = c.toUpper();
    if (!codicefiscalecorretto(codice))
        messaggio(QStringLiteral("Il codice fiscale non è corretto"), 48, QString());
}

void controllapartitaiva(const QString& codice) {
    if (codice.isEmpty()) return;
    if (!partitaivacorretta(codice))
        messaggio(QStringLiteral("Il codice fiscale non è corretto"), 64, QString());
}

void controllacodicelasciato(const QString& codice) {
    if (codice.size() == 11) {
        controllapartitaiva(codice);
        return;
    }
    QString copia = codice;
    controllacodicefiscale(copia);
}
