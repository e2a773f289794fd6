// The standard headers most sources include, compiled once for each target (precompiled header)
// rather than in every source: the build's time goes mostly to reading headers.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
