#pragma once

#include "runtime/ClassRecord.h"

#include <span>

namespace framework {

// Appends the member-list entries of `operations`, each found in its slot of `record`, so that a class's
// member list follows its operation table row for row.
inline void AddVirtualMembers(ClassRecord& record, std::span<Operation const> operations) {
    std::vector<Member> members;
    members.reserve(operations.size());
    for (auto const& operation : operations)
        members.push_back(VirtualMember(record, operation.name, operation.parameters));
    record.AddMembers(members);
}

} // namespace framework
