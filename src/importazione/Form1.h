// The import window: a table of an Access database or a sheet of an Excel workbook, its columns
// mapped to the account fields, each row registered in turn as a client or a supplier.
#pragma once

#include "importazione/sorgente.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class GrigliaImportazione;
class RegistrazioneImportata;

class FormImportazione : public QWidget {
    Q_OBJECT
public:
    // cartella: the program folder, whose archives the import writes.
    explicit FormImportazione(const QString& cartella, QWidget* parent = nullptr);
    ~FormImportazione() override;

    QRadioButton *Option10 = nullptr, *option11 = nullptr, *Option1 = nullptr, *Option2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* text99 = nullptr;
    QPushButton *command3 = nullptr, *command4 = nullptr, *command1 = nullptr, *command2 = nullptr;
    QComboBox *combo1 = nullptr, *combo5 = nullptr, *combo4 = nullptr;
    GrigliaImportazione* Grid1 = nullptr;
    std::array<QSpinBox*, 13> FF{}; // 1 to 12

    void sfoglia();
    void connetti();
    void sceglitabella();
    void sceglizienda();
    void ok();
    void termina();

    // Test hooks: the file dialog's answer, and each registration window just before it runs.
    static inline std::function<QString()> sceltafile;
    static inline std::function<void(RegistrazioneImportata*)> primadimostrare;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void cambiatipo();
    void importarighe(bool fornitori);
    void chiudiarchivi();
    QString filesorgente_;
    // The file as connected, kept for the tables chosen from it (a workbook stays open in its
    // reader), of the kind the choice said then.
    std::unique_ptr<SorgenteImportazione> sorgente_;
    bool excelsorgente_ = false;
};
