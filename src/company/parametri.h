// The installation parameters as the parameters window edits them, their save, and the file
// "rr" of the program folder that says where the data lie.
#pragma once

#include "common/rec_param.h"

#include <QColor>
#include <QString>
#include <cstdint>

// What the window's controls hold, page by page.
struct DatiParametri {
    // "Ambiente"
    int32_t coloresfondo = 0; // the record's form: red, green and blue from the low byte up
    int16_t stilesfondo = 1;  // 0 none, 1..3 a style
    QString notes = QStringLiteral("2"); // "1" notebook, "2" note cards
    bool immaginesfondo = false;
    bool barrastato = false;
    bool agenda = false;
    bool completamento = false;
    bool toolbar = false;
    bool liquidazionealternativa = false;
    int giornibackup = 0;
    // "Stampante"
    QString carattere;
    int dimensione = 0;
    int righe = 0;
    int marginealto = 0;
    int marginesinistro = 0;
    int16_t orientamento = 0; // 0 portrait, 1 landscape
    QString zoom;
    // "Contabile"
    double importoliquidazione = 0.0;
    bool indetraibile = false;
    bool notacredito = false;
    bool ritenutacassa = false;
    // "Rete": the program file on the server, when the installation works on one
    bool rete = false;
    QString percorsorete;
    // "Immagine"
    int formatoimmagine = 1; // 1 JPEG, 2 BMP, 3 TIF
    bool immagineacquisto = false;
    bool immaginevendita = false;
    bool immagineconferma = false;
    QString percorsoimmagine;
    // "Posta elettr."
    int16_t programmaposta = 0; // 1 Outlook, 2 Thunderbird, 0 other
    QString percorsoposta;
    // "Excel/PDF"
    bool testexcel = false;
    QString percorsoexcel;
    QString percorsoacrobat;
};

// How the window shows the record: a value outside a group's choices shows its preset.
DatiParametri datiparametri(const RecParam& parametri);

// The substitutions of a save: empty font "Courier New", size 0 10, lines 0 65, backup
// days 0 1.
void normalizzaparametri(DatiParametri& dati);

// Writes the window's fields over the record, after emptying or zeroing the fields that no
// part of the program reads (one of them is set to 1).
void compilaparametri(const DatiParametri& dati, RecParam& parametri);

// The image setting from its three boxes: 1 purchases, 2 sales, 3 both, 10 more with the
// question; the question alone counts for nothing.
int codiceimmagine(bool acquisto, bool vendita, bool conferma);

QColor coloreparametro(int32_t valore);
int32_t valorecolore(const QColor& colore);

// The program's own file name, which a network installation's path ends with.
QString nomefileprogramma();

// The folder the first line of "rr" in the program folder names, ending with "/" whether the
// line ends with one or not (the names of the files are formed by appending to it); empty for a
// single-user installation ("mono", an empty line, no readable file).
QString cartellarr(const QString& cartellaprogramma);

// The first line of "rr" in the program folder: a data folder on a server, or single-user.
struct FileRr {
    bool rete = false;
    QString percorso; // the program file on the server: the data folder and the file name
};
FileRr leggirr(const QString& cartellaprogramma);

// The line "rr" takes: "mono", or the folder of the program file on the server.
QString rigarr(const DatiParametri& dati);

// Replaces "rr" with the line, all at once; a failure is shown with the system's text.
bool scrivirr(const QString& cartellaprogramma, const QString& riga);

// Reads the record with key "1" into letturaparam, opening and closing "param" around it.
void leggiparametri();

// Writes scritturaparam as the record with key "1" and reads it back into letturaparam,
// opening and closing "param" around it; the error report gives the two positions.
void registraparametri(int posizionescrittura, int posizionelettura);

// The print settings in memory from letturaparam.
void applicaparametristampa();

enum class EsitoParametri {
    Salvati,
    PercorsoReteMancante,
    TroppeRighe // more lines a page than a sheet holds in the font and top margin chosen
};

// The save of "OK": the network check, the check of the lines a page against what a sheet holds,
// the record written from letturaparam and the window's fields and read back, the main window and
// the print settings applied again, and "rr". The substitutions are made in dati too, so the window
// can show them.
EsitoParametri salvaparametri(DatiParametri& dati, const QString& cartellaprogramma);
