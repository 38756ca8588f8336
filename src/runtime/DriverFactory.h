#pragma once
// The driver instance a declaration asks for.

#include "runtime/DataFile.h"

#include <memory>

namespace runtime {

std::unique_ptr<DataFile> makeDataFile(const FileDeclaration& decl, void* record);

} // namespace runtime
