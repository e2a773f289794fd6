/*
 * Checks the fields of a save before anything is written and words the refusal. Both forms of
 * campononvalido go through the fields in order and stop at the first one that refuso turns away,
 * returning its position and message. A field marked as an amount must pass both the text check
 * and the amount check.
 */
#include "common/validita.h"

bool testovalido(const QString& testo) {
    return testo.isValidUtf16();
}

bool importovalido(Importo importo) {
    // An amount is in whole cents when rounding leaves it unchanged; both limits of the range are
    // themselves accepted.
    return importo.arrotondato() == importo && importo <= importomassimo &&
           -importomassimo <= importo;
}

bool importovalido(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty()) return true;
    if (!leggiimporto(t)) return false;
    // Zeros may follow the cents ("228,8000"), any other digit may not.
    const qsizetype virgola = t.indexOf(u',');
    // virgola + 3 is the first character after two decimals. In "228,8050" that is the 5, so it is
    // refused; "12,5" ends before that point and passes.
    if (virgola >= 0)
        for (qsizetype i = virgola + 3; i < t.size(); ++i)
            if (t[i] != u'0') return false;
    return true;
}

namespace {

// The refusal of a field's text, its caption asked for only then; nullopt when it can be saved.
template <typename N> std::optional<QString> refuso(const QString& testo, bool importo, N&& nome) {
    // The text is checked first, so an amount field with a broken character is refused for the
    // character.
    if (!testovalido(testo)) return messaggiotestononvalido(nome());
    if (importo && !importovalido(testo)) return messaggioimportononvalido(nome());
    return std::nullopt;
}

} // namespace

std::optional<CampoNonValido> campononvalido(const std::vector<CampoSalvato>& campi) {
    for (size_t i = 0; i < campi.size(); ++i)
        if (auto m = refuso(campi[i].testo, campi[i].importo, [&] { return campi[i].nome; }))
            return CampoNonValido{i, std::move(*m)};
    return std::nullopt;
}

std::optional<CampoNonValido> campononvalido(const std::vector<TestoSalvato>& campi,
                                             const std::function<QString(size_t)>& nome) {
    // The texts are read through their pointers, which must not be null and must stay valid during
    // the call; nome is called at most once, for the refused field.
    for (size_t i = 0; i < campi.size(); ++i)
        if (auto m = refuso(*campi[i].testo, campi[i].importo, [&] { return nome(i); }))
            return CampoNonValido{i, std::move(*m)};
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
