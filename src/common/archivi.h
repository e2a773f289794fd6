// The archives of the program: their names, shared handles and buffers, and the procedures that
// open, close and (for a few) create them. Every engine status goes to statoarchivio and to the
// error report.
#pragma once

#include "common/password.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// Names as the engine takes them: the data folder, then (company-year) year and company code,
// or (company) the company code, then the archive code.
QString nomeinstallazione(const QString& codice);
QString nomeazienda(const QString& codice);
QString nomeannoazienda(const QString& codice);
// The same archive of another year of the company.
QString nomeannoazienda(const QString& codice, const QString& anno);

// Shared handles, one per archive.
inline int32_t hdataz = 0, hciva = 0, hparam = 0, hcpag = 0, hparnot = 0, hnn = 0, hgg = 0;
inline int32_t hmodulo2 = 0, hmodulo2c = 0, hmodulo2r = 0, hshh = 0;
inline int32_t hct = 0, hpc = 0, hpr = 0, hiv = 0, hia = 0, hic = 0, hpp = 0, htt = 0, hxx = 0;
inline int32_t hsi = 0, hsd = 0, hsf = 0, hcc = 0, hcx = 0, hba = 0, hra = 0, hkra = 0, hbp = 0;
inline int32_t hnx = 0;
// The report number of the archive whose shared handle that is; 0 for any other.
int16_t numeroarchivio(const int32_t* handle);

// Read buffers (reads fill them) and write buffers (writes take them), defined in archivi.cpp.
// Their record types are only named here: a file includes the rec_*.h of the buffers it uses,
// so that changing one record type rebuilds only the files that use it.
struct RecDataz;
struct RecCiva;
struct RecParam;
struct RecCpag;
struct RecParnot;
struct RecNn;
struct RecGg;
struct RecModulo2;
struct RecModulo2c;
struct RecModulo2r;
struct RecShh;
struct RecCt;
struct RecPc;
struct RecPr;
struct RecIv;
struct RecIa;
struct RecIc;
struct RecPp;
struct RecTt;
struct RecXx;
struct RecSi;
struct RecSd;
struct RecSf;
struct RecCc;
struct RecCx;
struct RecBa;
struct RecKra;
struct RecBp;
struct RecNx;
extern RecDataz letturadataz, scritturadataz;
extern RecCiva letturaciva, scritturaciva;
extern RecParam letturaparam, scritturaparam;
extern RecCpag letturacpag, scritturacpag;
extern RecParnot letturaparnot, scritturaparnot;
extern RecNn letturann, scritturann;
extern RecGg letturagg, scritturagg;
extern RecModulo2 letturamodulo2, scritturamodulo2;
extern RecModulo2c letturamodulo2c, scritturamodulo2c;
extern RecModulo2r letturamodulo2r, scritturamodulo2r;
extern RecShh letturashh, scritturashh;
extern RecCt scritturact;
extern RecPc letturapc, scritturapc;
extern RecPr letturapr, scritturapr;
extern RecIv letturaiv, scritturaiv;
extern RecIa letturaia, scritturaia;
extern RecIc letturaic;
extern RecPp letturapp, scritturapp;
extern RecTt letturatt, scritturatt;
extern RecXx letturaxx, scritturaxx;
extern RecSi letturasi, scritturasi;
extern RecSd letturasd, scritturasd;
extern RecSf letturasf, scritturasf;
extern RecCc letturacc, scritturacc;
extern RecCx letturacx, scritturacx;
extern RecBa letturaba, scritturaba;
extern RecKra letturakra, scritturakra;
extern RecBp letturabp;
extern RecNx letturanx, scritturanx;

// Openers and closers. Two windows may hold one archive open at once: each opener counts, and
// the archive closes on the last close.
void apriparam();
void chiudiparam();
void apricpag();
void chiudicpag();
void apriparnot();
void chiudiparnot();
void aprimodulo2();
void chiudimodulo2();
void aprishh();
void chiudishh();
void apripp();
void chiudipp();
void apriia();
void chiudiia();
void apriic();
void chiudiic();
void apriiv();
void chiudiiv();
void aprisd();
void chiudisd();
void aprisf();
void chiudisf();
void aprisi();
void chiudisi();
void apritt();
void chiuditt();
void aprixx();
void chiudixx();
void apricc();
void chiudicc();
void apricx();
void chiudicx();
void apriba();
void chiudiba();
void apribp();
void chiudibp();
void aprinx();
void chiudinx();
void aprikra();
void chiudikra();

// The archives kept open for the run ("dataz", "civa") and from the company choice ("ct",
// "pc", "pr"), with the report numbers their callers pass.
void apridataz(int16_t posizione);
void chiudidataz(int16_t posizione);
void apriciva(int16_t posizione);
void chiudiciva(int16_t posizione);
void aprict(int16_t posizione);
void chiudict(int16_t posizione);
void apripc(int16_t posizione);
void chiudipc(int16_t posizione);
void apripr(int16_t posizione);
void chiudipr(int16_t posizione);

// Make sure the bank pair "cc"/"cx" (company-year) and the asset pair "ba" (company) / "ra"
// (company-year) exist. Only a missing archive is created (the cash account with "cc"); the
// counters start again only when the whole pair was missing.
void creacccx();
void creabara();

// Reads the document whose number is valorepassato on key indicedocumento of "xx" into
// letturaxx; the status goes to esitodocumento only.
void leggidocumentoxx();

// How many openers currently hold the archive of the code (for tests and the single-window
// maintenance operations).
int apertearchivio(const char* codice);

// The archives a save writes, opened in order and open for its length, closed in the reverse
// order with statoarchivio kept. ok() is false when an opener failed (it reported itself).
class ArchiviAperti {
public:
    using Passo = std::pair<void (*)(), void (*)()>; // opener, closer
    explicit ArchiviAperti(const std::vector<Passo>& passi);
    ArchiviAperti(const ArchiviAperti&) = delete;
    ArchiviAperti& operator=(const ArchiviAperti&) = delete;
    ~ArchiviAperti();
    bool ok() const { return ok_; }

private:
    bool ok_ = true;
    std::vector<void (*)()> aperti_;
};
