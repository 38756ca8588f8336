#pragma once
// Fields of a script step that hold more than their names say.

#include "data/QvRecords.h"

#include <string_view>

namespace scripts {

// The topic of an FTP or HTTP "File Actions" step carries two transfer parameters: the user name in its first 128
// bytes and the password in the other 127. Neither is read or written with a part of a character.
inline constexpr std::size_t TransferUserBytes = 128;

std::string_view TransferUser(const data::SCRIPTING& step);
std::string_view TransferPassword(const data::SCRIPTING& step);
void SetTransferParameters(data::SCRIPTING& step, std::string_view user, std::string_view password);

} // namespace scripts
