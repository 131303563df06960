/** @file cAPP_PC_Resources.cpp The engine and resource start-up in its fixed order. */
#include "cAPP_PC_Resources.h"

#include <cstring>

#include "BPC_Debug.h"
#include "RM_AnimationLoader.h"
#include "RM_SoundLoader.h"
#include "cBPC_Error.h"
#include "cIPES_System.h"
#include "cRM_System.h"
#include "cZE_System.h"

namespace {
// Starts sound, the resource system and the engine, installs the loader callbacks, reads the
// resource list for the current set and loads the kinds in the order they depend on each other.
// Progress hangs on the shared error state: a fatal error ends the start-up at the next check and
// returns the current index, with the earlier steps left standing. Exit_Resources takes the
// systems down again, sound first and the engine last.
BPC_OutputFunction g_previous_console = nullptr;

// The game's console sees every text; whatever printed it before still does.
void ConsoleHook(const char* text) {
    if (g_previous_console != nullptr) g_previous_console(text);
}

// The early return matters when start-up runs twice: saving ConsoleHook as its own predecessor
// would make it call itself without end.
void ChainConsoleHook() {
    if (BPC_DebugOutput == ConsoleHook) return;
    g_previous_console = BPC_DebugOutput;
    BPC_DebugOutput = ConsoleHook;
}

// Returns from the function that uses it, so it fits only functions returning an error index. The
// do-while makes it one statement, usable with a semicolon anywhere a statement is allowed.
#define KT_RETURN_IF_FATAL() \
    do {                     \
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent(); \
    } while (0)
}  // namespace

int32_t cAPP_PC_Resources::Init_Resources() {
    ChainConsoleHook();

    // Works on a copy, so the overrides below do not alter the caller's view; flags are added to
    // the caller's, while size and colour depth are replaced.
    cZE_DisplaySettings display = view;
    display.flags |= 1u | 2u | ZE_DISPLAY_RESIZE_WINDOW;
    display.unused1[0] = display.unused1[1] = 200;
    display.width = display.height = 200;
    display.colour_depth = 32;
    const uint8_t clear[4] = {255, 200, 200, 200};
    std::memcpy(display.clear_colour, clear, sizeof clear);
    std::strncpy(display.text[0], "ZE_Paths.txt", sizeof display.text[0] - 1);

    const cRM_Settings& platform = settings ? *settings : RM_PlatformSettings();
    cIPES_System& sound = cIPES_System::Get();
    sound.SetCommandLineDisabled(platform.IsSoundDisabled());
    sound.Initialise();
    KT_RETURN_IF_FATAL();

    cZE_System* engine = cZE_System::Get();
    cRM_System* resources = cRM_System::Get();
    resources->SetSettings(settings);
    resources->Initialise();
    KT_RETURN_IF_FATAL();
    // The hub's full program is compiled for the full resource set only.
    ZESH_SetResourceSetSource([] { return cRM_System::Get()->GetCurrentSet(); });
    engine->Initialise(display);
    KT_RETURN_IF_FATAL();
    // Fonts listed with an atlas place share the current set's default texture page.
    engine->GetFontManager().SetAtlasSource([] {
        const cRM_System* current = cRM_System::GetCurrent();
        return current ? static_cast<cZE_Texture*>(
                             current->GetObjectByID(cID(RESOURCE_ZTEXTURE, cRM_System::DEFAULT_TEXTURE)))
                       : nullptr;
    });

    // Callbacks have to be in place before the load passes, because cRM_Manager::LoadAll skips a
    // kind without a load function. With the default hooks, the scene getter makes a new instance
    // rather than returning the loaded scene.
    resources->SetCallbacks(RESOURCE_ZSCENE, hooks.scenes.load, hooks.scenes.unload, hooks.scenes.get_object, 0);
    resources->SetCallbacks(RESOURCE_ZANIMATION, RM_LoadAnimation, RM_UnloadAnimation, nullptr, 0);
    resources->SetCallbacks(RESOURCE_ZTEXTURE, hooks.textures.load, hooks.textures.unload, hooks.textures.get_object, 1);
    resources->SetCallbacks(RESOURCE_SOUND, RM_LoadSound, RM_UnloadSound, nullptr, 0);
    resources->SetCallbacks(RESOURCE_UIMENU, hooks.menus.load, hooks.menus.unload, hooks.menus.get_object, 0);
    resources->SetCallbacks(RESOURCE_TEXPAGE, hooks.pages.load, hooks.pages.unload, hooks.pages.get_object, 0);
    resources->SetCallbacks(RESOURCE_MATERIAL, nullptr, hooks.materials.unload, hooks.materials.get_object, 0);

    // High quality has no list of its own: it reads the medium list into its own set.
    const int32_t set = resources->GetCurrentSet();
    // Set 2, for example, parses the medium list into set 2. Any set outside 0 to 2 parses no
    // list.
    if (set == 0)
        resources->ParseResourceList("resource_list_low.txt", 0);
    else if (set == 1 || set == 2)
        resources->ParseResourceList("resource_list_medium.txt", set);
    KT_RETURN_IF_FATAL();

    // Pages and textures come before materials, whose library looks up loaded textures, and
    // materials come before scenes, whose nodes look up loaded materials. Changing this order
    // would make those look-ups return null.
    resources->LoadResources(set, RESOURCE_TEXPAGE);
    KT_RETURN_IF_FATAL();
    resources->LoadResources(set, RESOURCE_ZTEXTURE);
    KT_RETURN_IF_FATAL();
    if (hooks.start_materials != nullptr) hooks.start_materials();
    KT_RETURN_IF_FATAL();
    for (int32_t kind : {RESOURCE_ZSCENE, RESOURCE_ZANIMATION, RESOURCE_SOUND}) {
        resources->LoadResources(set, kind);
        KT_RETURN_IF_FATAL();
    }

    engine->GetInterface().SetPanelTextures(
        static_cast<cZE_Texture*>(resources->GetObjectByID(cID(RESOURCE_ZTEXTURE, PANEL_TEXTURE_1))),
        static_cast<cZE_Texture*>(resources->GetObjectByID(cID(RESOURCE_ZTEXTURE, PANEL_TEXTURE_2))));
    KT_RETURN_IF_FATAL();
    // Started last, so a start-up that returned early at a check above has not reached it.
    sound.StartStreamThread();
    return BPC_Error().GetCurrent();
}

void cAPP_PC_Resources::Exit_Resources() {
    cIPES_System::Get().Shutdown();
    // GetCurrent may give null, in which case there is nothing to reset.
    if (cRM_System* resources = cRM_System::GetCurrent()) resources->Reset();
    cZE_System::Destroy();
}

#undef KT_RETURN_IF_FATAL
