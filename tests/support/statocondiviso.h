// The run's shared state back to what the program starts with: the values of common/shared.h,
// the archive password, handles and record buffers. Installed as the data folder fixture's reset
// by the suites with windows, so that no test sees what the one before it left.
#pragma once

namespace testsupport {

void azzerastatocondiviso();

} // namespace testsupport
