#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace framework {

// Text that is shared, not copied: every copy of a SharedText holds the same immutable buffer, so that a
// page of any size passes from its file to the web engine without being copied on the way.
class SharedText {
public:
    SharedText() = default;
    // Takes the text over: an rvalue moves in, an lvalue is copied here, once.
    SharedText(std::string text)
        : m_buffer(std::make_shared<std::string const>(std::move(text))) {}
    SharedText(char const* text)
        : SharedText(std::string(text)) {}

    std::string_view View() const { return m_buffer ? std::string_view(*m_buffer) : std::string_view(); }
    operator std::string_view() const { return View(); }
    std::size_t size() const { return View().size(); }
    bool empty() const { return View().empty(); }
    void clear() { m_buffer.reset(); }

    // The buffer itself, for a holder that must outlive this object (the web engine reading the page);
    // null for a text that was never set.
    std::shared_ptr<std::string const> const& Buffer() const { return m_buffer; }

    friend bool operator==(SharedText const& text, std::string_view other) { return text.View() == other; }

private:
    std::shared_ptr<std::string const> m_buffer;
};

} // namespace framework
