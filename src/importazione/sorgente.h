// The file a client or supplier list is imported from: an Access database or an Excel workbook.
// Tables are read by name through the library's own calls, never through a query built from
// text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

// A source that cannot be read: its text is shown to the user.
class ErroreSorgente : public std::runtime_error {
public:
    explicit ErroreSorgente(const QString& testo)
        : std::runtime_error(testo.toStdString()), testo_(testo) {}
    const QString& testo() const { return testo_; }

private:
    QString testo_;
};

struct TabellaSorgente {
    QStringList intestazioni;
    QList<QStringList> righe; // every row as long as the header
};

class SorgenteImportazione {
public:
    virtual ~SorgenteImportazione() = default;
    // Access: the user tables; Excel: the sheets, in the workbook's order (read here, so that
    // it throws ErroreSorgente for a workbook that cannot be read).
    virtual QStringList tabelle() = 0;
    // Access: the field names and the records as texts (dates dd/mm/yyyy). Excel: row 1 as
    // the header, whole numbers as their digits, other numbers with the decimal comma, dates
    // dd/mm/yyyy.
    virtual TabellaSorgente leggi(const QString& tabella) = 0;
    // What the user should know of the last table read (Excel: formula cells left empty).
    virtual QString avviso() const { return {}; }
};

// Throws ErroreSorgente when the file is missing, is no regular file or cannot be read.
void controllafile(const QString& percorso);
// Throws ErroreSorgente when the file is missing, or for Access when it is not a database or
// cannot be read.
std::unique_ptr<SorgenteImportazione> aprisorgente(bool excel, const QString& percorso);
