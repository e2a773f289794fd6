// Viewing an issued document (VISDOC): found by kind, series and number, shown with its date,
// client, lines and total; nothing is changed or printed.
#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class SceltaDocumento;
struct RecXx;

// The rows of the list: every line up to the last one with a description, the description in
// 65 characters and the amount right-aligned in 14 (blanks for 0).
QStringList righevisualizzazione(const RecXx& documento);

class VISDOC : public QWidget {
    Q_OBJECT
public:
    explicit VISDOC(QWidget* parent = nullptr);
    SceltaDocumento* scelta;
    QLabel* Label3;  // the date
    QLabel* Label5;  // the client
    QLabel* Label10; // the list's heading
    QListWidget* List1;
    QLabel* Label12; // the total

    void cerca(); // the number box left

private:
    void svuota();
};
