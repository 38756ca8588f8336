#pragma once
// The one line that stands for a contact: first and last name, the company after a comma, and after " - " the
// number or address its DefaultContact picks (both phones when none is picked). A task's "[CONTACT n]" expands to
// it, and a contact's reminder task takes it as its description.

#include "data/QvRecords.h"

#include <string>
#include <string_view>

namespace engine {

// DefaultContact words.
inline constexpr std::string_view ContactBusiness = "Business";
inline constexpr std::string_view ContactHome = "Home";
inline constexpr std::string_view ContactOther = "Other";
inline constexpr std::string_view ContactFax = "Fax";
inline constexpr std::string_view ContactEmail = "E-mail";

// The number or address the contact's DefaultContact picks, without trailing blanks.
std::string ContactPhoneText(const data::CONTACT& contact);
// The whole line, without leading or trailing blanks.
std::string ContactLine(const data::CONTACT& contact);

} // namespace engine
