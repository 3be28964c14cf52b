#include "run/RunScoped.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace framework {

namespace {

// Every RunScoped of the process, in the order they were made.
std::vector<RunScopedBase*>& All() {
    static std::vector<RunScopedBase*> all;
    return all;
}

} // namespace

RunScopedBase::RunScopedBase() {
    All().push_back(this);
}

RunScopedBase::~RunScopedBase() {
    std::erase(All(), this);
}

void FinishRunScopedState() {
    std::exception_ptr first;
    auto const all = All();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        try {
            (*it)->Finish();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void FinishRunScopedStateWithoutToolkit() {
    auto const all = All();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->FinishNeedsToolkit())
            continue;
        try {
            (*it)->Finish();
        } catch (...) {
            // The process is ending on a lost display: what one value could not let go of keeps no other
            // from letting go of its own.
        }
    }
}

void ResetRunScopedState() {
    auto const all = All();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        (*it)->Reset();
}

} // namespace framework
