/*
 * Checks an XML file with libxml2 against the embedded schema and gives back the first fault. The
 * schema is parsed on first use and kept; each file is then fed to the parser through callbacks
 * and the resulting document validated. Parser and validator report to the same handler, which
 * fills one optional. The handlers and the entity loader are libxml2's shared settings, so they
 * are put back after use.
 */
#include "einvoice/schemafattura.h"

#include "einvoice/schemi.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlschemas.h>
#include <memory>

namespace {

// The signature schema the FatturaPA schema imports by its address, given from the copy.
xmlParserInputPtr caricaschema(const char* indirizzo, const char*, xmlParserCtxtPtr contesto) {
    // The text has no length here, so it must end with a NUL. Any other address gets nullptr and
    // is not fetched.
    if (indirizzo && std::strstr(indirizzo, "xmldsig-core-schema.xsd"))
        return xmlNewStringInputStream(contesto, schemafirma);
    return nullptr;
}

// The faults go to the caller, never to the terminal.
void ignora(void*, xmlErrorPtr) {}

void primoerrore(void* dati, xmlErrorPtr e) {
    auto* errore = static_cast<std::optional<ErroreSchema>*>(dati);
    // Called for each fault, but only the first is kept; later ones often follow from it.
    if (*errore || !e) return;
    ErroreSchema trovato;
    trovato.riga = e->line;
    if (const auto* nodo = static_cast<xmlNodePtr>(e->node); nodo && nodo->name) {
        trovato.elemento = QString::fromUtf8(reinterpret_cast<const char*>(nodo->name));
        // The node's own line is preferred when known; otherwise the line of the error stays.
        if (nodo->line > 0) trovato.riga = nodo->line;
        bool foglia = true;
        for (const xmlNode* f = nodo->children; f; f = f->next)
            foglia = foglia && f->type != XML_ELEMENT_NODE;
        if (foglia) {
            // xmlNodeGetContent allocates a new string, which has to be freed with xmlFree once
            // copied.
            xmlChar* testo = xmlNodeGetContent(nodo);
            trovato.valore = QString::fromUtf8(reinterpret_cast<const char*>(testo));
            xmlFree(testo);
        }
    }
    *errore = trovato;
}

// The file given to the parser a block at a time: its size is never held in an int.
struct Lettura {
    // Only a view: the caller's bytes must outlive the parsing.
    QByteArrayView file;
    qsizetype letti = 0;
};

// Hands over at most spazio bytes. For 10000 bytes and a buffer of 4000 it returns 4000, 4000,
// 2000, then 0, which libxml2 takes as the end.
int leggiblocco(void* contesto, char* buffer, int spazio) {
    auto* l = static_cast<Lettura*>(contesto);
    const qsizetype n = std::min<qsizetype>(spazio, l->file.size() - l->letti);
    std::memcpy(buffer, l->file.data() + l->letti, static_cast<size_t>(n));
    l->letti += n;
    return static_cast<int>(n);
}

int chiudi(void*) {
    return 0;
}

struct LiberaSchema {
    void operator()(xmlSchema* s) const { xmlSchemaFree(s); }
};

// Parsed once: the schema is the same for every file.
xmlSchema* schema() {
    // A failed parse is kept too: the pointer stays null for the rest of the run.
    static const std::unique_ptr<xmlSchema, LiberaSchema> caricato = [] {
        const xmlExternalEntityLoader prima = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(caricaschema);
        xmlSchemaParserCtxtPtr contesto =
            xmlSchemaNewMemParserCtxt(reinterpret_cast<const char*>(schemafatturapa),
                                      static_cast<int>(lunghezzaschemafatturapa));
        xmlSchemaSetParserStructuredErrors(contesto, ignora, nullptr);
        xmlSetStructuredErrorFunc(nullptr, ignora);
        xmlSchema* s = xmlSchemaParse(contesto);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xmlSchemaFreeParserCtxt(contesto);
        xmlSetExternalEntityLoader(prima);
        return std::unique_ptr<xmlSchema, LiberaSchema>(s);
    }();
    return caricato.get();
}

} // namespace

std::optional<ErroreSchema> controllaschema(const QByteArray& file) {
    xmlSchema* s = schema();
    if (!s) return ErroreSchema{0, QStringLiteral("schema"), QString()};
    std::optional<ErroreSchema> errore;
    xmlSetStructuredErrorFunc(&errore, primoerrore);
    Lettura lettura{file};
    xmlDocPtr documento = xmlReadIO(leggiblocco, chiudi, &lettura, "fattura.xml", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_HUGE);
    if (documento) {
        xmlSchemaValidCtxtPtr contesto = xmlSchemaNewValidCtxt(s);
        xmlSchemaSetValidStructuredErrors(contesto, primoerrore, &errore);
        const int esito = xmlSchemaValidateDoc(contesto, documento);
        xmlSchemaFreeValidCtxt(contesto);
        xmlFreeDoc(documento);
        // A result other than 0 without a reported fault must not pass for a valid file, so an
        // empty fault is returned.
        if (esito != 0 && !errore) errore = ErroreSchema{};
    } else if (!errore) {
        errore = ErroreSchema{};
    }
    // The handler holds the address of the local errore, so it must be removed before returning.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return errore;
}
