#pragma once
// One mailbox of a recipient list, and the reading of the address texts users type.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MailAddress {
    std::string Name;  // display name, may be empty
    std::string Email; // the address itself, as it goes into the envelope
    bool operator==(const MailAddress&) const = default;
};

// Reads one mailbox: "addr", "Name <addr>" or "\"Name\" <addr>". Surrounding blanks are dropped.
MailAddress ParseMailbox(std::string_view text);

// Splits a typed list such as "a@x.org; \"Doe, Jo\" <jo@y.org>, b@z.org" at every "," or ";" outside quotes and
// angle brackets; empty pieces are skipped.
std::vector<MailAddress> SplitAddressList(std::string_view text);

// Whether an address can go into an envelope command as it is: not empty, no blanks, control characters or angle
// brackets that would break the command or the header.
bool IsUsableAddress(std::string_view email);

} // namespace engine
