/*
 * Converts the six record types below to and from the engine's fields, with the layout taken
 * entirely from each type's campi() list.
 */
#include "common/rec_documenti.h"

#include "common/rec_campi.h"

using campirecord::darecord;
using campirecord::inrecord;

vmx::Record RecXx::toRecord() const {
    return inrecord(*this);
}
// Reading starts from a newly made record and reports no error: a field that is missing at the end
// or of another kind leaves its member as constructed, here and in the other types.
RecXx RecXx::fromRecord(const vmx::Record& record) {
    return darecord<RecXx>(record);
}

vmx::Record RecBa::toRecord() const {
    return inrecord(*this);
}
RecBa RecBa::fromRecord(const vmx::Record& record) {
    return darecord<RecBa>(record);
}

vmx::Record RecRa::toRecord() const {
    return inrecord(*this);
}
RecRa RecRa::fromRecord(const vmx::Record& record) {
    return darecord<RecRa>(record);
}

vmx::Record RecKra::toRecord() const {
    return inrecord(*this);
}
RecKra RecKra::fromRecord(const vmx::Record& record) {
    return darecord<RecKra>(record);
}

vmx::Record RecBp::toRecord() const {
    return inrecord(*this);
}
RecBp RecBp::fromRecord(const vmx::Record& record) {
    return darecord<RecBp>(record);
}

vmx::Record RecNx::toRecord() const {
    return inrecord(*this);
}
RecNx RecNx::fromRecord(const vmx::Record& record) {
    return darecord<RecNx>(record);
}
