// What the print spooler says of a queue and of the last job handed to it. Qt's print engine
// asks the spooler but keeps its answer to a job to itself, and tells nothing of a queue that
// refuses jobs: the spooler's library is asked directly, loaded when first needed, and every
// answer is "unknown" without it.
#pragma once

#include <QString>
#include <optional>

namespace cups {

// Whether the queue (a Qt printer name, "queue" or "queue/instance") takes jobs now.
std::optional<bool> accettalavori(const QString& stampante);

// Whether the spooler accepted the last job this thread handed to it.
std::optional<bool> ultimolavoroaccettato();

} // namespace cups
