// Tests of what a read-only file or folder does to the program: root reads and writes past the
// permission bits, as CI runs, so the test thread gives up that override for a while.
#pragma once

namespace testsupport {

// While it lives, the calling thread is held to the permission bits as its user (root too):
// the capabilities that override them leave its effective set, and come back at the end.
class SoloPermessi {
public:
    SoloPermessi();
    ~SoloPermessi();
    SoloPermessi(const SoloPermessi&) = delete;
    SoloPermessi& operator=(const SoloPermessi&) = delete;

private:
    bool tolti = false;
};

} // namespace testsupport
