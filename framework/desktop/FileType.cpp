/*
 * Member definitions for FileType. Each setter withdraws any registration before it changes a
 * field, and text conversion registers the current values. m_registered makes _Register and
 * _Deregister do nothing when the type is already in the matching state. The class record gives
 * the runtime a factory that builds new FileType objects.
 */
#include "desktop/FileType.h"

#include "desktop/FailPoints.h"
#include "desktop/FileTypeRegistry.h"
#include "runtime/LazyClassRecord.h"

namespace framework {

FileType::~FileType() {
    // Destruction must not throw; a failed withdrawal leaves at most a stale registry entry.
    try {
        _Deregister();
    } catch (...) {
    }
}

void FileType::SetName(std::string_view name) {
    // The withdrawal uses m_name, so it must come before the name changes. Otherwise the entry
    // under the old name would stay in the registry.
    _Deregister();
    m_name = name;
}

void FileType::SetExtensions(std::string_view extensions) {
    _Deregister();
    m_extensions = extensions;
}

void FileType::SetMacType(std::string_view macType) {
    _Deregister();
    m_macType = macType;
}

void FileType::SetMacCreator(std::string_view macCreator) {
    _Deregister();
    m_macCreator = macCreator;
}

void FileType::SetMIMEType(std::string_view mimeType) {
    _Deregister();
    m_mimeType = mimeType;
}

void FileType::SetImported(bool imported) {
    _Deregister();
    m_imported = imported;
}

void FileType::SetConformsTo(std::string_view conformsTo) {
    _Deregister();
    m_conformsTo = conformsTo;
}

void FileType::SetUTI(std::string_view uti) {
    _Deregister();
    m_uti = uti;
}

std::string FileType::Operator_Convert() {
    _Register();
    return m_name;
}

void FileType::_Register() {
    if (m_registered)
        return;
    // If the fail point raises, m_registered stays false, so a later conversion tries again.
    fail::RegisterFileType.Pass();
    FileTypeRegistry::Register(m_name, m_macCreator, m_macType, m_extensions, m_uti);
    // The flag is set only after Register returns, so a throw from the registry leaves the type
    // unregistered.
    m_registered = true;
}

void FileType::_Deregister() {
    if (!m_registered)
        return;
    // Withdraws by name alone; the registry drops the first entry with that name.
    FileTypeRegistry::Deregister(m_name);
    m_registered = false;
}

ClassRecord& FileType::Record() {
    static LazyClassRecord record;
    return record.Get(&Object::Record,
                      [](ClassRecord& self) { self.SetName("FileType").SetFactory(&NewObject<FileType>); });
}

} // namespace framework
