/*
 * Turns the VAT register, typed-row and balance structs into vmx::Record and back through the
 * shared templates, keeping no state between calls.
 */
#include "common/rec_iva.h"

#include "common/rec_campi.h"

using campirecord::darecord;
using campirecord::inrecord;

vmx::Record RecIv::toRecord() const {
    return inrecord(*this);
}
RecIv RecIv::fromRecord(const vmx::Record& record) {
    return darecord<RecIv>(record);
}

vmx::Record RecIa::toRecord() const {
    return inrecord(*this);
}
RecIa RecIa::fromRecord(const vmx::Record& record) {
    return darecord<RecIa>(record);
}

// Amounts are QString members here, so they travel as text, not as numbers.
vmx::Record RecTt::toRecord() const {
    return inrecord(*this);
}
RecTt RecTt::fromRecord(const vmx::Record& record) {
    return darecord<RecTt>(record);
}

vmx::Record RecIc::toRecord() const {
    return inrecord(*this);
}
RecIc RecIc::fromRecord(const vmx::Record& record) {
    return darecord<RecIc>(record);
}

// The key "1" is not a member, so it must be supplied separately when storing.
vmx::Record RecSi::toRecord() const {
    return inrecord(*this);
}
RecSi RecSi::fromRecord(const vmx::Record& record) {
    return darecord<RecSi>(record);
}
