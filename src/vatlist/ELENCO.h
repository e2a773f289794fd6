// "Comunicazione Operazioni IVA Spesometro": the declarant, the VAT code choices, the seven
// lists of operations with their collection from the VAT registers, the page of the telematic
// file and the guide.
#pragma once

#include "vatlist/datielenco.h"
#include "vatlist/moduli.h"

#include <QWidget>
#include <array>

class ListaOperazioni;
class PannelloDichiarante;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class ELENCO : public QWidget {
    Q_OBJECT
public:
    explicit ELENCO(QWidget* parent = nullptr);

    QTabWidget* TabPro1;
    PannelloDichiarante* Picture1;
    std::array<QComboBox*, 12> Combo1A{}; // Combo1A(1) .. Combo1A(12) at 0 .. 11
    QComboBox *ComboX1, *ComboX2, *ComboY1, *ComboY2;
    ListaOperazioni *XPLV1, *FXPLV1, *XPLV2, *XPLV6, *XPLV7, *XPLV8, *XPLV9;
    QPushButton *command2, *command3, *command4, *Command110;
    QPushButton *command10, *command11, *command12;
    QPushButton *XPButton204, *XPButton206, *XPButton205;
    QPushButton *XPButton202, *XPButton203, *XPButton2011;
    ModuloResidenti modulo7;
    ModuloNonResidenti modulo8, modulo9;
    QComboBox* Combo800x;
    QPushButton *XPButton2013, *XPButton2014;
    QComboBox* Combo800;
    QPushButton *XPButton2016, *XPButton2017;
    QPushButton *XPButton209, *XPButton2010;
    QPushButton* Command50;
    QLabel *Label5, *Label999;
    QPushButton* XPButton2028;
    QCheckBox* Check999;
    QPushButton* XXButton;
    QPlainTextEdit* Text1ww;
    QPushButton *command51, *command52, *command1;

    // The list of a kind, and the whole window as plain data.
    ListaOperazioni* lista(Lista lista) const;
    CodiciIva codiciiva() const;
    DatiElenco dati() const;

    // The four "Carica dati": the list of that kind collected from its register.
    void caricadati(Lista lista);
    // The file's place on page 10, from text1 and text10.
    void aggiornapercorso();

    // "Elimina riga" of a list: the topmost selected row, after the question.
    void eliminariga(Lista lista);
    // Command110: the rental type chosen in ELENCO2X into the selected rows of XPLV1.
    void noleggio();

    // The working copy: "Salva" and "Apri", and the 34 lines of its header.
    void salva();
    void apri();
    QStringList testatacopia() const;
    void applicatestata(const QStringList& righe);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* paginacodici();
    QWidget* paginalista(ListaOperazioni* lista, std::initializer_list<QWidget*> sotto,
                         QLayout* modulo = nullptr);
    QWidget* paginafile();
    void riempicodiciiva();
    void carica();
};
