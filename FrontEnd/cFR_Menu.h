/** @file cFR_Menu.h The menu node: one menu file's scene, opened, entered, left and cleared on the menu stack. */
#pragma once

#include <cstdint>
#include <string>

#include "cFR_Base.h"
#include "cFR_Overlay.h"

class cUI_Scene;

class cFR_Menu : public cFR_Base {
public:
    // Menu flag bits: needs restart, bookmarkable, capture needed, and the title string number in bits 3 to 18.
    enum : uint32_t {
        MF_RESTART = 1u << 0,
        MF_BOOKMARK = 1u << 1,
        MF_CAPTURE = 1u << 2,
        MF_TITLE_SHIFT = 3,
        MF_TITLE_MASK = 0xFFFFu << MF_TITLE_SHIFT,
    };
    // The menu the open hub leaves live (its ID's index).
    static constexpr uint16_t HUB_KEEPS_LIVE = 244;
    // Milliseconds a menu entered holds its input.
    static constexpr uint32_t INPUT_DELAY = 50;

    ~cFR_Menu() override { Clear(); }
    cFR_Base* Clone() const override;
    void Clear() override;
    bool Is_Menu() const override { return true; }
    int32_t Read(cR2_Section& node) override;
    // The file name (not the title), the menu flags but capture needed, which a copy always sets, and the overlay's
    // flip state and blur mode; the copy has no scene and loads its own.
    void Copy_Kind_To(cFR_Base& dst) const override;
    int32_t Process(cFR_Base*& out) override;
    using cFR_Base::Process;
    // The scene drawn where the menu shows, made current for the draw (0 when it does not show: no scene, entry
    // pending, inactive, or a draw already running). An exception menu sets the flow's exception-input flag.
    int32_t Draw(int32_t& counter) override;

    // 1 when the node has its scene (already or now), 0 when no menu resource has the file.
    int32_t Load_Menu();
    // Makes the scene current for a moment; with `enter` its entry animations start. 1.
    int32_t Transition(int32_t enter);
    // The title from the core's strings: " " for a number outside the table, "***NOT LOCALISED***" past the strings.
    const char* Get_Title_Text() const;
    static const char* Title_Text(uint32_t title_number);

    // The menu file's path for the current platform, quality and language, and the same for given settings.
    std::string Menu_Path() const;
    static std::string Menu_Path(const char* menu_root, int32_t platform, int32_t quality, int32_t language,
                                 const std::string& file);
    // The loaded menu resource's scene whose file is `path` (any case); null when none.
    static cUI_Scene* Find_Scene(const std::string& path);

    bool Needs_Restart() const { return (menu_flags & MF_RESTART) != 0; }
    void Set_Needs_Restart(int32_t on) { menu_flags = (on & 1) != 0 ? (menu_flags | MF_RESTART) : (menu_flags & ~MF_RESTART); }
    uint32_t Get_Menu_Flags() const { return menu_flags; }
    void Set_Menu_Flags(uint32_t value) { menu_flags = value; }
    uint32_t Get_Title_Number() const { return (menu_flags & MF_TITLE_MASK) >> MF_TITLE_SHIFT; }
    const std::string& Get_Title() const { return title; }
    const std::string& Get_File_Name() const { return file; }
    void Set_File_Name(const std::string& name) { file = name; }
    cFR_Overlay& Get_Overlay() { return overlay; }
    const cFR_Overlay& Get_Overlay() const { return overlay; }
    void Set_Scene(cUI_Scene* value) { scene = value; }

    // --- the UI's view ---
    cUI_Scene* GetScene() override { return scene; }
    uint32_t GetOptionWord() const override { return menu_flags; }
    void MarkLeaving() override;
    void ClearTransitionWord() override { overlay.flip_state = cFR_Overlay::FLIP_NONE; }

private:
    void Start_Input_Timer() const;

    std::string title;
    std::string file;
    cUI_Scene* scene = nullptr;
    cFR_Overlay overlay;
    uint32_t menu_flags = MF_CAPTURE;
};
