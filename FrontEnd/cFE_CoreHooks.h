/** @file cFE_CoreHooks.h What the front end hangs on the game core's callbacks. */
#pragma once

class cKT_Core;

// The core's change callback: raises the UI system's game-data-changed flag (nothing without a UI system).
void FE_GameDataChanged();
// Installs the front end's callbacks on the core: its change callback (the menu stack's, which acts only while the UI
// is ready) and the person-removal hook that drops the person's bookmarks.
void FE_InstallCoreHooks(cKT_Core& core);
