/*
 * Converts the cash-basis records to and from the engine's field vector, each pair of methods
 * walking the type's campi() list. That list alone fixes the field positions: swapping two members
 * of the same type there still compiles, but reads stored values into the wrong members.
 */
#include "common/rec_cassa.h"

#include "common/rec_campi.h"

using campirecord::darecord;
using campirecord::inrecord;

vmx::Record RecPp::toRecord() const {
    return inrecord(*this);
}
RecPp RecPp::fromRecord(const vmx::Record& record) {
    return darecord<RecPp>(record);
}

vmx::Record RecSd::toRecord() const {
    return inrecord(*this);
}
RecSd RecSd::fromRecord(const vmx::Record& record) {
    return darecord<RecSd>(record);
}

vmx::Record RecSf::toRecord() const {
    return inrecord(*this);
}
RecSf RecSf::fromRecord(const vmx::Record& record) {
    return darecord<RecSf>(record);
}

vmx::Record RecCc::toRecord() const {
    return inrecord(*this);
}
RecCc RecCc::fromRecord(const vmx::Record& record) {
    return darecord<RecCc>(record);
}

vmx::Record RecCx::toRecord() const {
    return inrecord(*this);
}
RecCx RecCx::fromRecord(const vmx::Record& record) {
    return darecord<RecCx>(record);
}
