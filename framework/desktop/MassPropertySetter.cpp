/*
 * Decodes a settings list from start to end and sets each named property on the target as it goes.
 * ListReader holds the cursor. ReadName finds the next space, resolves the name on the target's
 * class record and checks that a value follows. ReadValue then reads as many bytes as the
 * property's type calls for. Numbers are little-endian, and any overrun or bad value throws,
 * giving the entry's name and starting offset. Entries before the failing one have already been
 * applied.
 */
#include "desktop/MassPropertySetter.h"

#include "desktop/FailPoints.h"
#include "runtime/ClassRecord.h"

#include <bit>
#include <cstdint>
#include <string>

namespace framework {

namespace {

// Reads one list from its first byte to its length; every failure names the entry's property and offset.
class ListReader {
public:
    ListReader(ClassRecord const& record, std::string_view list)
        : m_record(record)
        , m_list(list) {}

    bool AtEnd() const { return m_at == m_list.size(); }

    // The property the next entry names; leaves the reader at the entry's value.
    Property const& ReadName() {
        // The entry's first byte, kept for error messages after m_at has moved on.
        m_entry = m_at;
        auto const space = m_list.find(' ', m_at);
        if (space == std::string_view::npos) {
            // The rest of the list becomes the name shown in the error.
            m_name = m_list.substr(m_at);
            Fail("ends inside the name");
        }
        m_name = m_list.substr(m_at, space - m_at);
        if (m_name.empty())
            Fail("has no name");
        auto const* property = m_record.FindProperty(m_name);
        if (!property)
            Fail("names no property of " + std::string(m_record.Name()));
        m_at = space + 1;
        // A name and space with nothing after them are rejected here, before a value is read.
        if (AtEnd())
            Fail("ends before the value");
        return *property;
    }

    PropertyValue ReadValue(PropertyType type) {
        switch (type) {
        case PropertyType::Integer:
        case PropertyType::Enumeration64:
            // The eight bytes are cast to int64, so 90 FF FF FF FF FF FF FF reads as -112.
            return static_cast<std::int64_t>(Take(8, "inside the value"));
        case PropertyType::Enumeration8:
            // The byte is read unsigned, so 0xFF gives 255, not -1.
            return static_cast<std::int64_t>(Take(1, "inside the value"));
        case PropertyType::Boolean: {
            auto const byte = Take(1, "inside the value");
            // Only 0 and 1 are accepted; a byte of 2 raises with that number in the message.
            if (byte > 1)
                Fail("holds " + std::to_string(byte) + " where a boolean (0 or 1) belongs");
            return byte == 1;
        }
        case PropertyType::Double:
            return std::bit_cast<double>(Take(8, "inside the value"));
        case PropertyType::Single:
            // Four bytes are narrowed to 32 bits and taken as the bits of a float.
            return std::bit_cast<float>(static_cast<std::uint32_t>(Take(4, "inside the value")));
        case PropertyType::Text: {
            auto const count = static_cast<std::size_t>(Take(4, "inside the text's byte count"));
            // Comparing the remaining bytes with the count, rather than adding count to m_at,
            // keeps a huge count from overflowing.
            if (m_list.size() - m_at < count)
                Fail("ends inside the text");
            auto const text = m_list.substr(m_at, count);
            m_at += count;
            return text;
        }
        }
        Fail("has a property of an unknown type");
    }

private:
    // The next `width` bytes as a little-endian number.
    std::uint64_t Take(std::size_t width, std::string_view where) {
        // m_at never passes the list's size, so this subtraction cannot wrap.
        if (m_list.size() - m_at < width)
            Fail("ends " + std::string(where));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= std::uint64_t{static_cast<unsigned char>(m_list[m_at + i])} << (8 * i);
        m_at += width;
        return value;
    }

    [[noreturn]] void Fail(std::string const& what) const {
        throw InvalidArgumentException("The entry \"" + std::string(m_name) + "\" at byte offset " +
                                       std::to_string(m_entry) + " of the settings list " + what);
    }

    ClassRecord const& m_record;
    std::string_view m_list;
    std::size_t m_at{0};
    std::size_t m_entry{0};
    std::string_view m_name;
};

// Eight bytes read as a signed integer keep their sign: two's complement over all 64 bits.
static_assert(static_cast<std::int64_t>(std::uint64_t{0xFFFFFFFFFFFFFF90}) == -112);

} // namespace

void ApplySettingsList(Object* target, std::string_view list) {
    fail::ApplySettingsList.Pass();
    if (!target)
        throw NilObjectException("A settings list cannot be applied to a nil object");
    ListReader reader(target->GetClass(), list);
    // An empty list sets nothing.
    while (!reader.AtEnd()) {
        Property const& property = reader.ReadName();
        // ReadName must run first: it leaves the cursor at the value and supplies the type that
        // ReadValue decodes.
        property.set(*target, reader.ReadValue(property.type));
    }
}

} // namespace framework
