#include "common/validita.h"

bool testovalido(const QString& testo) {
    return testo.isValidUtf16();
}

bool importovalido(Importo importo) {
    return importo.arrotondato() == importo && importo <= importomassimo &&
           -importomassimo <= importo;
}

bool importovalido(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty()) return true;
    if (!leggiimporto(t)) return false;
    // Zeros may follow the cents ("228,8000"), any other digit may not.
    const qsizetype virgola = t.indexOf(u',');
    if (virgola >= 0)
        for (qsizetype i = virgola + 3; i < t.size(); ++i)
            if (t[i] != u'0') return false;
    return true;
}

std::optional<CampoNonValido> campononvalido(const std::vector<CampoSalvato>& campi) {
    size_t indice = 0;
    for (const CampoSalvato& c : campi) {
        if (!testovalido(c.testo)) return CampoNonValido{indice, messaggiotestononvalido(c.nome)};
        if (c.importo && !importovalido(c.testo))
            return CampoNonValido{indice, messaggioimportononvalido(c.nome)};
        ++indice;
    }
    return std::nullopt;
}

QString messaggiotestononvalido(const QString& campo) {
    return QStringLiteral("Il campo \"") + campo +
           QStringLiteral("\" contiene un carattere non valido");
}

QString messaggioimportononvalido(const QString& campo) {
    return QStringLiteral("Il campo \"") + campo +
           QStringLiteral("\" contiene un importo non valido");
}
