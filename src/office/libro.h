// The tabbed book of the notes windows: a strip of tabs, each with its own colour and caption
// colour, over a face that takes the cover colour (the notebook) or the current tab's colour
// (the note cards). The notebook's sections have pages: the face shows positions 0 to 10 of
// the current section, turned with the previous and next buttons.
#pragma once

#include <QColor>
#include <QTabBar>
#include <QWidget>
#include <vector>

class QToolButton;

// The tab strip: Qt's own draws no per-tab background.
class LinguetteLibro : public QTabBar {
    Q_OBJECT
public:
    explicit LinguetteLibro(QWidget* parent = nullptr);
    void impostacolore(int linguetta, const QColor& colore);
    QColor colore(int linguetta) const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::vector<QColor> colori_;
};

class Libro : public QWidget {
    Q_OBJECT
public:
    // pagine: the notebook, whose sections are turned over positions 0 to 10.
    Libro(int linguette, bool pagine, QWidget* parent = nullptr);

    LinguetteLibro* linguette() const { return linguette_; }
    QWidget* faccia() const { return faccia_; } // where the panes lie
    QToolButton* indietro() const { return indietro_; }
    QToolButton* avanti() const { return avanti_; }

    void impostadidascalia(int linguetta, const QString& testo);
    void impostacolore(int linguetta, const QColor& colore);
    // An invalid colour leaves the caption colour as designed.
    void impostacoloreetichetta(int linguetta, const QColor& colore);
    void impostacopertina(const QColor& colore);
    QColor copertina() const { return copertina_; }

    int linguetta() const;
    int posizione() const { return posizione_; }
    static constexpr int ultimaposizione = 10;
    // Shows the tab (and the position of the notebook); the page notification follows when
    // either changes.
    void impostaposizione(int linguetta, int posizione);

signals:
    // After the tab and the position have both taken their new values.
    void cambiata(int linguetta, int posizione);

private:
    void aggiornafaccia();
    void aggiornabottoni();

    LinguetteLibro* linguette_;
    QWidget* faccia_;
    QToolButton* indietro_ = nullptr;
    QToolButton* avanti_ = nullptr;
    bool pagine_;
    int posizione_ = 0;
    QColor copertina_;
    bool impostando_ = false;
};
