/*
 * Keeps the process-wide list of class records and implements lookup, inheritance tests, member
 * calls and the chained setters that fill a record. A record is made under its base and copies the
 * base's operations, members and handler table at that moment, so a base has to be filled before a
 * derived record is made for the derived one to see them; later changes to the base do not reach
 * it. Properties are not copied: FindProperty walks the base chain instead, as IsA does. Only Make
 * and FindProgramClass take the list's lock.
 */
#include "runtime/ClassRecord.h"

#include "runtime/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>

namespace framework {

namespace {

// Records live for the whole process; a vector of owners keeps their addresses stable. Records of the file
// layer may be made on another thread while the main thread looks one up, so the list has a lock.
std::vector<std::unique_ptr<ClassRecord>>& AllRecords() {
    static std::vector<std::unique_ptr<ClassRecord>> records;
    return records;
}

std::mutex& RecordsLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

// Copies are taken now, so operations, members and handlers the base gains later are not seen
// here; attributes, interfaces and properties start empty and are never inherited.
ClassRecord::ClassRecord(ClassRecord const* base)
    : m_base(base) {
    if (base) {
        m_operations = base->m_operations;
        m_members = base->m_members;
        m_handlers = base->m_handlers;
    }
}

// The constructor is private, hence the plain new; the lock covers only the append, so filling the
// returned record afterwards is not guarded by it.
ClassRecord& ClassRecord::Make(ClassRecord const* base) {
    std::lock_guard hold(RecordsLock());
    auto& records = AllRecords();
    records.push_back(std::unique_ptr<ClassRecord>(new ClassRecord(base)));
    return *records.back();
}

// Linear scan under the lock; the first program class whose short name matches wins, so of two
// program classes with the same short name only the earlier-made one is ever found.
ClassRecord const* ClassRecord::FindProgramClass(std::string_view shortName) {
    std::lock_guard hold(RecordsLock());
    for (auto const& record : AllRecords()) {
        if (record->m_programClass && record->ShortName() == shortName)
            return record.get();
    }
    return nullptr;
}

// Example: "App.Window1" gives "Window1", and "A.B.C" gives "C"; a name without a point comes back
// whole.
std::string_view ClassRecord::ShortName() const {
    std::string_view name = m_name;
    auto point = name.rfind('.');
    return point == std::string_view::npos ? name : name.substr(point + 1);
}

// A record with no factory raises here rather than returning nil; what object comes back is up to
// the factory alone.
Ref<Object> ClassRecord::New() const {
    if (!m_factory)
        throw UnsupportedOperationException("The class " + m_name + " cannot be instantiated");
    return m_factory();
}

// The first attribute with that name wins; only this record's own attributes are searched, never a
// base's.
std::optional<std::string_view> ClassRecord::AttributeValue(std::string_view name) const {
    for (auto const& attribute : m_attributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return std::nullopt;
}

// Handler slots were copied from the base at Make, so inherited bindings are found as they were
// then; a declared but unbound event gives nullptr just like an unknown one, which DeclaresEvent
// tells apart.
Routine ClassRecord::HandlerFor(std::string_view event) const {
    for (auto const& slot : m_handlers) {
        if (slot.event == event)
            return slot.handler;
    }
    return nullptr;
}

bool ClassRecord::DeclaresEvent(std::string_view event) const {
    return std::ranges::any_of(m_handlers, [&](HandlerSlot const& slot) { return slot.event == event; });
}

// Compares addresses up the base chain, so records match by identity, not by name; every record
// IsA itself.
bool ClassRecord::IsA(ClassRecord const& other) const {
    for (auto const* record = this; record; record = record->m_base) {
        if (record == &other)
            return true;
    }
    return false;
}

Value ClassRecord::Invoke(Object& target, std::string_view member, std::span<Value const> args) const {
    // The target's class must be this record or derive from it before any member is looked for.
    if (!target.GetClass().IsA(*this))
        throw IllegalCastException("The object is not a " + m_name);
    bool named = false;
    for (auto const& entry : m_members) {
        if (entry.name != member)
            continue;
        named = true;
        // Example: parameters "Integer,String" holds one comma, so the arity is 2; a call with two
        // arguments takes this entry, a call with one moves on to the next entry of that name.
        auto const arity =
            entry.parameters.empty() ? 0 : std::ranges::count(entry.parameters, ',') + std::size_t{1};
        if (arity != args.size())
            continue;
        // A matching entry without a routine raises at once, so a later entry with the same name
        // and arity is never tried.
        if (!entry.routine)
            throw UnsupportedOperationException(m_name + "." + std::string(member) +
                                                " is not available on this platform");
        // Shared members get nullptr as self; methods get the target.
        return entry.routine(entry.kind == MemberKind::Shared ? nullptr : &target, args);
    }
    // A name that exists with no matching arity gets a different message from a name that does not
    // exist at all.
    if (named)
        throw InvalidArgumentException(m_name + "." + std::string(member) + " takes no " +
                                       std::to_string(args.size()) + " arguments");
    throw InvalidArgumentException(m_name + " has no member " + std::string(member));
}

Property const* ClassRecord::FindProperty(std::string_view name) const {
    auto const sameName = [&](Property const& property) {
        // Letter case is ignored byte by byte through unsigned char; names of different length
        // never match.
        return std::ranges::equal(property.name, name, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    // This record's own properties come first, then each base in turn, so a derived declaration
    // hides a base one of the same name.
    for (auto const* record = this; record; record = record->m_base) {
        auto found = std::ranges::find_if(record->m_properties, sameName);
        if (found != record->m_properties.end())
            return &*found;
    }
    return nullptr;
}

ClassRecord& ClassRecord::SetName(std::string_view name) {
    m_name = name;
    return *this;
}

ClassRecord& ClassRecord::SetFactory(Factory factory) {
    m_factory = factory;
    return *this;
}

ClassRecord& ClassRecord::MarkAsProgramClass() {
    m_programClass = true;
    return *this;
}

// Appends unbound slots; an event already present, for instance inherited, gets a second slot, and
// lookups by name only ever reach the first.
ClassRecord& ClassRecord::DeclareEvents(std::span<std::string_view const> events) {
    for (auto event : events)
        m_handlers.push_back({event, nullptr});
    return *this;
}

ClassRecord& ClassRecord::AddOperations(std::span<Operation const> operations) {
    m_operations.insert(m_operations.end(), operations.begin(), operations.end());
    return *this;
}

// Matches on name and the exact parameter text, so "Integer,String" and "Integer, String" differ;
// the replacement keeps the slot index VirtualMember reports.
ClassRecord& ClassRecord::OverrideOperation(Operation const& operation) {
    auto slot = std::ranges::find_if(m_operations, [&](Operation const& existing) {
        return existing.name == operation.name && existing.parameters == operation.parameters;
    });
    if (slot == m_operations.end())
        throw InvalidArgumentException(m_name + " overrides no operation " + std::string(operation.name));
    *slot = operation;
    return *this;
}

ClassRecord& ClassRecord::AddMembers(std::span<Member const> members) {
    m_members.insert(m_members.end(), members.begin(), members.end());
    return *this;
}

// Binds the first slot with that event name; an event not in this record's table raises.
ClassRecord& ClassRecord::BindHandler(std::string_view event, Routine handler) {
    auto slot =
        std::ranges::find_if(m_handlers, [&](HandlerSlot const& entry) { return entry.event == event; });
    if (slot == m_handlers.end())
        throw InvalidArgumentException(m_name + " has no event " + std::string(event));
    slot->handler = handler;
    return *this;
}

ClassRecord& ClassRecord::AddAttribute(Attribute attribute) {
    m_attributes.push_back(attribute);
    return *this;
}

ClassRecord& ClassRecord::AddInterface(InterfaceEntry entry) {
    m_interfaces.push_back(std::move(entry));
    return *this;
}

ClassRecord& ClassRecord::SetProperties(std::span<Property const> properties) {
    // Only the span is kept, so the property array has to outlive the record, which lives for the
    // whole process.
    m_properties = properties;
    return *this;
}

Member VirtualMember(ClassRecord const& record, std::string_view name, std::string_view parameters) {
    auto operations = record.Operations();
    // Operations are searched in slot order, and the index found becomes the member's slot; the
    // default empty parameter text matches only operations whose own parameter text is empty.
    for (std::size_t slot = 0; slot < operations.size(); ++slot) {
        auto const& operation = operations[slot];
        if (operation.name != name || operation.parameters != parameters)
            continue;
        Member member{.name = operation.name,
                      .visibility = operation.visibility,
                      .slot = slot,
                      .hidden = operation.hidden,
                      .parameters = operation.parameters,
                      .result = operation.result,
                      .routine = operation.routine};
        // A hidden operation also carries a "Hidden" attribute with an empty value, so
        // attribute-based introspection sees the flag as well.
        if (operation.hidden)
            member.attributes.push_back({"Hidden", ""});
        return member;
    }
    throw InvalidArgumentException(std::string(record.Name()) + " has no operation " + std::string(name));
}

} // namespace framework
