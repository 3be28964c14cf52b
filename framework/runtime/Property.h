#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

namespace framework {

class Object;

// The declared type of a property, which fixes how a settings list encodes its value.
enum class PropertyType {
    Integer,       // 8 bytes, little-endian two's complement
    Enumeration64, // an enumeration held in a 64-bit signed integer: 8 bytes
    Enumeration8,  // an enumeration held in an 8-bit unsigned integer: 1 byte
    Boolean,       // 1 byte, 0 or 1
    Double,        // 8 bytes, IEEE 754 double
    Single,        // 4 bytes, IEEE 754 single
    Text,          // 4-byte little-endian byte count, then the UTF-8 bytes
};

using PropertyValue = std::variant<std::int64_t, bool, double, float, std::string_view>;

enum class PropertyFlags : unsigned { None = 0, Hidden = 1, Deprecated = 2 };

// One row of a class's property table: the framework's name for the property, its declared type and the
// routine that sets it on an object of the class.
struct Property {
    std::string_view name;
    PropertyType type;
    void (*set)(Object& target, PropertyValue const& value);
    PropertyFlags flags{PropertyFlags::None};
};

namespace property_detail {

template <class>
struct SetterTraits;
template <class C, class A>
struct SetterTraits<void (C::*)(A)> {
    using Class = C;
    using Argument = std::remove_cvref_t<A>;
};

template <class T>
T Convert(PropertyValue const& value) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(std::get<std::int64_t>(value));
    else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_same_v<T, float> ||
                       std::is_same_v<T, std::string_view>)
        return std::get<T>(value);
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return std::get<std::int64_t>(value);
    else
        static_assert(sizeof(T) == 0, "no property conversion for this setter's argument");
}

} // namespace property_detail

// The row routine that sets a property through the class's setter, e.g.
// PropertySetter<&DesktopWindow::SetWidth>. The mass property setter only calls it on objects of the class
// whose table holds the row.
template <auto Setter>
void PropertySetter(Object& target, PropertyValue const& value) {
    using Traits = property_detail::SetterTraits<decltype(Setter)>;
    auto& object = static_cast<typename Traits::Class&>(target);
    (object.*Setter)(property_detail::Convert<typename Traits::Argument>(value));
}

} // namespace framework
