#pragma once

#include "runtime/ClassRecord.h"

#include <string>
#include <string_view>

namespace framework {

// A document type: display name, extensions, MIME type, type and creator codes, imported flag, conformance
// and uniform type identifier. Converting it to text registers it with the framework once; setting any
// property, or destroying the type, withdraws the registration first.
class FileType final : public Object {
public:
    FileType() = default;
    ~FileType() override;

    std::string const& Name() const { return m_name; }
    void SetName(std::string_view name);
    std::string const& Extensions() const { return m_extensions; }
    void SetExtensions(std::string_view extensions);
    std::string const& MacType() const { return m_macType; }
    void SetMacType(std::string_view macType);
    std::string const& MacCreator() const { return m_macCreator; }
    void SetMacCreator(std::string_view macCreator);
    std::string const& MIMEType() const { return m_mimeType; }
    void SetMIMEType(std::string_view mimeType);
    bool Imported() const { return m_imported; }
    void SetImported(bool imported);
    std::string const& ConformsTo() const { return m_conformsTo; }
    void SetConformsTo(std::string_view conformsTo);
    std::string const& UTI() const { return m_uti; }
    void SetUTI(std::string_view uti);
    // A document type has no icon on this platform.
    Ref<Object> Icon() const { return {}; }

    bool IsRegistered() const { return m_registered; }

    // Conversion to text: registers the type, then gives its Name.
    std::string Operator_Convert();

    void _Register();
    void _Deregister();

    static ClassRecord& Record();

private:
    std::string m_name;
    std::string m_extensions;
    std::string m_macType;
    std::string m_macCreator;
    std::string m_mimeType;
    bool m_imported{false};
    std::string m_conformsTo;
    std::string m_uti;
    bool m_registered{false};
};

} // namespace framework
