// The single certification of the taxes withheld in 2015 ("Certificazione Unica 2016"): the
// telematic file ".cur" of records A, B, then D (personal data) and H (self-employment income)
// for each recipient, and Z.
//
// The input is plain data as the window holds it: every box as its text (date boxes as they
// show, the mask "__/__/____" when empty), the kind of file as three booleans, and the rows of
// the recipient list as 44 cells by column (column 0 the recipient's tax code; a shorter row has
// its missing cells empty).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

using RigheCertificazione = std::vector<QStringList>;

inline constexpr int colonnecertificazione = 44;

struct DatiCertificazione {
    // The withholding agent.
    QString text1;   // tax code or VAT number
    QString text3;   // denomination
    QString text500; // surname
    QString Text501; // first name
    QString Text4;   // "Comune"
    QString Text5;   // "Prov."
    QString Text6;   // "CAP"
    QString Text8;   // "Indirizzo"
    QString Text8A;  // "Cod. attività"
    QString Text8b;  // "Cod. sede"
    QString Text9a;  // telephone
    QString Text9b;  // e-mail

    // The representative who signs.
    QString Text601;  // tax code
    QString Combo601; // the role's entry text, beginning with its two-digit code
    QString Text605;  // surname
    QString Text606;  // first name
    QString Text602;  // tax code of the declaring company

    // The intermediary.
    QString text7;        // tax code
    QString combo2;       // the text of the commitment chosen
    int combo2scelta = 0; // its position in the list, 0 for the empty entry
    QString text9;        // date of the commitment

    // Kind of file.
    bool Option10 = true;  // ordinary
    bool Option11 = false; // replacement
    bool Option12 = false; // cancellation
    QString Text650;       // protocol to replace or cancel
    QString Text651;       // its progressive

    QString Text9x; // date of the certification

    RigheCertificazione XPLV1;
};

// The message of the first check that fails; empty when the file can be written.
QString controllacertificazione(const DatiCertificazione& dati);

// The whole file, record after record, every record 1,900 bytes.
QByteArray scrivicertificazione(const DatiCertificazione& dati);

// The first character of the texts that the files cannot carry (Windows-1252, upper-cased where
// the file upper-cases), as the message that names its box or the recipient list's row; empty
// when every text can be written.
QString caratterenoncertificabile(const DatiCertificazione& dati);

// The trimmed tax code upper-cased: the name of the three files of a certification.
QString codicecertificazione(const QString& text1);
// Whether a typed tax code may name a file: letters and digits only, once trimmed.
bool codicecertificazionevalido(const QString& text1);
inline const QString messaggiocodicenonvalido =
    QStringLiteral("Il codice fiscale contiene caratteri non validi");

// The folder of the telematic files, the data folder's "CU2016", and a file's full path (what
// Label555 shows).
QString cartellacertificazione();
QString percorsocertificazione(const QString& text1);

// The click of "Generazione file": the checks (a failure shows its message, style 48), the
// question before replacing a file, the folder made, the file written whole or not at all (a
// failure shows the system's error text titled "Errore"), the end message. Answers the path
// written, for Label555 and Label999; empty when nothing was written.
QString generacertificazione(const DatiCertificazione& dati);

// The payees of the certification, read when the window opens: the accounts of kind "f" or
// "ag", in name order, each as its name, 30 blanks and its key (the entry's last five
// characters). A read that fails is told once and answers none, its status in statoarchivio.
QStringList percipienticertificazione();

// "Carica dati": for each payee in the order given, one row of the recipient list per causal
// and code of other sums (in the order each pair first occurs in the register) whose gross
// amount or withholding is not zero. The register of the company-year is read once (made when
// missing); a payee whose account is no longer in the chart gives no row. An open or a read
// that fails is told once and answers no row, its status in statoarchivio.
RigheCertificazione totalizzaritenute(const QStringList& percipienti);

// The saved entries of a certification: the frontispiece ".cug" and the rows ".cu1", named by
// the agent's code, in the data folder's "CU2016/Dati", Windows-1252 with CR LF.
QString cartellasalvataggicu();

// Lines 4 to 24 of the ".cug", by the names of their boxes.
inline constexpr const char* casellesalvate[] = {
    "Text650", "Text651", "text1",   "text3",   "text500", "Text501", "Text4",
    "Text5",   "Text6",   "Text8",   "Text9a",  "Text9b",  "Text8A",  "Text8b",
    "Text601", "Text602", "Text605", "Text606", "text7",   "text9",   "Text9x"};
inline constexpr int numerocasellesalvate = 21;

struct CertificazioneSalvata {
    // Option10, Option11, Option12; a line that is not a boolean gives none.
    std::optional<bool> opzioni[3];
    QStringList caselle; // numerocasellesalvate texts, in the order of casellesalvate
    // The list positions of Combo601 and combo2, -1 for no selection; none when unreadable.
    std::optional<int> Combo601;
    std::optional<int> combo2;
    RigheCertificazione righe; // 44 cells each
};

QString caratterenoncertificabile(const CertificazioneSalvata& dati);

// The most each saved file is read at. The ".cug" holds 26 lines of booleans, boxes of at most
// 60 characters and two positions: under 2 KB. A row of the ".cu1", one for each payee and
// causal, is 44 cells of at most 60 characters, under 3 KB: the file reaches 64 MB only past
// 20,000 rows, far more than a professional's certification holds.
inline constexpr qint64 massimofrontespiziocu = 2 * 1024 * 1024;
inline constexpr qint64 massimorighecu = 64LL * 1024 * 1024;

// The saved entries of a code: its ".cug" and ".cu1" in the folder "Apri" reads, a set put in
// place together (common/insiemefile.h).
QStringList filecertificazione(const QString& nome);
// "Salva": the code and the characters checked (the message, style 48, nothing written), both
// files put in place together (a failure shows the system's error text titled "Errore" and
// leaves the earlier files), then "Salvataggio effettuato". True when saved.
bool salvacertificazione(const CertificazioneSalvata& dati);
// Both files read whole; none when either is missing or unreadable. Missing lines read empty,
// an incomplete last row is dropped. motivo: why the set cannot be read, when the reason is
// more than a file missing.
std::optional<CertificazioneSalvata> leggicertificazione(const QString& nome,
                                                         QString* motivo = nullptr);
