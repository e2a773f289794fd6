/*
 * Moves the parameter record in and out of engine form through the shared field templates.
 */
#include "common/rec_param.h"

#include "common/rec_campi.h"

using campirecord::darecord;
using campirecord::inrecord;

vmx::Record RecParam::toRecord() const {
    return inrecord(*this);
}
RecParam RecParam::fromRecord(const vmx::Record& record) {
    return darecord<RecParam>(record);
}
