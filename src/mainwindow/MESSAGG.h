// The message window that messaggio shows: text, buttons and icon chosen by the style.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <functional>

class QFont;
class QLabel;
class QPushButton;

// Places and sizes are designed in twips (1440 to the inch) and drawn at the screen's
// logical resolution.
qreal dpischermo();
int twipsapixel(int twips, qreal dpi = dpischermo());
int pixelatwips(int pixel, qreal dpi = dpischermo());

enum class PulsanteMessaggio { Ok, Si, No };

// What a style shows. immagine: 1 exclamation, 2 information, 3 question, 4 stop (Image1..Image4).
struct AspettoMessaggio {
    bool sino; // "SI" and "NO" instead of "OK"
    PulsanteMessaggio fuoco;
    int immagine;
};
// An unknown style keeps the design: "OK" with the exclamation.
AspettoMessaggio aspettoperstile(int16_t stile);

// The window's width step for the measured width of the text, all in twips.
struct DisposizioneMessaggio {
    int larghezzafinestra; // outer width
    int sinistralabel1;
    int larghezzalabel1;
    int altolabel1;
    bool centrato; // Label1 across the whole window, text centred
    int sinistraok;
    int sinistrasi;
    int sinistrano;
};
DisposizioneMessaggio disposizioneperlarghezza(int larghezzatesto);

// Width in twips of the longest line of testo in carattere.
int larghezzatestotwips(const QString& testo, const QFont& carattere);

// Where the main window keeps its background picture: it returns the picture a message takes
// as its own when the parameters ask for one, an empty pixmap otherwise. Unset, messages keep
// their plain colour.
void impostasfondomessaggio(std::function<QPixmap()> sfondo);

class MESSAGG : public QDialog {
    Q_OBJECT
public:
    explicit MESSAGG(QWidget* parent = nullptr);

    QPushButton* command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Image4;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void carica();
    void centra();
    void rispondi(int16_t risposta);

    int larghezzaesterna; // twips
    QPixmap sfondo;
};

// The presenter messaggio calls: loads MESSAGG afresh and runs it modally.
void mostramessagg();
