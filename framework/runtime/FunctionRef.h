#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace framework {

template <class Signature>
class FunctionRef;

// A callable that a FunctionRef of type `Self` can refer to: anything callable as it is, but not another
// FunctionRef, which is copied instead.
template <class Callable, class Self, class Result, class... Arguments>
concept ReferableAs = !std::is_same_v<std::remove_cvref_t<Callable>, Self> &&
                      std::is_invocable_r_v<Result, Callable&, Arguments...>;

// A callable passed down a call without being copied: making one never allocates and never raises, so a
// callee that guards every failure can take it without a failure slipping in at the call. It refers to the
// callable, which must outlive it; a temporary at the call outlives the call.
template <class Result, class... Arguments>
class FunctionRef<Result(Arguments...)> {
public:
    template <ReferableAs<FunctionRef, Result, Arguments...> Callable>
    FunctionRef(Callable&& callable) noexcept
        : m_callable(const_cast<void*>(static_cast<void const*>(std::addressof(callable))))
        , m_call(&Call<std::remove_reference_t<Callable>>) {}

    Result operator()(Arguments... arguments) const {
        return m_call(m_callable, std::forward<Arguments>(arguments)...);
    }

private:
    template <class Callable>
    static Result Call(void* callable, Arguments... arguments) {
        return (*static_cast<Callable*>(callable))(std::forward<Arguments>(arguments)...);
    }

    void* m_callable;
    Result (*m_call)(void*, Arguments...);
};

} // namespace framework
