// The sibling import window: a company and year of the sibling edition's folder, a company and
// year of this program, and the copy of their clients and suppliers.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SCANN2;

class FormSibling : public QWidget {
    Q_OBJECT
public:
    explicit FormSibling(const QString& cartella, QWidget* parent = nullptr);
    ~FormSibling() override;

    QLabel* Label3 = nullptr;
    QLineEdit* text250 = nullptr;
    QPushButton *Command10 = nullptr, *Command1 = nullptr, *Command2 = nullptr;
    QComboBox *Combo8 = nullptr, *Combo2 = nullptr, *Combo6 = nullptr, *Combo7 = nullptr;

    void sfoglia();
    // The folder in the box read as the one chosen, its companies listed: after "Sfoglia", and
    // when a folder typed or pasted there is confirmed (Enter, or leaving the box).
    void leggicartella();
    void anniorigine();
    void annidestinazione();
    void importaanagrafiche();
    void termina();

    // Test hook: the folder picker just before it runs.
    static inline std::function<void(SCANN2*)> primadiscegliere;

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void confermacartella(); // read unless the list holds it already
    QString radice() const;  // the sibling folder, ending with "/"
    QString letta_;          // the box's text whose companies the list holds
};
