/*
 * Converts the installation structs to and from the engine's generic vmx::Record by handing each
 * whole struct to the shared templates of rec_campi.h. Defining the pairs here keeps those
 * templates out of the header.
 */
#include "common/rec_installazione.h"

#include "common/rec_campi.h"

using campirecord::darecord;
using campirecord::inrecord;

vmx::Record RecDataz::toRecord() const {
    return inrecord(*this);
}
RecDataz RecDataz::fromRecord(const vmx::Record& record) {
    // The struct is named explicitly because the argument is a vmx::Record for every type, so the
    // compiler cannot deduce it.
    return darecord<RecDataz>(record);
}

vmx::Record RecCiva::toRecord() const {
    return inrecord(*this);
}
RecCiva RecCiva::fromRecord(const vmx::Record& record) {
    return darecord<RecCiva>(record);
}

vmx::Record RecCpag::toRecord() const {
    return inrecord(*this);
}
RecCpag RecCpag::fromRecord(const vmx::Record& record) {
    return darecord<RecCpag>(record);
}

vmx::Record RecParnot::toRecord() const {
    return inrecord(*this);
}
RecParnot RecParnot::fromRecord(const vmx::Record& record) {
    return darecord<RecParnot>(record);
}

vmx::Record RecModulo2::toRecord() const {
    return inrecord(*this);
}
RecModulo2 RecModulo2::fromRecord(const vmx::Record& record) {
    return darecord<RecModulo2>(record);
}

// The layout name is held only in the key (40 characters plus three digits); numero repeats just
// the digits.
vmx::Record RecModulo2c::toRecord() const {
    return inrecord(*this);
}
RecModulo2c RecModulo2c::fromRecord(const vmx::Record& record) {
    return darecord<RecModulo2c>(record);
}

// No member holds the column number, so callers must keep the key.
vmx::Record RecModulo2r::toRecord() const {
    return inrecord(*this);
}
RecModulo2r RecModulo2r::fromRecord(const vmx::Record& record) {
    return darecord<RecModulo2r>(record);
}

vmx::Record RecShh::toRecord() const {
    return inrecord(*this);
}
RecShh RecShh::fromRecord(const vmx::Record& record) {
    return darecord<RecShh>(record);
}
