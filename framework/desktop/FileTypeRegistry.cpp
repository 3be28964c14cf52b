/*
 * Keeps the run-scoped list of registered document types and a running count of registration
 * requests. Register always appends, even when the name is already present, and raises the count.
 * Deregister removes at most the first entry with a matching name and never lowers the count.
 */
#include "desktop/FileTypeRegistry.h"

#include "run/RunScoped.h"

#include <algorithm>

namespace framework {

namespace {

struct Registry {
    std::vector<FileTypeRegistry::Entry> entries;
    std::size_t registrations{0};
};

// The registry of the current run: a new run starts with an empty one.
Registry& State() {
    static RunScoped<Registry> registry;
    return *registry;
}

} // namespace

void FileTypeRegistry::Register(std::string_view name, std::string_view creator, std::string_view type,
                                std::string_view extensions, std::string_view uti) {
    auto& state = State();
    // The count rises for every request, so two registrations followed by one withdrawal leave a
    // count of 2 and one entry.
    ++state.registrations;
    state.entries.push_back({std::string(name), std::string(creator), std::string(type),
                             std::string(extensions), std::string(uti)});
}

void FileTypeRegistry::Deregister(std::string_view name) {
    auto& entries = State().entries;
    // Matches on the name field only. A name with no entry is ignored.
    auto found = std::ranges::find(entries, name, &Entry::name);
    if (found != entries.end())
        entries.erase(found);
}

std::vector<FileTypeRegistry::Entry> const& FileTypeRegistry::Entries() {
    return State().entries;
}

std::size_t FileTypeRegistry::RegistrationCount() {
    return State().registrations;
}

} // namespace framework
