#include "runtime/ExpressionBindings.h"

#include "runtime/FixedText.h"

#include <cstring>

namespace runtime {

namespace {

// Packed record fields may be unaligned: read them bytewise.
template <typename T> double load(const void* address) {
    T value;
    std::memcpy(&value, address, sizeof value);
    return static_cast<double>(value);
}

} // namespace

ExpressionValue ExpressionBindings::Binding::read(std::string& scratch) const {
    switch (type_) {
    case Type::Byte:
        return ExpressionValue::number(load<std::uint8_t>(address_));
    case Type::Short:
        return ExpressionValue::number(load<std::int16_t>(address_));
    case Type::UShort:
        return ExpressionValue::number(load<std::uint16_t>(address_));
    case Type::Long:
        return ExpressionValue::number(load<std::int32_t>(address_));
    case Type::ULong:
        return ExpressionValue::number(load<std::uint32_t>(address_));
    case Type::Real:
        return ExpressionValue::number(load<double>(address_));
    case Type::Text:
        return ExpressionValue::text(fieldText(static_cast<const char*>(address_), size_));
    case Type::String:
        return ExpressionValue::text(clip(*static_cast<const std::string*>(address_)));
    case Type::Getter:
        return getter_(scratch);
    }
    return {};
}

void ExpressionBindings::bind(std::string_view name, Getter getter) {
    names_.insert_or_assign(upper(name),
                            Binding(std::string(name), Binding::Type::Getter, nullptr, 0, std::move(getter)));
}

void ExpressionBindings::bindField(std::string_view name, Binding::Type type, const void* address, std::size_t size) {
    names_.insert_or_assign(upper(name), Binding(std::string(name), type, address, size));
}

void ExpressionBindings::unbind(std::string_view name) {
    names_.erase(upper(name));
}

const ExpressionBindings::Binding* ExpressionBindings::find(std::string_view name) const {
    auto found = names_.find(upper(name));
    if (found != names_.end())
        return &found->second;
    return parent_ ? parent_->find(name) : nullptr;
}

} // namespace runtime
