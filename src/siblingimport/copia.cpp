#include "siblingimport/copia.h"

#include "common/accesso.h"
#include "common/rec_conti.h"
#include "importarchivi/contatore.h"
#include "importarchivi/prx1.h"

namespace {

RecPc copiato(const RecPc& origine) {
    RecPc r = origine;
    r.nonusato20 = r.nonusato21 = r.nonusato22 = r.nonusato23 = r.nonusato24 = r.nonusato25 = 0;
    for (QString* campo :
         {&r.nonusato33, &r.nonusato34, &r.nonusato35, &r.nonusato36, &r.nonusato37, &r.nonusato38,
          &r.nonusato39, &r.nonusato40, &r.nonusato41})
        campo->clear();
    return r;
}

} // namespace

bool copiaanagrafiche(const QString& chartorigine) {
    using namespace importa;
    int32_t hpcorigine = 0;
    statoarchivio = apri(chartorigine, hpcorigine);
    mostraerrorearchivio(2, 1, 23);
    if (statoarchivio != 0) return false;
    statoarchivio = apri(nomeannoazienda(QStringLiteral("PC")), hpc);
    mostraerrorearchivio(2, 1, 23);
    bool fatto = false;
    if (statoarchivio == 0) {
        apripr();
        const bool aperti = statoarchivio == 0;
        if (aperti && bloccaconto()) {
            statoarchivio = VmxBegin(hpc);
            mostraerrorearchivio(4, 1, 1160);
            if (statoarchivio == 0) {
                int16_t stato = VmxBOF(hpcorigine, 1);
                while (stato == 0) {
                    RecPc origine;
                    QString chiave;
                    stato = leggirecord(hpcorigine, 1, vmx::ModeNext, QString(), origine, nullptr,
                                        &chiave);
                    if (stato != 0) break;
                    if (origine.tipo != QLatin1String("c") && origine.tipo != QLatin1String("f"))
                        continue;
                    statoarchivio = scrivirecord(hpc, chiave, copiato(origine), vmx::PutInsert);
                    if (statoarchivio == vmx::Duplicate) statoarchivio = 0;
                    if (statoarchivio != 0) break;
                }
                mostraerrorearchivio(4, 1, 1161);
                if (statoarchivio == 0 && stato != vmx::NotFound) {
                    statoarchivio = stato;
                    mostraerrorearchivio(5, 1, 1162);
                }
                if (statoarchivio == 0) {
                    RecPr contatore;
                    statoarchivio =
                        leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("conto"), contatore);
                    if (statoarchivio == vmx::NotFound) statoarchivio = 0;
                    mostraerrorearchivio(5, 4, 1163);
                    if (statoarchivio == 0 && contatore.valore < contodopocopia) {
                        RecPr nuovo;
                        nuovo.valore = contodopocopia;
                        statoarchivio = scrivirecord(hpr, QStringLiteral("conto"), nuovo,
                                                     vmx::PutInsertOrReplace);
                        mostraerrorearchivio(4, 4, 1164);
                    }
                }
                if (statoarchivio == 0) {
                    statoarchivio = VmxCommit(hpc);
                    mostraerrorearchivio(4, 1, 1165);
                    fatto = statoarchivio == 0;
                }
                if (!fatto) VmxRollback(hpc);
            }
            sbloccaconto();
        }
        if (aperti) chiudipr();
        VmxClose(hpc);
        hpc = 0;
    }
    VmxClose(hpcorigine);
    return fatto;
}
