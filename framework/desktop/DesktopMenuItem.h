#pragma once

#include "runtime/ClassRecord.h"
#include "runtime/WeakRef.h"
#include "toolkit/MenuModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class DesktopMenuBar;

// One entry of a menu tree: a menu, an item or a separator (an item whose Text is "-"). A menu bar is the
// root entry of its tree. Every operation belongs to the main thread and raises
// ThreadAccessingUIException on any other.
class DesktopMenuItem : public Object {
public:
    DesktopMenuItem() = default;
    ~DesktopMenuItem() override;

    // The no-argument constructor; the two others make an entry like `item`, or with a caption and a tag.
    virtual void Constructor();
    virtual void Constructor(Ref<DesktopMenuItem> const& item);
    virtual void Constructor(std::string_view text, Value tag);

    std::string const& Name() const;
    void SetName(std::string_view name);
    bool AutoEnabled() const;
    void SetAutoEnabled(bool autoEnabled);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // The caption, "&" marking the mnemonic; "-" makes the entry a separator.
    std::string const& Text() const;
    void SetText(std::string_view text);
    bool Visible() const;
    void SetVisible(bool visible);
    // "Cmd+Q" and the like; nullopt while no shortcut was ever set, which differs from the empty text.
    std::optional<std::string> const& Shortcut() const;
    void SetShortcut(std::string_view shortcut);
    Value const& Tag() const { return m_tag; }
    bool IsSeparator() const { return Text() == "-"; }

    // The entry that holds this one; nil for a root.
    Ref<DesktopMenuItem> Parent() const;

    // Appends `item` as the last entry; AddMenuAt puts it before the entry at `index` (0 to Count()).
    virtual void AddMenu(Ref<DesktopMenuItem> const& item);
    virtual void AddMenuAt(std::int64_t index, Ref<DesktopMenuItem> const& item);
    // The direct entry whose Name is `name`, or nil.
    virtual Ref<DesktopMenuItem> Child(std::string_view name) const;
    // A copy of this entry and everything below it.
    virtual Ref<DesktopMenuItem> Clone() const;
    // Takes this entry out of the entry that holds it.
    virtual void Close();
    virtual std::int64_t Count() const;
    // An index outside 0 to Count() - 1 raises InvalidArgumentException.
    virtual Ref<DesktopMenuItem> MenuAt(std::int64_t index) const;
    virtual void RemoveMenuAt(std::int64_t index);

    // The entry whose Name is `name` at any depth below this one, depth first in entry order; nil when
    // there is none. The second form gives the `index`-th such entry.
    virtual Ref<DesktopMenuItem> _Lookup(std::string_view name) const;
    virtual Ref<DesktopMenuItem> _Lookup(std::string_view name, std::int64_t index) const;
    // Raises when `item` cannot be added here: nil, already held by an entry, or this entry or one above it.
    virtual void _SanityCheckMenuToAdd(Ref<DesktopMenuItem> const& item) const;
    // Enables the entry when it is auto-enabled.
    virtual void _SelfEnable();
    // Disables this entry and every entry below it.
    virtual void _DisableEntirely();
    // Replaces the entry named `name` below this one (the first _Lookup finds) with `item`.
    virtual void _Swap(std::string_view name, Ref<DesktopMenuItem> const& item);
    virtual void _DependencyList();

    // What the toolkit is given to show this entry and its entries.
    toolkit::MenuModel _Snapshot() const;
    // Whether choosing the entry runs the framework's quit action.
    virtual bool _Quits() const { return false; }

    static ClassRecord& Record();

protected:
    // Tells the menu bar above, if any, that its tree changed, so that it is shown anew.
    void _TreeChanged();

private:
    // Raises InvalidArgumentException unless 0 <= index < limit.
    void CheckIndex(std::int64_t index, std::int64_t limit) const;
    void Insert(std::int64_t index, Ref<DesktopMenuItem> const& item);
    // Takes over `item`'s settings and copies of its entries.
    void CopyFrom(DesktopMenuItem const& item);

    std::string m_name;
    std::string m_text;
    std::optional<std::string> m_shortcut;
    bool m_autoEnabled{false};
    bool m_enabled{true};
    bool m_visible{true};
    Value m_tag;
    WeakRef<DesktopMenuItem> m_parent;
    std::vector<Ref<DesktopMenuItem>> m_children;
};

// The framework's quit item: choosing it ends the application.
class DesktopQuitMenuItem final : public DesktopMenuItem {
public:
    bool _Quits() const override { return true; }
    static ClassRecord& Record();
};

} // namespace framework
