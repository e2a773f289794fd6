// The run's shared state and the hand-over variables between windows. Windows take no
// arguments: a caller sets these before a modal show and reads the answer after it.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Identity of the run and of the chosen company and year.
inline QString cartelladati;    // data folder, ending with "/"
inline QString codiceazienda;   // two capital letters
inline QString annolavoro;      // four digits
inline QString mascheradata;    // "__/__/" + annolavoro
inline QString primogiornoanno; // "01/01/" + annolavoro
inline QString dataodierna;     // "dd/mm/yyyy", taken once at start-up
inline QString nomeutente;      // always "amministratore"
inline QString versionewindows;
inline int16_t importieuro = 0;
inline std::array<QString, 13> nomimesi;            // 1..12
inline std::array<QString, 20> codiciquadrore;      // 2..19
inline std::array<QString, 20> descrizioniquadrore; // 2..19

// Print settings, copies of the parameters.
inline QString caratterestampa;
inline int16_t dimensionecarattere = 0;
inline int16_t righepagina = 0;
inline QString marginesinistro; // "15mm"
inline QString marginealto;

// Engine status of the last call, and the line handed to the program log.
inline int16_t statoarchivio = 0;
inline QString rigalog;

// Hand-over variables.
inline QString chiavericerca;
inline QString risultatoricerca;
inline QString valorepassato;
inline QString chiavetrovata;
inline int16_t schemascelto = 0;
inline QString messaggiotesto;
inline int16_t messaggiostile = 0;
inline QString messaggiotitolo;
inline int16_t messaggiorisposta = 0;
inline QString tipodocumento;   // "fv", "nc", "fp"
inline QString chiavedocumento; // eight digits
inline int16_t mostraanteprima = 0;
inline int16_t documentoinmemoria = 0;
inline int16_t indicedocumento = 0;
inline int16_t esitodocumento = 0;
inline QString nomeanagrafica;
inline int16_t modotrova = 0;
inline double totaleconto = 0.0;
inline QString serieprotocollo;
inline int16_t tipoimmagine = 0;
inline int16_t tipodimensionefoglio = 0;
inline int16_t riquadronote = 0;
inline int16_t edizioneelenco = 0;

// Scratch variables shared by name only.
inline int16_t contatore = 0;
inline int16_t contatore2 = 0;
inline int16_t indicelista = 0;
inline QString chiavepassata;
inline int32_t protocolloproposto = 0;
inline int32_t protocolloletto = 0;

// The program title, the caption of every message with an empty title.
inline const QString titoloprogramma = QStringLiteral("Tarvo 9 Cont. professionisti");

// Fills the constants that start-up sets once (month names, user name, euro amounts).
void impostacostanti();
