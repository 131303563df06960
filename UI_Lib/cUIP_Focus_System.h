/** @file cUIP_Focus_System.h A scene's focus list: which element has the focus and how it moves between elements. */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class cNDS_ID;
class cUI_Base;
class cUI_Scene;

class cUIP_Focus_System {
public:
    static constexpr int32_t CAPACITY = 200;
    static constexpr int32_t MAX_LISTED = 199;
    static constexpr int16_t PREFERRED_ORDER = 999;

    explicit cUIP_Focus_System(cUI_Scene* owner) : scene(owner) {}
    virtual ~cUIP_Focus_System() = default;
    cUIP_Focus_System(const cUIP_Focus_System&) = delete;
    cUIP_Focus_System& operator=(const cUIP_Focus_System&) = delete;

    // List, count, current, group and the remembered element emptied; rebuilt at the next Enter.
    virtual void Clear();

    // Every frame: rebuilds the list when asked to or when nothing has the focus; 0 while a popup exists or the
    // scene's menu is not active.
    int32_t Enter(cUI_Scene* in_scene);
    int32_t SetFocus(cUI_Base* element);
    int32_t FocusFirst();
    int32_t FocusFirstElement();
    int32_t FocusLastElement();
    int32_t Reset();
    int32_t Rebuild(int32_t prefer_last);
    int32_t FocusPreferred(cUI_Base* preferred);
    void ClearAll();
    void ResetGroups(const std::vector<cUI_Base*>& list);
    // The menu becomes the focus group, keeps being it, or stops being it; 1 while it is the group.
    int32_t OfferGroup(cUI_Base* menu);
    // The index of the new entry, -1 when the list is full.
    int32_t Add(cUI_Base* element);
    int32_t MoveLeft() { return Move(LEFT); }
    int32_t MoveRight() { return Move(RIGHT); }
    int32_t MoveUp() { return Move(UP); }
    int32_t MoveDown() { return Move(DOWN); }
    // The focus to the binding's focus target, or to the default focus of the menu that holds it.
    int32_t FocusLinked(cNDS_ID& binding, cUI_Base& element);

    // Elements of `root`'s tree are about to be deleted: the list forgets them and is rebuilt.
    void ForgetTree(const std::vector<cUI_Base*>& gone);

    int32_t GetCount() const { return count; }
    int32_t GetCurrentIndex() const { return current; }
    cUI_Base* GetEntry(int32_t i) const { return i >= 0 && i < count ? elements[static_cast<size_t>(i)] : nullptr; }
    // The focused entry, or null without entries.
    cUI_Base* GetCurrent() const { return GetEntry(current); }
    cUI_Base* GetGroup() const { return group; }
    cUI_Base* GetLastFocused() const { return last_focused; }
    // The element remembered as focused for the current group (or without one); null when none or gone.
    cUI_Base* GetRemembered() const;
    bool NeedsRebuild() const { return rebuild != 0; }
    void RequestRebuild() { rebuild = 1; }

    // The scene's flow menu is the active one (with `modal`, in the flow's modal state it is enough that the menu
    // is ready for input).
    static bool IsMenuActive(const cUI_Scene* in_scene, bool modal);

    // Two segments meet when their lines meet inside both bounding boxes; parallel and twin vertical ones never do.
    static bool Intersect(const float a[4], const float b[4], float& x, float& y);

private:
    enum Direction { LEFT, RIGHT, UP, DOWN };
    int32_t Move(Direction direction);
    void Collect(const std::vector<cUI_Base*>& list);
    void BuildList(cUI_Scene* in);
    void Remember(cUI_Base* element);
    void GiveFocus(int32_t index);

    std::array<cUI_Base*, CAPACITY> elements{};
    int32_t count = 0;
    int32_t current = 0;
    cUI_Scene* scene;
    cUI_Base* group = nullptr;
    uint32_t rebuild = 1;
    cUI_Base* last_focused = nullptr;
};
