#pragma once
// The texts the contact windows make of a contact: the list's "Name and Company" column and the address block
// the list puts on the clipboard.

#include "data/QvRecords.h"

#include <string>

namespace organiser {

inline constexpr std::size_t NameAndCompanySize = 100;

// The last name, ", " and the first name when there is one, " (" company ")" when there is one; at most 100 bytes.
std::string NameAndCompany(const data::CONTACT& contact);

// The name a message is addressed to: first name, a blank, last name; just the last name without a first name.
std::string ContactName(const data::CONTACT& contact);

// Thirteen lines, each ended by CR LF: names, address, postal code, then the labelled numbers, e-mail, web site
// and category. Each line without trailing blanks (an empty value leaves its label without the blank after it);
// empty lines stay.
std::string AddressBlock(const data::CONTACT& contact);

} // namespace organiser
