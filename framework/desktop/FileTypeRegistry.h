#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framework {

// The document types registered with the framework in this run: what its file dialogs would filter by.
// Registering and withdrawing change only this registry; no system file is written.
class FileTypeRegistry {
public:
    struct Entry {
        std::string name;
        std::string creator;
        std::string type;
        std::string extensions;
        std::string uti;
        friend bool operator==(Entry const&, Entry const&) = default;
    };

    // The five values, in the order the registration takes them.
    static void Register(std::string_view name, std::string_view creator, std::string_view type,
                         std::string_view extensions, std::string_view uti);
    // Withdraws the registration of the type with that name.
    static void Deregister(std::string_view name);

    static std::vector<Entry> const& Entries();
    // How many registrations were asked for in this run, withdrawn ones included.
    static std::size_t RegistrationCount();
};

} // namespace framework
