/*
 * Reads and writes the two transfer parameters that share one fixed field of a step, the user name
 * in front and the password behind it. Both sides use the same split, so changing it makes stored
 * steps unreadable.
 */
#include "scripts/ScriptStep.h"

#include "runtime/FixedText.h"

#include <algorithm>

namespace scripts {

namespace {

std::string_view upToNul(std::string_view text) {
    // Without a NUL, find answers npos and the minimum keeps the whole text.
    return text.substr(0, std::min(text.size(), text.find('\0')));
}

constexpr std::size_t TopicBytes = sizeof data::SCRIPTING::DDEApplicationTopic;

} // namespace

std::string_view TransferUser(const data::SCRIPTING& step) {
    std::string_view topic(step.DDEApplicationTopic, TopicBytes);
    return runtime::clip(upToNul(runtime::fitUtf8(topic, TransferUserBytes)));
}

std::string_view TransferPassword(const data::SCRIPTING& step) {
    std::string_view rest(step.DDEApplicationTopic + TransferUserBytes, TopicBytes - TransferUserBytes);
    // Drops UTF-8 continuation bytes at the front: 0xA9 masked with 0xC0 is 0x80 and goes, while
    // 'A' (0x41) gives 0x40 and stays.
    while (!rest.empty() && (static_cast<unsigned char>(rest.front()) & 0xC0) == 0x80)
        rest.remove_prefix(1);
    return runtime::clip(upToNul(rest));
}

void SetTransferParameters(data::SCRIPTING& step, std::string_view user, std::string_view password) {
    runtime::assignString(step.DDEApplicationTopic, TransferUserBytes, user);
    runtime::assignString(step.DDEApplicationTopic + TransferUserBytes, TopicBytes - TransferUserBytes, password);
}

} // namespace scripts
