#pragma once

#include "runtime/Invoke.h"
#include "runtime/Property.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

enum class Visibility { Public, Protected, Private };

// One virtual operation, in its slot. Types are written as the framework names them ("Integer",
// "String", "DesktopWindow", ...); `parameters` lists them comma-separated, `result` is empty for none.
// `visibility` and `hidden` say how its member-list entry shows it to introspection.
struct Operation {
    std::string_view name;
    std::string_view parameters{};
    std::string_view result{};
    std::string_view definedBy{};
    Routine routine{nullptr};
    Visibility visibility{Visibility::Public};
    bool hidden{false};
};

struct Attribute {
    std::string_view name;
    std::string_view value;
};

enum class MemberKind { Method, Shared };

// One entry of a class's member list, as introspection sees it.
struct Member {
    std::string_view name{};
    Visibility visibility{Visibility::Public};
    // The member's place in the virtual-operation table; nullopt for a non-virtual member.
    std::optional<std::size_t> slot{};
    bool hidden{false};
    std::string_view parameters{};
    std::string_view result{};
    Routine routine{nullptr};
    std::vector<Attribute> attributes{};
    MemberKind kind{MemberKind::Method};
};

// The entry of one event in a handler table: the event's name and the routine bound to it, if any.
struct HandlerSlot {
    std::string_view event;
    Routine handler{nullptr};
};

struct InterfaceEntry {
    std::string_view name;
    std::vector<Operation> methods;
};

// What the framework knows of one class: name, base, factory, virtual operations in slot order, member
// list, handler table over the class's event list, attributes and interfaces. Each class's record is made
// by the LazyClassRecord in its Record() (runtime/LazyClassRecord.h), owned by the framework and lives for
// the whole process.
class ClassRecord {
public:
    using Factory = Ref<Object> (*)();

    // The records of the program's own classes, for the event-handled query; looked up by short name.
    static ClassRecord const* FindProgramClass(std::string_view shortName);

    std::string_view Name() const { return m_name; }
    // The name after the last point: "Window1" for "Window1.Window1".
    std::string_view ShortName() const;
    ClassRecord const* Base() const { return m_base; }
    bool IsProgramClass() const { return m_programClass; }

    // __New: a new object of the class, not yet constructed.
    Ref<Object> New() const;

    std::span<Operation const> Operations() const { return m_operations; }
    std::span<Member const> Members() const { return m_members; }
    std::span<HandlerSlot const> Handlers() const { return m_handlers; }
    std::span<Attribute const> Attributes() const { return m_attributes; }
    std::span<InterfaceEntry const> Interfaces() const { return m_interfaces; }
    // The properties this class declares itself; the base's are in the base's record.
    std::span<Property const> Properties() const { return m_properties; }
    // The property of that name (letter case aside) on this class or the nearest base that has one.
    Property const* FindProperty(std::string_view name) const;

    std::optional<std::string_view> AttributeValue(std::string_view name) const;
    Routine HandlerFor(std::string_view event) const;
    bool DeclaresEvent(std::string_view event) const;
    // True when this is `other` or derives from it.
    bool IsA(ClassRecord const& other) const;

    // Calls the member of that name (the first with as many parameters as arguments were given).
    Value Invoke(Object& target, std::string_view member, std::span<Value const> args) const;

    // Filling a record; done once, by the class lookup that made it.
    ClassRecord& SetName(std::string_view name);
    ClassRecord& SetFactory(Factory factory);
    ClassRecord& MarkAsProgramClass();
    ClassRecord& DeclareEvents(std::span<std::string_view const> events);
    ClassRecord& AddOperations(std::span<Operation const> operations);
    // Replaces the body of the inherited operation with this name and parameters, in its slot.
    ClassRecord& OverrideOperation(Operation const& operation);
    ClassRecord& AddMembers(std::span<Member const> members);
    ClassRecord& BindHandler(std::string_view event, Routine handler);
    ClassRecord& AddAttribute(Attribute attribute);
    ClassRecord& AddInterface(InterfaceEntry entry);
    ClassRecord& SetProperties(std::span<Property const> properties);

    ClassRecord(ClassRecord const&) = delete;
    ClassRecord& operator=(ClassRecord const&) = delete;

private:
    friend class LazyClassRecord;

    // A new, empty record under `base`; it starts with the base's operations, members and handler table
    // (nil base: the root record).
    static ClassRecord& Make(ClassRecord const* base);
    explicit ClassRecord(ClassRecord const* base);

    std::string m_name;
    ClassRecord const* m_base;
    Factory m_factory{nullptr};
    bool m_programClass{false};
    std::vector<Operation> m_operations;
    std::vector<Member> m_members;
    std::vector<HandlerSlot> m_handlers;
    std::vector<Attribute> m_attributes;
    std::vector<InterfaceEntry> m_interfaces;
    std::span<Property const> m_properties;
};

// A record's factory for a class made with no arguments: `SetFactory(&NewObject<FileType>)`.
template <class T>
Ref<Object> NewObject() {
    return make<T>();
}

// The member-list entry of a virtual operation: in its slot, with the operation's signature, visibility
// and hidden flag (a hidden member also carries the "Hidden" attribute).
Member VirtualMember(ClassRecord const& record, std::string_view name, std::string_view parameters = {});

} // namespace framework
