// What the notebook and the note cards share: a frameless child window dragged by its tab
// strip, closed with Esc, with its own handle on "nn" and panes whose right button opens the
// notes menu.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class Libro;
class QTextEdit;

class FinestraNote : public QWidget {
    Q_OBJECT
public:
    ~FinestraNote() override;

    Libro* vaTabPro1;

    // The tabs' captions and colours from letturaparnot.
    virtual void applicaparametri() = 0;
    int32_t handlenote() const { return hnn_; }

protected:
    FinestraNote(const char* nome, int linguette, bool pagine, QWidget* parent);
    // A rich-text pane on the book's face: its right button sets riquadronote to numero.
    QTextEdit* creariquadro(const char* nome, int numero);
    void apriarchivio();
    // Each tab's caption, colour and caption colour from element tab + 1 of the record's fields.
    void applicalinguette(const std::array<int32_t, 11>& colori,
                          const std::array<QString, 11>& etichette,
                          const std::array<int16_t, 11>& colorietichetta);
    virtual void chiusura() {}
    // Closes the archive once, then chiusura; a derived window whose chiusura matters calls it
    // from its own destructor too.
    void chiudi();
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    int32_t hnn_ = 0;
    bool trascinamento_ = false;
    QPoint premuto_;
    bool chiuso_ = false;
};
