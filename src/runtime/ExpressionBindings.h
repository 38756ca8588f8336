#pragma once
// The names an expression may use, each bound to where its value lives: a field of a record buffer, a memo, a
// window or global variable, or a getter that computes the value. Names match without regard to case
// ("Sch:Date" is "SCH:Date"). An expression reads the bound storage each time it is evaluated, so the storage
// must outlive the compiled expressions; the bindings object itself need not, as each expression keeps copies
// of the bindings it uses.

#include "runtime/ExpressionValue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace runtime {

class ExpressionBindings {
public:
    // A computed value. Text it makes goes into scratch (kept by the expression between evaluations).
    using Getter = std::function<ExpressionValue(std::string& scratch)>;

    class Binding {
    public:
        enum class Type : std::uint8_t { Byte, Short, UShort, Long, ULong, Real, Text, String, Getter };

        Binding() = default;
        Binding(std::string name, Type type, const void* address, std::size_t size, Getter getter = {})
            : name_(std::move(name)), type_(type), address_(address), size_(size), getter_(std::move(getter)) {}

        // The name as it was bound.
        const std::string& name() const { return name_; }
        Type type() const { return type_; }
        // Texts are read without their trailing blanks (and, in a fixed field, up to a NUL).
        ExpressionValue read(std::string& scratch) const;

    private:
        std::string name_;
        Type type_ = Type::Long;
        const void* address_ = nullptr;
        std::size_t size_ = 0;
        Getter getter_;
    };

    // A window's bindings can fall back on wider ones (the globals, the files).
    explicit ExpressionBindings(const ExpressionBindings* parent = nullptr) : parent_(parent) {}

    void bind(std::string_view name, const std::uint8_t* value) { bindField(name, Binding::Type::Byte, value); }
    void bind(std::string_view name, const std::int16_t* value) { bindField(name, Binding::Type::Short, value); }
    void bind(std::string_view name, const std::uint16_t* value) { bindField(name, Binding::Type::UShort, value); }
    void bind(std::string_view name, const std::int32_t* value) { bindField(name, Binding::Type::Long, value); }
    void bind(std::string_view name, const std::uint32_t* value) { bindField(name, Binding::Type::ULong, value); }
    void bind(std::string_view name, const double* value) { bindField(name, Binding::Type::Real, value); }
    void bind(std::string_view name, const std::string* value) { bindField(name, Binding::Type::String, value); }
    // A STRING(n) or CSTRING(n) field.
    template <std::size_t N> void bind(std::string_view name, const char (&field)[N]) {
        bindField(name, Binding::Type::Text, field, N);
    }
    void bind(std::string_view name, Getter getter);
    // A field at any address, as packed records have them; size is the byte width of a Text field.
    void bindField(std::string_view name, Binding::Type type, const void* address, std::size_t size = 0);
    void unbind(std::string_view name);

    // The binding of a name, here or in the parent; nullptr when unbound.
    const Binding* find(std::string_view name) const;

private:
    std::unordered_map<std::string, Binding> names_;
    const ExpressionBindings* parent_;
};

} // namespace runtime
