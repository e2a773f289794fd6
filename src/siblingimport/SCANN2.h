// The folder picker of the sibling import: drives (the mounted volumes) and folders, no files.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace importa {

// The folder chosen with "OK", "" after "&Annulla"; kept between showings.
inline QString cartellascelta;

} // namespace importa

class SCANN2 : public QDialog {
    Q_OBJECT
public:
    explicit SCANN2(QWidget* parent = nullptr);

    // Opens a folder in the folder list; false, nothing changed, when it cannot be read.
    bool apricartella(const QString& cartella);
    const QString& cartellacorrente() const { return corrente_; }

    QListWidget* Dir1 = nullptr;
    QComboBox* Drive1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

private:
    void cambiaunita(int indice);
    void entra(QListWidgetItem* voce);
    void allineaunita();
    QString corrente_;
};
