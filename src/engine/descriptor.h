// The creation descriptor grammar: "x30$,$,#,%,&,A13#,,A101$" and runs without commas ("###").
#pragma once

#include "engine/value.h"

#include <optional>
#include <string>
#include <vector>

namespace vmx {

// Parses a descriptor into its fields in record order; an empty item adds nothing.
// Answers nothing when the text is not a descriptor.
std::optional<std::vector<FieldLayout>> parseDescriptor(const std::string& descriptor);

// A record of empty fields laid out as the descriptor says.
Record emptyRecord(const std::vector<FieldLayout>& fields);

} // namespace vmx
