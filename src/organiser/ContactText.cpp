/*
 * Builds display texts from a contact's fixed-size fields. Each field is clipped of trailing
 * blanks before it is joined to others, so the padding does not end up inside the text.
 */
#include "organiser/ContactText.h"

#include "runtime/FixedText.h"

namespace organiser {

namespace {

constexpr std::string_view LineEnd = "\r\n";

std::string clipped(std::string_view text) {
    return std::string(runtime::clip(text));
}

} // namespace

std::string ContactName(const data::CONTACT& contact) {
    const std::string first = clipped(runtime::text(contact.FirstName));
    const std::string last = clipped(runtime::text(contact.LastName));
    std::string name = first + " " + last;
    // Removes the joining blank when there is no first name: " Doe" becomes "Doe". With both names
    // empty only the blank is left and the whole text is erased.
    name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
    return name;
}

std::string NameAndCompany(const data::CONTACT& contact) {
    std::string text = clipped(runtime::text(contact.LastName));
    if (const std::string first = clipped(runtime::text(contact.FirstName)); !first.empty())
        text.append(", ").append(first);
    if (const std::string company = clipped(runtime::text(contact.Company)); !company.empty())
        text.append(" (").append(company).append(")");
    // The limit applies to the finished text, so a long company name can lose its end and the
    // closing bracket.
    return std::string(runtime::fitUtf8(text, NameAndCompanySize));
}

std::string AddressBlock(const data::CONTACT& contact) {
    using runtime::text;
    const std::pair<std::string_view, std::string_view> lines[] = {
        {"", text(contact.LastName)},
        {"", text(contact.FirstName)},
        {"", text(contact.AddressLine1)},
        {"", text(contact.AddressLine2)},
        {"", text(contact.AddressLine3)},
        {"", text(contact.PostalCode)},
        {"Work Phone: ", text(contact.WorkDayPhone)},
        {"Home Phone: ", text(contact.HomeEveningPhone)},
        {"Fax: ", text(contact.Fax)},
        {"Other Phone: ", text(contact.OtherPhone)},
        {"Email: ", text(contact.Email)},
        {"Web Site: ", text(contact.WebSite)},
        {"Category: ", text(contact.ContactCategory)},
    };
    std::string block;
    for (const auto& [label, value] : lines) {
        // The outer clip matters for empty values: "Fax: " with nothing after it becomes "Fax:".
        // Lines are added even when empty, which keeps the count at thirteen.
        block += clipped(std::string(label) + clipped(value));
        block += LineEnd;
    }
    return block;
}

} // namespace organiser
