// The list of issued documents of one kind (ELDOC), all of them or those dated between two
// dates, with its copy into the spreadsheet.
#pragma once

#include "documents/documento.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// One row per document of the kind, in the order of its number index: number, date, client's
// name, client's city and total as the list shows them. dal and al (yyyymmdd, both included)
// filter by the document's date; empty, every document of the kind.
std::vector<QStringList> elencodocumentiemessi(TipoDocumento tipo, const QString& dal = QString(),
                                               const QString& al = QString());

class ELDOC : public QWidget {
    Q_OBJECT
public:
    explicit ELDOC(QWidget* parent = nullptr);
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option13;
    QRadioButton* Option14;
    QLineEdit* text2;
    QLineEdit* text3;
    QTableWidget* Grid1;
    QPushButton* command2;
    QPushButton* command1;
    QPushButton* Command3;

    void carica();       // "OK"
    void riempifoglio(); // "&Copia nel foglio el."

private:
    void svuotagriglia();
    TipoDocumento tipo() const;
};
