/*
 * Converts notebook pages and agenda days to and from engine records; reading names the type
 * explicitly, as the argument cannot supply it.
 */
#include "common/rec_ufficio.h"

#include "common/rec_campi.h"

using campirecord::darecord;
using campirecord::inrecord;

vmx::Record RecNn::toRecord() const {
    return inrecord(*this);
}
RecNn RecNn::fromRecord(const vmx::Record& record) {
    return darecord<RecNn>(record);
}

vmx::Record RecGg::toRecord() const {
    return inrecord(*this);
}
RecGg RecGg::fromRecord(const vmx::Record& record) {
    return darecord<RecGg>(record);
}
