// The system's file calls as a test sees them, for every library of the test process (the
// program's code, Qt, SQLite): a rename, a sync, a look at a file's status or a read that
// fails on demand, a power cut, and the file locks of a share that does not share them.
//
// The power cut follows one folder (and, when asked, its subfolders) as POSIX promises it to
// survive: each folder's entries (names, and the file each names) as they were at its last sync,
// each file's contents as they were at its last sync, and nothing else; except that the renames
// made in a folder since its last sync may be on the disk already, in their order, without the
// folder's other changes (a journalling filesystem such as ext4 commits them on its own). An
// image is the folder a power cut at that instant would leave; one is taken at the start, and
// after every sync that changes what would survive and every rename, with the renames since the
// last syncs on the disk and without, so that the images are every state a power cut can leave.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sistemafile {

// Called before each rename with its two paths; an answer other than 0 is the errno the
// rename fails with. Empty: every rename goes through.
using GuastoRinomina = std::function<int(const std::string& da, const std::string& a)>;
void guastorinomina(GuastoRinomina guasto);

// Called before each fsync and fdatasync with the path of what it syncs and whether that is a
// folder; an answer other than 0 is the errno the sync fails with, the call not made. Empty:
// every sync goes through.
using GuastoSincronizza = std::function<int(const std::string& percorso, bool cartella)>;
void guastosincronizza(GuastoSincronizza guasto);
// A fault for guastosincronizza: the first sync of the folder after a file of it whose name
// begins with prefisso was synced and then removed (the removal of a journal, which commits, made
// durable) fails with errore, once; *colpito tells whether it did.
GuastoSincronizza dopolarimozione(const std::string& cartella, const std::string& prefisso,
                                  int errore, bool* colpito);

// Called before each open with the path as given and its flags (O_CREAT, O_DIRECTORY ...); an
// answer other than 0 is the errno the open fails with, the call not made. Empty: every open
// goes through.
using GuastoApertura = std::function<int(const std::string& percorso, int opzioni)>;
void guastoapertura(GuastoApertura guasto);

// Called before each removal of a file (unlink, unlinkat) with its path as given, from whichever
// thread removes it; an answer other than 0 is the errno the removal fails with, the call not
// made. Empty: every removal goes through.
using GuastoRimozione = std::function<int(const std::string& percorso)>;
void guastorimozione(GuastoRimozione guasto);

// Called before each link (a second name for a file) with its two paths, from whichever thread
// makes it; an answer other than 0 is the errno the link fails with. Empty: every link goes
// through.
using GuastoCollegamento = std::function<int(const std::string& da, const std::string& a)>;
void guastocollegamento(GuastoCollegamento guasto);

// The host name this process and the children it starts from now on give (uname,
// gethostname), as a workstation of its own; empty: the machine's.
void nomepostazione(const std::string& nome);

// Called before each look at a file's status by its path (stat, lstat, fstatat, statx: Qt's
// and the program's) with that path as given, from whichever thread looks; an answer other than 0
// is the errno the look fails with. Empty: every look goes through.
using GuastoStato = std::function<int(const std::string& percorso)>;
void guastostato(GuastoStato guasto);

// Called before each read of a regular file with its path and the offset the read starts at;
// an answer other than 0 is the errno the read fails with. Empty: every read goes through.
using GuastoLettura = std::function<int(const std::string& percorso, long long posizione)>;
void guastolettura(GuastoLettura guasto);

// Called before each write at an offset (pwrite, pwrite64: SQLite's writes of its files, the
// announcements' renewals), from whichever thread writes, with the path of the file and the
// offset; an answer other than 0 is the errno the write fails with, the call not made. Empty:
// every write goes through.
using GuastoScrittura = std::function<int(const std::string& percorso, long long posizione)>;
void guastoscrittura(GuastoScrittura guasto);

// How the program's file locks (those of an open file, F_OFD_SETLK and the like) behave:
// shared by every process, as on a local disk or a share with a lock service; each process's
// own, as workstations see one another's on a share mounted without one (NFS "nolock", SMB
// "nobrl"), every process being a workstation of its own; or missing, every lock refused with
// ENOLCK, as on a share with no lock service at all. A process starts as the environment's
// TARVO_BLOCCHI says ("locali" or "assenti"; shared otherwise), and its children keep its mode.
enum class Blocchi { Condivisi, Locali, Assenti };
void blocchi(Blocchi modo);
Blocchi blocchi();
// The same for the locks of a process (F_SETLK and the like), those SQLite takes on its
// databases; shared unless set here (the environment leaves them shared).
void blocchiprocesso(Blocchi modo);

// Whether the filesystem of every open file is told (fstatfs) as an NFS share's rather than as
// what it is: the program announces its locks only where they may be a workstation's own. Off
// unless set here.
void suunacondivisione(bool si);

// File name to contents; with subfolders, "sub/name" for their files and "sub/" for each.
using Immagine = std::map<std::string, std::string>;

// From now on the folder is followed, its files only or its subfolders too, each folder's
// entries surviving as at its own last sync; what is in it now counts as on disk.
void sorveglia(const std::string& cartella, bool sottocartelle = false);
// Whether an fdatasync of a followed folder makes its entries survive, as it does on most
// filesystems (true, the default); false follows one that keeps them only on an fsync, as an
// fdatasync promises a file's data and of its metadata only what reading the data needs.
void entrateconfdatasync(bool valgono);
// Stops following; answers the images taken, the first that of the start.
std::vector<Immagine> smetti();
// What a power cut now would leave.
Immagine immagine();
// Puts the image in place of the folder's files, as the next start after the cut finds them.
void ripristina(const std::string& cartella, const Immagine& immagine, bool sottocartelle = false);

} // namespace sistemafile
