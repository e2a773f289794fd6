/*
 * Runs a private cupsd for the tests and points the CUPS client library at it. The constructor
 * writes a whole configuration into a temporary folder, starts the daemon and polls it until the
 * queues asked for are listed. A step that fails stores its reason in motivo_ and returns, so
 * motivo() has to be read before the queues are used. driver() builds the PPD text that a
 * CodaProva carries into that configuration, and lavori() turns a queue's job ids into the paths
 * of their spooled files.
 */
#include "support/spooler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cups/cups.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A short write counts as a failure, like a file that does not open. Empty content succeeds, since
// 0 bytes written equal a size of 0; printers.conf is written so when no queue is asked for.
bool scrivi(const QString& percorso, const QByteArray& contenuto) {
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly) && file.write(contenuto) == contenuto.size();
}

// Answers 0 both when the server has no queues and when it cannot be reached yet, which lets the
// constructor use it as its readiness poll. The list belongs to the caller and is freed here.
int numerocode() {
    cups_dest_t* destinazioni = nullptr;
    const int numero = cupsGetDests(&destinazioni);
    cupsFreeDests(numero, destinazioni);
    return numero;
}

} // namespace

QByteArray driver(const std::vector<CartaDriver>& carte, bool ognicarta) {
    QByteArray ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                     "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                     "*PCFileName: \"PROVA.PPD\"\n*Manufacturer: \"Prova\"\n"
                     "*Product: \"(Prova)\"\n*ModelName: \"Prova\"\n*ShortNickName: \"Prova\"\n"
                     "*NickName: \"Prova\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
                     "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n"
                     "*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
                     "*TTRasterizer: Type42\n"
                     "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n";
    // The first paper is the default in every section below, so the order of carte matters.
    const QByteArray prima = carte.empty() ? QByteArray("A4") : QByteArray(carte.front().nome);
    // Both options list the same papers. A4 at 595 by 842 gives *PageSize A4: "<</PageSize[595
    // 842]>>setpagedevice" and the same line again for PageRegion.
    for (const char* voce : {"PageSize", "PageRegion"}) {
        ppd += "*OpenUI *" + QByteArray(voce) + ": PickOne\n*OrderDependency: 10 AnySetup *" +
               voce + "\n*Default" + voce + ": " + prima + "\n";
        for (const CartaDriver& c : carte)
            ppd += "*" + QByteArray(voce) + " " + c.nome + ": \"<</PageSize[" +
                   QByteArray::number(c.larghezza) + " " + QByteArray::number(c.altezza) +
                   "]>>setpagedevice\"\n";
        ppd += "*CloseUI: *" + QByteArray(voce) + "\n";
    }
    ppd += "*DefaultImageableArea: " + prima + "\n";
    for (const CartaDriver& c : carte)
        ppd += "*ImageableArea " + QByteArray(c.nome) + ": \"" + c.area + "\"\n";
    ppd += "*DefaultPaperDimension: " + prima + "\n";
    for (const CartaDriver& c : carte)
        ppd += "*PaperDimension " + QByteArray(c.nome) + ": \"" + QByteArray::number(c.larghezza) +
               " " + QByteArray::number(c.altezza) + "\"\n";
    // Custom sizes take their margins from the first paper, so an empty list gets none even when
    // ognicarta is set.
    if (ognicarta && !carte.empty()) {
        // The hardware margins "left bottom right top" are those of the first paper's area.
        const QList<QByteArray> area = QByteArray(carte.front().area).split(' ');
        // The area holds coordinates from the lower left corner while HWMargins holds distances
        // from each edge, so right and top are subtracted from the paper's size: 595 by 842 with
        // "18 36 577 806" gives 18 36 18 36.
        if (area.size() == 4)
            ppd += "*HWMargins: " + area[0] + " " + area[1] + " " +
                   QByteArray::number(carte.front().larghezza - area[2].toInt()) + " " +
                   QByteArray::number(carte.front().altezza - area[3].toInt()) + "\n";
        // The five parameters reach the stack in the order numbered below. Three pops drop the
        // orientation and the two offsets; "5 -2 roll" then lifts width and height over the
        // dictionary mark, the PageSize key and the array mark, so that they land inside the
        // brackets. Changing the parameter order breaks this.
        ppd += "*MaxMediaWidth: \"2834\"\n*MaxMediaHeight: \"2834\"\n"
               "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]>>setpagedevice\"\n"
               "*ParamCustomPageSize Width: 1 points 72 2834\n"
               "*ParamCustomPageSize Height: 2 points 72 2834\n"
               "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
               "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
               "*ParamCustomPageSize Orientation: 5 int 0 0\n";
    }
    return ppd;
}

Spooler::Spooler(const std::vector<CodaProva>& code) {
    // Given explicit folders, findExecutable() looks there and not in PATH, which for an ordinary
    // user often lacks the sbin folders.
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
    if (cupsd.isEmpty()) {
        motivo_ = QStringLiteral("cupsd is not installed (scripts/setup installs cups-daemon)");
        return;
    }
    if (!cartella_.isValid()) {
        motivo_ = QStringLiteral("no temporary folder");
        return;
    }
    const QDir radice(cartella_.path());
    // The spooler's own user, under root, reads its folders.
    QFile::setPermissions(radice.path(), QFile::permissions(radice.path()) | QFile::ReadOther |
                                             QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    for (const char* sotto : {"conf/ppd", "spool", "cache", "state", "tmp", "log"})
        radice.mkpath(QLatin1String(sotto));
    const QByteArray base = QFile::encodeName(radice.path());
    // A name that starts with a slash is a local socket both for the Listen line and for
    // cupsSetServer(), so no network port is taken.
    const QByteArray presa = base + "/cups.sock";
    // The daemon's spool, cache, state and logs all go under the temporary folder, where an
    // ordinary user can write.
    QByteArray file = "ServerRoot " + base + "/conf\nRequestRoot " + base + "/spool\nCacheDir " +
                      base + "/cache\nStateDir " + base + "/state\nTempDir " + base +
                      "/tmp\nErrorLog " + base + "/log/error_log\nAccessLog " + base +
                      "/log/access_log\nPageLog " + base + "/log/page_log\nFileDevice Yes\n";
    // Only a daemon started by root can switch to another user, so the lines are left out
    // otherwise.
    if (geteuid() == 0) file += "User lp\nGroup lp\n";
    QByteArray stampanti;
    // The two Preserve settings are what lavori() rests on: finished jobs stay listed and their
    // document files stay in the spool.
    bool scritti = scrivi(radice.filePath("conf/cups-files.conf"), file) &&
                   scrivi(radice.filePath("conf/cupsd.conf"),
                          "Listen " + presa +
                              "\nLogLevel warn\nBrowsing No\nDefaultAuthType None\n"
                              "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                              "<Location />\nOrder allow,deny\nAllow all\n</Location>\n");
    // cupsd pairs a queue with its PPD by name. The name goes unescaped into a file name and a
    // Printer line, so it must hold no spaces or slashes. After a failed write no further PPD is
    // written.
    for (const CodaProva& c : code) {
        scritti = scritti && scrivi(radice.filePath("conf/ppd/" + c.nome + ".ppd"), c.driver);
        stampanti += "<Printer " + c.nome.toUtf8() +
                     ">\nDeviceURI file:///dev/null\nState Idle\nStateTime 0\nType 4\n"
                     "Accepting " +
                     (c.accetta ? "Yes" : "No") +
                     "\nShared No\nJobSheets none none\nOpPolicy default\n"
                     "ErrorPolicy abort-job\n</Printer>\n";
    }
    if (!scritti || !scrivi(radice.filePath("conf/printers.conf"), stampanti)) {
        motivo_ = QStringLiteral("its configuration could not be written");
        return;
    }
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // With -f the daemon stays in the foreground as this object's child, so state(), terminate()
    // and kill() act on the daemon itself.
    cupsd_.start(cupsd, {"-f", "-c", radice.filePath("conf/cupsd.conf"), "-s",
                         radice.filePath("conf/cups-files.conf")});
    if (!cupsd_.waitForStarted()) {
        motivo_ = QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
        return;
    }
    // A default set by the environment or the user's own options is not the test's.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // This comes before the first poll, which would otherwise count the queues of the default
    // server.
    cupsSetServer(presa.constData());
    const QDeadlineTimer limite(20000);
    // The socket opens some time after the process has started, hence the polling every 20 ms.
    // With no queues asked for, 0 < 0 is false and the loop is skipped.
    while (numerocode() < static_cast<int>(code.size())) {
        // Gives up at once if the daemon has exited, or after 20 seconds. It is stopped and waited
        // for before its output and log are read, so that the reason holds all it wrote.
        if (cupsd_.state() != QProcess::Running || limite.hasExpired()) {
            cupsd_.kill();
            cupsd_.waitForFinished();
            QFile registro(radice.filePath("log/error_log"));
            registro.open(QIODevice::ReadOnly);
            motivo_ = QStringLiteral("cupsd did not answer: ") +
                      QString::fromLocal8Bit(cupsd_.readAll() + registro.readAll());
            cupsSetServer(nullptr);
            return;
        }
        QThread::msleep(20);
    }
}

// The daemon must be gone before the members are destroyed, because cartella_ then removes the
// folder it works in. It gets 10 seconds to end by itself before it is killed.
Spooler::~Spooler() {
    cupsSetServer(nullptr);
    if (cupsd_.state() == QProcess::NotRunning) return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) {
        cupsd_.kill();
        cupsd_.waitForFinished();
    }
}

QStringList Spooler::lavori(const QString& coda) const {
    cups_job_t* elenco = nullptr;
    const QByteArray nome = coda.toUtf8();
    // The 0 asks for the jobs of all users, and the last argument includes finished ones. On an
    // error the count is -1, the loop does not run and the answer is an empty list.
    const int numero = cupsGetJobs(&elenco, nome.constData(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<int> numeri;
    for (int i = 0; i < numero; ++i)
        numeri.push_back(elenco[i].id);
    cupsFreeJobs(numero, elenco);
    // cupsd numbers jobs upwards as they arrive, so sorting by id gives the order of arrival.
    std::sort(numeri.begin(), numeri.end());
    QStringList file;
    // cupsd names a document file by the job id padded to five digits and the document's number in
    // the job: job 12 gives spool/d00012-001. Only the first document of each job is listed.
    for (const int n : numeri)
        file << cartella_.filePath(QStringLiteral("spool/d%1-001").arg(n, 5, 10, QLatin1Char('0')));
    return file;
}

} // namespace testsupport
