// A print spooler of the test's own: cupsd started on a socket in a temporary folder, with the
// queues the test names and none of them the default, each taking every job into its spool
// without printing it. While it lives this thread's spooler calls, Qt's included, go to it.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace testsupport {

// A queue's driver: a PostScript printer's description that takes PDF as it is, with these
// papers (name, width and height in points, printable area "left bottom right top") and, where
// `ognicarta`, any other size up to a metre, with the margins of its first paper.
struct CartaDriver {
    const char* nome;
    int larghezza, altezza;
    const char* area;
};
QByteArray driver(const std::vector<CartaDriver>& carte, bool ognicarta = false);

// A4 printable from 18 points at the sides and 36 at the head and foot, as the drivers of many
// office printers have it.
inline const CartaDriver a4conmargini{"A4", 595, 842, "18 36 577 806"};
inline const CartaDriver letterconmargini{"Letter", 612, 792, "18 36 594 756"};

struct CodaProva {
    QString nome;
    QByteArray driver;
    bool accetta = true; // whether the queue takes jobs
};

class Spooler {
public:
    explicit Spooler(const std::vector<CodaProva>& code);
    ~Spooler();
    Spooler(const Spooler&) = delete;
    Spooler& operator=(const Spooler&) = delete;

    // Empty when it runs; otherwise why it could not start.
    const QString& motivo() const { return motivo_; }

    // The file of each job a queue was handed, in the order they came.
    QStringList lavori(const QString& coda) const;

private:
    QTemporaryDir cartella_;
    QProcess cupsd_;
    QString motivo_;
};

} // namespace testsupport
