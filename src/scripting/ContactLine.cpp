/*
 * Trims a contact's fields one by one and joins them into its text, ContactLine adding the names
 * and company in front of what ContactPhoneText picks.
 */
#include "scripting/ContactLine.h"

#include "runtime/FixedText.h"

namespace engine {

namespace {

std::string_view trim(std::string_view text) {
    text = runtime::clip(text);
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

} // namespace

std::string ContactPhoneText(const data::CONTACT& contact) {
    const std::string_view preferred = runtime::text(contact.DefaultContact);
    if (preferred == ContactBusiness)
        return std::string(trim(runtime::text(contact.WorkDayPhone)));
    if (preferred == ContactHome)
        return std::string(trim(runtime::text(contact.HomeEveningPhone)));
    if (preferred == ContactOther)
        return std::string(trim(runtime::text(contact.OtherPhone)));
    if (preferred == ContactFax)
        return std::string(trim(runtime::text(contact.Fax)));
    if (preferred == ContactEmail)
        return std::string(trim(runtime::text(contact.Email)));
    // Reached by an empty DefaultContact and by a word that matches none of those above; both
    // labels stay even when the phones are blank, giving "Bus:/Res:".
    return "Bus:" + std::string(trim(runtime::text(contact.WorkDayPhone))) +
           "/Res:" + std::string(trim(runtime::text(contact.HomeEveningPhone)));
}

std::string ContactLine(const data::CONTACT& contact) {
    std::string line =
        std::string(trim(runtime::text(contact.FirstName))) + " " + std::string(trim(runtime::text(contact.LastName)));
    if (const std::string_view company = trim(runtime::text(contact.Company)); !company.empty())
        line.append(", ").append(company);
    line += " - ";
    line += ContactPhoneText(contact);
    // An empty first name leaves a blank in front and an empty picked number leaves one behind:
    // "Ann Lee - " becomes "Ann Lee -".
    return std::string(trim(line));
}

} // namespace engine
