/*
 * Converts the account, counter and year marker records through their campi() lists. Types must
 * match exactly: a counter stored as a double would leave valore at 0.
 */
#include "common/rec_conti.h"

#include "common/rec_campi.h"

using campirecord::darecord;
using campirecord::inrecord;

vmx::Record RecPc::toRecord() const {
    return inrecord(*this);
}
RecPc RecPc::fromRecord(const vmx::Record& record) {
    return darecord<RecPc>(record);
}

vmx::Record RecPr::toRecord() const {
    return inrecord(*this);
}
RecPr RecPr::fromRecord(const vmx::Record& record) {
    return darecord<RecPr>(record);
}

vmx::Record RecCt::toRecord() const {
    return inrecord(*this);
}
RecCt RecCt::fromRecord(const vmx::Record& record) {
    return darecord<RecCt>(record);
}
