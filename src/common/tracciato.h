// The records of the telematic files sent to the tax agency: fixed-width lines of 1,897
// characters of content (columns counted from 1), then "A", CR and LF, one byte a character in
// Windows-1252. Values are converted before they are cut or padded, so that a character the
// code page lacks (one "?") never changes a field's width; upper-casing is the caller's, before.
// Every text goes in with its control characters (a pasted line break, a tab) as blanks, so a
// record stays one line; the writers refuse beforehand what the code page cannot carry.
//
// The detail records carry elements of 24 characters: an 8-character code (two letters, a
// three-digit position or block, a three-digit field number) and a 16-character value.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

class QFile;
class QIODevice;

inline constexpr int colonnerecord = 1897;             // content
inline constexpr int lunghezzarecordtelematico = 1900; // with "A", CR, LF
inline constexpr int colonnaelementi = 90; // where the elements of a detail record start
inline constexpr int lunghezzaelemento = 24;
inline constexpr int lunghezzavalore = 16;

class RecordTelematico {
public:
    // Blanks, with the record type in column 1.
    explicit RecordTelematico(char tipo);

    // Left-aligned at colonna, cut to larghezza, filled with blanks.
    void testo(int colonna, int larghezza, const QString& valore);
    // Right-aligned, filled with zeros; a longer number keeps its leftmost digits.
    void zeri(int colonna, int larghezza, long long numero);
    // Bytes already in the code page, as they are; what passes column 1,897 is dropped.
    void byte(int colonna, const QByteArray& valore);

    // Elements one after the other, from column 90: whole, or as a code of 8 and a value of 16
    // (each cut or blank-filled to its width).
    void accoda(const QByteArray& elemento);
    void accoda(const QByteArray& codice, const QByteArray& valore);
    // The next element with its code of exactly 8 bytes: the 16 blanks of its value, for a
    // value form to fill, or null past column 1,897 (the element is counted all the same).
    char* elemento(const char* codice);
    int elementi() const { return elementi_; }

    // Blank again after the record type, without elements, for the next record of a file.
    void ricomincia();

    // The record as it goes into the file: exactly 1,900 bytes.
    QByteArray finish() const { return contenuto_; }
    QByteArrayView dati() const { return contenuto_; }

private:
    void posa(int colonna, const char* dati, qsizetype n);

    QByteArray contenuto_;
    int elementi_ = 0;
};

// The blanks at both ends removed (only blanks: the files' own trimming).
QString senzablanchi(const QString& testo);
// A cell's number, for the amount flags, is read by valoretesto (common/valore.h).

// An element: its code (8 characters, cut or blank-filled) and its value of 16.
QByteArray elementotelematico(const QString& codice, const QByteArray& valore);

// The value forms of the elements, each exactly 16 bytes, from a cell that they trim first.
QByteArray formatesto(const QString& cella);     // left-aligned, first 16 characters
QByteArray formamaiuscolo(const QString& cella); // the same, upper-cased
QByteArray formanumero(const QString& cella);    // right-aligned, first 16, digits unchanged
QByteArray formadata(const QString& cella);      // "dd/mm/yyyy" as "ddmmyyyy", right-aligned
QByteArray formaflag();                          // 15 blanks and "1"
QByteArray formalettera(const QString& cella);   // the first character, left-aligned
QByteArray formacodice(const QString& cella);    // upper-cased, right-aligned, first 16
// A long text (trimmed, not upper-cased here): one value when it has at most 16 characters,
// else two, characters 1-16 and "+" with characters 17-31.
std::vector<QByteArray> formelunghe(const QString& cella);

// The same forms written over the 16 blanks at dove, from a cell's value as valorecella
// (common/codifica.h) takes it; a long text writes its second value, if it has one, over the
// 16 blanks at seguito and answers true.
void posatesto(char* dove, QStringView valore);
void posamaiuscolo(char* dove, QStringView valore);
void posanumero(char* dove, QStringView valore);
void posadata(char* dove, QStringView valore);
void posalettera(char* dove, QStringView valore);
void posacodice(char* dove, QStringView valore);
bool posalunga(char* dove, char* seguito, QStringView valore);

// A file of records written whole through a temporary and renamed (an earlier file of that name
// stays as it was on a failure, whose system text is shown titled "Errore", style 48), then the
// end message of the telematic files. True when written.
bool scrivifiletelematico(const QString& percorso, const QByteArray& contenuto);
// The same for a file that scrivi writes into the temporary record by record, false at the
// first write that fails (then nothing is put in place).
bool scrivifiletelematico(const QString& percorso, const std::function<bool(QIODevice&)>& scrivi);
// The next line of such a file without its CR LF, read from Windows-1252; false at the end,
// or when the read failed (file.error() then tells it).
bool leggirigatelematica(QFile& file, QString& riga);
// Why a read of such a file stopped short, told right after the read that failed: its path
// and the system's reason when the read failed, else "Lettura oltre la fine del file.".
QString finelettura(const QFile& file);
