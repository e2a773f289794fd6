// The asset lookup: the descriptions of "ba" from the text in chiavericerca on, the chosen
// one answered in risultatoricerca ("" after Esc).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

// The exact description first when there is one, then the 101 reads after it, every "&"
// doubled.
QStringList righericercab(const QString& chiave);

class ricercab : public QDialog {
    Q_OBJECT
public:
    explicit ricercab(QWidget* parent = nullptr);
    QListWidget* List1;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void scegli();
};

// Shows the lookup modally and unloads it.
void mostraricercab(QWidget* parent);
